// Log, screen and status file of a run, and the stop and abort paths.
#include "runio.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "atomicfile.h"
#include "textio.h"

namespace erd {

namespace {
std::ostream* g_abortLog = nullptr;
std::ostream* g_abortScreen = nullptr;
AtomicFile* g_runLog = nullptr;  // the log opened by openRunLog, until finished

// Closes and renames the run's log; false with the error text.
bool commitRunLog(std::string& error) {
  if (!g_runLog) return true;
  AtomicFile* const f = g_runLog;
  g_runLog = nullptr;
  if (g_abortLog == &f->stream()) g_abortLog = nullptr;
  const bool ok = f->commit();
  if (!ok) error = "tarvex: " + f->error();
  delete f;
  return ok;
}
}  // namespace

bool openRunLog(State& s, const std::string& path, std::string& error) {
  std::string ignored;
  commitRunLog(ignored);
  auto* f = new AtomicFile(path);
  if (!f->open()) {
    error = f->error();
    delete f;
    return false;
  }
  g_runLog = f;
  s.io.log = &f->stream();
  return true;
}

void finishRunLog(State& s) {
  if (!g_runLog) return;
  if (s.io.log == &g_runLog->stream()) s.io.log = nullptr;
  std::string error;
  if (!commitRunLog(error)) abortRun(error);
}

void logWrite(State& s, const std::string& lines) {
  if (s.io.log) *s.io.log << lines;
}

void screenWrite(State& s, const std::string& lines) {
  if (s.io.screen) *s.io.screen << lines;
}

void flushLog(State& s) {
  if (!s.io.log) return;
  errno = 0;
  s.io.log->flush();
  if (!*s.io.log) {
    const std::string reason = errno ? std::string(": ") + std::strerror(errno) : "";
    std::string path;
    if (g_runLog && s.io.log == &g_runLog->stream()) {
      path = " " + g_runLog->path();
      if (g_abortLog == s.io.log) g_abortLog = nullptr;
      delete g_runLog;  // the temporary file is removed; the earlier log stays
      g_runLog = nullptr;
    }
    s.io.log = nullptr;
    abortRun("tarvex: cannot write the log file" + path + reason);
  }
}

void writeProgress(State& s, int value) {
  if (value == -1 || value == 101) finishRunLog(s);
  std::string error;
  if (!writeFileAtomically(s.io.progressPath, FreeRecord().integer(value).str(), error))
    abortRun("tarvex: " + error);
}

void stopRun(State& s) {
  screenWrite(s, FreeRecord().text("RUN STOPPED").str());
  flushLog(s);
  if (s.io.screen) s.io.screen->flush();
  writeProgress(s, -1);
  std::exit(0);
}

namespace {
// Every ending through exit() (stops, the negative-energy end inside the
// stopping table, abnormal ends) leaves the log and screen complete.
void flushAtExit() {
  if (g_abortLog) g_abortLog->flush();
  if (g_abortScreen) g_abortScreen->flush();
  std::string ignored;  // the process is ending already
  commitRunLog(ignored);
}
}  // namespace

void setAbortStreams(std::ostream* log, std::ostream* screen) {
  installTempCleanup();  // its handler then runs after the log is put in place
  static const bool registered = (std::atexit(flushAtExit) == 0);
  (void)registered;
  g_abortLog = log;
  g_abortScreen = screen;
}

void abortRun(const std::string& diagnostic) {
  if (g_abortLog) g_abortLog->flush();
  if (g_abortScreen) g_abortScreen->flush();
  std::string logError;
  commitRunLog(logError);
  std::cout.flush();
  std::cerr << diagnostic << std::endl;
  if (!logError.empty()) std::cerr << logError << std::endl;
  std::exit(2);
}

}  // namespace erd
