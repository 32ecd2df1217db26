// The deposition of counts into a spectrum's channels: the counts of one
// depth step spread over the channel positions of its two ends, folded with
// the detector's resolution, or a run of steps deposited with a density
// continuous where they meet.
#pragma once

#include <vector>

#include "deckrules.h"

namespace erd::sim {

// Adds n counts spread uniformly over the positions f2..f1 (folded with a
// Gaussian of sigma positions) to the channels 1..1024; channel index k holds
// the positions k - 0.5 to k + 0.5. Counts outside the channels are lost.
void deposit(Arr1<double, kChannels>& spec, double f1, double f2, double n, double sigma);

// The counts of one depth step and the channel positions of its two ends.
struct Box {
  double top = 0, bottom = 0;  // positions of the shallower and deeper end
  double counts = 0;
};

// Deposits consecutive steps (each box's bottom the next one's top) with a
// density continuous where the steps meet (see deposition.cpp).
void depositSmooth(Arr1<double, kChannels>& spec, const std::vector<Box>& boxes);

}  // namespace erd::sim
