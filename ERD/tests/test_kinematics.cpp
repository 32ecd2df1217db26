// Kinematic factor and cross section against values worked out by hand from
// the collision formulas (angles from the surface, theta = their sum).
#include <gtest/gtest.h>

#include <cmath>

#include "kinematics.h"

namespace {

constexpr double kDeg = 57.2957795;

TEST(Kinematics, RecoilFactor) {
  // 4 mp mc cos^2(60 deg) / (mp + mc)^2 for Cl 35 on Si 28.086.
  EXPECT_NEAR(erd::kinematicFactor(35, 28.086, 28.086, 15 / kDeg, 45 / kDeg), 0.246997155761,
              1e-11);
}

TEST(Kinematics, BackscatteringFactorAndCrossSection) {
  // He 4.0026 on Si 27.977 at 170 deg.
  const double a1 = 80 / kDeg, a2 = 90 / kDeg;
  EXPECT_NEAR(erd::kinematicFactor(4.0026, 27.977, 4.0026, a1, a2), 0.564465787802, 1e-11);
  EXPECT_NEAR(erd::scatteringCrossSection(4.0026, 27.977, 4.0026, 2, 14, a1, a2, 2.0),
              247.622605564, 1e-8);
}

TEST(Kinematics, BackscatteringBeyondTheKinematicLimitGivesZero) {
  // Si on He: (mc / mp)^2 < sin^2 theta at 100 deg.
  const double a1 = 50 / kDeg, a2 = 50 / kDeg;
  EXPECT_EQ(erd::kinematicFactor(27.977, 4.0026, 27.977, a1, a2), 0.0);
  EXPECT_EQ(erd::scatteringCrossSection(27.977, 4.0026, 27.977, 14, 2, a1, a2, 10.0), 0.0);
}

TEST(Kinematics, SameSpeciesTestsUseTheSinglePrecisionTenth) {
  const double a1 = 15 / kDeg, a2 = 45 / kDeg;
  const double mp = 35;
  // 0.1000000005 lies between 0.1 and the single-precision 0.1: both
  // formulas still take the particle for the projectile.
  const double bs = erd::kinematicFactor(mp, 28, mp, a1, a2);
  EXPECT_EQ(erd::kinematicFactor(mp, 28, mp - 0.1000000005, a1, a2), bs);
  EXPECT_EQ(erd::scatteringCrossSection(mp, 28, mp - 0.1000000005, 17, 14, a1, a2, 30),
            erd::scatteringCrossSection(mp, 28, mp, 17, 14, a1, a2, 30));
  // 0.100000002 is beyond it: recoil.
  EXPECT_NEAR(erd::kinematicFactor(mp, 28, mp - 0.100000002, a1, a2),
              4 * 35 * 28 * 0.25 / (63.0 * 63.0), 1e-9);
}

TEST(Kinematics, RecoilCrossSections) {
  const double a1 = 15 / kDeg, a2 = 45 / kDeg;
  struct Case {
    const char* name;
    double mp, mc, md;
    int iz1, iz2;
    double e, expected, tol;
  } cases[] = {
      // 5.184 (s3 s2)^2 / (cos^3 theta e^2), s3 = 63 / 28, s2 = 238.
      {"Rutherford Cl on Si", 35, 28, 28, 17, 14, 30, 13213.9123364, 1e-6},
      {"He on H below 1 MeV", 4.0026, 1.008, 1.008, 2, 1, 0.9, 5060.44089518, 1e-6},
      {"He on H at 1 MeV", 4.0026, 1.008, 1.008, 2, 1, 1.0, 876.292553180, 1e-7},
      {"He on D at 2 MeV", 4.0026, 2.014, 2.014, 2, 1, 2.0, 450.338715168, 1e-7},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(erd::scatteringCrossSection(c.mp, c.mc, c.md, c.iz1, c.iz2, a1, a2, c.e),
                c.expected, c.tol)
        << c.name;
  }
}

}  // namespace
