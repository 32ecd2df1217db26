// Temporary file, checked writes and rename into place.
#include "atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

const char* const kNotRegularFile = "not a regular file";

bool DescriptorBuf::drain() {
  const char* p = pbase();
  while (p < pptr()) {
    const ssize_t n = ::write(fd_, p, static_cast<std::size_t>(pptr() - p));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (error_ == 0) error_ = n < 0 ? errno : EIO;
      break;
    }
    p += n;
  }
  setp(buf_, buf_ + sizeof buf_);
  return error_ == 0;
}

DescriptorBuf::int_type DescriptorBuf::overflow(int_type c) {
  if (fd_ < 0 || !drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int DescriptorBuf::sync() { return fd_ >= 0 && drain() ? 0 : -1; }

bool DescriptorBuf::close() {
  if (fd_ < 0) return error_ == 0;
  drain();
  if (::close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  return error_ == 0;
}

AtomicFile::AtomicFile(std::string path)
    : path_(std::move(path)),
      temp_(path_ + "." + std::to_string(static_cast<long>(::getpid())) + ".tmp") {}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::fail(const char* what, int error) {
  if (error_.empty())
    error_ = std::string("cannot ") + what + " " + path_ +
             (error ? std::string(": ") + std::strerror(error) : "");
}

bool AtomicFile::open() {
  installTempCleanup();
  // The target as it is, a link not followed: a link is replaced by the
  // rename, anything else that is no regular file is refused.
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    if (error_.empty()) error_ = "cannot create " + path_ + ": " + kNotRegularFile;
    return false;
  }
  slot_ = claimSlot(temp_);
  // A new file of its own: never one that is there (a temporary file left by
  // a killed process of the same number goes first), never through a link.
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(temp_.c_str(), flags, 0666);
  if (fd < 0 && errno == EEXIST && ::unlink(temp_.c_str()) == 0)
    fd = ::open(temp_.c_str(), flags, 0666);
  if (fd < 0) {
    const int e = errno;
    releaseSlot(slot_);
    fail("create", e);
    return false;
  }
  buf_.attach(fd);
  out_.clear();
  open_ = true;
  return true;
}

bool AtomicFile::write(std::string_view text) {
  if (!open_) return false;
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out_) fail("write", buf_.error());
  return static_cast<bool>(out_);
}

bool AtomicFile::flush() {
  if (!open_) return false;
  out_.flush();
  if (!out_) fail("write", buf_.error());
  return static_cast<bool>(out_);
}

bool AtomicFile::commit() {
  if (!open_) return false;
  if (!out_) fail("write", buf_.error());
  if (!buf_.close()) fail("write", buf_.error());
  open_ = false;
  if (error_.empty() && std::rename(temp_.c_str(), path_.c_str()) != 0) fail("write", errno);
  if (!error_.empty()) ::unlink(temp_.c_str());
  releaseSlot(slot_);
  return error_.empty();
}

void AtomicFile::discard() {
  if (!open_) return;
  buf_.close();
  open_ = false;
  ::unlink(temp_.c_str());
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
