/*
 * Checks the uncertainty budget at three levels: the list of moved decks with the settings text
 * that steers it, the arithmetic on invented profiles, and real engine runs. The first two need no
 * engine, since the budget takes its runner as a function and a lambda can hand back scaled
 * profiles. The last one runs the engine in a scratch copy of the example, then repeats the beam
 * energy step by hand from edited decks and compares the areal densities.
 */
#include "uncertaintybudget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../../ERD/tests/scratch_dir.h"
#include "enginererun.h"
#include "runlayers.h"

namespace fs = std::filesystem;
using namespace erd::layers;

namespace {
// Channels 6 to 25 hold the film and 26 to 60 the substrate, so with a step of 10 the film spans 0
// to 200 and the converted depth ends at (60 - 5) x 10 = 550, the layer limits used below. The
// five channels before the surface stay empty.
RunProfiles film() {
  RunProfiles r;
  r.step = 10;
  r.monitorCounts = 1e5;
  ElementProfile o{"OX", 16, {}, {}}, si{"SI", 28, {}, {}};
  for (int k = 1; k <= 60; ++k) {
    const bool in = k >= 6 && k < 26, below = k >= 26;
    o.conc.push_back(in ? 2.0 / 3 : 0);
    si.conc.push_back(in ? 1.0 / 3 : below ? 1 : 0);
    o.counts.push_back(1000 * o.conc.back());
    si.counts.push_back(1000 * si.conc.back());
  }
  r.elements = {o, si};
  return r;
}
}  // namespace

TEST(UncertaintyBudget, RerunsMoveSharedInputsTogetherAndOwnInputsAlone) {
  erd::RunInput deck;
  deck.nele = 2;
  deck.beam.ein = 30;
  deck.beam.tetain = 15;
  deck.monitor.retam = 30;
  for (int i = 1; i <= 2; ++i) {
    deck.element[static_cast<std::size_t>(i)].reta2 = 30;
    deck.element[static_cast<std::size_t>(i)].ratio = 1;
    deck.element[static_cast<std::size_t>(i)].slope = 10;
  }
  BudgetSettings s;
  s.slopePercentOf["SI"] = 2;
  const std::vector<Rerun> r = budgetReruns(deck, s, {"OX", "SI"});
  // Two signs for five shared inputs plus three inputs for each of two elements make 22 reruns.
  // The indices below rely on that order: OX starts at 10, SI at 16, and each minus follows its
  // plus.
  ASSERT_EQ(r.size(), 2u * (5 + 2 * 3));
  EXPECT_EQ(r[0].name, "beam energy +");
  EXPECT_DOUBLE_EQ(r[0].deck.beam.ein, 30 * 1.005);
  EXPECT_EQ(r[5].name, "exit angle -");
  EXPECT_DOUBLE_EQ(r[5].deck.monitor.retam, 29.5);
  EXPECT_DOUBLE_EQ(r[5].deck.element[2].reta2, 29.5);
  EXPECT_EQ(r[6].name, "beam stopping +");
  EXPECT_DOUBLE_EQ(r[6].beamStoppingScale, 1.05);
  EXPECT_DOUBLE_EQ(r[6].detectedStoppingScale, 1);
  EXPECT_EQ(r[10].name, "OX detector ratio +");
  EXPECT_DOUBLE_EQ(r[10].deck.element[1].ratio, 1.02);
  EXPECT_DOUBLE_EQ(r[10].deck.element[2].ratio, 1);
  EXPECT_EQ(r[18].name, "SI calibration slope +");
  EXPECT_DOUBLE_EQ(r[18].deck.element[2].slope, 10.2);

  BudgetSettings back;
  std::string error;
  ASSERT_TRUE(parseBudgetSettings(formatBudgetSettings(s), "b", back, error)) << error;
  EXPECT_EQ(back.slopePercentFor("SI"), 2);
  EXPECT_EQ(back.slopePercentFor("OX"), 0.5);
  EXPECT_FALSE(parseBudgetSettings("beam-energy-percent=x\n", "b.txt", back, error));
  EXPECT_EQ(error, "b.txt: line 1: \"key=value\" with a number of at least 0");
  EXPECT_FALSE(parseBudgetSettings("# c\nbeam-percent=1\n", "b.txt", back, error));
  EXPECT_EQ(error, "b.txt: line 2: unknown key beam-percent");
}

