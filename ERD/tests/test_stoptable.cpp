// The stopping table: entries, the stopping in the sample matrix with its
// edges and fall-back, the table dump and the stop on a negative energy as
// the run commits it, to the character.
#include <gtest/gtest.h>

#include "scratch_dir.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "runio.h"
#include "runsetup.h"
#include "stopping.h"
#include "stoptable.h"
#include "tablerecords.h"

namespace {

using erd::State;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream o;
  o << in.rdbuf();
  return o.str();
}

struct TableFixture : testing::Test {
  std::unique_ptr<State> s = std::make_unique<State>();
  // Detected elements C and Si, the matrix element O after them.
  std::unique_ptr<erd::RunInput> in = std::make_unique<erd::RunInput>();
  erd::RunSetup setup;  // derived from *in as the run derives it
  std::ostringstream log;
  void SetUp() override {
    s->io.log = &log;
    s->io.coefDir = std::string(OMBREL_SHARED_DATA) + "/";
    std::string diag;
    ASSERT_TRUE(erd::loadStoppingCoefficients(s->io.coefDir, s->coefficients, diag)) << diag;
    s->coefficients.iunit = 1;
    // Cl projectile in components 1 (C) and 2 (Si) and 3 (O).
    const char* sym[] = {"", "CX", "SI", "OX"};
    const int z[] = {0, 6, 14, 8};
    const double m[] = {0, 12, 28, 16};
    for (int j = 1; j <= 3; ++j) {
      erd::setIon(s->stoppingTable, erd::IonType::Beam, j, 17, 34.969, "CL");
      erd::setTarget(s->stoppingTable, erd::IonType::Beam, j, z[j], sym[j]);
      s->edges.ledge[j] = 1024;
      s->edges.lcut[j] = 1024;
    }
    in->nele = 2;
    in->element[1].amass = m[1];
    in->element[2].amass = m[2];
    in->matrix[3].amass = m[3];
    in->mode.nit = 1;
    derive();
  }
  void derive() { setup = erd::runSetup(*in); }
  // Ion type 1 in entry j, and in the matrix at depth channel k.
  double single(double e, int j) {
    erd::StopWork w;
    return erd::entryStop(s->coefficients, w, erd::entryOf(s->stoppingTable, erd::IonType::Beam, j),
                          e);
  }
  double inMatrix(double e, int k) {
    erd::Arr1<erd::StopEntry, erd::kMaxElements> ion{};
    for (int j = 1; j <= erd::kMaxElements; ++j)
      ion[j] = erd::entryOf(s->stoppingTable, erd::IonType::Beam, j);
    erd::StopWork w;
    const double v = erd::matrixStop(
        s->coefficients, w, erd::matrixWeights(setup, s->matrix, s->edges, s->coefficients.iunit),
        ion, e, k);
    EXPECT_FALSE(w.fault);
    return v;
  }
};

TEST_F(TableFixture, EntryStopIsTheStoppingPowerInMeVAndCountsEveryEvaluation) {
  erd::StopMemo memo;
  erd::StopWork w;
  EXPECT_DOUBLE_EQ(
      erd::entryStop(s->coefficients, w, erd::entryOf(s->stoppingTable, erd::IonType::Beam, 2), 20),
      erd::stopPower(s->coefficients, memo, 17, 34.969, 14, 20000) / 1000);
  // Energy 0 is passed on (no stop).
  EXPECT_EQ(
      erd::entryStop(s->coefficients, w, erd::entryOf(s->stoppingTable, erd::IonType::Beam, 2), 0),
      0);
  EXPECT_EQ(w.calls, 2);
  EXPECT_FALSE(w.fault);
}

// Bragg's rule: in E16 at/cm2 (stopping per atom) the components weigh by
// their atomic fractions, in ug/cm2 (stopping per mass) by atomic fraction
// times atom mass, that is by their mass fractions.
TEST_F(TableFixture, MatrixMeanWeighsAtomicFractionsPerAtomAndMassFractionsPerMass) {
  s->matrix.conc[100][1] = 2500;
  s->matrix.conc[100][2] = 7500;
  double c = single(20, 1), si = single(20, 2);
  // E16 at/cm2: 1 : 3.
  EXPECT_NEAR(inMatrix(20, 100), 0.25 * c + 0.75 * si, 1e-15);
  // ug/cm2 (the stopping powers themselves are then per mass): 0.25 x 12 :
  // 0.75 x 28.
  s->coefficients.iunit = 0;
  c = single(20, 1);
  si = single(20, 2);
  EXPECT_NEAR(inMatrix(20, 100), (0.25 * 12 * c + 0.75 * 28 * si) / (0.25 * 12 + 0.75 * 28), 1e-15);
  // Equal fractions, masses 12 and 28: weights 12 : 28.
  s->matrix.conc[100][1] = 5000;
  s->matrix.conc[100][2] = 5000;
  EXPECT_NEAR(inMatrix(20, 100), (12 * c + 28 * si) / 40, 1e-15);
  // Fractions that do not sum to 1 are normalised by their sum in both units.
  s->matrix.conc[100][1] = 1000;
  s->matrix.conc[100][2] = 3000;
  EXPECT_NEAR(inMatrix(20, 100), (1.2 * c + 8.4 * si) / 9.6, 1e-15);
  s->coefficients.iunit = 1;
  c = single(20, 1);
  si = single(20, 2);
  EXPECT_NEAR(inMatrix(20, 100), (0.1 * c + 0.3 * si) / 0.4, 1e-15);
}

