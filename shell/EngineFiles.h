// The files through which the application meets the engine outside the
// deck: the engine executable itself, its status file PROGRESS.ERD, and the
// log of a run.
#pragma once

#include <QString>
#include <QStringList>

// PROGRESS.ERD values with a meaning of their own; 1 to 100 are percentages.
constexpr int kProgressFinished = 101;
constexpr int kProgressStopped = -1;

// Reads the first integer of the status file. False when the file is missing
// or does not start with an integer.
bool readProgressFile(const QString& fileName, int& value);
// The same on the file's text.
bool parseProgressText(const QString& text, int& value);

// Where the engine is looked for, in this order: "tarvex" in the program's
// own folder, then "tarvex" on the search path (PATH).
struct EngineLookup {
  QString program;     // the executable found, empty when none
  QStringList looked;  // what was looked for, for the message when none
};
EngineLookup findEngine(const QString& applicationDir);

// The text of a log file, every line followed by a line feed; empty when the
// name is empty, names no regular file (a folder, a pipe) or does not open.
QString readLogText(const QString& fileName);
