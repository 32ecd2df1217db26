// The plane's readout and mass curves on the example's telescope.
#include "PlaneReadout.h"

#include <gtest/gtest.h>

namespace {
tofe::Telescope example() {
  tofe::Telescope t;
  t.tof = {0.02, 5, 0.684};
  t.energy = {5, 0};
  return t;
}
}  // namespace

TEST(PlaneReadout, ChannelsTimeEnergyAndTheMassTheyImply) {
  const tofe::PlanePoint p = tofe::planePoint(example(), 1234.5, 340);
  EXPECT_DOUBLE_EQ(p.time, 29.69);
  EXPECT_DOUBLE_EQ(p.energy, 1700);
  // m = 2E / v^2 with v = 0.684 m / 29.69 ns: 0.618 u.
  EXPECT_NEAR(p.mass, 0.6181, 5e-4);
  EXPECT_EQ(tofe::readoutText(p), "ToF 1234.5 ch = 29.69 ns   E 340.0 ch = 1700 keV   m = 0.62 u");
  // Before the time zero no flight, no mass.
  const tofe::PlanePoint none = tofe::planePoint(example(), -300, 10);
  EXPECT_EQ(none.mass, 0);
  EXPECT_EQ(tofe::readoutText(none), "ToF -300.0 ch = -1.00 ns   E 10.0 ch = 50 keV");
}

TEST(PlaneReadout, EveryPointOfAMassCurveReadsItsMass) {
  for (double mass : {1.008, 16.0, 28.086}) {
    const std::vector<tofe::Vertex> curve = tofe::massCurve(example(), mass, -1000, 20000, 50);
    ASSERT_FALSE(curve.empty());
    EXPECT_LT(curve.size(), 50u);  // the channels before the time zero are left out
    double previous = 1e300;
    for (const tofe::Vertex& v : curve) {
      EXPECT_NEAR(tofe::planePoint(example(), v.tof, v.energy).mass, mass, 1e-9 * mass) << mass;
      EXPECT_LT(v.energy, previous);  // slower, less energy
      previous = v.energy;
    }
  }
  tofe::Telescope uncalibrated;
  EXPECT_TRUE(tofe::massCurve(uncalibrated, 16, 0, 100).empty());
}
