// Output files replaced whole: a failed write (a full disk, here a file-size
// limit) never leaves a truncated file nor a run that reports success, and a
// run killed at any moment leaves every file complete, from the earlier run
// or from this one.
#include <gtest/gtest.h>

#include "scratch_dir.h"
#include "tarvex_child.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "atomicfile.h"

namespace erd {
namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Every regular file under dir, by relative name.
std::map<std::string, std::string> tree(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file())
      files[fs::relative(e.path(), dir).string()] = readFile(e.path().string());
  return files;
}

// Limits the size of every file the process writes; a write beyond fails
// with EFBIG as on a full disk.
void limitFileSize(rlim_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit r{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &r);
}

TEST(AtomicFiles, CommitReplacesAndAFailedWriteKeepsTheTarget) {
  const std::string dir = erd_test::scratchDir();
  const std::string target = dir + "out.txt";
  std::string error;
  ASSERT_TRUE(writeFileAtomically(target, "first\n", error)) << error;
  EXPECT_EQ(readFile(target), "first\n");
  {
    AtomicFile f(target);
    ASSERT_TRUE(f.open());
    EXPECT_TRUE(f.write("second, unfinished\n"));
    EXPECT_TRUE(fs::exists(f.tempPath()));
    EXPECT_EQ(fs::path(f.tempPath()).parent_path(), fs::path(target).parent_path());
  }  // not committed: discarded
  EXPECT_EQ(readFile(target), "first\n");
  EXPECT_EQ(tree(dir).size(), 1u);

  EXPECT_EXIT(
      {
        limitFileSize(1000);
        std::string e;
        const bool ok = writeFileAtomically(target, std::string(5000, 'x'), e);
        std::fprintf(stderr, "%d %s\n", ok, e.c_str());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^0 cannot write " + dir + "out.txt: File too large\n");
  EXPECT_EQ(readFile(target), "first\n");
  EXPECT_EQ(tree(dir).size(), 1u);  // no temporary file left

  // A link in the target's place is replaced itself: the file it points at
  // (here outside the folder) stays as it was.
  const std::string outside = erd_test::scratchDir() + "outside.txt";
  std::ofstream(outside) << "elsewhere\n";
  fs::create_symlink(outside, dir + "link");
  ASSERT_TRUE(writeFileAtomically(dir + "link", "third\n", error)) << error;
  EXPECT_FALSE(fs::is_symlink(dir + "link"));
  EXPECT_EQ(readFile(dir + "link"), "third\n");
  EXPECT_EQ(readFile(outside), "elsewhere\n");
  fs::remove(dir + "link");
  // A dangling link and one to a folder are replaced all the same.
  fs::create_symlink(dir + "nowhere", dir + "dangling");
  fs::create_directory_symlink(fs::path(outside).parent_path(), dir + "folderlink");
  for (const char* link : {"dangling", "folderlink"}) {
    ASSERT_TRUE(writeFileAtomically(dir + link, "fourth\n", error)) << link << ": " << error;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir + link))) << link;
    EXPECT_EQ(readFile(dir + link), "fourth\n") << link;
    fs::remove(dir + link);
  }
  EXPECT_FALSE(fs::exists(dir + "nowhere"));
  EXPECT_EQ(readFile(outside), "elsewhere\n");

  // Anything else that is no regular file is refused before anything is
  // created: a FIFO (writing into it would wait for a reader for ever), a
  // folder, a device.
  ASSERT_EQ(mkfifo((dir + "fifo").c_str(), 0644), 0);
  // In a child with an alarm: a writer that opened the FIFO would wait there.
  EXPECT_EXIT(
      {
        alarm(20);
        std::string e;
        const bool ok = writeFileAtomically(dir + "fifo", "refused\n", e);
        std::fprintf(stderr, "%d %s\n", ok, e.c_str());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^0 cannot create " + dir + "fifo: not a regular file\n");
  fs::create_directory(dir + "folder");
  for (const std::string& target : {dir + "folder", std::string("/dev/null")}) {
    EXPECT_FALSE(writeFileAtomically(target, "refused\n", error)) << target;
    EXPECT_EQ(error, "cannot create " + target + ": not a regular file");
  }
  EXPECT_TRUE(fs::is_fifo(dir + "fifo"));
  EXPECT_TRUE(fs::is_empty(dir + "folder"));
  fs::remove(dir + "fifo");
  fs::remove(dir + "folder");
  EXPECT_EQ(tree(dir).size(), 1u);  // no temporary file left

  // A temporary file left by a killed process of the same number, or a link
  // in its place, is replaced, never written through.
  std::ofstream(outside) << "elsewhere\n";
  {
    AtomicFile f(target);
    fs::create_symlink(outside, f.tempPath());
    ASSERT_TRUE(f.open()) << f.error();
    ASSERT_TRUE(f.write("fifth\n"));
    ASSERT_TRUE(f.commit()) << f.error();
  }
  EXPECT_EQ(readFile(target), "fifth\n");
  EXPECT_EQ(readFile(outside), "elsewhere\n");
  EXPECT_EQ(tree(dir).size(), 1u);

  EXPECT_FALSE(writeFileAtomically(dir + "no/such/folder", "x", error));
  EXPECT_EQ(error, "cannot create " + dir + "no/such/folder: No such file or directory");
  fs::remove_all(dir);
}

// A copy of a golden run's input (deck, spectra, coefficient tables) in a
// scratch folder, and tarvex started there as a child process.
class EngineRun : public ::testing::Test {
 protected:
  const fs::path shared = OMBREL_SHARED_DATA;
  const fs::path golden = shared / "golden" / "realistic_cl_sio2_h_example";
  std::string dir = erd_test::scratchDir();

  void SetUp() override {
    fs::create_directory(dir + "wd");
    for (const auto& e : fs::directory_iterator(golden / "wd"))
      fs::copy_file(e.path(), dir + "wd/" + e.path().filename().string());
    for (const char* f : {"SCOEF.95A", "SCOEF.95B", "deck"})
      fs::copy_file(f == std::string("deck") ? golden / f : shared / f, dir + f);
    for (const auto& e : fs::recursive_directory_iterator(dir))
      fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
  }
  void TearDown() override {
    if (errPipe[0] >= 0) close(errPipe[0]);
    fs::remove_all(dir);
  }

  // The child's error stream goes to a pipe (a file would be limited too).
  int errPipe[2] = {-1, -1};

  pid_t start(rlim_t fileSizeLimit = RLIM_INFINITY) {
    if (errPipe[0] >= 0) close(errPipe[0]);
    if (pipe(errPipe) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(101);
      const int in = open("deck", O_RDONLY);
      const int out = open("screen", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0) _exit(102);
      dup2(in, 0);
      dup2(out, 1);
      dup2(errPipe[1], 2);
      close(errPipe[0]);
      if (fileSizeLimit != RLIM_INFINITY) limitFileSize(fileSizeLimit);
      execl(TARVEX_BIN, TARVEX_BIN, static_cast<char*>(nullptr));
      _exit(103);
    }
    return pid;
  }
  int wait(pid_t pid) {
    close(errPipe[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string errors() {
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(errPipe[0], buf, sizeof buf)) > 0;)
      text.append(buf, static_cast<std::size_t>(n));
    return text;
  }
  // The outputs of a run, the log's time stamps masked.
  std::map<std::string, std::string> outputs() {
    std::map<std::string, std::string> files = tree(dir);
    for (const char* input :
         {"deck", "screen", "SCOEF.95A", "SCOEF.95B", "wd/H.SPE", "wd/O.SPE", "wd/SI.SPE"})
      files.erase(input);
    static const std::regex stamp(
        "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}");
    for (auto& [name, text] : files)
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".log") == 0)
        text = std::regex_replace(text, stamp, "STAMP");
    return files;
  }
};

