// The elements of a pass on several threads: the work pool, energy-depth
// tables built with their walks shared among threads or continued from the
// table of an earlier matrix (the same numbers as one table built alone),
// and whole runs of tarvex on 1 and several threads leaving the same files,
// also when the run stops inside an element.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <vector>

#include "scratch_dir.h"

#include <cstring>
#include <map>

#include "energydepth.h"
#include "kinematics.h"
#include "runsetup.h"
#include "stopping.h"
#include "stoptable.h"
#include "tablerecords.h"
#include "workpool.h"

namespace {

namespace fs = std::filesystem;
using erd::MatrixWeights;
using erd::State;
using erd::StopWork;
using erd::TableInputs;
using erd::TableResult;

TEST(WorkPool, EveryJobAndEveryPartRunsOnce) {
  for (int threads : {1, 3, 8}) {
    erd::WorkPool pool(threads);
    std::vector<std::atomic<int>> jobs(23), parts(23 * 40);
    for (int round = 0; round < 2; ++round) {  // the pool serves pass after pass
      pool.runJobs(23, [&](int i, int thread) {
        ASSERT_GE(thread, 0);
        ASSERT_LT(thread, threads);
        ++jobs[static_cast<std::size_t>(i)];
        pool.runParts(
            40, [&](int k, int) { ++parts[static_cast<std::size_t>(i * 40 + k)]; }, thread);
      });
    }
    for (auto& j : jobs) EXPECT_EQ(j.load(), 2) << threads;
    for (auto& p : parts) EXPECT_EQ(p.load(), 2) << threads;
  }
}

// Cl 30 MeV on a matrix of Si and O, Si recoils at 30 degrees: the inputs
// of an iteration's table in E16 at/cm2.
struct PassTable : testing::Test {
  std::unique_ptr<State> s = std::make_unique<State>();
  erd::RunSetup setup;  // the matrix's components and masses, as the run derives them
  void SetUp() override {
    s->io.coefDir = std::string(OMBREL_SHARED_DATA) + "/";
    std::string diag;
    ASSERT_TRUE(erd::loadStoppingCoefficients(s->io.coefDir, s->coefficients, diag)) << diag;
    s->coefficients.iunit = 1;
    auto in = std::make_unique<erd::RunInput>();
    in->nele = 2;
    in->element[1].amass = 27.977;
    in->element[2].amass = 15.995;
    setup = erd::runSetup(*in);
    const char* sym[] = {"", "SI", "OX"};
    const int z[] = {0, 14, 8};
    for (int j = 1; j <= 2; ++j) {
      erd::setIon(s->stoppingTable, erd::IonType::Beam, j, 17, 34.969, "CL");
      erd::setIon(s->stoppingTable, erd::IonType::Detected, j, 14, 27.977, "SI");
      erd::setTarget(s->stoppingTable, erd::IonType::Beam, j, z[j], sym[j]);
      erd::setTarget(s->stoppingTable, erd::IonType::Detected, j, z[j], sym[j]);
      s->edges.ledge[j] = 1024;
      s->edges.lcut[j] = 1024;
    }
    erd::setIon(s->stoppingTable, erd::IonType::Absorber, 1, 14, 27.977, "SI");
    erd::setTarget(s->stoppingTable, erd::IonType::Absorber, 1, 13, "AL");
    for (int k = 1; k <= erd::kChannels; ++k) {
      s->matrix.conc[k][1] = k < 60 ? 3333 : 10000;
      s->matrix.conc[k][2] = k < 60 ? 6667 : 0;
    }
  }
  TableInputs inputs(double dxabs, double pasn = 1, double efin = 1) {
    const double p1 = pasn / std::sin(15 / erd::kDegree);
    const double p2d = pasn / std::sin(30 / erd::kDegree);
    erd::WalkSetup paths;
    paths.fkd = 0.45;
    paths.p1 = p1;
    paths.p2d = p2d;
    paths.dxabs = dxabs;
    paths.ein = 30;
    paths.efin = efin;
    paths.pasn = pasn;
    return erd::matrixInputs(s->stoppingTable, paths, 1,
                             std::make_shared<MatrixWeights>(erd::matrixWeights(
                                 setup, s->matrix, s->edges, s->coefficients.iunit)));
  }
  TableResult build(const TableInputs& in, erd::WorkPool* pool,
                    const TableResult* previous = nullptr, int keep = 0) {
    std::vector<StopWork> works(static_cast<std::size_t>(pool ? pool->threads() : 1));
    return erd::computeTable(s->coefficients, in, works, pool, 0, previous, keep);
  }
};

void expectSame(const TableResult& a, const TableResult& b, const char* what) {
  EXPECT_EQ(a.end, b.end) << what;
  EXPECT_EQ(a.log, b.log) << what;
  EXPECT_EQ(a.calls, b.calls) << what;
  EXPECT_EQ(a.fault.kind, b.fault.kind) << what;
  for (int i = 0; i <= erd::kTableSize; ++i) {
    ASSERT_EQ(std::memcmp(&a.erd[i], &b.erd[i], sizeof(double)), 0) << what << " erd " << i;
    ASSERT_EQ(std::memcmp(&a.eod[i], &b.eod[i], sizeof(double)), 0) << what << " eod " << i;
  }
}

TEST_F(PassTable, WalksSharedAmongThreadsGiveTheTableOfOneThread) {
  erd::WorkPool pool(4);
  struct Case {
    const char* name;
    double dxabs, pasn;
  } cases[] = {
      {"ends at the conversion limit", 0, 1},
      {"fills its 498 entries", 0, 0.05},
      {"ends in the absorber", 120, 1},
  };
  for (const Case& c : cases) {
    const TableInputs in = inputs(c.dxabs, c.pasn);
    const TableResult one = build(in, nullptr);
    ASSERT_FALSE(one.fault) << c.name;
    ASSERT_GT(one.end, 3) << c.name;
    expectSame(one, build(in, &pool), c.name);
  }
  EXPECT_NE(build(inputs(0, 0.05), nullptr).log, "");  // the table-filled record
}

TEST_F(PassTable, NegativeEnergyIsTheSameStopOnEveryThreadCount) {
  // A deep step and no conversion limit: the outward walk of a deep entry
  // runs out of energy.
  const TableInputs in = inputs(0, 57, 0);
  const TableResult one = build(in, nullptr);
  ASSERT_EQ(one.fault.kind, erd::StopFault::Kind::NegativeEnergy);
  erd::WorkPool pool(4);
  const TableResult four = build(in, &pool);
  EXPECT_EQ(four.fault.kind, one.fault.kind);
  EXPECT_EQ(four.fault.e, one.fault.e);
  EXPECT_EQ(four.fault.t, one.fault.t);
  EXPECT_EQ(four.fault.j, one.fault.j);
  EXPECT_EQ(four.calls, one.calls);
}

TEST_F(PassTable, EntriesAboveTheFirstChangedChannelAreKept) {
  const TableInputs before = inputs(0, 0.2);
  const TableResult first = build(before, nullptr);
  ASSERT_GT(first.end, 200);
  // The matrix changes from depth channel 150 on: entries 1..145 read
  // channels up to 149 only (entry i takes the step from i - 2 to i - 1
  // steps in channel i + 4).
  for (int k = 150; k <= erd::kChannels; ++k) s->matrix.conc[k][2] += 100;
  const TableInputs after = inputs(0, 0.2);
  const int keep = erd::keptEntries(first, *before.weights, *after.weights);
  EXPECT_EQ(keep, 145);
  const TableResult fresh = build(after, nullptr);
  const TableResult kept = build(after, nullptr, &first, keep);
  EXPECT_LT(kept.calls, fresh.calls);
  TableResult k2 = kept;
  k2.calls = fresh.calls;  // fewer evaluations, the same numbers
  expectSame(fresh, k2, "kept");
  // A matrix that weighs alike keeps all but the last entry of the table.
  EXPECT_EQ(erd::keptEntries(fresh, *after.weights, *inputs(0, 0.2).weights), fresh.end - 1);
  // A change in the top channel the walks read (6) keeps nothing.
  s->matrix.conc[6][2] += 1;
  EXPECT_LE(erd::keptEntries(fresh, *after.weights, *inputs(0, 0.2).weights), 1);
}

// ---- whole runs ----

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string masked(const std::string& text) {
  static const std::regex stamp(
      "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}");
  return std::regex_replace(text, stamp, "<time stamp>");
}

// Runs tarvex on `deck` with the spectra of a golden run and `threads`
// threads; returns every file it leaves (name -> text, time stamps masked).
std::map<std::string, std::string> runWithThreads(const std::string& deck, int threads) {
  const fs::path shared = OMBREL_SHARED_DATA;
  const fs::path work = fs::path(erd_test::scratchDir()) / ("t" + std::to_string(threads));
  fs::create_directories(work);
  fs::copy(shared / "golden" / "realistic_cl_sio2_h_example" / "wd", work / "wd",
           fs::copy_options::recursive);
  fs::copy_file(shared / "SCOEF.95A", work / "SCOEF.95A");
  fs::copy_file(shared / "SCOEF.95B", work / "SCOEF.95B");
  std::ofstream(work / "deck") << deck;
  const std::string cmd = "cd '" + work.string() +
                          "' && TARVEX_THREADS=" + std::to_string(threads) + " '" + TARVEX_BIN +
                          "' < deck > stdout 2> stderr";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(work))
    if (e.is_regular_file())
      files[fs::relative(e.path(), work).generic_string()] = masked(readFile(e.path()));
  fs::remove_all(work);
  return files;
}

