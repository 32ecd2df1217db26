// The flight time and energy signal of a particle in the telescope.
#include "flighttime.h"

#include <cmath>

namespace erd {

namespace {
constexpr double kAtomicMassKg = 1.66053906660e-27;  // kg per u
constexpr double kJoulePerKeV = 1.602176634e-16;
// E (keV) = kHalfMv2 x m (u) x (L (m) / t (ns))^2.
constexpr double kHalfMv2 = 0.5 * kAtomicMassKg * 1e18 / kJoulePerKeV;
}  // namespace

double energyOfFlight(double mass, double length, double time) {
  if (!(time > 0)) return 0;
  const double v = length / time;
  return kHalfMv2 * mass * v * v;
}

double flightTime(double mass, double length, double energy) {
  if (!(energy > 0) || !(mass > 0)) return 0;
  return length * std::sqrt(kHalfMv2 * mass / energy);
}

double massOfFlight(double length, double time, double energy) {
  if (!(length > 0)) return 0;
  const double v = length / time;
  return energy / (kHalfMv2 * v * v);
}

}  // namespace erd
