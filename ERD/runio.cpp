// Log, screen and status file of a run, and the stop and abort paths.
#include "runio.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "textio.h"

namespace erd {

namespace {
std::ostream* g_abortLog = nullptr;
std::ostream* g_abortScreen = nullptr;
}  // namespace

void logWrite(State& s, const std::string& lines) {
  if (s.io.log) *s.io.log << lines;
}

void screenWrite(State& s, const std::string& lines) {
  if (s.io.screen) *s.io.screen << lines;
}

void flushLog(State& s) {
  if (s.io.log) s.io.log->flush();
}

void writeProgress(State& s, int value) {
  std::ofstream out(s.io.progressPath, std::ios::out | std::ios::trunc);
  if (!out) abortRun("tarvex: cannot create " + s.io.progressPath);
  out << FreeRecord().integer(value).str();
  out.close();
  if (!out) abortRun("tarvex: cannot write " + s.io.progressPath);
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
}
}  // namespace

void setAbortStreams(std::ostream* log, std::ostream* screen) {
  static const bool registered = (std::atexit(flushAtExit) == 0);
  (void)registered;
  g_abortLog = log;
  g_abortScreen = screen;
}

void abortRun(const std::string& diagnostic) {
  if (g_abortLog) g_abortLog->flush();
  if (g_abortScreen) g_abortScreen->flush();
  std::cout.flush();
  std::cerr << diagnostic << std::endl;
  std::exit(2);
}

}  // namespace erd
