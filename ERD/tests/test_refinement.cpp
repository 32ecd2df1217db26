// Refinement: the matrices of modes -1, -2, -3 (with the strata
// interpolation), composition edges, profile names of the passes, and the
// messages of the failure paths, to the character.
#include <gtest/gtest.h>

#include "scratch_dir.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "channelfile.h"
#include "elementpass.h"
#include "refinement.h"
#include "runsetup.h"

namespace {

using erd::State;

struct RefineFixture : testing::Test {
  std::unique_ptr<State> s = std::make_unique<State>();
  std::unique_ptr<erd::RunInput> in = std::make_unique<erd::RunInput>();  // the deck's mode records
  std::ostringstream log, screen;
  std::string dir;
  void SetUp() override {
    s->io.log = &log;
    s->io.screen = &screen;
    dir = erd_test::scratchDir();
    in->header.wdir = dir;
    in->beam.pasn = 10;
    for (int t = 1; t <= 5; ++t)
      for (int j = 1; j <= erd::kMaxElements; ++j) s->stoppingTable.tname[t][j] = "    ";
    in->nele = 1;
  }
  void writeProfile(const std::string& name, int value) {
    std::ofstream out(dir + name);
    for (int k = 1; k <= erd::kChannels; ++k) out << (k - 6) * 10 << ". " << value << "\n";
  }
  // The log ends with the given text.
  bool logEndsWith(const std::string& text) {
    const std::string t = log.str();
    return t.size() >= text.size() && t.compare(t.size() - text.size(), text.size(), text) == 0;
  }
};

// The deck's matrix is made from the mode records and the profiles the
// reader gives; nothing of the run is read.
erd::ChannelFile profileOf(int value) {
  erd::ChannelFile f;
  f.status = erd::ChannelStatus::Read;
  for (int k = 1; k <= erd::kChannels; ++k) f.values[k] = value;
  return f;
}

const erd::ProfileReader noFiles = [](const std::string&) -> erd::ChannelFile {
  ADD_FAILURE() << "no profile file is read in this mode";
  return {};
};

TEST_F(RefineFixture, UniformMatrixAndItsTargets) {
  in->mode.nit = -2;
  in->mode.tofele = 2;
  in->matrix[2].part = 0.12345;
  in->matrix[2].recdet = "OX";
  in->matrix[3].part = 0.5;
  in->matrix[3].recdet = "Qq";  // no element
  in->matrix[2].ledge = in->matrix[2].lcut = 1024;
  in->matrix[3].ledge = 300;  // edges as the deck gives them
  in->matrix[3].cedge = 2000;
  in->matrix[3].lcut = 900;
  const erd::MatrixSetup m = erd::matrixSetup(*in, noFiles);
  ASSERT_TRUE(m.ok);
  ASSERT_EQ(m.columns.size(), 2u);
  EXPECT_EQ(m.columns[0].jj, 2);
  EXPECT_EQ(m.columns[0].z, 8);
  EXPECT_EQ(m.columns[1].z, 0);
  // The unknown symbol is recorded once for each of its three entries.
  EXPECT_EQ(m.log, " Element unknown: Qq\n Element unknown: Qq\n Element unknown: Qq\n");
  EXPECT_EQ(m.screen, "");
  ASSERT_TRUE(erd::commitMatrix(*s, m));
  for (int k = 1; k <= erd::kChannels; ++k) ASSERT_EQ(s->matrix.conc[k][2], 1234) << k;
  EXPECT_EQ(s->matrix.conc[0][2], 0);
  EXPECT_EQ(s->matrix.conc[1024][3], 5000);
  EXPECT_EQ(s->edges.ledge[2], 1024);
  EXPECT_EQ(s->edges.cedge[2], 0);
  EXPECT_EQ(s->edges.lcut[2], 1024);
  EXPECT_EQ(s->edges.ledge[3], 300);
  EXPECT_EQ(s->edges.cedge[3], 2000);
  EXPECT_EQ(s->edges.lcut[3], 900);
  for (int t : {1, 2, 3}) {
    EXPECT_EQ(s->stoppingTable.itable[2][t][2], 8);
    EXPECT_EQ(s->stoppingTable.tname[t][2], "  OX");
  }
  EXPECT_EQ(s->stoppingTable.itable[2][4][2], 0);  // the absorber's entry stays
  EXPECT_EQ(log.str().rfind(m.log + " (I,Z1,Z2,M)TABLE=", 0), 0u) << log.str();
}

TEST(StrataColumn, StraightLinesBetweenTheStrata) {
  auto in = std::make_unique<erd::RunInput>();
  in->mode.nstrata = 2;
  in->stratum[1].inf = 10;
  in->stratum[1].sup = 20;
  in->stratum[2].inf = 31;
  in->stratum[2].sup = 40;
  in->stratum[1].comp[2] = 0.1;
  in->stratum[2].comp[2] = 0.2;
  const erd::Channels c = erd::strataColumn(*in, 2);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(c[k], 0) << k;
  for (int k = 10; k <= 20; ++k) EXPECT_EQ(c[k], 1000) << k;
  // From (20, 0.1) to (31, 0.2): 0.1 + (k - 20) x 0.1 / 11, truncated.
  const int line[] = {1090, 1181, 1272, 1363, 1454, 1545, 1636, 1727, 1818, 1909};
  for (int k = 21; k <= 30; ++k) EXPECT_EQ(c[k], line[k - 21]) << k;
  for (int k = 31; k <= 40; ++k) EXPECT_EQ(c[k], 2000) << k;
  for (int k = 41; k <= erd::kChannels; ++k) ASSERT_EQ(c[k], 0) << k;
  // Another element's column: nothing of these strata.
  const erd::Channels other = erd::strataColumn(*in, 3);
  for (int k = 1; k <= erd::kChannels; ++k) ASSERT_EQ(other[k], 0) << k;
}

TEST(StrataColumn, StrataOutsideTheTableAreClipped) {
  auto in = std::make_unique<erd::RunInput>();
  in->mode.nstrata = 2;
  in->stratum[1].inf = -5;
  in->stratum[1].sup = 3;
  in->stratum[2].inf = 1000;
  in->stratum[2].sup = 2000;
  in->stratum[1].comp[2] = 0.5;
  in->stratum[2].comp[2] = 0.5;
  const erd::Channels c = erd::strataColumn(*in, 2);
  EXPECT_EQ(c[0], 0);
  EXPECT_EQ(c[1], 5000);
  EXPECT_EQ(c[500], 5000);
  EXPECT_EQ(c[1024], 5000);
}

TEST_F(RefineFixture, StrataMatrixTakesItsColumnAndTarget) {
  in->mode.nit = -3;
  in->mode.tofele = 1;
  in->mode.nstrata = 1;
  in->matrix[2].recdet = "SI";
  in->stratum[1].inf = 10;
  in->stratum[1].sup = 20;
  in->stratum[1].comp[2] = 0.25;
  const erd::MatrixSetup m = erd::matrixSetup(*in, noFiles);
  ASSERT_TRUE(m.ok);
  ASSERT_EQ(m.columns.size(), 1u);
  EXPECT_EQ(m.columns[0].conc, erd::strataColumn(*in, 2));
  EXPECT_EQ(m.columns[0].symbol, "SI");
  EXPECT_EQ(m.columns[0].z, 14);
}

// Mode -1: each profile read in turn; the first that cannot be read ends
// the matrix with its records, one that aborts the run with its diagnostic.
TEST_F(RefineFixture, ProfileMatrixReadInOrderUpToTheFirstFailure) {
  in->mode.nit = -1;
  in->mode.tofele = 3;
  in->matrix[2].specp = "mx_SI_matrix.PRO";
  in->matrix[3].specp = "mx_missing.PRO";
  in->matrix[4].specp = "mx_AU_never_read.PRO";
  std::vector<std::string> asked;
  const erd::ProfileReader read = [&](const std::string& name) {
    asked.push_back(name);
    if (name == "mx_SI_matrix.PRO") return profileOf(2500);
    erd::ChannelFile f;
    f.log = "FILE " + name + " DOES NOT EXIST\n";
    return f;
  };
  erd::MatrixSetup m = erd::matrixSetup(*in, read);
  EXPECT_FALSE(m.ok);
  EXPECT_EQ(asked, (std::vector<std::string>{"mx_SI_matrix.PRO", "mx_missing.PRO"}));
  EXPECT_EQ(m.log,
            "FILE mx_missing.PRO DOES NOT EXIST\n"
            "\n          PROFILE UNAVAILABLE;\n\n           ABANDONING ITERATION PROCEDURE\n");
  const std::string warning =
      " this need to be fixed so the program has another\n"
      "  way to know the element corresponding to the profile provided\n";
  EXPECT_EQ(m.screen, warning + warning + warning);
  EXPECT_FALSE(erd::commitMatrix(*s, m));
  EXPECT_EQ(log.str(), m.log);
  EXPECT_EQ(screen.str(), m.screen);
  EXPECT_EQ(s->matrix.conc[7][2], 0);  // nothing put in place
  EXPECT_FALSE(s->ended());

  const erd::ProfileReader aborting = [](const std::string&) {
    erd::ChannelFile f;
    f.abort = "tarvex: malformed number in record 3 (line 3) of file x";
    return f;
  };
  m = erd::matrixSetup(*in, aborting);
  EXPECT_FALSE(m.ok);
  EXPECT_EQ(m.log, "");
  EXPECT_FALSE(erd::commitMatrix(*s, m));
  EXPECT_EQ(s->outcome.end, erd::RunEnd::Aborted);
  EXPECT_EQ(s->outcome.diagnostic, "tarvex: malformed number in record 3 (line 3) of file x");
}

TEST_F(RefineFixture, ProfileMatrixFromTheWorkingDirectory) {
  in->mode.nit = -1;
  in->mode.tofele = 1;
  in->header.wdir = dir;
  writeProfile("mx_SI_matrix.PRO", 2500);
  in->matrix[2].specp = "mx_SI_matrix.PRO";
  ASSERT_TRUE(erd::commitMatrix(*s, erd::matrixSetup(*in, erd::profileReader(*in))));
  EXPECT_EQ(s->matrix.conc[7][2], 2500);
  // The target is the symbol in characters 4-5 of the file name.
  for (int t : {1, 2, 3}) EXPECT_EQ(s->stoppingTable.itable[2][t][2], 14);
}

TEST_F(RefineFixture, IterationModesUseTheDetectedElementsAndOtherModesStop) {
  in->mode.nit = 4;
  in->mode.tofele = 3;
  const erd::MatrixSetup m = erd::matrixSetup(*in, noFiles);
  EXPECT_TRUE(m.ok && m.detected && m.columns.empty());
  EXPECT_TRUE(erd::commitMatrix(*s, m));
  // The matrix is the detected element's, whatever the deck's tofele.
  const erd::RunSetup setup = erd::runSetup(*in);
  EXPECT_EQ(setup.tofele, 0);
  EXPECT_EQ(setup.matrix.first, 1);
  EXPECT_EQ(setup.matrix.last, 1);
  EXPECT_EQ(log.str(), "");  // no table dump
  for (int nit : {-4, 0, 10}) {
    in->mode.nit = nit;
    EXPECT_FALSE(erd::matrixSetup(*in, noFiles).ok) << nit;
  }
}

// While element iele is converted, the matrix components' entries (3, j)
// take its detected particle: the recoil (ERD) or the projectile (RBS).
TEST_F(RefineFixture, TableIonsAreTheDetectedParticle) {
  in->nele = 2;
  in->beam.proj = "HE";
  in->beam.iz1 = 2;
  in->beam.mp = 4.0026;
  in->element[1] = {};
  in->element[1].recdet = "SI";
  in->element[1].izdet = 14;
  in->element[1].amass = 28.086;
  in->element[1].type = "ERD";
  in->element[2].type = "RBS";
  const struct {
    int iele;
    int z;
    double mass;
    const char* name;
  } cases[] = {{1, 14, 28.086, "SI  "}, {2, 2, 4.0026, "HE  "}};
  for (const auto& c : cases) {
    const erd::TableIons t = erd::tableIons(*in, {3, 4}, c.iele);
    erd::commitTableIons(*s, t);
    for (int j : {3, 4}) {
      EXPECT_EQ(s->stoppingTable.itable[1][3][j], c.z) << c.iele;
      EXPECT_EQ(s->stoppingTable.tmass[3][j], c.mass) << c.iele;
      EXPECT_EQ(s->stoppingTable.tname[3][j], c.name) << c.iele;
    }
    EXPECT_EQ(s->stoppingTable.itable[1][3][2], 0);  // not a component
    EXPECT_EQ(s->stoppingTable.itable[1][1][3], 0);  // nor another ion type
  }
  in->element[2].type = "XYZ";  // no detected particle: the entries stay
  erd::commitTableIons(*s, erd::tableIons(*in, {3, 4}, 2));
  EXPECT_EQ(s->stoppingTable.itable[1][3][3], 2);
}

// Composition edges, from the profile alone.
struct EdgeProfile {
  erd::Channels p{};
  void fill(int from, int to, int value) {
    for (int k = from; k <= to; ++k) p[k] = value;
  }
  void from(int k0, const std::vector<int>& values) {  // values from channel k0 down
    for (std::size_t i = 0; i < values.size(); ++i) p[k0 - static_cast<int>(i)] = values[i];
  }
  erd::CompositionEdge edge(int lconv = 0, double pasn = 10) const {
    return erd::findCompositionEdges(p, lconv, pasn);
  }
};

TEST(CompositionEdge, OfAFlatProfile) {
  // Deepest non-zero channel at or above 600 / 10 - 1 = 59 is 50; the two
  // channel sums change by 1.7%: ledge 50, cedge the mean of channels 50, 49,
  // 47, ..., 40 (channel 48 is skipped).
  EdgeProfile e;
  e.fill(6, 50, 3000);
  e.from(50, {3100, 2900, 3000, 3030, 2990});
  e.p[70] = 9999;  // below the scanned range
  const erd::CompositionEdge edge = e.edge();
  EXPECT_EQ(edge.ledge, 50);
  EXPECT_EQ(edge.cedge, 3002);
  EXPECT_EQ(edge.lcut, 1024);
}

TEST(CompositionEdge, OfAFallingTail) {
  EdgeProfile e;
  e.fill(6, 40, 10000);
  // Doubling each channel upward: never flat. Small sums end the search at
  // l = ll + 3 with the concentration there.
  e.from(50, {1, 2, 4, 8, 16, 32, 64, 128, 256, 512});
  EXPECT_EQ(e.edge().ledge, 48);
  EXPECT_EQ(e.edge().cedge, 4);
  // The same shape with large values runs down to lm: no plateau.
  e.from(50, {10, 20, 40, 80, 160, 320, 640, 1280, 2560, 5120});
  EXPECT_EQ(e.edge().ledge, 1024);
  EXPECT_EQ(e.edge().cedge, 0);
}

TEST(CompositionEdge, OfEmptyAndShallowProfilesStayInTheTable) {
  struct Case {
    const char* name;
    double pasn;
    int top;  // deepest non-zero channel (0: none)
  } cases[] = {{"empty", 10, 0},
               {"step beyond the table", 0.5, 1024},
               {"non-zero at channel 1", 10, 1},
               {"non-zero at channel 3", 10, 3},
               {"step of 600 or more", 700, 0}};
  for (const Case& c : cases) {
    EdgeProfile e;
    e.fill(1, c.top, 5000);
    const erd::CompositionEdge edge = e.edge(0, c.pasn);
    EXPECT_EQ(edge.lcut, 1024) << c.name;
    if (c.top == 0) {
      EXPECT_EQ(edge.ledge, 1024) << c.name;
      EXPECT_EQ(edge.cedge, 0) << c.name;
    }
  }
  // The full flat table: plateau at the last channel.
  EdgeProfile full;
  full.fill(1, erd::kChannels, 5000);
  EXPECT_EQ(full.edge(0, 0.5).ledge, 1024);
  EXPECT_EQ(full.edge(0, 0.5).cedge, 5000);
}

// A profile that ends flat above the deepest channel its conversion filled
// (lconv) ends inside the sample, a layer's back edge: no plateau. One that
// ends where its conversion stopped, or below the scanned range, keeps the
// plateau search.
TEST(CompositionEdge, OfAProfileEndingInsideItsConversion) {
  const struct {
    const char* name;
    int lconv;
    int ledge, cedge;
  } cases[] = {{"ends inside the conversion", 200, 1024, 0},
               {"ends one channel above the conversion's end", 51, 1024, 0},
               {"ends where the conversion ended", 50, 50, 3002},
               {"never converted", 0, 50, 3002}};
  EdgeProfile e;
  e.fill(6, 50, 3000);
  e.from(50, {3100, 2900, 3000, 3030, 2990});
  for (const auto& c : cases) {
    const erd::CompositionEdge edge = e.edge(c.lconv);
    EXPECT_EQ(edge.ledge, c.ledge) << c.name;
    EXPECT_EQ(edge.cedge, c.cedge) << c.name;
    EXPECT_EQ(edge.lcut, 1024) << c.name;
  }
  // The limit is also the first channel scanned, (600 / pasn) - 1: with step
  // 12 that is channel 49, so a profile reaching channel 50 is cut there and
  // keeps its plateau search, one ending at 48 does not.
  EdgeProfile layer;
  layer.fill(1, 50, 3000);
  EXPECT_EQ(layer.edge(400, 12).ledge, 49);
  EXPECT_EQ(layer.edge(400, 12).cedge, 3000);
  layer.fill(49, 50, 0);
  EXPECT_EQ(layer.edge(400, 12).ledge, 1024);
  EXPECT_EQ(layer.edge(400, 12).cedge, 0);
}

// The run's edges: every detected element's column with its own conversion
// depth; the matrix elements after them keep theirs.
TEST_F(RefineFixture, EdgesOfTheDetectedElementsAreCommittedAlone) {
  for (int k = 6; k <= 50; ++k) s->matrix.conc[k][1] = s->matrix.conc[k][2] = 3000;
  s->edges.lconv[1] = 50;   // ends where its conversion ended: plateau
  s->edges.lconv[2] = 200;  // a layer's back edge: none
  s->edges.ledge[3] = 77;
  s->edges.cedge[3] = 66;
  s->edges.lcut[3] = 88;
  erd::commitEdges(*s, erd::findCompositionEdges(s->matrix.conc, s->edges.lconv, 2, 10));
  EXPECT_EQ(s->edges.ledge[1], 50);
  EXPECT_EQ(s->edges.cedge[1], 3000);
  EXPECT_EQ(s->edges.ledge[2], 1024);
  EXPECT_EQ(s->edges.cedge[2], 0);
  EXPECT_EQ(s->edges.lcut[2], 1024);
  EXPECT_EQ(s->edges.ledge[3], 77);
  EXPECT_EQ(s->edges.cedge[3], 66);
  EXPECT_EQ(s->edges.lcut[3], 88);
}

TEST_F(RefineFixture, MissingSpectrumSkipsTheElement) {
  in->element[1].ider = "no_such_spectrum.spe";
  s->profiles.specp[1] = "1keep.PRO";
  s->matrix.conc[10][1] = 77;
  EXPECT_EQ(erd::refineElement(*s, *in, erd::runSetup(*in), 1, 0.25, 2, 1.0), 0);
  EXPECT_TRUE(
      logEndsWith("\n          DETECTOR SPECTRUM MISSING; ELEMENT SHOULD\n"
                  "          HAVE BEEN DROPPED FROM LIST IN PROFILD;\n"
                  "\n          GOING TO NEXT ELEMENT\n"))
      << log.str();
  EXPECT_EQ(s->matrix.conc[10][1], 77);
  EXPECT_EQ(s->profiles.specp[1], "1keep.PRO");
}

// One element's conversion in a pass's matrix, from its arguments alone: the
// table built ahead for the same inputs, the normalisation scaled by the
// monitor in the two matrices, and the faults returned as records.
TEST(ConvertInMatrix, ScalesTheNormalisationByTheMonitorInBothMatrices) {
  erd::ElementSetup e;
  e.iele = 1;
  e.mp = 35;
  e.mc = e.md = 28;
  e.iz1 = 17;
  e.iz2 = 14;
  e.reta1 = 0.25;
  e.reta2 = 0.75;
  e.slope = 0.01;
  e.zero = 0.1;
  e.rnorm = 2;
  erd::PassMatrix pass;
  pass.weights = std::make_shared<const erd::MatrixWeights>();
  pass.sigmon = 4;
  pass.dmon = 5;
  pass.sigmit = 6;
  pass.dmit = 10;
  erd::TableInputs walks;
  walks.fkd = 0.5;
  erd::ReadyTable ready;
  ready.built = true;
  ready.inputs = walks;
  ready.inputs.weights = pass.weights;
  for (int i = 1; i <= 10; ++i) {
    ready.result.erd[i] = 30 - 0.5 * (i - 1);
    ready.result.eod[i] = 8 - 0.5 * (i - 1);
  }
  ready.result.end = 11;
  ready.result.log = "table records";
  erd::Channels det{};
  for (int k = 1; k <= erd::kChannels; ++k) det[k] = 100;
  const auto coefficients =
      std::make_unique<erd::StoppingCoefficients>();  // not read: the table is ready

  const erd::ElementResult r = erd::convertInMatrix(e, det, walks, pass, *coefficients, &ready);
  EXPECT_EQ(r.table.log, "table records");
  ASSERT_TRUE(r.profiled);
  EXPECT_EQ(r.fault, "");
  const erd::ProfileColumn expected =
      erd::concentrationProfile(e, 6.0 / 4 * 2 * 10 / 5, ready.result.erd, ready.result.eod, det);
  EXPECT_EQ(r.profile.conc, expected.conc);
  EXPECT_EQ(r.profile.lconv, 14);

  pass.sigmon = 0;  // no monitor cross section: the normalisation is not finite
  const erd::ElementResult fault = erd::convertInMatrix(e, det, walks, pass, *coefficients, &ready);
  EXPECT_FALSE(fault.profiled);
  EXPECT_EQ(fault.fault,
            "\n          NORMALIZATION FACTOR OF ELEMENT  1 IS NOT FINITE;\n          EXITING\n");
  pass.sigmon = 4;
  pass.dmit = -10;  // the window reversed in this matrix
  const erd::ElementResult below = erd::convertInMatrix(e, det, walks, pass, *coefficients, &ready);
  EXPECT_FALSE(below.profiled);
  EXPECT_EQ(below.fault,
            "\n          NORMALIZATION FACTOR OF ELEMENT  1 IS NOT POSITIVE;\n          EXITING\n");
}

TEST_F(RefineFixture, ReloadReadsThePassFiles) {
  writeProfile("2ra.PRO", 222);
  writeProfile("2rb.PRO", 333);
  writeProfile("Cra.PRO", 444);
  s->profiles.specp[1] = "1ra.PRO";
  s->profiles.specp[2] = "1rb.PRO";
  s->profiles.specp[3] = "1rc.PRO";
  const erd::PassProfiles p = erd::reloadNames(s->profiles.specp, 2, 3, 2);
  EXPECT_EQ(p.specp[1], "2ra.PRO");
  EXPECT_EQ(p.specp[3], "");  // not a detected element
  erd::reload(*s, dir, p);
  EXPECT_EQ(s->profiles.specp[1], "2ra.PRO");
  EXPECT_EQ(s->profiles.specp[2], "2rb.PRO");
  EXPECT_EQ(s->profiles.specp[3], "1rc.PRO");
  EXPECT_EQ(s->matrix.conc[100][1], 222);
  EXPECT_EQ(s->matrix.conc[100][2], 333);
  erd::reload(*s, dir, erd::reloadNames(s->profiles.specp, 1, -2, 1));
  EXPECT_EQ(s->profiles.specp[1], "Cra.PRO");
  EXPECT_EQ(s->matrix.conc[1][1], 444);
  // A file that ends early: the channels it holds, the rest as they were.
  {
    std::ofstream out(dir + "3ra.PRO");
    for (int k = 1; k <= 10; ++k) out << (k - 6) * 10 << ". " << 5 << "\n";
  }
  erd::reload(*s, dir, erd::reloadNames(s->profiles.specp, 1, 3, 3));
  EXPECT_EQ(s->matrix.conc[10][1], 5);
  EXPECT_EQ(s->matrix.conc[11][1], 444);
  EXPECT_TRUE(logEndsWith(" IS INCOMPLETE OR EMPTY\n")) << log.str();
}

}  // namespace