TEST(UncertaintyBudget, ContributionsAreHalfDifferencesAddedInQuadrature) {
  // A runner whose reruns scale O by (1 + 4 %) and (1 - 2 %) for the beam
  // energy and leave everything else: one asymmetric contribution.
  BudgetRequest q;
  q.profiles = film();
  q.deck.nele = 2;
  q.layers = {Layer{0, 200, 0}, Layer{200, 550, 0}};
  q.proposed = false;
  q.threads = 3;
  // Called from three threads at once, so it only reads the shared request and writes to the
  // result it was handed.
  const Runner runner = [&](const Rerun& r, RunProfiles& out, std::string&) {
    out = q.profiles;
    const double f = r.name == "beam energy +" ? 1.04 : r.name == "beam energy -" ? 0.98 : 1;
    for (double& c : out.elements[0].conc) c *= f;
    return true;
  };
  const Budget b = runBudget(q, runner);
  ASSERT_TRUE(b.ok()) << b.error;
  const double o = b.rows[0].elements[0].areal.value;
  const Contribution& beam = b.contributions[0];
  EXPECT_EQ(beam.name, "beam energy");
  EXPECT_NEAR(beam.areal[0][0], o * 0.03, o * 1e-12);
  // The changes are 4 % and 2 % of O; they differ by 2 %, more than a third of the larger (1.33
  // %), which sets the flag.
  EXPECT_TRUE(beam.asymmetric[0][0]);
  EXPECT_EQ(b.contributions.back().name, "monitor concentration");
  EXPECT_NEAR(b.contributions.back().areal[0][0], o * 0.01, o * 1e-12);
  const double counting = b.rows[0].elements[0].areal.sigma;
  EXPECT_NEAR(b.arealTotal[0][0],
              std::sqrt(std::pow(o * 0.03, 2) + std::pow(o * 0.01, 2) + counting * counting),
              o * 1e-9);
  // A failing rerun names itself; a cancelled budget says so.
  const Budget bad = runBudget(q, [](const Rerun& r, RunProfiles&, std::string& e) {
    e = r.name + ": no";
    return r.name != "exit angle +";
  });
  EXPECT_EQ(bad.error, "exit angle +: no");
  // Set before the start, so no worker takes a rerun and the budget comes back cancelled without a
  // call to the runner.
  std::atomic<bool> cancel{true};
  q.cancel = &cancel;
  EXPECT_TRUE(runBudget(q, runner).cancelled);
}

TEST(UncertaintyBudget, EngineRerunsOfTheExampleAgreeWithADifferenceByHand) {
  const fs::path dir = erd_test::scratchDir();
  fs::copy(fs::path(EXAMPLES_DIR) / "wd", dir / "wd", fs::copy_options::recursive);
  fs::copy_file(fs::path(EXAMPLES_DIR) / "Ombrel.exp", dir / "Ombrel.exp");
  for (const char* f : {"SCOEF.95A", "SCOEF.95B"})
    fs::copy_file(fs::path(OMBREL_SHARED_DATA) / f, dir / f);
  ASSERT_EQ(std::system(
                ("cd '" + dir.string() + "' && '" + TARVEX_BIN + "' --csv < Ombrel.exp > /dev/null")
                    .c_str()),
            0);
  // The results tables are looked up relative to the current folder, and the commands started
  // below inherit it.
  fs::current_path(dir);
  FinishedRun run;
  std::string error;
  ASSERT_TRUE(readFinishedRun("Ombrel.exp", run, error)) << error;
  BudgetRequest q;
  q.profiles = run.profiles;
  q.deck = run.deck;
  q.layers = {Layer{0, 20, 0}, Layer{20, 200, 0}, Layer{200, 400, 0}};
  q.proposed = false;
  q.threads = 2;
  const Budget b = runBudget(q, engineRunner("wd/", "", {}));
  ASSERT_TRUE(b.ok()) << b.error;
  // The oxide's O with its detector ratio moved by 2 % both ways: a pass
  // goes as 1/ratio (2.0 %), less what the iterations' matrix, lighter in O,
  // gives back in depth.
  const double o = b.rows[1].elements[1].areal.value;
  for (const Contribution& c : b.contributions) {
    if (c.name == "OX detector ratio") {
      EXPECT_GT(c.areal[1][1] / o, 0.018);
      // Half the spread of a pure 1/ratio law is (1.0204 - 0.9804) / 2 = 0.0200, the upper limit.
      EXPECT_LT(c.areal[1][1] / o, (1 / 0.98 - 1 / 1.02) / 2);
    }
  }
  // The beam energy moved by 0.5 % by hand: a run of the moved deck.
  std::string deck;
  {
    std::ifstream f("Ombrel.exp");
    std::ostringstream s;
    s << f.rdbuf();
    deck = s.str();
  }
  for (const auto& [from, to, file] :
       {std::tuple{"CL 35 17 15 30 ", "CL 35 17 15 30.15 ", "up.exp"},
        std::tuple{"CL 35 17 15 30 ", "CL 35 17 15 29.85 ", "down.exp"}}) {
    std::string d = deck;
    d.replace(d.find(from), std::string(from).size(), to);
    // Points the deck at a copy of wd, so the hand runs leave the results in wd alone.
    d.replace(0, 3, "hand/");
    fs::create_directories("hand");
    fs::copy("wd", "hand", fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    // The temporary stream closes at the end of the statement, so the deck is complete on disk
    // before the engine reads it.
    std::ofstream(file) << d;
    ASSERT_EQ(
        std::system((std::string("'") + TARVEX_BIN + "' --csv < " + file + " > /dev/null").c_str()),
        0);
    FinishedRun moved;
    ASSERT_TRUE(readFinishedRun(file, moved, error)) << error;
    const double hand = layerTable(moved.profiles, q.layers)[1].elements[1].areal.value;
    const Contribution& beam = b.contributions[0];
    const double budget =
        (std::string(file) == "up.exp" ? beam.plus : beam.minus)[1].elements[1].areal.value;
    EXPECT_NEAR(budget / hand, 1, 1e-9) << file;
  }
}
