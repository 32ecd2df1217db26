// Counting over fractions of channels (linear and table calibrations, windows
// reaching outside the spectrum), the profile's extent, and the monitor
// normalisation's window conventions, stops and records, and the same
// window in the matrix of a pass.
#include <gtest/gtest.h>

#include "scratch_dir.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "elementpass.h"
#include "kinematics.h"
#include "profiling.h"
#include "refinement.h"
#include "runsetup.h"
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
    EXPECT_NEAR(erd::surfaceEnergyLinear(c.f1 - 1, c.f2 - 1, d, 1, 0), c.expected, 1e-9) << c.name;
  }
  // 10 keV channels, zero 0: 0.105 MeV is the border of channels 11 and 12,
  // so 0.095 to 0.105 MeV holds exactly channel 11.
  EXPECT_NEAR(erd::surfaceEnergyLinear(0.105, 0.095, d, 0.010, 0), d[11], 1e-9);
}

TEST(Surf, TableCalibrationAgreesWithItsLinearEquivalent) {
  auto s = std::make_unique<State>();
  CalColumn e(s->calibration, 3);
  // e[k] = k - 0.5 puts e[k] at position k + 0.5, as slope 1, zero 0 does.
  for (int k = 1; k <= erd::kChannels; ++k) e[k] = k - 0.5;
  const Channels d = ramp();
  const double windows[][2] = {{3.4, 3.2}, {5.75, 2.1},    {700.3, 650.9}, {2.2, -3},
                               {0.4, -7},  {1030, 1023.8}, {1e9, 1000}};
  for (const auto& w : windows) {
    int ichn1 = 1023;
    EXPECT_NEAR(erd::surfaceEnergyCalibrated(w[0] - 1, w[1] - 1, d, e, ichn1),
                erd::surfaceEnergyLinear(w[0] - 1, w[1] - 1, d, 1, 0), 1e-9)
        << w[0] << " " << w[1];
  }
  // The start channel moves down to the first channel below the upper energy.
  int ichn1 = 800;
  erd::surfaceEnergyCalibrated(699.0, 650.0, d, e, ichn1);
  EXPECT_EQ(ichn1, 699);  // e[699] = 698.5 < 699 <= e[700]
  int low = 800;
  EXPECT_NEAR(erd::surfaceEnergyCalibrated(699.0, 650.0, d, e, low),
              erd::surfaceEnergyLinear(699.0, 650.0, d, 1, 0), 1e-9);
  // A start outside the table is brought inside it.
  int wild = 5000;
  EXPECT_NEAR(erd::surfaceEnergyCalibrated(10.2, 3.1, d, e, wild),
              erd::surfaceEnergyLinear(10.2, 3.1, d, 1, 0), 1e-9);
  wild = -40;
  EXPECT_NEAR(erd::surfaceEnergyCalibrated(10.2, 3.1, d, e, wild),
              erd::surfaceEnergyLinear(10.2, 3.1, d, 1, 0), 1e-9);
}

