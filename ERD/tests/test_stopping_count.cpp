// The number of stopping-power evaluations a run makes, pinned on a small
// deck: the evaluations are nearly all of a run's work, and a change that
// drops or repeats some of them changes this number before it changes any
// output. A change that alters the count on purpose re-pins it here and says
// why in its commit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "driver.h"
#include "runio.h"
#include "scratch_dir.h"
#include "state.h"

namespace {

namespace fs = std::filesystem;

const fs::path kShared = OMBREL_SHARED_DATA;

// The stopping-power evaluations of the golden run `name`, converted in
// this process on `threads` threads in a scratch folder; `from` in the
// deck's element records replaced by `to`.
long evaluationsOf(const std::string& name, int threads, const std::string& from,
                   const std::string& to) {
  const fs::path src = kShared / "golden" / name;
  const std::string dir = erd_test::scratchDir();
  fs::copy(src / "wd", fs::path(dir) / "wd", fs::copy_options::recursive);
  std::ifstream deckFile(src / "deck");
  std::string line, rest;
  std::getline(deckFile, line);
  while (std::getline(deckFile, line)) rest += line + "\n";
  for (std::size_t at; !from.empty() && (at = rest.find(from)) != std::string::npos;)
    rest.replace(at, from.size(), to);
  std::istringstream deck(dir + "/wd/\n" + rest);
  auto s = std::make_unique<erd::State>();
  std::ostringstream screen, errors;
  s->io.screen = &screen;
  s->io.progressPath = dir + "/PROGRESS.ERD";
  s->io.surfenerPath = dir + "/SURFENER.ERD";
  s->io.coefDir = kShared.string() + "/";
  s->io.threads = threads;
  const int status = erd::finishRun(*s, erd::tarvex(*s, deck), errors);
  EXPECT_EQ(status, 0) << errors.str();
  return s->stoppingCalls;
}

TEST(StoppingEvaluations, PinnedOnSmallDecksWhateverTheThreads) {
  const struct {
    const char* run;
    const char* from;  // a change of the deck's detectors
    const char* to;
    long evaluations;
  } cases[] = {
      {"mode0_sio2_si", "", "", 3605},
      // Absorber foils and the pulse-height-defect calibration behind them.
      {"mode0_sio2_si", "AL 0 16 100 0 ERD", "AL 3 16 100 0.1 ERD", 6565},
      {"realistic_cl_sio2_h_example", "", "", 66360},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.run) + " " + c.to);
    EXPECT_EQ(evaluationsOf(c.run, 1, c.from, c.to), c.evaluations);
    EXPECT_EQ(evaluationsOf(c.run, 4, c.from, c.to), c.evaluations);
  }
}

}  // namespace
