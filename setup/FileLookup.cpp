/*
 * Tries the exact path first and then scans its folder once, returning the input whenever neither
 * helps, so a caller meets a missing file only when opening the result.
 */
#include "FileLookup.h"

#include <QDir>
#include <QFileInfo>

QString resolveFileCase(const QString& path) {
  if (path.isEmpty()) return path;
  const QFileInfo info(path);
  if (info.exists()) return path;
  const QString name = info.fileName();
  if (name.isEmpty()) return path;
  const int slash = path.lastIndexOf(QLatin1Char('/'));
  // The slash stays with the folder, so folder + candidate needs no separator.
  const QString folder = slash < 0 ? QString() : path.left(slash + 1);
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  if (!dir.exists()) return path;
  const QStringList names = dir.entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& candidate : names)
    if (candidate.compare(name, Qt::CaseInsensitive) == 0) return folder + candidate;
  return path;
}
