// The reruns of an uncertainty budget made by the engine's library in this
// process: each in a private scratch folder (never the run's own, whose
// folder lock belongs to the user's run) holding a copy of the spectra, on
// one thread each.
#pragma once

#include <string>

#include "stoppingmodel.h"
#include "uncertaintybudget.h"

namespace erd::layers {

// spectraDir: the run's working directory as the current folder sees it;
// coefDir: the folder of SCOEF.95A/B ("" = current); scratchBase: where the
// scratch folders go ("" = the system's temporary folder).
Runner engineRunner(const std::string& spectraDir, const std::string& coefDir,
                    const StoppingOptions& stopping, const std::string& scratchBase = "");

}  // namespace erd::layers
