// Results that cannot be written: a surface energy, a normalisation factor or
// a concentration that is infinite or not a number, a normalisation factor
// that is not positive, a concentration below 0 or beyond the integer of the
// profile file. Each stops the run with its log message instead of being
// written as 0, 2147483647, "INF" or a negative amount. Spectra hold no
// negative counts, so a factor or concentration below 0 can only come from a
// normalisation that failed.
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
// A normalisation factor that gives concentrations: finite and above 0.
bool normalisationFits(double rnorm);

}  // namespace erd