// Cl 30 MeV on a silicon monitor, Si recoils detected at 45 degrees, depth
// steps of 10E16 at/cm2, window channels 800..900 of 7.5 keV from 120 keV.
struct MonitorFixture : testing::Test {
  std::unique_ptr<State> s = std::make_unique<State>();
  std::unique_ptr<erd::RunInput> in = std::make_unique<erd::RunInput>();
  erd::RunSetup setup;  // derived from *in as the run derives it
  std::ostringstream log;
  std::string dir;
  erd::MonitorSetup m;
  Channels flat{};  // 100 counts in every channel
  void SetUp() override {
    s->io.log = &log;
    s->io.coefDir = std::string(OMBREL_SHARED_DATA) + "/";
    std::string diag;
    ASSERT_TRUE(erd::loadStoppingCoefficients(s->io.coefDir, s->coefficients, diag)) << diag;
    dir = erd_test::scratchDir();
    in->header.wdir = dir;
    s->coefficients.iunit = 1;
    erd::setIon(s->stoppingTable, erd::IonType::Beam, 1, 17, 35, "CL");
    for (erd::IonType t : {erd::IonType::MonitorParticle, erd::IonType::Detected,
                           erd::IonType::Absorber, erd::IonType::MonitorAbsorber})
      erd::setIon(s->stoppingTable, t, 1, 14, 28, "SI");
    for (erd::IonType t :
         {erd::IonType::Beam, erd::IonType::MonitorParticle, erd::IonType::Detected})
      erd::setTarget(s->stoppingTable, t, 1, 14, "SI");
    erd::setTarget(s->stoppingTable, erd::IonType::Absorber, 1, 13, "AL");
    erd::setTarget(s->stoppingTable, erd::IonType::MonitorAbsorber, 1, 13, "AL");
    in->beam.ein = 30;
    in->beam.tetain = 15;
    in->monitor.retam = 45;
    in->beam.mp = 35;
    in->beam.iz1 = 17;
    in->monitor.mcmon = 28;  // the monitor's recoil detected
    in->monitor.izmon = 14;
    in->monitor.extp = "ERD";
    setStep(10);
    in->beam.alpha_slope = 5.2;  // keV per channel, as read
    in->monitor.slopem = 7.5;    // keV, as read
    in->monitor.zerom = 120;
    in->monitor.binf = 800;
    in->monitor.bsup = 900;
    in->monitor.specm = "mon_test.spe";
    std::ofstream out(dir + "mon_test.spe");
    for (int k = 1; k <= erd::kChannels; ++k) out << k << " " << 100 << "\n";
    m = erd::monitorSetup(*in, setup, s->stoppingTable);
    for (int k = 1; k <= erd::kChannels; ++k) flat[k] = 100;
  }
  void setStep(double pasn) {
    in->beam.pasn = pasn;
    setup = erd::runSetup(*in);
  }
  erd::MonitorResult normalise(const Channels& spectrum) {
    return erd::monitorNormalisation(m, spectrum, s->coefficients);
  }
};

TEST_F(MonitorFixture, LinearWindowRunsFromBinfPlusHalf) {
  const erd::MonitorResult r = normalise(flat);
  ASSERT_EQ(r.stop, erd::MonitorStop::None);
  EXPECT_EQ(r.nmon, 101 * 100);
  EXPECT_DOUBLE_EQ(r.window.eupm, 900.5 * 0.0075 + 0.12);
  EXPECT_DOUBLE_EQ(r.window.elowm, 799.5 * 0.0075 + 0.12);
  EXPECT_GT(r.dmon, 0);
  EXPECT_LT(r.emon, 30);
  EXPECT_EQ(r.sigmon,
            erd::scatteringCrossSection(35, 28, 28, 17, 14, setup.reta1, setup.retam, r.emon));
  EXPECT_EQ(r.log, "");
  EXPECT_GT(r.calls, 0);
}

TEST_F(MonitorFixture, TableWindowRunsFromBinfMinusHalf) {
  m.arhom = 0.1;
  const erd::MonitorResult r = normalise(flat);
  ASSERT_EQ(r.stop, erd::MonitorStop::None);
  EXPECT_EQ(r.window.eupm, r.calibration.ecal[900]);
  EXPECT_EQ(r.window.elowm, r.calibration.ecal[799]);
  // binf = 1: the lower edge of channel 1 continues the table below it.
  m.binf = 1;
  const erd::MonitorResult low = normalise(flat);
  EXPECT_DOUBLE_EQ(low.window.elowm, 2 * low.calibration.ecal[1] - low.calibration.ecal[2]);
}

// With a calibration table the upper edge is checked against the surface as
// with the line: a window above the surface edge stops, also where it reaches
// above the channels the table fills (they hold 0, not an energy).
TEST_F(MonitorFixture, TableWindowAboveTheSurfaceIsTooHigh) {
  m.arhom = 0.1;
  m.slopem = 0.016;
  m.zerom = 0.1;
  m.binf = 300;
  m.bsup = 400;  // the surface edge lies in channel 457, the table ends at 477
  ASSERT_EQ(normalise(flat).stop, erd::MonitorStop::None);
  for (const int bsup : {460, 490, 999}) {
    m.bsup = bsup;
    const erd::MonitorResult r = normalise(flat);
    EXPECT_EQ(r.stop, erd::MonitorStop::UpperTooHigh) << bsup;
    EXPECT_EQ(r.log, "\n          UPPER CHANNEL BSUP= " + std::to_string(bsup) +
                         " TOO HIGH; EXITING PROGRAM\n")
        << bsup;
    EXPECT_EQ(r.sigmon, 0) << bsup;
  }
}

