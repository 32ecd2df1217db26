// Tarvex: the console analysis engine. The input deck comes on standard
// input; the results are left in files (see the run driver).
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
  return erd::finishRun(*s, outcome, std::cerr);
}
