// Pulse-height-defect calibration: the formulas against hand values, the
// table walk and its log records, and walks whose surface edge lies outside
// the table.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "calibration.h"
#include "stopping.h"
#include "stoptable.h"
#include "tablerecords.h"

namespace {

using erd::CalColumn;
using erd::State;

TEST(Calibration, ThomasFermiLengthAndChannelWidth) {
  EXPECT_NEAR(erd::screeningLength(14, 14), 1.22409970682e-9, 1e-20);
  // k_lss of Si recoils (mass 28) in silicon, and the width at 2 MeV for a
  // gain of 5.2 keV per channel and arho 0.1.
  const double k = erd::screeningLength(14, 14) * 28.068 / (14 * 14 * 1.4398E-13 * (28 + 28.068));
  EXPECT_NEAR(k, 21.7147561395, 1e-9);
  EXPECT_NEAR(erd::pulseHeightDefect(2.0, 0.0052, 0.1, k), 0.00529961626769363, 1e-16);
}

struct CalFixture : testing::Test {
  std::unique_ptr<State> s = std::make_unique<State>();
  std::ostringstream log;
  const double ein = 10;  // beam energy, MeV
  void SetUp() override { s->io.log = &log; }
  CalColumn table() { return CalColumn(s->calibration, 2); }
  // The calibration table of a detected particle behind the absorber entry
  // (jtab, iele), put into the run.
  void energyCal(double alpha_slope, int iele, int izd, double mdd, double slope, double zero,
                 double fkd, double dxabs, erd::IonType jtab, double arho, CalColumn ecal,
                 int& ichan) {
    erd::commitCalibration(
        *s,
        erd::calibrationTable(s->coefficients, erd::entryOf(s->stoppingTable, jtab, iele), ein,
                              alpha_slope, izd, mdd, slope, zero, fkd, dxabs, arho),
        ecal, ichan);
  }
};

TEST_F(CalFixture, LinearCalibrationLeavesTheTableZero) {
  table()[500] = 7;
  int ichan = 99;
  energyCal(0.0052, 2, 14, 28, 0.0075, 0.12, 0.5, 0, erd::IonType::Absorber, 0, table(), ichan);
  EXPECT_EQ(ichan, 0);
  for (int k = 1; k <= erd::kChannels; ++k) ASSERT_EQ(table()[k], 0) << k;
  EXPECT_EQ(log.str(), " going into energy_cal\n");
}

TEST_F(CalFixture, TableAnchoredAtTheSurfaceEdge) {
  int ichan = 0;
  // esurf = 10 x 0.5 = 5 MeV: (5 - 0.12) / 0.0075 + 0.5 = 651.17 -> 651.
  energyCal(0.0052, 2, 14, 28, 0.0075, 0.12, 0.5, 0, erd::IonType::Absorber, 0.1, table(), ichan);
  EXPECT_EQ(ichan, 651);
  EXPECT_EQ(table()[651], 5.0);
  const double k = erd::screeningLength(14, 14) * 28.068 / (14 * 14 * 1.4398E-13 * (28 + 28.068));
  EXPECT_DOUBLE_EQ(table()[650], 5.0 - erd::pulseHeightDefect(5.0, 0.0052, 0.1, k));
  EXPECT_DOUBLE_EQ(table()[652], 5.0 + erd::pulseHeightDefect(5.0, 0.0052, 0.1, k));
  EXPECT_GT(table()[671], table()[670]);
  EXPECT_EQ(table()[672], 0);
  EXPECT_EQ(log.str(),
            " going into energy_cal\n"
            " ein=  10. fkd=  0.5 dxabs=  0.\n"
            " going to correct for absorber\n");
}

TEST_F(CalFixture, DownwardWalkStopsAtTheFirstChannelWithoutEnergy) {
  int ichan = 0;
  // esurf 0.05 MeV at channel (0.05 - 0) / 0.001 + 0.5 -> 51 with channels
  // about 12 keV wide near 0.05 MeV: the walk reaches 0 after a few channels.
  energyCal(0.0052, 2, 14, 28, 0.001, 0, 0.005, 0, erd::IonType::Absorber, 0.1, table(), ichan);
  ASSERT_EQ(ichan, 51);
  int first = 0;
  for (int k = ichan; k >= 1; --k) {
    if (table()[k] == 0) {
      first = k;
      break;
    }
  }
  ASSERT_GT(first, 1);
  EXPECT_GT(table()[first + 1], 0);
  for (int k = 1; k < first; ++k) EXPECT_EQ(table()[k], 0) << k;
}

TEST_F(CalFixture, SurfaceEdgeOutsideTheTableWritesOnlyItsChannels) {
  int ichan = 0;
  // MatrixEdges at channel 5 / 0.0045457 + 0.5 -> 1100: the walk continues from the
  // edge and only channels up to 1024 are written (76 channels of about
  // 5.3 keV below the edge).
  energyCal(0.0052, 2, 14, 28, 0.0045457, 0, 0.5, 0, erd::IonType::Absorber, 0.1, table(), ichan);
  EXPECT_EQ(ichan, 1100);
  EXPECT_NEAR(table()[1024], 5.0 - 76 * 0.0053, 0.01);
  EXPECT_LT(table()[1023], table()[1024]);
  // MatrixEdges below channel 1: the upward walk's channels inside the table only.
  energyCal(0.0052, 2, 14, 28, 0.0075, 2.0, 0.1, 0, erd::IonType::Absorber, 0.1, table(), ichan);
  EXPECT_EQ(ichan, -133);  // (1 - 2) / 0.0075 + 0.5 = -132.8
  for (int k = 1; k <= erd::kChannels; ++k) ASSERT_EQ(table()[k], 0) << k;
  energyCal(0.0052, 2, 14, 28, 0.0075, 1.1, 0.1, 0, erd::IonType::Absorber, 0.1, table(), ichan);
  EXPECT_EQ(ichan, -13);  // (1 - 1.1) / 0.0075 + 0.5 = -12.8
  EXPECT_GT(table()[7], 0);
  EXPECT_EQ(table()[8], 0);
}

TEST_F(CalFixture, AbsorberWalkLogsTenProgressRecords) {
  s->io.coefDir = std::string(OMBREL_SHARED_DATA) + "/";
  std::string diag;
  ASSERT_TRUE(erd::loadStoppingCoefficients(s->io.coefDir, s->coefficients, diag)) << diag;
  s->coefficients.iunit = 1;
  erd::setIon(s->stoppingTable, erd::IonType::Absorber, 2, 14, 28, "SI");
  erd::setTarget(s->stoppingTable, erd::IonType::Absorber, 2, 13, "AL");
  int ichan = 0;
  energyCal(0.0052, 2, 14, 28, 0.0075, 0.12, 0.5, 10, erd::IonType::Absorber, 0.1, table(), ichan);
  const std::string text = log.str();
  EXPECT_EQ(text.rfind(" going into energy_cal\n"
                       " ein=  10. fkd=  0.5 dxabs=  10.\n"
                       " going to correct for absorber\n"
                       " ex=  5. nabs= 1000\n"
                       " ex  jtab  iele dedx\n"
                       " 100 ",
                       0),
            0u);
  int progress = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() > 6 && line[0] == ' ' && line.find(" 4 2 ") != std::string::npos) ++progress;
  }
  EXPECT_EQ(progress, 10);
  EXPECT_NE(text.find("\n 1000 "), std::string::npos);
  EXPECT_NE(text.find("\n E after absorber: "), std::string::npos);
  // 10 E16 at/cm2 of Al take a few hundred keV from 5 MeV Si.
  EXPECT_LT(table()[ichan], 5.0);
  EXPECT_GT(table()[ichan], 4.0);
}

}  // namespace

