// Electronic stopping on the real coefficient tables: physical anchors,
// the branch rules of the proton, helium and heavy-ion formulas, units, and
// the stop on atomic numbers outside the table as the run commits it.
#include <gtest/gtest.h>

#include "scratch_dir.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "runio.h"
#include "stopping.h"
#include "stoptable.h"
#include "tablerecords.h"

namespace {

using erd::State;
using erd::StoppingCoefficients;

std::unique_ptr<StoppingCoefficients> loaded(int iunit) {
  auto sc = std::make_unique<StoppingCoefficients>();
  std::string diag;
  EXPECT_TRUE(erd::loadStoppingCoefficients(std::string(OMBREL_SHARED_DATA) + "/", *sc, diag))
      << diag;
  sc->iunit = iunit;
  return sc;
}

// Stopping power in keV per depth unit, with a memo of its own.
double stopPower(const StoppingCoefficients& sc, int z1, double m1, int z2, double energy_keV) {
  erd::StopMemo memo;
  return erd::stopPower(sc, memo, z1, m1, z2, energy_keV);
}

// The atomic density of silicon per 1E15 atoms and its mass density in
// micrograms: keV per ug/cm2 = eV per 1E15 at/cm2 x 1E-24 x N / rho.
TEST(Stopping, AnchorsInSiliconOnTheRealTables) {
  auto s = loaded(1);
  // keV per 1E16 atoms/cm2 = eV per 1E15 atoms/cm2 / 100.
  const double he = stopPower(*s, 2, 4.0026, 14, 2000) * 100;
  const double p = stopPower(*s, 1, 1.00783, 14, 1000) * 100;
  EXPECT_NEAR(he, 49, 2.5);
  EXPECT_NEAR(p, 8.3, 0.5);
  auto m = loaded(0);
  EXPECT_NEAR(stopPower(*m, 2, 4.0026, 14, 2000), 1.04, 0.05);
  EXPECT_NEAR(stopPower(*m, 1, 1.00783, 14, 1000), 0.18, 0.01);
  // Chlorine at 30 MeV in silicon, roughly 0.5 keV/nm ~ 1000 eV/1E15.
  const double cl = stopPower(*s, 17, 34.969, 14, 30000) * 100;
  EXPECT_GT(cl, 800);
  EXPECT_LT(cl, 1300);
}

TEST(Stopping, ReadsBothFilesIntoTheirColumns) {
  auto s = loaded(0);
  const auto& c = s->coef;
  EXPECT_DOUBLE_EQ(c[14][3], 27.977);       // default ion mass of Si
  EXPECT_DOUBLE_EQ(c[1][9], 1.28116E-02);   // A1 of hydrogen
  EXPECT_DOUBLE_EQ(c[1][17], 3.95328E-03);  // A9, first column of SCOEF.95B
  EXPECT_DOUBLE_EQ(c[93][22], 0.0);         // effective-charge grid
  EXPECT_DOUBLE_EQ(c[93][39], 2.0);
  EXPECT_DOUBLE_EQ(c[93][54], 10000);  // energy grid of the corrections
}

TEST(Stopping, MissingCoefficientFileIsReported) {
  StoppingCoefficients sc;
  std::string diag;
  EXPECT_FALSE(erd::loadStoppingCoefficients("/nonexistent/", sc, diag));
  EXPECT_EQ(diag, "cannot open stopping coefficient file /nonexistent/SCOEF.95A");
  EXPECT_FALSE(sc.loaded);
  EXPECT_FALSE(sc.pairs);
}

TEST(Stopping, ProtonLowEnergyFactor) {
  auto s = loaded(1);
  // Below 10 keV/amu the value at 10 keV/amu scales with (e/10)^p,
  // p = 0.45 for targets above carbon and 0.35 up to carbon.
  EXPECT_NEAR(erd::protonStopping(*s, 14, 5) / erd::protonStopping(*s, 14, 10), std::pow(0.5, 0.45),
              1e-12);
  EXPECT_NEAR(erd::protonStopping(*s, 6, 2.5) / erd::protonStopping(*s, 6, 10),
              std::pow(0.25, 0.35), 1e-12);
  // Continuous at 10 keV/amu: the factor there is exactly 1.
  EXPECT_NEAR(erd::protonStopping(*s, 14, 10.000001) / erd::protonStopping(*s, 14, 10), 1, 1e-6);
}

TEST(Stopping, HeliumBelowOneKeVPerAmuScalesWithRootOfEnergy) {
  auto s = loaded(1);
  EXPECT_NEAR(erd::heliumStopping(*s, 14, 0.25) / erd::heliumStopping(*s, 14, 1), 0.5, 1e-12);
  EXPECT_NEAR(erd::heliumStopping(*s, 79, 0.04) / erd::heliumStopping(*s, 79, 1), 0.2, 1e-12);
}

TEST(Stopping, SlowHeavyIonPowerLaw) {
  auto s = loaded(1);
  erd::StopMemo memo;
  // Below 1 keV/amu a slow ion's result goes as e^power (sp and zeta fixed).
  struct Case {
    int z1, z2;
    double power;
  } cases[] = {{3, 8, 0.55},  {3, 14, 0.375},  {3, 32, 0.375}, {8, 6, 0.375},
               {8, 13, 0.47}, {17, 14, 0.375}, {18, 14, 0.47}};
  for (const Case& c : cases) {
    const double vf = s->coef[c.z2][7];
    const double r = erd::heavyIonStopping(*s, memo, vf, 0.2, c.z1, c.z2) /
                     erd::heavyIonStopping(*s, memo, vf, 0.8, c.z1, c.z2);
    EXPECT_NEAR(r, std::pow(0.25, c.power), 1e-12) << c.z1 << " in " << c.z2;
  }
}

// The terms of each pair kept with the coefficients give the values the
// formulas compute without them, bit for bit: every ion formula, the fast and
// the slow heavy ion, both depth units, ion and target taken apart.
TEST(Stopping, PairTermsKeptWithTheCoefficientsChangeNoValue) {
  for (int iunit : {0, 1}) {
    auto s = loaded(iunit);
    ASSERT_TRUE(s->pairs);
    auto bare = std::make_unique<StoppingCoefficients>(*s);
    bare->pairs = nullptr;
    erd::StopMemo kept, computed;
    const int ions[] = {1, 2, 3, 8, 17, 53, 92};
    const int targets[] = {1, 6, 8, 14, 32, 79, 92};
    // keV/amu from the slow heavy ion to above the high-energy proton formula
    const double energies[] = {0.05, 0.9, 1, 7, 10, 300, 9999, 10000, 20000};
    for (int z1 : ions)
      for (int z2 : targets)
        for (double e : energies) {
          const double m1 = s->coef[z1][3];
          const double a = erd::stopPower(*s, kept, z1, 0, z2, e * m1);
          const double b = erd::stopPower(*bare, computed, z1, 0, z2, e * m1);
          EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0)
              << z1 << " in " << z2 << " at " << e << " keV/amu: " << a << " " << b;
        }
  }
}