TEST_F(TableFixture, MatrixEdgesReplaceOrRemoveTheProfile) {
  s->matrix.conc[100][1] = 5000;
  s->matrix.conc[100][2] = 5000;
  double c = single(20, 1), si = single(20, 2);
  // At or beyond lcut an element contributes nothing.
  s->edges.lcut[1] = 100;
  EXPECT_DOUBLE_EQ(inMatrix(20, 100), si);
  // From ledge on the plateau cedge replaces the profile.
  s->edges.lcut[1] = 1024;
  s->edges.ledge[2] = 90;
  s->edges.cedge[2] = 0;
  EXPECT_DOUBLE_EQ(inMatrix(20, 100), c);
  s->edges.cedge[2] = 10000;
  EXPECT_NEAR(inMatrix(20, 100), (0.5 * c + 1.0 * si) / 1.5, 1e-15);
  s->coefficients.iunit = 0;
  c = single(20, 1);
  si = single(20, 2);
  EXPECT_NEAR(inMatrix(20, 100), (6 * c + 28 * si) / 34, 1e-15);
}

TEST_F(TableFixture, MatrixComponentsAreTheMatrixElementsWhenGiven) {
  in->mode.nit = -2;  // the deck's matrix: component 3 only
  in->mode.tofele = 1;
  derive();
  s->matrix.conc[50][3] = 2500;
  s->matrix.conc[50][1] = 10000;
  EXPECT_DOUBLE_EQ(inMatrix(20, 50), single(20, 3));
}

TEST_F(TableFixture, EmptyDepthFallsBackToTheMonitorMassThenComponentOne) {
  in->monitor.mcmon = 28;
  derive();
  EXPECT_DOUBLE_EQ(inMatrix(20, 300), single(20, 2));
  in->monitor.mcmon = 27.977;
  derive();
  EXPECT_DOUBLE_EQ(inMatrix(20, 300), single(20, 1));
}

TEST_F(TableFixture, DumpToTheCharacter) {
  State t;
  std::ostringstream out;
  t.io.log = &out;
  for (int k = 1; k <= 5; ++k)
    for (int j = 1; j <= erd::kMaxElements; ++j) t.stoppingTable.tname[k][j] = "    ";
  erd::setIon(t.stoppingTable, erd::IonType::Beam, 1, 17, 34.969, "CL");
  erd::setTarget(t.stoppingTable, erd::IonType::Beam, 1, 14, "SI");
  erd::setTarget(t.stoppingTable, erd::IonType::Absorber, 1, 13, "AL");
  erd::setIon(t.stoppingTable, erd::IonType::MonitorAbsorber, 30, 1000, 12345.5, "SI");
  erd::logStoppingTable(t);
  const std::string empty = "          0  0   0.00";
  std::string expected = " (I,Z1,Z2,M)TABLE= (1, *) (2,*) (3,*) (4,*) (5,*)\n";
  expected += ">    CLSI 17 14  34.97" + empty + empty + "      AL  0 13   0.00" + empty + "\n";
  for (int j = 2; j <= 29; ++j) expected += ">" + empty + empty + empty + empty + empty + "\n";
  expected += ">" + empty + empty + empty + empty + "    SI  ***  0*******\n";
  expected += " --------------\n";
  EXPECT_EQ(out.str(), expected);
}

