// Elastic collision of projectile and target atom: kinematic factor and
// differential cross section, for backscattering (the detected particle is
// the projectile) and recoil (the detected particle is the struck atom).
// Angles in radians from the sample surface; the scattering or recoil angle
// is their sum.
#pragma once

namespace erd {

// Degrees per radian, as the deck's angles are converted.
constexpr double kDegree = 57.2957795;

// Energy of the detected particle after the collision as a fraction of the
// projectile energy. 0 for backscattering beyond the kinematic limit.
double kinematicFactor(double mp, double mc, double md, double reta1, double reta2);

// Cross section in millibarn per steradian at projectile energy e (MeV).
// 0 for backscattering beyond the kinematic limit.
double scatteringCrossSection(double mp, double mc, double md, int iz1, int iz2, double reta1,
                              double reta2, double e);

}  // namespace erd
