// One analysis run exactly as tarvex runs it (deck on standard input, the same
// files and screen, the threads of the machine), reporting afterwards on the
// error stream the number of stopping-power evaluations of the run. Built by
// bench/run.sh against the engine library.
#include <cstdio>
#include <iostream>
#include <memory>

#include "driver.h"
#include "runio.h"
#include "state.h"
#include "workpool.h"

int main() {
  auto s = std::make_unique<erd::State>();
  s->io.screen = &std::cout;
  s->io.threads = erd::threadsFromEnvironment();
  const erd::RunOutcome outcome = erd::tarvex(*s, std::cin);
  const int status = erd::finishRun(*s, outcome, std::cerr);
  std::fprintf(stderr, "stopping-power evaluations: %ld\n", s->stoppingCalls);
  return status;
}