// The upper edge is checked first, then the lower one, then the counts; the
// first that fails gives the record and no normalisation.
TEST_F(MonitorFixture, WindowStopsWithTheirRecords) {
  using erd::MonitorStop;
  const double surface =
      30 * erd::kinematicFactor(35, 28, 28, setup.reta1, setup.retam);  // 8.3 MeV
  struct Case {
    const char* name;
    int counts;          // in every channel
    double slope, zero;  // MeV per channel, MeV (zero < 0: the upper edge 10 keV below the surface)
    int bsup, binf;
    double pasn;  // depth step
    MonitorStop stop;
    const char* record;
  } cases[] = {
      {"window above the surface", 100, 0.016, 0.1, 999, 800, 10, MonitorStop::UpperTooHigh,
       "\n          UPPER CHANNEL BSUP= 999 TOO HIGH; EXITING PROGRAM\n"},
      {"above the surface and empty", 0, 0.016, 0.1, 999, 800, 10, MonitorStop::UpperTooHigh,
       "\n          UPPER CHANNEL BSUP= 999 TOO HIGH; EXITING PROGRAM\n"},
      // The channel with as many digits as it has, never fewer than three.
      {"window above the surface up to channel 1000", 100, 0.016, 0.1, 1000, 800, 10,
       MonitorStop::UpperTooHigh,
       "\n          UPPER CHANNEL BSUP= 1000 TOO HIGH; EXITING PROGRAM\n"},
      {"window above the surface up to channel 1024", 100, 0.016, 0.1, 1024, 800, 10,
       MonitorStop::UpperTooHigh,
       "\n          UPPER CHANNEL BSUP= 1024 TOO HIGH; EXITING PROGRAM\n"},
      {"window above the surface up to channel 99", 100, 0.1, 0.1, 99, 50, 10,
       MonitorStop::UpperTooHigh,
       "\n          UPPER CHANNEL BSUP=  99 TOO HIGH; EXITING PROGRAM\n"},
      {"upper edge deeper than 499 thin steps", 100, 0.0075, 0.12, 900, 800, 0.01,
       MonitorStop::UpperTooLow,
       "\n          UPPER ENERGY TOO LOW; NORMALIZATION ERROR; EXITING PROGRAM\n"},
      {"lower edge deeper than 499 thin steps", 100, 0.0075, -1, 900, 800, 0.01,
       MonitorStop::LowerTooLow,
       "\n          LOWER ENERGY TOO LOW; NORMALIZATION ERROR; EXITING PROGRAM\n"},
      {"empty monitor spectrum", 0, 0.0075, 0.12, 900, 800, 10, MonitorStop::NoCounts,
       "\n          NO COUNTS IN THE MONITOR WINDOW; NORMALIZATION ERROR; EXITING PROGRAM\n"},
      {"reversed window", 100, 0.0075, 0.12, 800, 900, 10, MonitorStop::NoCounts,
       "\n          NO COUNTS IN THE MONITOR WINDOW; NORMALIZATION ERROR; EXITING PROGRAM\n"},
      {"window beyond the spectrum", 100, 0.005, 0.12, 1200, 1100, 10, MonitorStop::NoCounts,
       "\n          NO COUNTS IN THE MONITOR WINDOW; NORMALIZATION ERROR; EXITING PROGRAM\n"},
  };
  for (const Case& c : cases) {
    setStep(c.pasn);
    m = erd::monitorSetup(*in, setup, s->stoppingTable);
    m.slopem = c.slope;
    m.zerom = c.zero >= 0 ? c.zero : surface - 0.01 - (c.bsup + 0.5) * c.slope;
    m.bsup = c.bsup;
    m.binf = c.binf;
    Channels spectrum{};
    for (int k = 1; k <= erd::kChannels; ++k) spectrum[k] = c.counts;
    const erd::MonitorResult r = normalise(spectrum);
    EXPECT_EQ(r.stop, c.stop) << c.name;
    EXPECT_EQ(r.log, c.record) << c.name;
    EXPECT_FALSE(r.fault) << c.name;
    EXPECT_EQ(r.emon, 0) << c.name;
    EXPECT_EQ(r.sigmon, 0) << c.name;
  }
}

