// Nuclear stopping with the universal interatomic potential.
#include "nuclearstopping.h"

#include <cmath>

namespace erd {

namespace {
// The screening term of the universal potential, Z1^0.23 + Z2^0.23.
double screening(int z1, int z2) { return std::pow(z1, 0.23) + std::pow(z2, 0.23); }
}  // namespace

double reducedEnergy(int z1, double m1, int z2, double m2, double energy_keV) {
  return 32.53 * m2 * energy_keV / (static_cast<double>(z1) * z2 * (m1 + m2) * screening(z1, z2));
}

double reducedNuclearStopping(double eps) {
  if (eps > 30) return std::log(eps) / (2 * eps);
  return std::log(1 + 1.1383 * eps) /
         (2 * (eps + 0.01321 * std::pow(eps, 0.21226) + 0.19593 * std::sqrt(eps)));
}

double nuclearStopping(int z1, double m1, int z2, double m2, double energy_keV) {
  const double sn = reducedNuclearStopping(reducedEnergy(z1, m1, z2, m2, energy_keV));
  // 8.462e-15 eV cm2/atom is 8.462 eV per 1E15 atoms/cm2.
  return 8.462 * z1 * z2 * m1 * sn / ((m1 + m2) * screening(z1, z2));
}

}  // namespace erd
