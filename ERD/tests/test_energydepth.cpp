// Energy-depth tables and the inverse depth search, on the real stopping
// tables: absorber sub-steps, table ends, the table-filled record, the two
// failure results and the agreement of the pure and matrix variants.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "energydepth.h"
#include "runsetup.h"
#include "stopping.h"
#include "stoptable.h"
#include "tablerecords.h"

namespace {

using erd::EdTable;
using erd::State;

constexpr double kDeg = 57.2957795;

// The stopping power of entry (t, j) of the run's table at e MeV.
double tableStop(const State& s, double e, erd::IonType t, int j) {
  erd::StopWork w;
  return erd::entryStop(s.coefficients, w, erd::entryOf(s.stoppingTable, t, j), e);
}

// An absorber of thickness t crossed with entry (type, j) of the run's
// table: the energy behind it and the evaluations it took (no stop met).
struct Crossing {
  double energy = 0;
  long calls = 0;
};
Crossing cross(const State& s, double e, double t, double pasn, erd::IonType type, int j,
               int sign = -1) {
  erd::StopWork w;
  const double out = erd::absorberWalk(s.coefficients, w, erd::entryOf(s.stoppingTable, type, j), e,
                                       t, pasn, sign);
  EXPECT_FALSE(w.fault);
  return {out, w.calls};
}

// A run with the stopping coefficients loaded and its log in `log`.
std::unique_ptr<State> runWithCoefficients(std::ostringstream& log) {
  auto s = std::make_unique<State>();
  s->io.log = &log;
  s->io.coefDir = std::string(OMBREL_SHARED_DATA) + "/";
  std::string diag;
  EXPECT_TRUE(erd::loadStoppingCoefficients(s->io.coefDir, s->coefficients, diag)) << diag;
  return s;
}

// Cl 30 MeV on pure silicon, Si recoils detected at 30 degrees, 1E16 at/cm2.
struct DepthFixture : testing::Test {
  std::unique_ptr<State> s = std::make_unique<State>();
  std::unique_ptr<erd::RunInput> in = std::make_unique<erd::RunInput>();
  erd::RunSetup setup;  // derived from *in as the run derives it
  std::ostringstream log;
  double fk = 0;
  void SetUp() override {
    s->io.log = &log;
    s->io.coefDir = std::string(OMBREL_SHARED_DATA) + "/";
    std::string diag;
    ASSERT_TRUE(erd::loadStoppingCoefficients(s->io.coefDir, s->coefficients, diag)) << diag;
    s->coefficients.iunit = 1;
    erd::setIon(s->stoppingTable, erd::IonType::Beam, 1, 17, 34.969, "CL");
    for (erd::IonType t : {erd::IonType::MonitorParticle, erd::IonType::Detected,
                           erd::IonType::Absorber, erd::IonType::MonitorAbsorber})
      erd::setIon(s->stoppingTable, t, 1, 14, 27.977, "SI");
    for (erd::IonType t :
         {erd::IonType::Beam, erd::IonType::MonitorParticle, erd::IonType::Detected})
      erd::setTarget(s->stoppingTable, t, 1, 14, "SI");
    erd::setTarget(s->stoppingTable, erd::IonType::Absorber, 1, 13, "AL");
    erd::setTarget(s->stoppingTable, erd::IonType::MonitorAbsorber, 1, 13, "AL");
    in->beam.ein = 30;
    in->beam.efin = 1;
    in->beam.tetain = 15;
    in->monitor.retam = 30;
    in->monitor.mcmon = 27.977;
    in->nele = 1;
    in->element[1].amass = 27.977;
    in->element[1].reta2 = 30;
    setStep(10);
    for (int k = 1; k <= erd::kChannels; ++k) s->matrix.conc[k][1] = 10000;
    s->edges.ledge[1] = 1024;
    s->edges.lcut[1] = 1024;
    const double c = std::cos(45 / kDeg);
    fk = 4 * 34.969 * 27.977 * c * c / ((34.969 + 27.977) * (34.969 + 27.977));
  }
  void setStep(double pasn) {
    in->beam.pasn = pasn;
    setup = erd::runSetup(*in);
  }
  // The energy-depth table of entry 1 (the Si recoil with path p2d per
  // step) put into the run, in the pure monitor matrix or in the sample
  // matrix.
  void table(double p2d, double dxabs, EdTable& erd, EdTable& eod, double efin,
             bool matrix = false) {
    std::vector<erd::StopWork> works(1);
    erd::WalkSetup paths;
    paths.fkd = fk;
    paths.p1 = setup.p1;
    paths.p2d = p2d;
    paths.dxabs = dxabs;
    paths.ein = 30;
    paths.efin = efin;
    paths.pasn = in->beam.pasn;
    const erd::TableInputs walks =
        matrix ? erd::matrixInputs(s->stoppingTable, paths, 1,
                                   std::make_shared<erd::MatrixWeights>(erd::matrixWeights(
                                       setup, s->matrix, s->edges, s->coefficients.iunit)))
               : erd::pureInputs(s->stoppingTable, paths, 1);
    erd::commitTable(*s, erd::computeTable(s->coefficients, walks, works, nullptr, 0), erd, eod);
  }
  // The beam's and the monitor particle's entries (types 1 and 2) of the
  // run's table.
  struct Entries {
    erd::Arr1<erd::StopEntry, erd::kMaxElements> beamIn{}, outIn{};
  };
  Entries monitorEntries() const {
    Entries e;
    for (int j = 1; j <= erd::kMaxElements; ++j) {
      e.beamIn[j] = erd::entryOf(s->stoppingTable, erd::IonType::Beam, j);
      e.outIn[j] = erd::entryOf(s->stoppingTable, erd::IonType::MonitorParticle, j);
    }
    return e;
  }
  int valid(const EdTable& eod) {
    int n = 0;
    while (n < erd::kTableSize && eod[n + 1] != 0) ++n;
    return n;
  }
};

TEST_F(DepthFixture, AbsorberIsCrossedInWholeStepsOrAThousandSubSteps) {
  const double e0 = 8;
  const Crossing out = cross(*s, e0, 25, 10, erd::IonType::Absorber, 1);  // 2.5 steps
  EXPECT_EQ(out.calls, 2);
  double e = e0;
  for (int k = 0; k < 2; ++k) e -= tableStop(*s, e, erd::IonType::Absorber, 1) * 10;
  EXPECT_EQ(out.energy, e);
  const Crossing thick =
      cross(*s, e0, 20000 * 0.01, 10, erd::IonType::Absorber, 1);  // 20 steps of 10
  const Crossing thick2 =
      cross(*s, e0, 20000 * 0.01, 0.01, erd::IonType::Absorber, 1);  // 1000 sub-steps
  EXPECT_EQ(thick.calls, 20);
  EXPECT_EQ(thick2.calls, 1000);
  e = e0;
  for (int k = 0; k < 1000; ++k) e -= tableStop(*s, e, erd::IonType::Absorber, 1) * 0.2;
  EXPECT_EQ(thick2.energy, e);
  EXPECT_LT(thick.energy, thick2.energy + 0.05);
  // Going backwards regains the loss of each sub-step.
  EXPECT_EQ(cross(*s, e0, 0, 0.01, erd::IonType::MonitorAbsorber, 1, +1).energy, e0);
  EXPECT_EQ(cross(*s, e0, 0.015, 0.01, erd::IonType::MonitorAbsorber, 1, +1).energy,
            e0 + tableStop(*s, e0, erd::IonType::MonitorAbsorber, 1) * 0.01);
}

TEST_F(DepthFixture, TableEndsAtTheConversionLimit) {
  EdTable erd{}, eod{};
  table(setup.p2d[1], 0, erd, eod, 1.0);
  const int n = valid(eod);
  ASSERT_GT(n, 5);
  ASSERT_LT(n, 498);
  EXPECT_EQ(erd[1], 30);
  EXPECT_EQ(eod[1], 30 * fk);
  for (int i = 2; i <= n; ++i) {
    EXPECT_LT(erd[i], erd[i - 1]);
    EXPECT_LT(eod[i], eod[i - 1]);
  }
  EXPECT_GT(eod[n], 1.0);
  for (int i = n + 1; i <= erd::kTableSize; ++i) ASSERT_TRUE(erd[i] == 0 && eod[i] == 0) << i;
  EXPECT_EQ(log.str(), "");
  // With efin below ein x fkd / 500 the computed limit ends the table.
  EdTable erd2{}, eod2{};
  table(setup.p2d[1], 0, erd2, eod2, 0.0);
  const int n2 = valid(eod2);
  EXPECT_GE(n2, n);
  EXPECT_GT(eod2[n2], 30 * fk / 500);
  // An absorber lowers every detected energy.
  EdTable erd3{}, eod3{};
  table(setup.p2d[1], 30, erd3, eod3, 1.0);
  EXPECT_LT(eod3[1], eod[1]);
  EXPECT_EQ(eod3[1], cross(*s, 30 * fk, 30, in->beam.pasn, erd::IonType::Absorber, 1).energy);
  EXPECT_LE(valid(eod3), n);
}

TEST_F(DepthFixture, FullTableIsReported) {
  setStep(0.01);
  EdTable erd{}, eod{};
  table(setup.p2d[1], 0, erd, eod, 1.0);
  EXPECT_EQ(valid(eod), 498);
  const std::string text = log.str();
  const std::string head = "\n          EODERD TABLE FILLED.\n          EOD(499)= ";
  const std::string tail = " GREATER THAN ELIM=  1.000\n";
  ASSERT_EQ(text.size(), head.size() + 6 + tail.size()) << text;
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_EQ(text.substr(head.size() + 6), tail);
}

TEST_F(DepthFixture, DepthSearchInvertsTheTable) {
  // The monitor particle is the detected one: productionDepthInElement of a table energy finds
  // that table's depth and projectile energy (within the difference of the
  // two discretisations, which grows with depth).
  EdTable erd{}, eod{};
  table(setup.p2m, 0, erd, eod, 1.0);
  const erd::MonitorPath path = erd::monitorPath(*in, setup);
  const erd::MatrixWeights pure =
      erd::matrixWeights(setup, s->matrix, s->edges, s->coefficients.iunit);  // pure Si
  const Entries entries = monitorEntries();
  erd::StopWork w;
  for (int i : {3, 20, 40}) {
    const erd::ProductionDepth p = erd::productionDepthInElement(
        s->coefficients, w, path, entries.beamIn[1], entries.outIn[1], fk, eod[i]);
    EXPECT_NEAR(p.dx, i - 1, 0.1) << i;
    EXPECT_NEAR(p.ereac, erd[i], 0.03) << i;
    const erd::ProductionDepth q = erd::productionDepthInMatrix(
        s->coefficients, w, path, pure, entries.beamIn, entries.outIn, fk, eod[i]);
    EXPECT_NEAR(q.dx, p.dx, 1e-9) << i;
    EXPECT_NEAR(q.ereac, p.ereac, 1e-9) << i;
  }
  EXPECT_FALSE(w.fault);
}

TEST_F(DepthFixture, DepthSearchFailures) {
  const Entries entries = monitorEntries();
  const erd::MatrixWeights pure =
      erd::matrixWeights(setup, s->matrix, s->edges, s->coefficients.iunit);
  erd::StopWork w;
  erd::ProductionDepth p = erd::productionDepthInElement(
      s->coefficients, w, erd::monitorPath(*in, setup), entries.beamIn[1], entries.outIn[1], fk,
      30 * fk * 1.001);  // above the surface
  EXPECT_EQ(p.ereac, -2);
  EXPECT_EQ(p.dx, 0);
  setStep(0.01);  // 499 thin steps cannot reach 1 MeV
  const erd::MonitorPath thin = erd::monitorPath(*in, setup);
  p = erd::productionDepthInElement(s->coefficients, w, thin, entries.beamIn[1], entries.outIn[1],
                                    fk, 1.0);
  EXPECT_EQ(p.ereac, -1);
  EXPECT_EQ(p.dx, 0);
  p = erd::productionDepthInMatrix(s->coefficients, w, thin, pure, entries.beamIn, entries.outIn,
                                   fk, 1.0);
  EXPECT_EQ(p.ereac, -1);
  EXPECT_FALSE(w.fault);
}

// A negative energy stops the search with the entry it was given to: the
// particle's entry in the pure matrix, the first component's in a matrix
// (whatever its weight there).
TEST_F(DepthFixture, DepthSearchStopsAtANegativeEnergy) {
  Entries entries = monitorEntries();
  entries.beamIn[2] = entries.beamIn[1];
  entries.outIn[2] = entries.outIn[1];
  entries.outIn[2].j = 2;
  erd::MatrixWeights mw;  // components 2 and 3, only 3 present
  mw.first = 2;
  mw.last = 3;
  for (int k = 1; k <= erd::kWeightChannels; ++k) {
    mw.w[k][3] = 1;
    mw.fm[k] = 1;
  }
  entries.outIn[3] = entries.outIn[1];
  entries.outIn[3].j = 3;
  entries.beamIn[3] = entries.beamIn[1];
  const erd::MonitorPath path = erd::monitorPath(*in, setup);
  erd::StopWork w;
  erd::ProductionDepth p = erd::productionDepthInElement(
      s->coefficients, w, path, entries.beamIn[1], entries.outIn[1], fk, -0.5);
  EXPECT_EQ(w.fault.kind, erd::StopFault::Kind::NegativeEnergy);
  EXPECT_EQ(w.fault.e, -0.5);
  EXPECT_EQ(w.fault.t, 2);
  EXPECT_EQ(w.fault.j, 1);
  EXPECT_EQ(p.ereac, 0);
  erd::StopWork wm;
  p = erd::productionDepthInMatrix(s->coefficients, wm, path, mw, entries.beamIn, entries.outIn, fk,
                                   -0.5);
  EXPECT_EQ(wm.fault.kind, erd::StopFault::Kind::NegativeEnergy);
  EXPECT_EQ(wm.fault.t, 2);
  EXPECT_EQ(wm.fault.j, 2);
  EXPECT_EQ(wm.calls, 0);
}

TEST_F(DepthFixture, MatrixTableInAPureMatrixMatchesThePureTable) {
  EdTable erd{}, eod{}, erdm{}, eodm{};
  table(setup.p2d[1], 0, erd, eod, 1.0);
  table(setup.p2d[1], 0, erdm, eodm, 1.0, true);
  ASSERT_EQ(valid(eodm), valid(eod));
  for (int i = 1; i <= valid(eod); ++i) {
    EXPECT_NEAR(erdm[i], erd[i], 1e-9);
    EXPECT_NEAR(eodm[i], eod[i], 1e-9);
  }
}

// The number of sub-steps is the number of whole steps in the thickness, and
// only more than 1000 whole steps shorten the sub-step to a thousandth of the
// thickness.
TEST(AbsorberWalk, ThousandWholeStepsKeepTheStepAsSubStep) {
  std::ostringstream log;
  auto s = runWithCoefficients(log);
  ASSERT_TRUE(s->coefficients.loaded);
  s->coefficients.iunit = 1;
  erd::setIon(s->stoppingTable, erd::IonType::Absorber, 1, 14, 28, "SI");
  erd::setTarget(s->stoppingTable, erd::IonType::Absorber, 1, 13, "AL");
  struct Case {  // depth step 1
    double thickness;
    int subSteps;
    double subStep;
  } cases[] = {
      {1000.5, 1000, 1.0},    // 1000 whole steps: 1000 sub-steps of one step
      {1000.999, 1000, 1.0},  // still 1000 whole steps
      {1001.0, 1000, 1.001},  // 1001 whole steps: a thousandth of the thickness
      {2.5, 2, 1.0},
  };
  for (const Case& c : cases) {
    const Crossing out = cross(*s, 20, c.thickness, 1, erd::IonType::Absorber, 1);
    EXPECT_EQ(out.calls, c.subSteps) << c.thickness;
    double e = 20;
    for (int k = 0; k < c.subSteps; ++k)
      e -= tableStop(*s, e, erd::IonType::Absorber, 1) * c.subStep;
    EXPECT_DOUBLE_EQ(out.energy, e) << c.thickness;
  }
}

// A stop of the stopping table ends the walk: recorded on the thread; put
// into the run, it ends the run with its record.
TEST(AbsorberWalk, StopOfTheTableEndsTheWalk) {
  std::ostringstream log;
  auto s = runWithCoefficients(log);
  ASSERT_TRUE(s->coefficients.loaded);
  erd::setIon(s->stoppingTable, erd::IonType::Absorber, 1, 14, 28, "SI");  // no target
  erd::StopWork w;
  const double out = erd::absorberWalk(
      s->coefficients, w, erd::entryOf(s->stoppingTable, erd::IonType::Absorber, 1), 20, 25, 10);
  EXPECT_EQ(w.fault.kind, erd::StopFault::Kind::OutsideTable);
  EXPECT_EQ(w.calls, 1);
  EXPECT_EQ(out, 20);
  erd::reportStopFault(*s, w.fault);
  EXPECT_EQ(s->outcome.end, erd::RunEnd::Stopped);
  EXPECT_EQ(log.str(),
            " STOPPING POWER REQUESTED FOR ATOMIC NUMBERS Z1= 14 Z2= 0 OUTSIDE 1 TO 92\n");
}

}  // namespace
