/*
 * Builds the messages shown when a conversion cannot start, testing the file system at the moment
 * of the call and keeping no state.
 */
#include "GoChecks.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kNotStarted = QStringLiteral("The conversion is not started.");

}  // namespace

QString missingSpectrumMessage(const QString& path) {
  return QStringLiteral("The spectrum file %1 does not exist.\n%2").arg(path, kNotStarted);
}

// The first fault found ends the search, so with both files gone only SCOEF.95A is named. A
// relative folder is shown as an absolute path, resolved against the current directory.
QString stoppingTablesMessage(const QString& folder) {
  const QString shown = QDir::toNativeSeparators(QDir(folder).absolutePath());
  for (const QString& name : {QStringLiteral("SCOEF.95A"), QStringLiteral("SCOEF.95B")}) {
    const QFileInfo file(QDir(folder).filePath(name));
    if (!file.exists())
      return QStringLiteral(
                 "The stopping coefficient file %1 does not exist in %2, the folder "
                 "Tarvex runs in.\nCopy SCOEF.95A and SCOEF.95B there.\n%3")
          .arg(name, shown, kNotStarted);
    if (!file.isFile() || !file.isReadable())
      return QStringLiteral(
                 "The stopping coefficient file %1 in %2, the folder Tarvex runs in, "
                 "is not a readable regular file.\n%3")
          .arg(name, shown, kNotStarted);
  }
  return QString();
}
