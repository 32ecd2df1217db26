// The reruns of a layer budget for the application: the engine's library in
// this process (enginererun.h), with the run's physics, in scratch folders,
// the coefficients read where the engine ran (the current folder). Kept out
// of the Qt files: the engine's headers use names Qt takes as macros.
#pragma once

#include <string>

#include "uncertaintybudget.h"

// spectraDir: the run's working directory; stoppingTable: the GSTO table of
// the run ("" = the coefficients); nuclear: nuclear stopping added.
erd::layers::Runner runRerunner(const std::string& spectraDir, const std::string& stoppingTable,
                                bool nuclear);
