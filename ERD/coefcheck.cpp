// The stopping coefficients' plausibility check.
#include "coefcheck.h"

#include <cmath>
#include <cstdio>

#include "stopping.h"

namespace erd {

namespace {

double crossSection(const Scoef96& sc, StopMemo& memo, int z1, int z2, double e) {
  if (z1 == 1) return pstop(sc, z2, e);
  if (z1 == 2) return helium(sc, z2, e);
  return heavy(sc, memo, sc.coef[z2][7], e, z1, z2);
}

}  // namespace

bool checkStoppingCoefficients(const Scoef96& sc, std::string& diagnostic) {
  static const double kEnergies[] = {10, 100, 1000, 10000};  // keV/amu
  StopMemo memo;
  // Each ion's row in silicon, then each element's row under ions of every
  // formula (hydrogen, helium, heavy ions light and heavy).
  std::string failed;
  auto check = [&](int z1, int z2) {
    for (const double e : kEnergies) {
      const double se = crossSection(sc, memo, z1, z2, e);
      if (std::isfinite(se) && se > 0) continue;
      char value[40];
      if (std::isnan(se))
        std::snprintf(value, sizeof value, "not a number");
      else
        std::snprintf(value, sizeof value, "%g", se);
      char text[200];
      std::snprintf(text, sizeof text,
                    "damaged stopping coefficients: the stopping of Z1=%d in Z2=%d at %g keV/amu "
                    "is %s",
                    z1, z2, e, value);
      failed = text;
      return false;
    }
    return true;
  };
  bool ok = true;
  for (int z1 = 1; z1 <= 92 && ok; ++z1) ok = check(z1, 14);
  for (int z2 = 1; z2 <= 92 && ok; ++z2)
    for (const int z1 : {1, 2, 8, 17, 92}) {
      ok = check(z1, z2);
      if (!ok) break;
    }
  if (!ok) diagnostic = failed;
  return ok;
}

}  // namespace erd
