// Results that cannot be written: a surface energy, a normalisation factor or
// a concentration that is infinite or not a number (or, for a concentration,
// beyond the integer of the profile file). Each stops the run with its log
// message instead of being written as 0, 2147483647 or "INF".
#pragma once

#include <string>

namespace erd {

// The log messages (fixed layout, each preceded by an empty line and
// followed by the line "EXITING").
// The surface energy as SURFENER.ERD holds it, in keV.
std::string surfaceEnergyFault(int iele, double surfeKeV);
std::string normalisationFault(int iele, double rnorm);
// Depth channel k of element iele holds `value` (atomic fraction x 10000).
std::string concentrationFault(int iele, int k, double value);

// A concentration value (atomic fraction x 10000, before truncation) that a
// profile file can hold: finite and inside the integer range.
bool concentrationFits(double value);

}  // namespace erd