// A stop of the stopping table (here an absorber whose target is outside
// the table) ends the normalisation; put in place, its record follows the
// calibration's and the run stops, with no window record.
TEST_F(MonitorFixture, StoppingTableStopEndsTheRun) {
  struct Case {
    const char* name;
    double arhom;  // > 0: the calibration crosses the absorber first
  } cases[] = {{"in the calibration", 0.1}, {"on the window's way back", 0}};
  for (const Case& c : cases) {
    auto run = std::make_unique<State>();
    std::ostringstream runLog;
    run->io.log = &runLog;
    m = erd::monitorSetup(*in, setup, s->stoppingTable);
    m.arhom = c.arhom;
    m.dxabsm = 30;
    m.absorber.z2 = 0;
    const erd::MonitorResult r = normalise(flat);
    EXPECT_EQ(r.stop, erd::MonitorStop::Stopping) << c.name;
    const erd::StopFault& f = c.arhom > 0 ? r.calibration.fault : r.fault;
    EXPECT_EQ(f.kind, erd::StopFault::Kind::OutsideTable) << c.name;
    erd::commitMonitor(*run, r);
    EXPECT_EQ(run->outcome.end, erd::RunEnd::Stopped) << c.name;
    const std::string record =
        " STOPPING POWER REQUESTED FOR ATOMIC NUMBERS Z1= 14 Z2= 0 OUTSIDE 1 TO 92\n";
    const std::string text = runLog.str();
    ASSERT_GE(text.size(), record.size()) << c.name;
    EXPECT_EQ(text.substr(text.size() - record.size()), record) << c.name;
    if (c.arhom == 0) {
      EXPECT_EQ(text, " going into energy_cal\n" + record);
    }
    EXPECT_EQ(run->normalisation.emon, 0) << c.name;
  }
}

TEST_F(MonitorFixture, ProfilmReadsTheSpectrumAndPutsTheResultInPlace) {
  in->monitor.specm = "no_such_monitor.spe";
  EXPECT_EQ(erd::normaliseOnMonitor(*s, *in, setup), 0);
  const std::string missing = "\n          MONITOR UNAVAILABLE; EXITING\n";
  EXPECT_EQ(log.str().substr(log.str().size() - missing.size()), missing);

  // A window above the surface: the window as found, no normalisation.
  log.str("");
  in->monitor.specm = "mon_test.spe";
  in->monitor.slopem = 16;
  in->monitor.zerom = 100;
  in->monitor.bsup = 999;
  EXPECT_EQ(erd::normaliseOnMonitor(*s, *in, setup), 0);
  EXPECT_EQ(log.str().substr(0, 11), "\n          ");
  EXPECT_EQ(log.str().substr(41),
            "\n           MONITOR SPECTRUM mon_test.spe           HAS BEEN READ\n"
            " going into energy_cal\n"
            "\n          UPPER CHANNEL BSUP= 999 TOO HIGH; EXITING PROGRAM\n");
  EXPECT_DOUBLE_EQ(s->monitorWindow.eupm, 999.5 * 0.016 + 0.1);
  EXPECT_EQ(s->monitorCounts.nmon, 200 * 100);
  EXPECT_EQ(s->normalisation.emon, 0);

  in->monitor.slopem = 7.5;
  in->monitor.zerom = 120;
  in->monitor.bsup = 900;
  in->monitor.arhom = 0.1;
  EXPECT_EQ(erd::normaliseOnMonitor(*s, *in, setup), 1);
  EXPECT_FALSE(s->ended());
  m = erd::monitorSetup(*in, setup, s->stoppingTable);
  const erd::MonitorResult r = normalise(flat);
  EXPECT_EQ(s->monitorCounts.nmon, 101 * 100);
  EXPECT_EQ(s->monitorWindow.fkm, r.window.fkm);
  EXPECT_EQ(s->monitorWindow.eupm, r.window.eupm);
  EXPECT_EQ(s->monitorWindow.elowm, r.window.elowm);
  EXPECT_EQ(s->normalisation.emon, r.emon);
  EXPECT_EQ(s->normalisation.dmon, r.dmon);
  EXPECT_EQ(s->monitorCounts.sigmon, r.sigmon);
  EXPECT_EQ(s->calibration.ecalm, r.calibration.ecal);
  EXPECT_GT(s->calibration.ecalm[900], 0);
}

