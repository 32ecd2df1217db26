/*
 * Fills gaps in a target folder from a short list of source folders; a file already there is left
 * untouched, so the user's changes to it survive.
 */
#include "DefaultFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "FileLookup.h"

QStringList defaultFileFolders(const QString& applicationDir) {
  const QDir app(applicationDir);
  return {app.absolutePath(), app.absoluteFilePath(QStringLiteral("../share/ombrel"))};
}

QStringList installDefaultFiles(const QString& applicationDir, const QString& targetDir) {
  QStringList copied;
  const QDir target(targetDir);
  for (const QString& name : {QStringLiteral("ombrel.ion"), QStringLiteral("ombrel.par")}) {
    const QString wanted = target.filePath(name);
    if (QFileInfo::exists(resolveFileCase(wanted))) continue;
    for (const QString& folder : defaultFileFolders(applicationDir)) {
      const QString source = QDir(folder).filePath(name);
      if (QFileInfo(source).absoluteFilePath() == QFileInfo(wanted).absoluteFilePath()) break;
      // QFile::copy does not overwrite and returns false on failure. A missing source or a failed
      // copy moves on to the next folder, and the name is reported only after a copy that worked.
      if (QFileInfo::exists(source) && QFile::copy(source, wanted)) {
        // Installed copies may be read-only; the table is rewritten by the
        // setup dialog.
        QFile::setPermissions(wanted, QFile::permissions(wanted) | QFileDevice::WriteOwner);
        copied << name;
        break;
      }
    }
  }
  return copied;
}
