/*
 * Checks the conversions between flight time, energy and mass, and the straight-line fit that
 * turns picked edges into a time calibration. Picks are made from a known calibration, so the fit
 * must return it.
 */
#include "tofcalibration.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(FlightTime, EnergyOfAFlight) {
  // 1 u at 1 m in 100 ns (10^7 m/s): 0.5 x 1.66053906660e-27 kg x 10^14 m2/s2
  // = 8.30269533e-14 J = 518.2137 keV.
  EXPECT_NEAR(erd::energyOfFlight(1, 1, 100), 518.2137, 1e-3);
  // 0.623 m in 61.4 ns is 6.23 / 6.14 times the speed above; the energy goes with the mass and the
  // square of that.
  EXPECT_NEAR(erd::energyOfFlight(16, 0.623, 61.4), 16 * 518.2137 * std::pow(6.23 / 6.14, 2), 1e-2);
  // Times of zero or below give energy 0 instead of a division by zero or a plausible false value.
  EXPECT_EQ(erd::energyOfFlight(1, 1, 0), 0);
  EXPECT_EQ(erd::energyOfFlight(1, 1, -5), 0);
  const double t = erd::flightTime(28, 0.684, 12000);
  EXPECT_NEAR(erd::energyOfFlight(28, 0.684, t), 12000, 1e-9);
  EXPECT_NEAR(erd::massOfFlight(0.684, t, 12000), 28, 1e-12);
}

TEST(TofCalibrationFit, RecoversTheLineFromSurfaceEdges) {
  const tofe::TofCalibration truth{0.125, 12.5, 0.684};
  std::vector<tofe::EdgePick> picks;
  for (const auto& [mass, energy] :
       {std::pair{1.008, 1620.0}, {15.995, 12918.0}, {27.977, 14815.0}}) {
    const double t = erd::flightTime(mass, truth.length, energy);
    picks.push_back({truth.channel(t), energy, mass});
  }
  const tofe::TofFit fit = tofe::fitTofCalibration(picks, truth.length);
  ASSERT_TRUE(fit.ok()) << fit.error;
  EXPECT_NEAR(fit.calibration.a, truth.a, 1e-9);
  EXPECT_NEAR(fit.calibration.b, truth.b, 1e-6);
  ASSERT_EQ(fit.residuals.size(), 3u);
  for (double r : fit.residuals) EXPECT_NEAR(r, 0, 1e-6);
  // A mispicked edge shows in its residual.
  picks[1].channel += 8;
  const tofe::TofFit off = tofe::fitTofCalibration(picks, truth.length);
  EXPECT_GT(std::fabs(off.residuals[1]), 0.5);

  EXPECT_EQ(tofe::fitTofCalibration({picks[0]}, 0.684).error,
            "at least two surface edges are needed");
  EXPECT_EQ(tofe::fitTofCalibration({picks[0], picks[0]}, 0.684).error,
            "the edges lie in one channel");
  EXPECT_FALSE(tofe::fitTofCalibration(picks, 0).ok());
}