// The monitor window of the normalisation placed in the matrix of a pass.
struct MatrixMonitorFixture : MonitorFixture {
  erd::Arr1<erd::StopEntry, erd::kMaxElements> beamIn{}, outIn{};
  std::unique_ptr<erd::MatrixWeights> mw = std::make_unique<erd::MatrixWeights>();
  // Component 1 alone, with its entries (1, 1) and (2, 1): the monitor.
  void monitorMatrix() {
    beamIn[1] = erd::entryOf(s->stoppingTable, erd::IonType::Beam, 1);
    outIn[1] = erd::entryOf(s->stoppingTable, erd::IonType::MonitorParticle, 1);
    mw->first = mw->last = 1;
    for (int k = 1; k <= erd::kWeightChannels; ++k) {
      mw->w[k][1] = 1;
      mw->fm[k] = 1;
    }
  }
  erd::MatrixMonitor place(const erd::MonitorWindow& window) {
    return erd::monitorInMatrix(window, m.path, *mw, beamIn, outIn, s->coefficients);
  }
};

TEST_F(MatrixMonitorFixture, WindowInTheMonitorAloneIsTheNormalisations) {
  monitorMatrix();
  const erd::MonitorResult n = normalise(flat);
  ASSERT_EQ(n.stop, erd::MonitorStop::None);
  const erd::MatrixMonitor r = place(n.window);
  ASSERT_EQ(r.stop, erd::MonitorStop::None);
  EXPECT_EQ(r.window.emit, n.emon);
  EXPECT_EQ(r.window.dmit, n.dmon);
  EXPECT_EQ(r.log, "");
  // Gold stops more per atom than silicon: the window spans fewer atoms.
  beamIn[1].z2 = outIn[1].z2 = 79;
  const erd::MatrixMonitor gold = place(n.window);
  ASSERT_EQ(gold.stop, erd::MonitorStop::None);
  EXPECT_LT(gold.window.dmit, 0.5 * n.dmon);
  EXPECT_NE(gold.window.emit, n.emon);
}

TEST_F(MatrixMonitorFixture, WindowStopsWithTheirRecords) {
  using erd::MonitorStop;
  monitorMatrix();
  const double fkm = erd::kinematicFactor(35, 28, 28, setup.reta1, setup.retam);
  const std::string abandon = "\n          ABANDONING ITERATION PROCEDURE\n";
  struct Case {
    const char* name;
    double eupm, elowm;  // MeV
    double pasn;         // depth step
    MonitorStop stop;
    std::string record;
  } cases[] = {
      {"upper edge above the surface", 30 * fkm * 1.001, 6, 10, MonitorStop::UpperTooHigh,
       "\n          UPPER CHANNEL TOO HIGH IN ERDX2;\n" + abandon},
      {"upper edge deeper than 499 thin steps", 6.8, 6, 0.01, MonitorStop::UpperTooLow,
       "\n          UPPER ENERGY TOO LOW IN ERDX2; NORMALIZATION ERROR;\n" + abandon},
      {"lower edge deeper than 499 thin steps", 30 * fkm - 0.01, 6, 0.01, MonitorStop::LowerTooLow,
       "\n          LOWER ENERGY TOO LOW IN ERDX2; NORMALIZATION ERROR;\n" + abandon},
  };
  for (const Case& c : cases) {
    setStep(c.pasn);
    m = erd::monitorSetup(*in, setup, s->stoppingTable);
    erd::MonitorWindow window;
    window.fkm = fkm;
    window.eupm = c.eupm;
    window.elowm = c.elowm;
    const erd::MatrixMonitor r = place(window);
    EXPECT_EQ(r.stop, c.stop) << c.name;
    EXPECT_EQ(r.log, c.record) << c.name;
    EXPECT_EQ(r.window.emit, 0) << c.name;
  }
}

