// The run's folders held for one run: a second tarvex in the current folder
// or in the working directory of a running one, and an erdsim writing into a
// folder in use, end at once with status 2 and leave every file as it was;
// the run that holds the folders goes on as if alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "folderlock.h"
#include "scratch_dir.h"
#include "tarvex_child.h"

namespace {

namespace fs = std::filesystem;

const fs::path kShared = OMBREL_SHARED_DATA;
const fs::path kGolden = kShared / "golden" / "realistic_cl_sio2_h_example";
const fs::path kExamples = fs::path(ERD_TEST_DIR) / ".." / ".." / "examples";

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every file under dir (but the screen output of the last tarvex child), by
// relative name, with its text.
std::map<std::string, std::string> tree(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.path().filename() != "screen")
      files[fs::relative(e.path(), dir).string()] = e.is_regular_file() ? readFile(e.path()) : "/";
  return files;
}

// A golden run's input (deck, spectra, coefficient tables) in a scratch
// folder, with a status file of an earlier run.
std::string goldenInput() {
  const std::string dir = erd_test::scratchDir();
  fs::create_directory(dir + "wd");
  for (const auto& e : fs::directory_iterator(kGolden / "wd"))
    fs::copy_file(e.path(), dir + "wd/" + e.path().filename().string());
  for (const char* f : {"SCOEF.95A", "SCOEF.95B"}) fs::copy_file(kShared / f, dir + f);
  fs::copy_file(kGolden / "deck", dir + "deck");
  std::ofstream(dir + "PROGRESS.ERD") << " 42\n";
  return dir;
}

TEST(FolderLock, OneFolderHeldOnceUnderAnyNameAndRefusedToOthers) {
  const std::string dir = erd_test::scratchDir();
  const std::string here = fs::current_path().string();
  EXPECT_FALSE(erd::folderInUse(dir));
  {
    erd::FolderLock lock;
    EXPECT_TRUE(lock.hold(dir));
    EXPECT_TRUE(lock.hold(dir + "."));                // the same folder: held already
    EXPECT_TRUE(lock.hold(dir + "no such folder/"));  // nothing to hold
    EXPECT_TRUE(erd::folderInUse(dir));
    EXPECT_TRUE(erd::folderInUse(dir.substr(0, dir.size() - 1)));
    erd::FolderLock other;
    EXPECT_FALSE(other.hold(dir));
    EXPECT_FALSE(other.hold(dir + "../" + fs::path(dir).parent_path().filename().string()));
  }
  EXPECT_FALSE(erd::folderInUse(dir));
  EXPECT_EQ(erd::folderInUseMessage("wd/"), "another run is using wd/");
  EXPECT_EQ(erd::folderInUseMessage(""), "another run is using " + here);
}

