// One analysis run exactly as tarvex runs it (deck on standard input, the same
// files and screen), reporting afterwards on the error stream the number of
// stopping-power evaluations of the run. Built by bench/run.sh against the
// engine library.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "driver.h"
#include "state.h"

namespace {
const erd::State* running = nullptr;
void report() {
  if (running) std::fprintf(stderr, "stopping-power evaluations: %ld\n", running->stoppingCalls);
  running = nullptr;
}
}  // namespace

int main() {
  auto s = std::make_unique<erd::State>();
  s->io.screen = &std::cout;
  running = s.get();
  std::atexit(report);  // a run that stops ends the process from inside
  const int rc = erd::tarvex(*s, std::cin);
  report();
  return rc;
}