// placeMonitorInMatrix takes the window, the matrix and the table as the run holds them
// and puts emit and dmit in place only when the window is found.
TEST_F(MatrixMonitorFixture, IteramPutsTheWindowInPlace) {
  in->nele = 1;
  in->element[1].amass = 28;
  setup = erd::runSetup(*in);
  for (int k = 1; k <= erd::kChannels; ++k) s->matrix.conc[k][1] = 10000;
  s->edges.ledge[1] = s->edges.lcut[1] = erd::kChannels;
  const erd::MonitorResult n = normalise(flat);
  erd::commitMonitor(*s, n);
  ASSERT_EQ(erd::placeMonitorInMatrix(*s, *in, setup), 1);
  EXPECT_EQ(s->matrixMonitor.emit, n.emon);
  EXPECT_EQ(s->matrixMonitor.dmit, n.dmon);
  EXPECT_EQ(log.str(), " going into energy_cal\n");

  s->monitorWindow.eupm = 30 * s->monitorWindow.fkm * 1.001;
  EXPECT_EQ(erd::placeMonitorInMatrix(*s, *in, setup), 0);
  EXPECT_EQ(s->matrixMonitor.emit, n.emon);
  EXPECT_EQ(log.str(),
            " going into energy_cal\n\n          UPPER CHANNEL TOO HIGH IN ERDX2;\n\n"
            "          ABANDONING ITERATION PROCEDURE\n");
  EXPECT_FALSE(s->ended());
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
  erd::ProfileColumn p = erd::concentrationProfile(e, 1.0, erd, eod, det);
  // Each step spans 0.5 MeV = 50 channels of 100 counts.
  const double sig1 = erd::scatteringCrossSection(35, 28, 28, 17, 14, a1, a2, 29.75);
  EXPECT_EQ(p.conc[6], static_cast<int>(5000 / sig1 * 10000 + 0.5));
  for (int k = 6; k <= n + 4; ++k) EXPECT_GT(p.conc[k], 0) << k;
  for (int k = n + 5; k <= erd::kChannels; ++k) ASSERT_EQ(p.conc[k], 0) << k;
  EXPECT_EQ(p.lconv, n + 4);  // the deepest channel filled from the table
  EXPECT_EQ(p.bad, 0);
  // Above the surface: five steps of eod[1] - eod[2] above the edge at the
  // cross section of the surface; the fifth (depth channel 1, positions 991
  // to 1041) keeps only the 33.5 channels up to 1024.5.
  const double sig0 = erd::scatteringCrossSection(35, 28, 28, 17, 14, a1, a2, 30);
  for (int k = 2; k <= 5; ++k)
    EXPECT_EQ(p.conc[k], static_cast<int>(5000 / sig0 * 10000 + 0.5)) << k;
  EXPECT_EQ(p.conc[1], static_cast<int>(3350 / sig0 * 10000 + 0.5));
  // The conversion stops at the first depth not above the zero offset:
  // eod[6] = 5.5 ends it after the steps 1 to 4 (depth channels 6 to 9).
  e.zero = 5.6;
  p = erd::concentrationProfile(e, 1.0, erd, eod, det);
  for (int k = 6; k <= 9; ++k) EXPECT_GT(p.conc[k], 0) << k;
  for (int k = 10; k <= erd::kChannels; ++k) ASSERT_EQ(p.conc[k], 0) << k;
  EXPECT_EQ(p.lconv, 9);
  // A table of one entry fills nothing below the surface.
  e.zero = 0.1;
  eod[2] = 0;
  p = erd::concentrationProfile(e, 1.0, erd, eod, det);
  EXPECT_EQ(p.lconv, 5);
  EXPECT_EQ(p.conc[6], 0);
  // Put into the run, the profile replaces the whole column.
  auto s = std::make_unique<State>();
  for (int k = 1; k <= erd::kChannels; ++k) s->matrix.conc[k][2] = -1;
  erd::commitProfile(*s, 2, p);
  for (int k = 1; k <= erd::kChannels; ++k) ASSERT_EQ(s->matrix.conc[k][2], p.conc[k]) << k;
  EXPECT_EQ(s->edges.lconv[2], 5);
  // A normalisation below 0 gives concentrations below 0: the first is
  // marked with its value (not the rounded, truncated one the file would hold).
  eod[2] = 7.5;
  p = erd::concentrationProfile(e, -1e-9, erd, eod, det);
  EXPECT_EQ(p.bad, 5);
  EXPECT_LT(p.badValue, 0);
  EXPECT_GT(p.badValue, -0.5);  // the file would have held 0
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
  const auto coefficients =
      std::make_unique<erd::StoppingCoefficients>();  // not read: the table is ready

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
      erd::concentrationProfile(e, 5.0 / 2 * 4 / 8 * 3, ready.result.erd, ready.result.eod, det);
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
  // A window whose lower edge lies above its upper one: no profile of
  // negative concentrations.
  monitor.nmon = 8;
  for (const double dmon : {-5.0, 0.0}) {
    monitor.dmon = dmon;
    const erd::ElementResult below =
        erd::convertInitial(e, det, walks, monitor, *coefficients, &ready);
    EXPECT_FALSE(below.profiled) << dmon;
    EXPECT_EQ(
        below.fault,
        "\n          NORMALIZATION FACTOR OF ELEMENT  2 IS NOT POSITIVE;\n          EXITING\n")
        << dmon;
  }
}

