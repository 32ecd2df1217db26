// The run's output channels: log, screen, status file, and the two ways a
// run ends early (an orderly stop and an abnormal end).
#pragma once

#include <iosfwd>
#include <string>

#include "state.h"

namespace erd {

// Appends text as is to the log (lines already end in "\n").
void logWrite(State& s, const std::string& lines);
// Appends text as is to the screen.
void screenWrite(State& s, const std::string& lines);
// A log that cannot be written (a full disk) ends the run abnormally.
void flushLog(State& s);

// Rewrites PROGRESS.ERD (s.io.progressPath) with one free-format integer
// record, replaced whole (temporary file and rename). A file that cannot be
// written ends the run abnormally. The final values, -1 and 101, first put
// the complete log in place (finishRunLog), so that they are written last.
void writeProgress(State& s, int value);

// The run's log, written under a temporary name beside `path` and renamed
// into place when the run ends; s.io.log writes to it. False with the error
// text when it cannot be created.
bool openRunLog(State& s, const std::string& path, std::string& error);
// Puts the complete log in place (nothing when none is open). A failed write,
// close or rename ends the run abnormally.
void finishRunLog(State& s);

// Orderly stop: "RUN STOPPED" to the screen, PROGRESS.ERD = -1, exit status 0.
[[noreturn]] void stopRun(State& s);

// Abnormal end: the diagnostic on the error stream, exit status 2,
// PROGRESS.ERD untouched. The log and screen of the current run are flushed.
[[noreturn]] void abortRun(const std::string& diagnostic);

// The streams flushed before the process ends through abortRun or exit()
// (the driver sets them when it opens the log and clears them before the log
// is closed; null = none).
void setAbortStreams(std::ostream* log, std::ostream* screen);

}  // namespace erd