TEST(Stopping, AtomDensityUnitIsOneHundredthOfTheCrossSection) {
  auto s = loaded(1);
  erd::StopMemo memo;
  const double e = 30000 / 34.969;
  const double vf = s->coef[14][7];
  EXPECT_DOUBLE_EQ(stopPower(*s, 17, 34.969, 14, 30000),
                   erd::heavyIonStopping(*s, memo, vf, e, 17, 14) * 0.01);
  // Ion mass 0 takes the table's default mass of the ion.
  EXPECT_DOUBLE_EQ(stopPower(*s, 17, 0, 14, 30000), stopPower(*s, 17, s->coef[17][3], 14, 30000));
}

// An entry outside the table is a stop of its evaluation (counted, value 0);
// put into the run it writes its record and stops the run.
TEST(Stopping, AtomicNumberOutsideTableStopsTheRun) {
  struct Case {
    int z1, z2;
    const char* record;
  } cases[] = {
      {17, 0, " STOPPING POWER REQUESTED FOR ATOMIC NUMBERS Z1= 17 Z2= 0 OUTSIDE 1 TO 92\n"},
      {93, 14, " STOPPING POWER REQUESTED FOR ATOMIC NUMBERS Z1= 93 Z2= 14 OUTSIDE 1 TO 92\n"},
  };
  auto sc = loaded(1);
  for (const Case& c : cases) {
    erd::StopWork w;
    erd::StopEntry en;
    en.t = 3;
    en.j = 2;
    en.z1 = c.z1;
    en.m1 = 34.969;
    en.z2 = c.z2;
    EXPECT_EQ(erd::entryStop(*sc, w, en, 1), 0);
    EXPECT_EQ(w.calls, 1);
    ASSERT_EQ(w.fault.kind, erd::StopFault::Kind::OutsideTable);
    EXPECT_EQ(w.fault.z1, c.z1);
    EXPECT_EQ(w.fault.z2, c.z2);

    auto s = std::make_unique<State>();
    const std::string progress = erd_test::scratchDir() + "progress_outside_table.erd";
    s->io.progressPath = progress;
    std::ostringstream log, screen;
    s->io.log = &log;
    s->io.screen = &screen;
    erd::reportStopFault(*s, w.fault);
    EXPECT_EQ(s->outcome.end, erd::RunEnd::Stopped);
    erd::reportStopFault(*s, w.fault);  // nothing after the stop
    EXPECT_EQ(log.str(), c.record);
    std::ostringstream errors;
    EXPECT_EQ(erd::finishRun(*s, s->outcome, errors), 0);
    EXPECT_EQ(screen.str(), " RUN STOPPED\n");
    std::ifstream in(progress);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, " -1");
  }
}

}  // namespace
