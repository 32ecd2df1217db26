// Log, screen and status file of a run, and the ends of a run.
#include "runio.h"

#include <fstream>
#include <ostream>

#include "textio.h"

namespace erd {

void logWrite(State& s, const std::string& lines) {
  if (s.io.log) *s.io.log << lines;
}

void screenWrite(State& s, const std::string& lines) {
  if (s.io.screen) *s.io.screen << lines;
}

void flushLog(State& s) {
  if (s.io.log) s.io.log->flush();
}

namespace {
// Writes the status file; the diagnostic of a failure, or "".
std::string writeStatus(const std::string& path, int value) {
  std::ofstream out(path, std::ios::out | std::ios::trunc);
  if (!out) return "tarvex: cannot create " + path;
  out << FreeRecord().integer(value).str();
  out.close();
  if (!out) return "tarvex: cannot write " + path;
  return std::string();
}
}  // namespace

bool writeProgress(State& s, int value) {
  const std::string failure = writeStatus(s.io.progressPath, value);
  if (failure.empty()) return true;
  abortRun(s, failure);
  return false;
}

namespace {
void endRun(State& s, RunEnd end, const std::string& diagnostic = std::string()) {
  if (s.ended()) return;
  s.outcome.end = end;
  s.outcome.diagnostic = diagnostic;
}
}  // namespace

void stopRun(State& s) { endRun(s, RunEnd::Stopped); }
void haltRun(State& s) { endRun(s, RunEnd::Halted); }
void abortRun(State& s, const std::string& diagnostic) {
  endRun(s, RunEnd::Aborted, diagnostic);
}

int finishRun(State& s, const RunOutcome& o, std::ostream& errors) {
  RunOutcome end = o;
  if (end.end == RunEnd::Stopped) screenWrite(s, FreeRecord().text("RUN STOPPED").str());
  if (s.io.screen) s.io.screen->flush();
  if (end.end != RunEnd::Aborted) {
    const std::string failure =
        writeStatus(s.io.progressPath, end.end == RunEnd::None ? 101 : -1);
    if (!failure.empty()) end = RunOutcome{RunEnd::Aborted, failure};
  }
  if (end.end == RunEnd::Aborted) {
    errors << end.diagnostic << std::endl;
    return 2;
  }
  return 0;
}

}  // namespace erd
