// Temporary file, checked writes and rename into place.
#include "atomicfile.h"

#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace erd {

namespace {

// Temporary files open in this process, removed when SIGTERM ends it so that
// an interrupted run leaves no debris (SIGKILL cannot be caught: its
// temporary files stay, the targets are intact all the same).
constexpr int kSlots = 16;
constexpr std::size_t kPathMax = 4096;
char g_temp[kSlots][kPathMax];
// Per slot: 0 free, 1 being filled in (by one thread), 2 holding a path.
std::atomic<int> g_slot[kSlots];

void removeTemps() {
  for (int i = 0; i < kSlots; ++i)
    if (g_slot[i].load() == 2) ::unlink(g_temp[i]);
}

extern "C" void removeTempsAndDie(int sig) {
  removeTemps();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

extern "C" void removeTempsAtExit() { removeTemps(); }

}  // namespace

void installTempCleanup() {
  static const bool installed = [] {
    std::atexit(removeTempsAtExit);
    struct sigaction sa {};
    sa.sa_handler = removeTempsAndDie;
    sigemptyset(&sa.sa_mask);
    struct sigaction old {};
    // Leave a handler of the embedding program alone.
    if (sigaction(SIGTERM, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
      sigaction(SIGTERM, &sa, nullptr);
    return true;
  }();
  (void)installed;
}

namespace {

int claimSlot(const std::string& temp) {
  if (temp.size() >= kPathMax) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int free = 0;
    if (!g_slot[i].compare_exchange_strong(free, 1)) continue;
    std::memcpy(g_temp[i], temp.c_str(), temp.size() + 1);
    g_slot[i].store(2);
    return i;
  }
  return -1;  // all taken: the file is still written, only not removed on SIGTERM
}

void releaseSlot(int& slot) {
  if (slot >= 0) g_slot[slot].store(0);
  slot = -1;
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status target = fs::status(path_, ec);
  if (!ec && fs::exists(target) && !fs::is_regular_file(target)) {
    // A device or a FIFO (/dev/null) is written as it is: renaming a file
    // over it would replace it.
    direct_ = true;
    return;
  }
  // A symbolic link keeps pointing at the file, which is replaced beside it.
  if (fs::is_symlink(fs::symlink_status(path_, ec))) {
    const fs::path real = fs::canonical(path_, ec);
    if (!ec) path_ = real.string();
  }
  temp_ = path_ + "." + std::to_string(static_cast<long>(::getpid())) + ".tmp";
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::fail(const char* what) {
  if (error_.empty()) {
    const int e = errno;
    error_ = std::string("cannot ") + what + " " + path_ +
             (e ? std::string(": ") + std::strerror(e) : "");
  }
}

bool AtomicFile::open() {
  installTempCleanup();
  errno = 0;
  if (direct_) {
    out_.open(path_, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out_) {
      fail("create");
      return false;
    }
    open_ = true;
    return true;
  }
  slot_ = claimSlot(temp_);
  out_.open(temp_, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!out_) {
    releaseSlot(slot_);
    fail("create");
    return false;
  }
  open_ = true;
  return true;
}

bool AtomicFile::write(std::string_view text) {
  if (!open_) return false;
  errno = 0;
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out_) fail("write");
  return static_cast<bool>(out_);
}

bool AtomicFile::flush() {
  if (!open_) return false;
  errno = 0;
  out_.flush();
  if (!out_) fail("write");
  return static_cast<bool>(out_);
}

bool AtomicFile::commit() {
  if (!open_) return false;
  errno = 0;
  out_.flush();
  if (!out_) fail("write");
  out_.close();
  if (!out_) fail("write");
  open_ = false;
  if (direct_) return error_.empty();
  if (error_.empty()) {
    errno = 0;
    if (std::rename(temp_.c_str(), path_.c_str()) != 0) fail("write");
  }
  if (!error_.empty()) std::remove(temp_.c_str());
  releaseSlot(slot_);
  return error_.empty();
}

void AtomicFile::discard() {
  if (!open_) return;
  out_.close();
  open_ = false;
  if (direct_) return;
  std::remove(temp_.c_str());
  releaseSlot(slot_);
}

bool writeFileAtomically(const std::string& path, std::string_view text, std::string& error) {
  AtomicFile f(path);
  if (!f.open() || !f.write(text) || !f.commit()) {
    error = f.error();
    return false;
  }
  return true;
}

}  // namespace erd