// A folder of the run held by another process: tarvex ends before it writes
// anything, PROGRESS.ERD as it was.
TEST(FolderLock, TarvexInAFolderInUseEndsAtOnce) {
  const std::string dir = goldenInput();
  const std::map<std::string, std::string> before = tree(dir);
  struct Case {
    std::string held, message;
  } cases[] = {
      {dir, "tarvex: another run is using " + dir.substr(0, dir.size() - 1) + "\n"},
      {dir + "wd", "tarvex: another run is using wd/\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    erd::FolderLock other;
    ASSERT_TRUE(other.hold(c.held));
    std::string err;
    EXPECT_EQ(erd_test::runTarvexIn(dir, "deck", &err), 2);
    EXPECT_EQ(err, c.message);
    EXPECT_TRUE(tree(dir) == before);
  }
  // Free again, the folder runs.
  EXPECT_EQ(erd_test::runTarvexIn(dir, "deck"), 0);
  EXPECT_EQ(readFile(dir + "PROGRESS.ERD"), " 101\n");
}

// Two runs at once in one folder: the second ends at once, the first goes
// on and gives the golden result.
TEST(FolderLock, SecondRunWhileTheFirstIsReadingItsDeck) {
  const std::string dir = goldenInput();
  int deckPipe[2];
  ASSERT_EQ(pipe(deckPipe), 0);
  const pid_t first = fork();
  if (first == 0) {
    if (chdir(dir.c_str()) != 0) _exit(101);
    const int out = open("screen", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(deckPipe[0], 0);
    dup2(out, 1);
    close(deckPipe[1]);
    alarm(120);
    execl(TARVEX_BIN, TARVEX_BIN, static_cast<char*>(nullptr));
    _exit(103);
  }
  close(deckPipe[0]);
  // The first run holds the current folder from its start: wait for it
  // (bounded, in case it never comes).
  for (int i = 0; i < 6000 && !erd::folderInUse(dir); ++i) usleep(10000);
  ASSERT_TRUE(erd::folderInUse(dir));
  const std::string other = erd_test::scratchDir();
  std::ofstream(other + "deck") << readFile(dir + "deck");
  std::string err;
  EXPECT_EQ(erd_test::runTarvexIn(dir, other + "deck", &err), 2);
  EXPECT_EQ(err, "tarvex: another run is using " + dir.substr(0, dir.size() - 1) + "\n");
  EXPECT_EQ(readFile(dir + "PROGRESS.ERD"), " 42\n");

  const std::string deck = readFile(dir + "deck");
  ASSERT_EQ(write(deckPipe[1], deck.data(), deck.size()), static_cast<ssize_t>(deck.size()));
  close(deckPipe[1]);
  int status = 0;
  waitpid(first, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (const char* f : {"PROGRESS.ERD", "SURFENER.ERD", "wd/3H.PRO", "wd/3O.PRO", "wd/3SI.PRO"})
    EXPECT_EQ(readFile(dir + f), readFile(kGolden / "expected" / f)) << f;
}

int run(const std::string& dir, const std::string& command, std::string& err) {
  const std::string cmd = "cd '" + dir + "' && " + command + " > stdout 2> stderr";
  const int status = std::system(cmd.c_str());
  err = readFile(dir + "stderr");
  fs::remove(dir + "stdout");
  fs::remove(dir + "stderr");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// erdsim, forward and as the check of a run, writes nothing into a folder
// another run uses.
TEST(FolderLock, ErdsimWritesIntoNoFolderInUse) {
  const std::string dir = erd_test::scratchDir();
  fs::create_directory(dir + "wd");
  for (const char* f : {"SCOEF.95A", "SCOEF.95B"}) fs::copy_file(kShared / f, dir + f);
  fs::copy_file(kExamples / "sample.txt", dir + "sample.txt");
  fs::copy_file(kExamples / "Ombrel.exp", dir + "deck");
  const std::string erdsim = std::string("'") + ERDSIM_BIN + "' --coef . --quiet ";
  std::string err;
  ASSERT_EQ(run(dir, erdsim + "deck sample.txt", err), 0) << err;
  const std::map<std::string, std::string> before = tree(dir);
  {
    erd::FolderLock other;
    ASSERT_TRUE(other.hold(dir + "wd/"));
    for (const char* args : {"deck sample.txt", "--profiles deck"}) {
      SCOPED_TRACE(args);
      EXPECT_EQ(run(dir, erdsim + args, err), 2);
      EXPECT_EQ(err, "erdsim: another run is using wd/\n");
      EXPECT_TRUE(tree(dir) == before);
    }
    // The folder given with --wdir is the one held.
    fs::create_directory(dir + "elsewhere");
    EXPECT_EQ(run(dir, erdsim + "--wdir elsewhere deck sample.txt", err), 0) << err;
    EXPECT_TRUE(fs::exists(dir + "elsewhere/SI.SPE"));
  }
  EXPECT_EQ(run(dir, erdsim + "deck sample.txt", err), 0) << err;
}

}  // namespace