const char* const kDeckHead = "wd/\nrun12.log\nSiO2 on Si\n";
const char* const kElements =
    "SI 28.086 14 45 1 AL 0 7.5 120 0.1 ERD 100 200 SI.SPE\n"
    "3\n";

TEST(ElementPass, RunsOnSeveralThreadsLeaveTheFilesOfOneThread) {
  struct Case {
    const char* name;
    std::string deck;
    std::string progress;
  } cases[] = {
      {"three iterations",
       std::string(kDeckHead) + "CL 35 17 15 30 1 10 5.2 1\n" + kElements +
           "HX 1 1 45 1 AL 0 7.5 120 0.1 ERD H.SPE\nOX 16 8 45 1 AL 0 7.5 120 0.1 ERD O.SPE\n"
           "SI 28 14 45 1 AL 0 7.5 120 0.1 ERD SI.SPE\n3 XXXXX   0   0\n",
       " 101\n"},
      // Step 22: the H recoils of the third element run out of energy on
      // their way out, above a conversion limit of 1 keV; O and Si are
      // converted and written first.
      {"stop in the third element",
       std::string(kDeckHead) + "CL 35 17 15 30 0.001 22 5.2 1\n" + kElements +
           "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD O.SPE\nSI 28 14 45 1 AL 0 7.5 120 0.1 ERD SI.SPE\n"
           "HX 1 1 45 1 AL 0 7.5 120 0.1 ERD H.SPE\n3 XXXXX   0   0\n",
       " -1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto one = runWithThreads(c.deck, 1);
    ASSERT_EQ(one.at("PROGRESS.ERD"), c.progress);
    for (int threads : {2, 5}) {
      const auto many = runWithThreads(c.deck, threads);
      ASSERT_EQ(many.size(), one.size()) << threads;
      for (const auto& [name, text] : one) {
        ASSERT_TRUE(many.count(name)) << name;
        EXPECT_TRUE(many.at(name) == text) << name << " on " << threads << " threads";
      }
    }
    if (c.progress == " -1\n") {
      const std::string& log = one.at("wd/run12.log");
      const std::string tail =
          "\n          <time stamp>      \n"
          "          ENERGY=  0.000 INPUT TO DEDX FOR ITABLE(3,3) IS NEGATIVE. EXECUTION "
          "STOPPED.\n";
      ASSERT_GE(log.size(), tail.size());
      EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
      EXPECT_TRUE(one.count("wd/0O.PRO") && one.count("wd/0SI.PRO"));
      EXPECT_FALSE(one.count("wd/0H.PRO"));
    }
  }
}

}  // namespace
