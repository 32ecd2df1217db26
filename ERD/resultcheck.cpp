// Messages for results that are not finite.
#include "resultcheck.h"

#include <climits>
#include <cmath>

#include "textio.h"

namespace erd {

namespace {

// Shared layout of the three messages, so that each names its quantity and the element and closes
// with the same exit line.
std::string fault(const std::string& what, int iele, const std::string& rest) {
  return "\n" + FixedLine().x(10).lit(what + " OF ELEMENT").i(iele, 3).lit(rest).str() +
         FixedLine().x(10).lit("EXITING").str();
}

// Expects a value already rejected: a finite one can only have failed the range test.
std::string valueText(double v) {
  return std::isfinite(v) ? " IS OUT OF RANGE;" : " IS NOT FINITE;";
}

}  // namespace

std::string surfaceEnergyFault(int iele, double surfeKeV) {
  return fault("SURFACE ENERGY", iele, valueText(surfeKeV));
}

std::string normalisationFault(int iele, double rnorm) {
  return fault("NORMALIZATION FACTOR", iele, valueText(rnorm));
}

std::string concentrationFault(int iele, int k, double value) {
  return fault("CONCENTRATION", iele, " IN DEPTH CHANNEL " + std::to_string(k) + valueText(value));
}

// Both limits are exclusive, so 2147483647 itself is refused while 2147483646.5 passes and
// truncates to 2147483646.
bool concentrationFits(double value) {
  return std::isfinite(value) && value < static_cast<double>(INT_MAX) &&
         value > static_cast<double>(INT_MIN);
}

}  // namespace erd