TEST_F(EngineRun, FullDiskEndsWithStatusTwoAndNoTruncatedFile) {
  ASSERT_EQ(wait(start()), 0);
  const std::map<std::string, std::string> complete = outputs();
  ASSERT_EQ(complete.at("PROGRESS.ERD"), " 101\n");
  // Limits below each file's size: PROGRESS.ERD (5 bytes), SURFENER.ERD
  // (107), a profile (about 10 kB), the log (about 50 kB).
  for (const rlim_t limit : {4, 100, 9000, 40000}) {
    for (const auto& [name, text] : complete) fs::remove(dir + name);
    const int status = wait(start(limit));
    EXPECT_EQ(status, 2) << limit;
    const std::string err = errors();
    EXPECT_TRUE(std::regex_match(err, std::regex("tarvex: cannot write [^\n]+: File too large\n")))
        << limit << ": " << err;
    const std::map<std::string, std::string> left = outputs();
    EXPECT_NE(left.count("PROGRESS.ERD") ? left.at("PROGRESS.ERD") : "", " 101\n") << limit;
    for (const auto& [name, text] : left) {
      ASSERT_TRUE(complete.count(name)) << limit << ": " << name;  // no temporary file left
      if (name == "PROGRESS.ERD") continue;
      if (name == "wd/run12.log") {  // the log of the run up to its abnormal end
        EXPECT_EQ(text, complete.at(name).substr(0, text.size())) << limit;
        EXPECT_LT(text.size(), complete.at(name).size()) << limit;
      } else if (name == "SURFENER.ERD") {  // the elements converted before the stop
        EXPECT_EQ(text, complete.at(name).substr(0, text.size())) << limit;
        EXPECT_EQ(text.back(), '\n') << limit;
      } else {
        EXPECT_EQ(text, complete.at(name)) << limit << ": " << name;
      }
    }
  }
}

