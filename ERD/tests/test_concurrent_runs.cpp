// Two conversions in one process at once, each with its own records and its
// own folders: every file they write, and their screens, are those of two
// separate tarvex processes on the same decks (log time stamps masked).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "driver.h"
#include "runio.h"
#include "scratch_dir.h"
#include "state.h"
#include "tarvex_child.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExample = fs::path(ERD_TEST_DIR) / ".." / ".." / "examples";
const fs::path kShared = OMBREL_SHARED_DATA;

std::string readFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream o;
  o << f.rdbuf();
  return o.str();
}

std::string masked(const std::string& text) {
  static const std::regex stamp(
      "(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
      "[ 0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}");
  return std::regex_replace(text, stamp, "<time stamp>");
}

// A folder with the example's spectra, the coefficient tables and a deck
// whose working directory is the folder's own wd/ by its full path, so that
// a run in the test's process and a run as a child read and write the same
// names. lastRecord replaces the deck's analysis mode.
std::string prepare(const std::string& lastRecord) {
  const std::string dir = erd_test::scratchDir();
  fs::copy(kExample / "wd", fs::path(dir) / "wd", fs::copy_options::recursive);
  fs::copy_file(kShared / "SCOEF.95A", fs::path(dir) / "SCOEF.95A");
  fs::copy_file(kShared / "SCOEF.95B", fs::path(dir) / "SCOEF.95B");
  std::istringstream deck(readFile(kExample / "Ombrel.exp"));
  std::ostringstream out;
  std::string line;
  std::getline(deck, line);
  out << dir << "/wd/\n";
  std::string rest;
  while (std::getline(deck, line)) rest += line + "\n";
  rest = rest.substr(0, rest.rfind('\n', rest.size() - 2) + 1) + lastRecord + "\n";
  out << rest;
  std::ofstream(fs::path(dir) / "deck") << out.str();
  return dir;
}

// The run of the deck in dir within this process, as tarvex's main runs it,
// with the status and the progress files in dir; returns the exit status.
int runInProcess(const std::string& dir) {
  auto s = std::make_unique<erd::State>();
  std::ostringstream screen;
  s->io.screen = &screen;
  s->io.progressPath = dir + "/PROGRESS.ERD";
  s->io.surfenerPath = dir + "/SURFENER.ERD";
  s->io.coefDir = dir + "/";
  s->io.threads = 2;
  std::ifstream deck(dir + "/deck");
  std::ostringstream errors;
  const int status = erd::finishRun(*s, erd::tarvex(*s, deck), errors);
  std::ofstream(dir + "/screen") << screen.str();
  return status;
}

void expectSameFiles(const std::string& want, const std::string& got) {
  int compared = 0;
  for (const auto& e : fs::recursive_directory_iterator(want)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), want);
    SCOPED_TRACE(rel.string());
    ASSERT_TRUE(fs::exists(fs::path(got) / rel)) << "not written in process";
    EXPECT_EQ(masked(readFile(e.path())), masked(readFile(fs::path(got) / rel)));
    ++compared;
  }
  EXPECT_GT(compared, 10);
}

TEST(ConcurrentRuns, TwoConversionsInOneProcessWriteWhatTwoProcessesWrite) {
  // Two decks that differ (three iterations; the initial conversion alone),
  // each run twice: as a child process and in this process, the two
  // in-process runs at the same time.
  const std::string modes[2] = {"3 XXXXX   0   0", "0 XXXXX   0   0"};
  std::string child[2], inProcess[2];
  for (int k = 0; k < 2; ++k) {
    child[k] = prepare(modes[k]);
    inProcess[k] = prepare(modes[k]);
  }
  for (int k = 0; k < 2; ++k) {
    std::string errors;
    ASSERT_EQ(erd_test::runTarvexIn(child[k], child[k] + "/deck", &errors), 0) << errors;
  }
  int status[2] = {-1, -1};
  std::thread first([&] { status[0] = runInProcess(inProcess[0]); });
  std::thread second([&] { status[1] = runInProcess(inProcess[1]); });
  first.join();
  second.join();
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(modes[k]);
    EXPECT_EQ(status[k], 0);
    EXPECT_EQ(readFile(inProcess[k] + "/PROGRESS.ERD"), readFile(child[k] + "/PROGRESS.ERD"));
    // The folders' names differ, and the deck's first line and its echo
    // with them: compare with the child's folder name put in.
    for (const auto& e : fs::recursive_directory_iterator(inProcess[k])) {
      if (!e.is_regular_file()) continue;
      std::string text = readFile(e.path());
      for (std::size_t at; (at = text.find(inProcess[k])) != std::string::npos;)
        text.replace(at, inProcess[k].size(), child[k]);
      std::ofstream(e.path(), std::ios::binary | std::ios::trunc) << text;
    }
    expectSameFiles(child[k], inProcess[k]);
  }
}

}  // namespace
