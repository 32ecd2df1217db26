// Log, screen and status file of a run, and the ends of a run.
#include "runio.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>

#include "atomicfile.h"
#include "textio.h"

namespace erd {

namespace {
// Closes and renames the run's log; false with the error text.
bool commitRunLog(Io& io, std::string& error) {
  // Having no open log counts as success, so callers need not check for one first.
  if (!io.logFile) return true;
  // Moving the pointer out empties s.io.logFile before the commit, so the same log cannot be
  // committed twice, even after a failure.
  std::shared_ptr<AtomicFile> f = std::move(io.logFile);
  const bool ok = f->commit();
  if (!ok) error = "tarvex: " + f->error();
  return ok;
}

void endRun(State& s, RunEnd end, const std::string& diagnostic = std::string()) {
  // Later ends are ignored, so a follow-up error cannot replace the first cause or its diagnostic.
  if (s.ended()) return;
  s.outcome.end = end;
  s.outcome.diagnostic = diagnostic;
}
}  // namespace

bool openRunLog(State& s, const std::string& path, std::string& error) {
  std::string ignored;
  // A log that is still open is put in place before the new one is created.
  commitRunLog(s.io, ignored);
  auto f = std::make_shared<AtomicFile>(path);
  if (!f->open()) {
    error = f->error();
    return false;
  }
  // The stream's address must be taken before the next line moves `f` away and leaves it null.
  s.io.log = &f->stream();
  s.io.logFile = std::move(f);
  return true;
}

bool finishRunLog(State& s) {
  if (!s.io.logFile) return true;
  // The commit releases the file that owns this stream, so the pointer is cleared first. A log
  // pointed at some other stream is left alone.
  if (s.io.log == &s.io.logFile->stream()) s.io.log = nullptr;
  std::string error;
  if (commitRunLog(s.io, error)) return true;
  abortRun(s, error);
  return false;
}

namespace {
// A log that could not be written: the run ends abnormally, the temporary
// file is removed and the earlier log stays.
void logFailed(State& s, int error) {
  const std::string reason = error ? std::string(": ") + std::strerror(error) : "";
  std::string path;
  if (s.io.logFile && s.io.log == &s.io.logFile->stream()) {
    // The path is copied out before the reset, because the message below still needs it.
    path = " " + s.io.logFile->path();
    s.io.logFile.reset();
  }
  s.io.log = nullptr;
  abortRun(s, "tarvex: cannot write the log file" + path + reason);
}
}  // namespace

void logWrite(State& s, const std::string& lines) {
  // A record that explains an end must therefore be logged before that end is set.
  if (!s.io.log || s.ended()) return;
  // Successful calls do not clear errno, so an older error could otherwise be given as the reason.
  errno = 0;
  *s.io.log << lines;
  if (!*s.io.log) logFailed(s, errno);
}

void screenWrite(State& s, const std::string& lines) {
  if (s.io.screen && !s.ended()) *s.io.screen << lines;
}

void flushLog(State& s) {
  if (!s.io.log) return;
  errno = 0;
  s.io.log->flush();
  if (!*s.io.log) logFailed(s, errno);
}

bool writeProgress(State& s, int value) {
  // False means the run is over, whether it ended earlier or in this call; a run without a status
  // file gets true.
  if (s.ended()) return false;
  if (s.io.progressPath.empty()) return true;  // a run without a status file
  std::string error;
  if (writeFileAtomically(s.io.progressPath, FreeRecord().integer(value).str(), error)) return true;
  abortRun(s, "tarvex: " + error);
  return false;
}

void stopRun(State& s) { endRun(s, RunEnd::Stopped); }
void haltRun(State& s) { endRun(s, RunEnd::Halted); }
void abortRun(State& s, const std::string& diagnostic) { endRun(s, RunEnd::Aborted, diagnostic); }

// The order matters: the log is put in place before the status file changes, so whoever sees 101
// or -1 finds the complete log. An aborted run, or one whose log cannot be placed, returns 2
// earlier and leaves the status file untouched.
int finishRun(State& s, const RunOutcome& o, std::ostream& errors) {
  RunOutcome end = o;
  if (end.end == RunEnd::Stopped && s.io.screen)
    *s.io.screen << FreeRecord().text("RUN STOPPED").str();
  if (s.io.screen) s.io.screen->flush();
  if (s.io.logFile && s.io.log == &s.io.logFile->stream()) s.io.log = nullptr;
  std::string logError;
  const bool logPlaced = commitRunLog(s.io, logError);
  if (end.end == RunEnd::Aborted) {
    errors << end.diagnostic << std::endl;
    if (!logPlaced) errors << logError << std::endl;
    return 2;
  }
  if (!logPlaced) {
    errors << logError << std::endl;
    return 2;
  }
  std::string error;
  if (!s.io.progressPath.empty() &&
      !writeFileAtomically(s.io.progressPath,
                           FreeRecord().integer(end.end == RunEnd::None ? 101 : -1).str(), error)) {
    errors << "tarvex: " << error << std::endl;
    return 2;
  }
  return 0;
}

}  // namespace erd