// Counting with a calibration table: an interval above the surface edge that
// reaches beyond the search's start channel.
// Every channel holds its own index as counts.
Channels indexCounts() {
  Channels d{};
  for (int k = 1; k <= erd::kChannels; ++k) d[k] = k;
  return d;
}

// The collision of an element's conversion comes from the deck: the beam,
// the element's atom, and as detected particle the recoil (ERD) or the
// scattered projectile (RBS); the calibration in MeV; the angle in radians
// and the ratio relative to the monitor's as the run derives them.
TEST(ElementSetup, CollisionAndCalibrationFromTheDeck) {
  auto in = std::make_unique<erd::RunInput>();
  auto s = std::make_unique<State>();
  in->nele = 1;
  in->beam.mp = 35.0;
  in->beam.iz1 = 17;
  in->beam.proj = "CL";
  in->beam.alpha_slope = 4;
  erd::ElementRecord& e = in->element[1];
  e.recdet = "SI";
  e.amass = 28.086;
  e.izdet = 14;
  e.slope = 25;
  e.zero = 300;
  e.reta2 = 30;  // degrees
  e.ratio = 1.5;
  in->monitor.romegam = 0.5;
  const struct {
    const char* type;
    double md;
    int izd;
  } cases[] = {{"ERD", 28.086, 14}, {"RBS", 35.0, 17}};
  for (const auto& c : cases) {
    e.type = c.type;
    const erd::ElementSetup setup =
        erd::elementSetup(*in, erd::runSetup(*in), s->calibration, s->normalisation, 1);
    EXPECT_EQ(setup.mp, 35.0) << c.type;
    EXPECT_EQ(setup.iz1, 17) << c.type;
    EXPECT_EQ(setup.mc, 28.086) << c.type;
    EXPECT_EQ(setup.iz2, 14) << c.type;
    EXPECT_EQ(setup.md, c.md) << c.type;
    EXPECT_EQ(setup.izd, c.izd) << c.type;
    EXPECT_EQ(setup.reta2, 30 / kDeg) << c.type;
    EXPECT_EQ(setup.ratio, 3) << c.type;
    EXPECT_EQ(setup.slope, 0.025) << c.type;
    EXPECT_EQ(setup.zero, 0.3) << c.type;
    EXPECT_EQ(setup.alpha, 0.004) << c.type;
  }
}

TEST(Surf1, IntervalAboveTheStartChannelUsesTheLineThroughItsTwoTableEnergies) {
  auto s = std::make_unique<State>();
  CalColumn e(s->calibration, 2);
  for (int k = 1; k <= erd::kChannels; ++k) e[k] = k - 0.5;  // e[k] at position k + 0.5
  const Channels d = indexCounts();

  // Start 100: e[100] = 99.5 < 130, so i = 100 for both ends. f1 = 30.5 + 100.5 = 131,
  // i1 = 101 (130 >= 100); f2 = 121, i2 = 101. i1 = i2 and both exceed h1 = 101.5:
  // det[102] x (131 - 121) = 1020.
  int ichn1 = 100;
  EXPECT_DOUBLE_EQ(erd::surfaceEnergyCalibrated(130.0, 120.0, d, e, ichn1), 1020.0);
  EXPECT_EQ(ichn1, 100);

  // Upper end beyond, lower end inside: eo1 = 110 gives i = 100, f1 = 111, i1 = 101;
  // eo2 = 95.2: i = 95 (e[95] = 94.5), f2 = 0.7 + 95.5 = 96.2, i2 = 96 (95.2 >= 95).
  // som1 = det[102] (111 - 101.5) + det[101] / 2 = 969 + 50.5; som2 = det[96] (96.5 - 96.2)
  // + det[97] / 2 = 28.8 + 48.5; between: det[101] / 2 + det[97] / 2 + det[98..100]
  // = 50.5 + 48.5 + 297. Total 1492.8.
  ichn1 = 100;
  EXPECT_NEAR(erd::surfaceEnergyCalibrated(110.0, 95.2, d, e, ichn1), 1492.8, 1e-9);
}

}  // namespace
