// The detector energies of a spectrum's channels through its element's
// calibration, as the spectrum plot shows them over energy.
#include <gtest/gtest.h>

#include <cmath>

#include "SpectrumEnergy.h"

namespace {

ScannedElement element(double arho) {
  ScannedElement e;
  e.label = QStringLiteral("OX");
  e.slope = 16;  // keV per channel
  e.zero = 100;  // keV
  e.arho = arho;
  e.particleZ = 8;
  e.particleMass = 16;
  return e;
}

}  // namespace

TEST(SpectrumEnergy, LinearCalibrationCentresEveryChannel) {
  const std::vector<double> channels = {1, 2, 651, 1024, 0, 1025, 2.5, NAN};
  const ChannelEnergies e = channelEnergies(element(0), 5.2, NAN, channels);
  ASSERT_TRUE(e.error.isEmpty());
  ASSERT_EQ(e.keV.size(), channels.size());
  const double expected[] = {100, 116, 100 + 650 * 16, 100 + 1023 * 16};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(e.keV[i], expected[i], 1e-9) << i;
  for (std::size_t i = 4; i < channels.size(); ++i) EXPECT_TRUE(std::isnan(e.keV[i])) << i;
  EXPECT_EQ(lineChannels(3), (std::vector<double>{1, 2, 3}));
}

// The table is anchored at the surface energy: the surface edge's channel
// (its upper edge at the surface energy) lies just below it, the next one
// above, and the energies rise channel by channel below it.
TEST(SpectrumEnergy, PulseHeightDefectTableFromTheSurfaceEnergy) {
  const ScannedElement o = element(0.1);
  const ChannelEnergies none = channelEnergies(o, 5.2, NAN, lineChannels(1024));
  EXPECT_TRUE(none.keV.empty());
  EXPECT_EQ(none.error,
            QStringLiteral("The spectrum of OX has a pulse-height-defect calibration, which is "
                           "anchored at the surface energy of a run (SURFENER.ERD, Conversion > "
                           "Surface energies); there is none yet."));

  const double surface = 8000;  // keV
  const ChannelEnergies e = channelEnergies(o, 5.2, surface, lineChannels(1024));
  ASSERT_TRUE(e.error.isEmpty());
  const int edge = static_cast<int>(std::round((surface - 100) / 16 + 0.5));  // 494
  EXPECT_LT(e.keV[edge - 1], surface);
  EXPECT_GT(e.keV[edge], surface);
  for (int k = 100; k < edge; ++k) ASSERT_GT(e.keV[k], e.keV[k - 1]) << k;
  // The detector's gain per channel, not the slope, sets the spacing there.
  EXPECT_NEAR(e.keV[edge - 1] - e.keV[edge - 2], 5.2, 0.5);
  EXPECT_TRUE(std::isnan(e.keV[edge + 21]));  // beyond the table's top
}

TEST(SpectrumEnergy, SurfaceEnergyOfAnElement) {
  const SurfaceEnergies t = parseSurfaceEnergies(
      QStringLiteral("heading\nHX 1 9000\nOX 8 8000\nSI 14 7000\nOX 8 7900\n"));
  struct Case {
    int index;
    const char* label;
    double keV;
  } cases[] = {{1, "OX", 8000}, {3, "OX", 7900}, {0, "OX", 8000}, {7, "SI", 7000}, {0, "CX", NAN}};
  for (const Case& c : cases) {
    const double v = surfaceEnergyOf(t, c.index, QString::fromLatin1(c.label));
    if (std::isnan(c.keV))
      EXPECT_TRUE(std::isnan(v)) << c.label;
    else
      EXPECT_EQ(v, c.keV) << c.index << c.label;
  }
}
