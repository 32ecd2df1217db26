// The stopping coefficients' plausibility check.
#include "coefcheck.h"

#include <cmath>
#include <cstdio>

#include "stopping.h"

namespace erd {

namespace {

// NaN is spelled out because printf's own text for it varies between platforms; infinities go
// through %g.
std::string number(double v) {
  if (std::isnan(v)) return "not a number";
  char text[40];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// The ion alone picks the formula: Z1 of 1 and 2 have their own, while 3 and up share the
// heavy-ion one, which also takes item 7 of the target's row and the memo.
double crossSection(const StoppingCoefficients& sc, StopMemo& memo, int z1, int z2, double e) {
  if (z1 == 1) return protonStopping(sc, z2, e);
  if (z1 == 2) return heliumStopping(sc, z2, e);
  return heavyIonStopping(sc, memo, sc.coef[z2][7], e, z1, z2);
}

}  // namespace

bool checkStoppingCoefficients(const StoppingCoefficients& sc, std::string& diagnostic) {
  static const double kEnergies[] = {10, 100, 1000, 10000};  // keV/amu
  StopMemo memo;
  // Each ion's row in silicon, then each element's row under ions of every
  // formula (hydrogen, helium, heavy ions light and heavy).
  std::string failed;
  // Leaves a pair at its first failing energy, with the message already in failed. isfinite turns
  // away NaN and infinities, the comparison zero and negative values.
  auto check = [&](int z1, int z2) {
    for (const double e : kEnergies) {
      const double se = crossSection(sc, memo, z1, z2, e);
      if (std::isfinite(se) && se > 0) continue;
      failed = damagedStoppingText(z1, z2, number(e) + " keV/amu", se);
      return false;
    }
    return true;
  };
  bool ok = true;
  // Both loops stop at the first failure, so failed is not overwritten by a later pair. A table
  // that passes costs 92 x 4 + 92 x 5 x 4 = 2208 evaluations.
  for (int z1 = 1; z1 <= 92 && ok; ++z1) ok = check(z1, 14);
  for (int z2 = 1; z2 <= 92 && ok; ++z2)
    for (const int z1 : {1, 2, 8, 17, 92}) {
      ok = check(z1, z2);
      if (!ok) break;
    }
  if (!ok) diagnostic = failed;
  return ok;
}

std::string damagedStoppingText(int z1, int z2, const std::string& at, double value) {
  return "damaged stopping coefficients: the stopping of Z1=" + std::to_string(z1) +
         " in Z2=" + std::to_string(z2) + " at " + at + " is " + number(value);
}

bool checkPositiveCoefficients(const StoppingCoefficients& sc, const std::string& fileA,
                               std::string& diagnostic) {
  static const int kItems[] = {3, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16};  // columns of SCOEF.95A
  for (int z = 1; z <= 92; ++z)
    for (const int item : kItems) {
      // The column index equals the item number, so the message can quote it directly.
      const double v = sc.coef[z][item];
      if (std::isfinite(v) && v > 0) continue;
      diagnostic = "damaged stopping coefficient file " + fileA + ": item " + std::to_string(item) +
                   " of row " + std::to_string(z) + " is " + number(v) +
                   ", where the stopping formulas need a positive number";
      return false;
    }
  return true;
}

}  // namespace erd
