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
void flushLog(State& s);

// Rewrites PROGRESS.ERD (s.io.progressPath) with one free-format integer
// record. A file that cannot be created ends the run abnormally.
void writeProgress(State& s, int value);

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