// An output whose place holds a FIFO, a folder or a device would keep the
// run waiting or fail at its end: the run is refused with status 2 naming the
// file, leaves the special file as it was, and reports no success. (The
// child's alarm ends a run that waits all the same.)
TEST_F(EngineRun, OutputsThatAreNoRegularFileAreRefused) {
  ASSERT_EQ(erd_test::runTarvexIn(dir, "deck", nullptr, 30, {"--csv"}), 0);
  const std::map<std::string, std::string> complete = outputs();
  struct Case {
    const char* file;
    bool folder;  // else a FIFO
    const char* message;
  } cases[] = {
      {"PROGRESS.ERD", false, "tarvex: cannot create PROGRESS.ERD: not a regular file\n"},
      {"SURFENER.ERD", false, "tarvex: cannot create SURFENER.ERD: not a regular file\n"},
      {"wd/run12.log", false,
       "tarvex: cannot create the log file wd/run12.log: not a regular file\n"},
      {"wd/0O.PRO", true, "tarvex: cannot create wd/0O.PRO: not a regular file\n"},
      {"wd/2SI.PRO", false, "tarvex: cannot create wd/2SI.PRO: not a regular file\n"},
      {"wd/1H.PRO.csv", false, "tarvex: cannot create wd/1H.PRO.csv: not a regular file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    for (const auto& [name, text] : complete) fs::remove(dir + name);
    std::ofstream(dir + "PROGRESS.ERD") << " -1\n";
    if (c.folder) {
      fs::create_directory(dir + c.file);
    } else {
      fs::remove(dir + c.file);
      ASSERT_EQ(mkfifo((dir + c.file).c_str(), 0644), 0);
    }
    std::string err;
    EXPECT_EQ(erd_test::runTarvexIn(dir, "deck", &err, 30, {"--csv"}), 2);
    EXPECT_EQ(err, c.message);
    EXPECT_EQ(c.folder ? fs::is_directory(dir + c.file) : fs::is_fifo(dir + c.file), true);
    const std::map<std::string, std::string> left = outputs();
    if (std::string(c.file) != "PROGRESS.ERD") {
      EXPECT_NE(left.at("PROGRESS.ERD"), " 101\n");
    }
    for (const auto& [name, text] : left) {
      EXPECT_TRUE(complete.count(name)) << name;  // no temporary file left
      // Every file written before the refusal is complete; the log and the
      // surface energies of a run stopped in its first conversion hold what
      // came before the stop.
      if (name == "PROGRESS.ERD" || !complete.count(name)) continue;
      if (name == "wd/run12.log" || name == "SURFENER.ERD") {
        EXPECT_EQ(text, complete.at(name).substr(0, text.size())) << name;
      } else {
        EXPECT_EQ(text, complete.at(name)) << name;
      }
    }
    fs::remove_all(dir + c.file);
  }
}

// A symbolic link in an output's place is replaced by the output; the file
// it points at, outside the run's folders, is never written.
TEST_F(EngineRun, LinksInTheOutputsPlaceAreReplacedNotFollowed) {
  ASSERT_EQ(erd_test::runTarvexIn(dir, "deck", nullptr, 30, {"--csv"}), 0);
  const std::map<std::string, std::string> complete = outputs();
  const std::string outside = erd_test::scratchDir();
  const char* const links[] = {"PROGRESS.ERD", "SURFENER.ERD", "wd/run12.log", "wd/3H.PRO",
                               "wd/3H.PRO.csv"};
  for (const char* f : links) {
    const std::string target = outside + fs::path(f).filename().string();
    std::ofstream(target) << "of another run\n";
    fs::remove(dir + f);
    fs::create_symlink(target, dir + f);
  }
  std::string err;
  ASSERT_EQ(erd_test::runTarvexIn(dir, "deck", &err, 30, {"--csv"}), 0) << err;
  for (const char* f : links) {
    EXPECT_FALSE(fs::is_symlink(dir + f)) << f;
    EXPECT_EQ(readFile(outside + fs::path(f).filename().string()), "of another run\n") << f;
  }
  EXPECT_EQ(outputs(), complete);
}

TEST_F(EngineRun, KilledRunsLeaveEveryFileComplete) {
  // The shortest of three complete runs (the first is often slower: cold
  // caches, a loaded machine), so that most kills land inside a run.
  auto runTime = std::chrono::steady_clock::duration::max();
  for (int n = 0; n < 3; ++n) {
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(wait(start()), 0);
    runTime = std::min(runTime, std::chrono::steady_clock::now() - t0);
  }
  const std::map<std::string, std::string> complete = outputs();
  std::mt19937 rng(13);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int trials = 0, killed = 0;
  while (trials < 300 && (trials < 10 || std::chrono::steady_clock::now() < end)) {
    ++trials;
    // An unfinished earlier run's status: a success may only come from this run.
    std::ofstream(dir + "PROGRESS.ERD") << " -1\n";
    const pid_t pid = start();
    const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(runTime) *
                       static_cast<long>(rng() % 1000) / 1000;
    std::this_thread::sleep_for(delay);
    const int sig = rng() % 2 ? SIGKILL : SIGTERM;
    kill(pid, sig);
    const int status = wait(pid);
    if (status == 128 + sig) ++killed;
    std::map<std::string, std::string> left = outputs();
    const std::string progress = left["PROGRESS.ERD"];
    if (status == 0) {
      EXPECT_EQ(progress, " 101\n");
    } else {
      EXPECT_EQ(status, 128 + sig);
      EXPECT_TRUE(std::regex_match(progress, std::regex(" (-1|0|[1-9][0-9]?|100|101)\n")))
          << progress;
    }
    for (const auto& [name, text] : left) {
      if (name == "PROGRESS.ERD") continue;
      if (name.find(".tmp") != std::string::npos && sig == SIGKILL && status != 0) {
        fs::remove(dir + name);  // a SIGKILLed run cannot remove its temporary files
        continue;
      }
      ASSERT_TRUE(complete.count(name)) << name;
      EXPECT_EQ(text, complete.at(name)) << name << " after signal " << sig << " status " << status;
    }
    // A success reported is a complete result.
    if (progress == " 101\n") {
      EXPECT_EQ(left.size(), complete.size());
    }
  }
  RecordProperty("trials", trials);
  RecordProperty("killed", killed);
  EXPECT_GE(killed, trials / 4) << trials << " trials";
}

}  // namespace
}  // namespace erd