TEST_F(TableFixture, NegativeEnergyHaltsWithItsRecord) {
  const std::string dir = erd_test::scratchDir();
  const std::string progress = dir + "dedx_negative.erd";
  for (int j : {2, 12}) {
    std::remove(progress.c_str());
    std::ostringstream flog, fscreen;
    s->io.log = &flog;
    s->io.screen = &fscreen;
    s->io.progressPath = progress;
    s->outcome = erd::RunOutcome{};
    erd::StopWork w;
    EXPECT_EQ(erd::entryStop(s->coefficients, w,
                             erd::entryOf(s->stoppingTable, erd::IonType::Detected, j), -1.5),
              0);
    EXPECT_EQ(w.calls, 0);
    ASSERT_EQ(w.fault.kind, erd::StopFault::Kind::NegativeEnergy);
    erd::reportStopFault(*s, w.fault);
    EXPECT_EQ(s->outcome.end, erd::RunEnd::Halted);
    // The run has ended: a later stop writes nothing.
    erd::reportStopFault(*s, w.fault);
    std::ostringstream errors;
    EXPECT_EQ(erd::finishRun(*s, s->outcome, errors), 0);
    EXPECT_EQ(errors.str(), "");
    const std::string text = flog.str();
    // An empty line, 10 blanks and the 30-character time stamp, then the
    // message with the component in a one-character field.
    ASSERT_EQ(text.size(), 1u + 41u + 87u) << text;
    EXPECT_EQ(text.substr(0, 11), "\n          ");
    EXPECT_EQ(text.substr(35, 7), "      \n");
    EXPECT_EQ(text.substr(42), std::string("          ENERGY= -1.500 INPUT TO DEDX FOR ITABLE(3,") +
                                   (j < 10 ? "2" : "*") + ") IS NEGATIVE. EXECUTION STOPPED.\n");
    EXPECT_EQ(slurp(progress), " -1\n");
    EXPECT_EQ(fscreen.str(), "");  // no "RUN STOPPED"
  }
}

// A negative energy stops the run at the first component, whether or not that
// component is present at the depth asked for.
TEST(MatrixStop, NegativeEnergyNamesTheFirstComponentEvenWhenItIsAbsentThere) {
  auto s = std::make_unique<erd::State>();
  std::ostringstream scratchLog;
  s->io.log = &scratchLog;
  s->io.coefDir = std::string(OMBREL_SHARED_DATA) + "/";
  std::string diag;
  ASSERT_TRUE(erd::loadStoppingCoefficients(s->io.coefDir, s->coefficients, diag)) << diag;
  s->coefficients.iunit = 1;
  const char* sym[] = {"", "HX", "SI", "OX", "CX"};
  const int z[] = {0, 1, 14, 8, 6};
  const double m[] = {0, 1, 28, 16, 12};
  auto in = std::make_unique<erd::RunInput>();
  in->mode.nit = -2;
  for (int j = 1; j <= 4; ++j) {
    erd::setIon(s->stoppingTable, erd::IonType::Detected, j, 14, 28, "SI");
    erd::setTarget(s->stoppingTable, erd::IonType::Detected, j, z[j], sym[j]);
    in->element[static_cast<std::size_t>(j)].amass = m[j];  // as detected element
    in->matrix[static_cast<std::size_t>(j)].amass = m[j];   // as matrix element
    s->edges.ledge[j] = 1024;
    s->edges.lcut[j] = 1024;
  }
  // Depth channel 100 holds only component 2 (modes 1 to 9) or only the
  // second matrix element, index 4 (a matrix of elements 3 and 4).
  s->matrix.conc[100][2] = 10000;
  s->matrix.conc[100][4] = 10000;
  struct Case {
    int nele, tofele;
    const char* component;
    int j;
  } cases[] = {{2, 0, "1", 1}, {2, 2, "3", 3}};
  for (const Case& c : cases) {
    in->nele = c.nele;
    in->mode.tofele = c.tofele;
    const erd::RunSetup setup = erd::runSetup(*in);
    erd::Arr1<erd::StopEntry, erd::kMaxElements> ion{};
    for (int j = 1; j <= erd::kMaxElements; ++j)
      ion[j] = erd::entryOf(s->stoppingTable, erd::IonType::Detected, j);
    erd::StopWork w;
    EXPECT_EQ(erd::matrixStop(s->coefficients, w,
                              erd::matrixWeights(setup, s->matrix, s->edges, s->coefficients.iunit),
                              ion, -0.25, 100),
              0);
    ASSERT_EQ(w.fault.kind, erd::StopFault::Kind::NegativeEnergy);
    EXPECT_EQ(w.fault.e, -0.25);
    EXPECT_EQ(w.fault.t, 3);
    EXPECT_EQ(w.fault.j, c.j);
    EXPECT_EQ(w.calls, 0);
    std::ostringstream flog;
    s->io.log = &flog;
    s->outcome = erd::RunOutcome{};
    erd::reportStopFault(*s, w.fault);
    EXPECT_EQ(s->outcome.end, erd::RunEnd::Halted);
    const std::string text = flog.str();
    ASSERT_GE(text.size(), 42u) << text;
    EXPECT_EQ(text.substr(42), std::string("          ENERGY= -0.250 INPUT TO DEDX FOR ITABLE(3,") +
                                   c.component + ") IS NEGATIVE. EXECUTION STOPPED.\n");
  }
}

}  // namespace
