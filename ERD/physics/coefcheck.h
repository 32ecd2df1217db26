// A plausibility check of the stopping coefficients once loaded: a damaged
// table (zeros, a truncated column, a coefficient of the wrong sign) would
// give stopping powers of 0, not finite or of no physical meaning, and with
// them depth profiles that look computed but are not.
#pragma once

#include <string>

#include "channeltables.h"
#include "stoppingdata.h"

namespace erd {

// True when the stopping cross sections of every ion 1..92 in silicon and of
// the ions 1, 2, 8, 17 and 92 in every element 1..92 are finite and positive
// at 10, 100, 1000 and 10000 keV/amu (every row of the table takes part);
// otherwise false with a diagnostic naming the first pair and energy that
// fail.
bool checkStoppingCoefficients(const StoppingCoefficients& sc, std::string& diagnostic);

// True when every element row 1..92 holds a positive, finite number wherever
// the formulas need one: in SCOEF.95A (named fileA in the diagnostic) the
// default ion mass (item 3, divisor of the energy per mass), the mass
// density (5, divisor), the atomic density (6, factor of the stopping per
// mass), the Fermi velocity (7, divisor) and the proton coefficients A1 to A8
// (9 to 16): the low- and high-energy stopping A1 pe^A2 + A3 pe^A4 and
// A5 / pe^A6 ln(A7 / pe + A8 pe) are joined as sl sh / (sl + sh), a stopping
// only with both positive at every energy, which their amplitudes,
// exponents and logarithm terms, positive in every row of the published
// tables, ensure. Otherwise false with a diagnostic naming the file, the
// row and the item of the first that fails.
bool checkPositiveCoefficients(const StoppingCoefficients& sc, const std::string& fileA,
                               std::string& diagnostic);

// The diagnostic of a stopping cross section or power `value` of ion z1 in
// element z2 that is not positive and finite; `at` names the energy
// ("10 keV/amu").
std::string damagedStoppingText(int z1, int z2, const std::string& at, double value);

}  // namespace erd
