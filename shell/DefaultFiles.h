// First start: the atoms file ombrel.ion and the parameter table ombrel.par
// that the setup dialog reads from the current directory are put there from
// the copies installed with the program when they are missing.
#pragma once

#include <QString>
#include <QStringList>

// The folders that may hold the installed copies, in the order they are
// tried: the program's own folder, then ../share/ombrel beside it.
QStringList defaultFileFolders(const QString& applicationDir);

// For each of ombrel.ion and ombrel.par that does not exist in targetDir
// (under any case of its name), copies the first installed copy found into
// targetDir under its proper name. Returns the names that were copied.
QStringList installDefaultFiles(const QString& applicationDir, const QString& targetDir);
