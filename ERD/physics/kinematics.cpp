// Kinematic factors and scattering cross sections of elastic collisions.
#include "kinematics.h"

#include <cmath>

namespace erd {

namespace {
// Projectile and detected particle count as the same species when their
// masses differ by less than this (the single-precision value of 0.1).
constexpr double kSameMass = 0.100000001490116;
}  // namespace

double kinematicFactor(double mp, double mc, double md, double reta1, double reta2) {
  const double theta = reta1 + reta2;
  const double c = std::cos(theta);
  if (std::fabs(mp - md) < kSameMass) {
    const double sn = std::sin(theta);
    const double r = mc / mp;
    const double arg = r * r - sn * sn;
    if (arg < 0) return 0;  // no backscattering into this angle
    const double f = mp / (mp + mc);
    const double g = c + std::sqrt(arg);
    return f * f * (g * g);
  }
  return 4 * mp * mc * (c * c) / ((mp + mc) * (mp + mc));
}

double scatteringCrossSection(double mp, double mc, double md, int iz1, int iz2, double reta1,
                              double reta2, double e) {
  const double theta = reta1 + reta2;
  const double s2 = static_cast<double>(iz1) * static_cast<double>(iz2);
  const double c = std::cos(theta);
  if (std::fabs(mp - md) <= kSameMass) {
    const double sn = std::sin(theta);
    const double r = mp * sn / mc;
    const double arg = 1 - r * r;
    if (arg <= 0) return 0;  // beyond (or at) the kinematic limit
    const double s1 = std::sqrt(arg);
    const double g = c + s1;
    const double sn2 = sn * sn;
    return 5.184 * (s2 * s2) * (g * g) / (sn2 * sn2 * s1 * (e * e));
  }
  if (iz1 == 2 && iz2 == 1 && e >= 1) {
    // Measured non-Rutherford recoil cross sections of hydrogen isotopes
    // under helium ions.
    if (std::fabs(mc - 1) < 0.1) {
      return std::exp(0.4779 * e + 2.4758 + 5.7117 / e - 1.8897 / (e * e));
    }
    return std::exp(0.58 * e + 2.99 + 4.94 / e - 2.04 / (e * e));
  }
  const double s3 = (mp + mc) / mc;
  const double ss = s3 * s2;
  return 5.184 * (ss * ss) / (c * c * c * (e * e));
}

}  // namespace erd