// The energy of a channel, the one rule for the conversion and for spectra
// shown over energy: the linear calibration centres channel k at
// zero + (k - 1) x slope; a table's channel lies between its upper edge and
// the one below, the table the engine's own from the same surface energy.
TEST_F(CalFixture, ChannelEnergyOfEitherCalibration) {
  const erd::ChannelCalibration linear =
      erd::channelCalibration(0.0075, 0.12, 0, 0, 0.0052, 14, 28);
  EXPECT_FALSE(linear.table);
  EXPECT_DOUBLE_EQ(erd::channelEnergy(linear, 1), 0.12);
  EXPECT_DOUBLE_EQ(erd::channelEnergy(linear, 651), 0.12 + 650 * 0.0075);
  EXPECT_TRUE(std::isnan(erd::channelEnergy(linear, 0)));
  EXPECT_TRUE(std::isnan(erd::channelEnergy(linear, 1025)));

  int ichan = 0;
  energyCal(0.0052, 2, 14, 28, 0.0075, 0.12, 0.5, 0, erd::IonType::Absorber, 0.1, table(), ichan);
  const erd::ChannelCalibration phd =
      erd::channelCalibration(0.0075, 0.12, 0.1, 5.0, 0.0052, 14, 28);
  EXPECT_TRUE(phd.table);
  EXPECT_EQ(phd.ichan, ichan);
  for (int k = 1; k <= erd::kChannels; ++k) ASSERT_EQ(phd.ecal[k], table()[k]) << k;
  EXPECT_DOUBLE_EQ(erd::channelEnergy(phd, 651), (table()[650] + table()[651]) / 2);
  EXPECT_TRUE(std::isnan(erd::channelEnergy(phd, 672)));  // past the table's top
  EXPECT_TRUE(std::isnan(erd::channelEnergy(phd, 1)));
  EXPECT_GT(erd::channelEnergy(phd, 652), erd::channelEnergy(phd, 651));
}
