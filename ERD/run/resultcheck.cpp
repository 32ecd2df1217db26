// Messages for results that cannot be written.
#include "resultcheck.h"

#include <climits>
#include <cmath>

#include "textio.h"

namespace erd {

namespace {

// The caller's `rest` follows the three-wide element number directly, so it has to bring its own
// leading space and closing semicolon.
std::string fault(const std::string& what, int iele, const std::string& rest) {
  return "\n" + FixedLine().x(10).lit(what + " OF ELEMENT").i(iele, 3).lit(rest).str() +
         FixedLine().x(10).lit("EXITING").str();
}

// The finite test comes first because NaN compares false with 0 and would otherwise be reported as
// out of range.
std::string valueText(double v) {
  if (!std::isfinite(v)) return " IS NOT FINITE;";
  return v < 0 ? " IS NEGATIVE;" : " IS OUT OF RANGE;";
}

}  // namespace

std::string surfaceEnergyFault(int iele, double surfeKeV) {
  return fault("SURFACE ENERGY", iele, valueText(surfeKeV));
}

std::string normalisationFault(int iele, double rnorm) {
  return fault("NORMALIZATION FACTOR", iele,
               std::isfinite(rnorm) ? " IS NOT POSITIVE;" : " IS NOT FINITE;");
}

std::string concentrationFault(int iele, int k, double value) {
  return fault("CONCENTRATION", iele, " IN DEPTH CHANNEL " + std::to_string(k) + valueText(value));
}

// Both bounds are exclusive: 2147483646.5 fits and truncates to 2147483646, while 2147483647
// itself is refused.
bool concentrationFits(double value) {
  return std::isfinite(value) && value < static_cast<double>(INT_MAX) &&
         value > static_cast<double>(INT_MIN);
}

bool normalisationFits(double rnorm) { return std::isfinite(rnorm) && rnorm > 0; }

}  // namespace erd
