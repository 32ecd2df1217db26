// The run's output channels (log, screen, status file) and the ends of a
// run: a routine that meets one records it in the run's outcome and
// returns; the program's main finishes the run with finishRun.
#pragma once

#include <iosfwd>
#include <string>

#include "state.h"

namespace erd {

// Appends text as is to the log (lines already end in "\n"); a run that has
// ended writes nothing more, to the log or the screen.
void logWrite(State& s, const std::string& lines);
// Appends text as is to the screen.
void screenWrite(State& s, const std::string& lines);
// A log that cannot be written (a full disk) aborts the run; its temporary
// file is dropped and the log of an earlier run stays.
void flushLog(State& s);

// Rewrites PROGRESS.ERD (s.io.progressPath; none when it is empty) with one free-format integer
// record, replaced whole (temporary file and rename). A file that cannot be
// written aborts the run (false). The final values, -1 and 101, are written
// by finishRun after the complete log has been put in place.
bool writeProgress(State& s, int value);

// The run's log, written under a temporary name beside `path` and renamed
// into place when the run ends; s.io.log writes to it. False with the error
// text when it cannot be created.
bool openRunLog(State& s, const std::string& path, std::string& error);
// Puts the complete log in place (nothing when none is open). A failed write,
// close or rename aborts the run (false).
bool finishRunLog(State& s);

// The ends of a run (the first one recorded stands): an orderly stop, the
// negative-energy end of the stopping table, an abnormal end.
void stopRun(State& s);
void haltRun(State& s);
void abortRun(State& s, const std::string& diagnostic);

// Finishes a run in the program's main after the driver has returned with
// outcome o: the log put in place, then PROGRESS.ERD = 101 after success, -1
// after a stop (with "RUN STOPPED" on the screen) or a halt; the diagnostic
// of an abnormal end on `errors`. Returns the exit status: 0, or 2 after an
// abnormal end (also when the log or PROGRESS.ERD cannot be written here).
int finishRun(State& s, const RunOutcome& o, std::ostream& errors);

}  // namespace erd
