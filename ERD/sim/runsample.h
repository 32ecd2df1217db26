// A run's profiles as the sample of a simulation, for the check of the run:
// the spectra that the final profiles predict for the deck's detectors,
// compared with the measured ones (spectrumcheck.h).
//
// The sample is one layer per depth channel: detected element i of the deck
// contributes its final profile (the profile file of the mode's last pass,
// concentrations relative to the monitor); the stopping powers are taken in
// the matrix that last pass converted in:
//
//   mode 0        the monitor element alone (the initial conversion);
//   modes 1 to 9  the detected elements' profiles of the pass before, with
//                 the composition edges found in them (which need the depth
//                 each conversion reached: the results tables of tarvex --csv);
//   modes -1..-3  the deck's matrix (profile files, uniform composition or
//                 strata), as the run built it.
//
// The dose is the run's own normalisation, computed as the run computed it:
// the measured monitor window (its counts in channels binf..bsup) over its
// cross section and path thickness, in the pure monitor matrix (mode 0) or
// in the matrix of the last pass. The energy-depth tables end at the deck's
// conversion limit, and the channels compared are those wholly inside the
// converted depths.
#pragma once

#include <string>

#include "simulator.h"

namespace erd::sim {

// Builds the sample from the deck file and the profile files in its working
// directory (wdir as the deck names it, relative to the current folder), with
// the stopping coefficients of coefDir ("" = current folder) and the
// stopping of `stopping` besides them (the run's).
bool runSample(const std::string& deckPath, const std::string& coefDir,
               const StoppingOptions& stopping, ChannelSample& out, std::string& error);

}  // namespace erd::sim
