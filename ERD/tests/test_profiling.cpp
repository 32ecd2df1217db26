// Counting over fractions of channels (linear and table calibrations, windows
// reaching outside the spectrum), the profile's extent, and the monitor
// normalisation's window conventions and messages.
#include <gtest/gtest.h>

#include "scratch_dir.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "elementpass.h"
#include "kinematics.h"
#include "profiling.h"
#include "stopping.h"
#include "stoptable.h"

namespace {

using erd::CalColumn;
using erd::Channels;
using erd::State;

constexpr double kDeg = 57.2957795;

Channels ramp() {
  Channels d{};
  for (int k = 1; k <= erd::kChannels; ++k) d[k] = 10 * k + (k % 7);
  return d;
}

TEST(Surf, FractionsOfChannelsWithTheLinearCalibration) {
  const Channels d = ramp();
  // slope 1 MeV, zero 0: energy E sits at position E + 1.
  struct Case {
    const char* name;
    double f1, f2;  // positions of the upper and lower energy
    double expected;
  } cases[] = {
      {"inside one channel", 3.4, 3.2, 0.2 * d[3]},
      {"across a border", 3.7, 3.4, 0.1 * d[3] + 0.2 * d[4]},
      {"several channels", 6.2, 2.7, 0.8 * d[3] + d[4] + d[5] + 0.7 * d[6]},
      {"two neighbours", 4.6, 3.3, 0.2 * d[3] + d[4] + 0.1 * d[5]},
      {"below channel 1", 2.2, -3, d[1] + 0.7 * d[2]},
      {"entirely below", 0.4, -7, 0},
      {"beyond channel 1024", 1030, 1023.8, 0.7 * d[1024]},
      {"far beyond", 1e30, 1022.5, double(d[1023] + d[1024])},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(erd::surf(c.f1 - 1, c.f2 - 1, d, 1, 0), c.expected, 1e-9) << c.name;
  }
  // 10 keV channels, zero 0: 0.105 MeV is the border of channels 11 and 12,
  // so 0.095 to 0.105 MeV holds exactly channel 11.
  EXPECT_NEAR(erd::surf(0.105, 0.095, d, 0.010, 0), d[11], 1e-9);
}

TEST(Surf, TableCalibrationAgreesWithItsLinearEquivalent) {
  auto s = std::make_unique<State>();
  CalColumn e(s->cal, 3);
  // e[k] = k - 0.5 puts e[k] at position k + 0.5, as slope 1, zero 0 does.
  for (int k = 1; k <= erd::kChannels; ++k) e[k] = k - 0.5;
  const Channels d = ramp();
  const double windows[][2] = {{3.4, 3.2}, {5.75, 2.1},    {700.3, 650.9}, {2.2, -3},
                               {0.4, -7},  {1030, 1023.8}, {1e9, 1000}};
  for (const auto& w : windows) {
    int ichn1 = 1023;
    EXPECT_NEAR(erd::surf1(w[0] - 1, w[1] - 1, d, e, ichn1), erd::surf(w[0] - 1, w[1] - 1, d, 1, 0),
                1e-9)
        << w[0] << " " << w[1];
  }
  // The start channel moves down to the first channel below the upper energy.
  int ichn1 = 800;
  erd::surf1(699.0, 650.0, d, e, ichn1);
  EXPECT_EQ(ichn1, 699);  // e[699] = 698.5 < 699 <= e[700]
  int low = 800;
  EXPECT_NEAR(erd::surf1(699.0, 650.0, d, e, low), erd::surf(699.0, 650.0, d, 1, 0), 1e-9);
  // A start outside the table is brought inside it.
  int wild = 5000;
  EXPECT_NEAR(erd::surf1(10.2, 3.1, d, e, wild), erd::surf(10.2, 3.1, d, 1, 0), 1e-9);
  wild = -40;
  EXPECT_NEAR(erd::surf1(10.2, 3.1, d, e, wild), erd::surf(10.2, 3.1, d, 1, 0), 1e-9);
}

struct ProfileFixture : testing::Test {
  std::unique_ptr<State> s = std::make_unique<State>();
  std::ostringstream log;
  std::string dir;
  void SetUp() override {
    s->io.log = &log;
    s->io.coefDir = std::string(OMBREL_SHARED_DATA) + "/";
    std::string diag;
    ASSERT_TRUE(erd::stopcoef(s->io.coefDir, s->scoef96, diag)) << diag;
    dir = erd_test::scratchDir();
    s->dsk.wdir = dir;
    s->scoef96.iunit = 1;
    erd::setIon(*s, 1, 1, 17, 35, "CL");
    for (int t = 2; t <= 5; ++t) erd::setIon(*s, t, 1, 14, 28, "SI");
    for (int t = 1; t <= 3; ++t) erd::setTarget(*s, t, 1, 14, "SI");
    erd::setTarget(*s, 4, 1, 13, "AL");
    erd::setTarget(*s, 5, 1, 13, "AL");
    s->c.pasn = 10;
    s->c.ein = 30;
    s->c.efin = 1;
    s->c.reta1 = 15 / kDeg;
    s->c.retam = 45 / kDeg;
    s->c.reta2[1] = 45 / kDeg;
    s->c.p1 = 10 / std::sin(s->c.reta1);
    s->c.p2m = 10 / std::sin(s->c.retam);
    s->c.p2d[1] = s->c.p2m;
    s->d = {};
    s->d.mp = 35;
    s->d.mcmon = s->d.mdmon = s->d.mc = s->d.md = 28;
    s->d.iz1 = 17;
    s->d.izmon = s->d.izdmon = s->d.iz2 = s->d.izd = 14;
    s->cal.alpha_slope = 5.2;  // keV per channel, as read
    s->m.slopem = 7.5;         // keV, as read
    s->m.zerom = 120;
    s->spec.specm = "mon_test.spe";
    std::ofstream out(dir + "mon_test.spe");
    for (int k = 1; k <= erd::kChannels; ++k) out << k << " " << 100 << "\n";
  }
};

TEST_F(ProfileFixture, LinearMonitorWindowRunsFromBinfPlusHalf) {
  ASSERT_EQ(erd::profilm(*s, 900, 800, 0), 1);
  EXPECT_EQ(s->prom.nmon, 101 * 100);
  EXPECT_DOUBLE_EQ(s->n.eupm, 900.5 * 0.0075 + 0.12);
  EXPECT_DOUBLE_EQ(s->n.elowm, 799.5 * 0.0075 + 0.12);
  EXPECT_GT(s->m.dmon, 0);
  EXPECT_LT(s->m.emon, 30);
  EXPECT_EQ(s->prom.sigmon, erd::sig(35, 28, 28, 17, 14, s->c.reta1, s->c.retam, s->m.emon));
}

TEST_F(ProfileFixture, TableMonitorWindowRunsFromBinfMinusHalf) {
  s->cal.arhom = 0.1;
  ASSERT_EQ(erd::profilm(*s, 900, 800, 0), 1);
  EXPECT_EQ(s->n.eupm, s->cal.ecalm[900]);
  EXPECT_EQ(s->n.elowm, s->cal.ecalm[799]);
  // binf = 1: the lower edge of channel 1 continues the table below it.
  s->m.slopem = 7.5;
  s->m.zerom = 120;
  erd::profilm(*s, 900, 1, 0);
  EXPECT_DOUBLE_EQ(s->n.elowm, 2 * s->cal.ecalm[1] - s->cal.ecalm[2]);
}

TEST_F(ProfileFixture, MonitorMessages) {
  s->spec.specm = "no_such_monitor.spe";
  EXPECT_EQ(erd::profilm(*s, 900, 800, 0), 0);
  const std::string missing = "\n          MONITOR UNAVAILABLE; EXITING\n";
  EXPECT_EQ(log.str().substr(log.str().size() - missing.size()), missing);
  log.str("");
  s->spec.specm = "mon_test.spe";
  s->m.slopem = 16;
  s->m.zerom = 100;
  // (999.5 x 16 + 100) keV lies above the 8.3 MeV of the surface.
  EXPECT_EQ(erd::profilm(*s, 999, 800, 0), 0);
  const std::string high = "\n          UPPER CHANNEL BSUP= 999 TOO HIGH; EXITING PROGRAM\n";
  EXPECT_EQ(log.str().substr(log.str().size() - high.size()), high);
  EXPECT_EQ(log.str().substr(0, 11), "\n          ");
  EXPECT_EQ(log.str().substr(41, 66),
            "\n           MONITOR SPECTRUM mon_test.spe           HAS BEEN READ\n");
}

// A window that holds no counts gives no scale: after the window energies
// have been found, the run stops with its message instead of dividing by 0.
TEST_F(ProfileFixture, MonitorWindowWithoutCountsStops) {
  struct Case {
    const char* name;
    int counts;    // in every channel of the monitor spectrum
    double slope;  // keV per channel
    int bsup, binf;
  } cases[] = {{"empty monitor spectrum", 0, 7.5, 900, 800},
               {"reversed window", 100, 7.5, 800, 900},
               {"window beyond the spectrum", 100, 5, 1200, 1100}};
  const std::string message =
      "\n          NO COUNTS IN THE MONITOR WINDOW; NORMALIZATION ERROR; EXITING PROGRAM\n";
  for (const Case& c : cases) {
    {
      std::ofstream out(dir + "mon_test.spe");
      for (int k = 1; k <= erd::kChannels; ++k) out << k << " " << c.counts << "\n";
    }
    log.str("");
    s->m.slopem = c.slope;
    s->m.zerom = 120;
    EXPECT_EQ(erd::profilm(*s, c.bsup, c.binf, 0), 0) << c.name;
    EXPECT_EQ(s->prom.nmon, 0) << c.name;
    const std::string text = log.str();
    ASSERT_GE(text.size(), message.size()) << c.name;
    EXPECT_EQ(text.substr(text.size() - message.size()), message) << c.name;
    EXPECT_EQ(text.find("TOO HIGH"), std::string::npos) << c.name;
    EXPECT_EQ(text.find("TOO LOW"), std::string::npos) << c.name;
  }
  // The energy checks come first: a window above the surface edge says so.
  log.str("");
  s->m.slopem = 16;
  s->m.zerom = 100;
  EXPECT_EQ(erd::profilm(*s, 999, 800, 0), 0);
  EXPECT_NE(log.str().find("UPPER CHANNEL BSUP= 999 TOO HIGH;"), std::string::npos);
  EXPECT_EQ(log.str().find("NO COUNTS"), std::string::npos);
}

TEST(Abonde, ProfileExtentFollowsTheTable) {
  const double a1 = 15 / kDeg, a2 = 45 / kDeg;
  erd::ElementSetup e;
  e.mp = 35;
  e.mc = e.md = 28;
  e.iz1 = 17;
  e.iz2 = 14;
  e.reta1 = a1;
  e.reta2 = a2;
  e.slope = 0.01;
  e.zero = 0.1;
  erd::EdTable erd{}, eod{};
  const int n = 10;
  for (int i = 1; i <= n; ++i) {
    erd[i] = 30 - 0.5 * (i - 1);
    eod[i] = 8 - 0.5 * (i - 1);
  }
  Channels det{};
  for (int k = 1; k <= erd::kChannels; ++k) det[k] = 100;
  erd::ProfileColumn p = erd::abonde(e, 1.0, erd, eod, det);
  // Each step spans 0.5 MeV = 50 channels of 100 counts.
  const double sig1 = erd::sig(35, 28, 28, 17, 14, a1, a2, 29.75);
  EXPECT_EQ(p.conc[6], static_cast<int>(5000 / sig1 * 10000 + 0.5));
  for (int k = 6; k <= n + 4; ++k) EXPECT_GT(p.conc[k], 0) << k;
  for (int k = n + 5; k <= erd::kChannels; ++k) ASSERT_EQ(p.conc[k], 0) << k;
  EXPECT_EQ(p.lconv, n + 4);  // the deepest channel filled from the table
  EXPECT_EQ(p.bad, 0);
  // Above the surface: five steps of eod[1] - eod[2] above the edge at the
  // cross section of the surface; the fifth (depth channel 1, positions 991
  // to 1041) keeps only the 33.5 channels up to 1024.5.
  const double sig0 = erd::sig(35, 28, 28, 17, 14, a1, a2, 30);
  for (int k = 2; k <= 5; ++k)
    EXPECT_EQ(p.conc[k], static_cast<int>(5000 / sig0 * 10000 + 0.5)) << k;
  EXPECT_EQ(p.conc[1], static_cast<int>(3350 / sig0 * 10000 + 0.5));
  // The conversion stops at the first depth not above the zero offset:
  // eod[6] = 5.5 ends it after the steps 1 to 4 (depth channels 6 to 9).
  e.zero = 5.6;
  p = erd::abonde(e, 1.0, erd, eod, det);
  for (int k = 6; k <= 9; ++k) EXPECT_GT(p.conc[k], 0) << k;
  for (int k = 10; k <= erd::kChannels; ++k) ASSERT_EQ(p.conc[k], 0) << k;
  EXPECT_EQ(p.lconv, 9);
  // A table of one entry fills nothing below the surface.
  e.zero = 0.1;
  eod[2] = 0;
  p = erd::abonde(e, 1.0, erd, eod, det);
  EXPECT_EQ(p.lconv, 5);
  EXPECT_EQ(p.conc[6], 0);
  // Put into the run, the profile replaces the whole column.
  auto s = std::make_unique<State>();
  for (int k = 1; k <= erd::kChannels; ++k) s->ide.conc[k][2] = -1;
  erd::commitProfile(*s, 2, p);
  for (int k = 1; k <= erd::kChannels; ++k) ASSERT_EQ(s->ide.conc[k][2], p.conc[k]) << k;
  EXPECT_EQ(s->edge.lconv[2], 5);
}

// One element's initial conversion from its arguments alone: the table
// built ahead for the same inputs, the normalisation on the monitor, the
// calibration's records, and a normalisation that is not finite returned as
// its record without a profile.
TEST(ConvertInitial, NormalisesOnTheMonitorAndReturnsItsRecords) {
  erd::ElementSetup e;
  e.iele = 2;
  e.mp = 35;
  e.mc = e.md = 28;
  e.iz1 = 17;
  e.iz2 = e.izd = 14;
  e.reta1 = 15 / kDeg;
  e.reta2 = 45 / kDeg;
  e.slope = 0.01;
  e.zero = 0.1;
  e.ratio = 3;
  erd::PassMatrix monitor;
  monitor.nmon = 8;
  monitor.sigmon = 4;
  monitor.dmon = 5;
  erd::TableInputs walks;
  walks.fkd = 0.5;
  walks.p1 = 2;
  walks.ein = 30;
  erd::ReadyTable ready;
  ready.built = true;
  ready.inputs = walks;
  for (int i = 1; i <= 10; ++i) {
    ready.result.erd[i] = 30 - 0.5 * (i - 1);
    ready.result.eod[i] = 8 - 0.5 * (i - 1);
  }
  ready.result.log = "table records";
  Channels det{};
  for (int k = 1; k <= erd::kChannels; ++k) det[k] = 100;
  const auto coefficients = std::make_unique<erd::Scoef96>();  // not read: the table is ready

  const erd::ElementResult r = erd::convertInitial(e, det, walks, monitor, *coefficients, &ready);
  EXPECT_EQ(r.table.log, "table records");
  EXPECT_EQ(r.surfe, 8);
  ASSERT_TRUE(r.normalised);
  EXPECT_EQ(r.rnorm, 5.0 / 2 * 4 / 8 * 3);
  ASSERT_TRUE(r.calibrated);
  EXPECT_EQ(r.calibration.log, " going into energy_cal\n");  // a linear calibration
  ASSERT_TRUE(r.profiled);
  EXPECT_EQ(r.fault, "");
  const erd::ProfileColumn expected =
      erd::abonde(e, 5.0 / 2 * 4 / 8 * 3, ready.result.erd, ready.result.eod, det);
  EXPECT_EQ(r.profile.conc, expected.conc);
  EXPECT_EQ(r.profile.lconv, 14);

  monitor.nmon = 0;
  const erd::ElementResult fault =
      erd::convertInitial(e, det, walks, monitor, *coefficients, &ready);
  EXPECT_TRUE(fault.normalised);
  EXPECT_FALSE(fault.calibrated);
  EXPECT_FALSE(fault.profiled);
  EXPECT_EQ(fault.fault,
            "\n          NORMALIZATION FACTOR OF ELEMENT  2 IS NOT FINITE;\n          EXITING\n");
}

// Counting with a calibration table: an interval above the surface edge that
// reaches beyond the search's start channel.
// Every channel holds its own index as counts.
Channels indexCounts() {
  Channels d{};
  for (int k = 1; k <= erd::kChannels; ++k) d[k] = k;
  return d;
}

TEST(Surf1, IntervalAboveTheStartChannelUsesTheLineThroughItsTwoTableEnergies) {
  auto s = std::make_unique<State>();
  CalColumn e(s->cal, 2);
  for (int k = 1; k <= erd::kChannels; ++k) e[k] = k - 0.5;  // e[k] at position k + 0.5
  const Channels d = indexCounts();

  // Start 100: e[100] = 99.5 < 130, so i = 100 for both ends. f1 = 30.5 + 100.5 = 131,
  // i1 = 101 (130 >= 100); f2 = 121, i2 = 101. i1 = i2 and both exceed h1 = 101.5:
  // det[102] x (131 - 121) = 1020.
  int ichn1 = 100;
  EXPECT_DOUBLE_EQ(erd::surf1(130.0, 120.0, d, e, ichn1), 1020.0);
  EXPECT_EQ(ichn1, 100);

  // Upper end beyond, lower end inside: eo1 = 110 gives i = 100, f1 = 111, i1 = 101;
  // eo2 = 95.2: i = 95 (e[95] = 94.5), f2 = 0.7 + 95.5 = 96.2, i2 = 96 (95.2 >= 95).
  // som1 = det[102] (111 - 101.5) + det[101] / 2 = 969 + 50.5; som2 = det[96] (96.5 - 96.2)
  // + det[97] / 2 = 28.8 + 48.5; between: det[101] / 2 + det[97] / 2 + det[98..100]
  // = 50.5 + 48.5 + 297. Total 1492.8.
  ichn1 = 100;
  EXPECT_NEAR(erd::surf1(110.0, 95.2, d, e, ichn1), 1492.8, 1e-9);
}

}  // namespace
