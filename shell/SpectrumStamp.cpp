/*
 * Takes a fingerprint of a spectrum file, compares two fingerprints, and converts spectrum paths
 * between their stored and absolute forms. stampFile fills in size, time and hash only after the
 * whole file has been hashed, so a failure on the way leaves size at -1, which compareStamp tests
 * before it looks at the hashes.
 */
#include "SpectrumStamp.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

SpectrumStamp stampFile(const QString& absolutePath) {
  SpectrumStamp s;
  s.path = absolutePath;
  const QFileInfo info(absolutePath);
  if (!info.isFile()) return s;
  QFile f(absolutePath);
  if (!f.open(QIODevice::ReadOnly)) return s;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&f)) return s;
  s.size = info.size();
  s.modified = info.lastModified().toUTC();
  s.sha256 = QString::fromLatin1(hash.result().toHex());
  return s;
}

SpectrumState compareStamp(const SpectrumStamp& saved, const SpectrumStamp& now) {
  if (now.size < 0) return SpectrumState::Missing;
  return saved.sha256 == now.sha256 ? SpectrumState::Unchanged : SpectrumState::Changed;
}

QString storedPath(const QString& analysisFile, const QString& file) {
  const QDir folder = QFileInfo(analysisFile).absoluteDir();
  const QString abs =
      QDir::cleanPath(QFileInfo(file).isAbsolute() ? file : QDir::current().absoluteFilePath(file));
  const QString rel = folder.relativeFilePath(abs);
  // From /data/a, the file /data/b/O.SPE gives ../b/O.SPE and is stored absolute. The slash in the
  // test keeps a name such as ..x relative.
  if (rel == QLatin1String("..") || rel.startsWith(QLatin1String("../")) ||
      QDir::isAbsolutePath(rel))
    return abs;
  return rel;
}

QString resolvedPath(const QString& analysisFile, const QString& stored) {
  if (QDir::isAbsolutePath(stored)) return QDir::cleanPath(stored);
  return QDir::cleanPath(QFileInfo(analysisFile).absoluteDir().absoluteFilePath(stored));
}
