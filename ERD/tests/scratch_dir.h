// A fresh folder of its own for each test: tests run as parallel processes,
// so files in a shared temporary folder would be overwritten under them.
// The folders are removed, with what the test left in them, when the test
// program that made them ends (not when a child it forked ends).
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace erd_test {

class ScratchDirs {
 public:
  static ScratchDirs& instance() {
    static ScratchDirs dirs;
    return dirs;
  }
  void add(const std::string& dir) { dirs_.push_back(dir); }
  ~ScratchDirs() {
    if (getpid() != owner_ || std::getenv("ERD_TEST_KEEP")) return;
    for (const std::string& d : dirs_) {
      std::error_code ec;
      std::filesystem::remove_all(d, ec);
    }
  }

 private:
  ScratchDirs() : owner_(getpid()) {}
  pid_t owner_;
  std::vector<std::string> dirs_;
};

inline std::string scratchDir() {
  char tmpl[] = "/tmp/erd_test_XXXXXX";
  const char* made = mkdtemp(tmpl);
  if (!made) return std::string("/tmp/");
  ScratchDirs::instance().add(made);
  return std::string(made) + "/";
}

}  // namespace erd_test
