/*
 * Packs the stopping table and the nuclear switch into the engine's options and returns the runner
 * made with them.
 */
#include "RunRerunner.h"

#include "enginererun.h"

erd::layers::Runner runRerunner(const std::string& spectraDir, const std::string& stoppingTable,
                                bool nuclear) {
  erd::StoppingOptions stopping;
  stopping.tablePath = stoppingTable;
  stopping.nuclear = nuclear;
  return erd::layers::engineRunner(spectraDir, "", stopping);
}
