// A plausibility check of the stopping coefficients once loaded: a damaged
// table (zeros, a truncated column) would give stopping powers of 0 or not
// finite, and with them depth profiles that look computed but are not.
#pragma once

#include <string>

#include "state.h"

namespace erd {

// True when the stopping cross sections of every ion 1..92 in silicon and of
// the ions 1, 2, 8, 17 and 92 in every element 1..92 are finite and positive
// at 10, 100, 1000 and 10000 keV/amu (every row of the table takes part);
// otherwise false with a diagnostic naming the first pair and energy that
// fail.
bool checkStoppingCoefficients(const Scoef96& sc, std::string& diagnostic);

}  // namespace erd
