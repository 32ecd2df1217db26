// The exclusive, non-blocking lock on a run's folders.
#include "folderlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace erd {

FolderLock::~FolderLock() {
  for (const Held& h : held_) ::close(h.fd);
}

bool FolderLock::hold(const std::string& dir) {
  const std::string path = dir.empty() ? std::string(".") : dir;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;  // no folder to hold: its files fail on their own
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return true;
  }
  const Held h{fd, static_cast<unsigned long long>(st.st_dev),
               static_cast<unsigned long long>(st.st_ino)};
  for (const Held& other : held_)
    if (other.device == h.device && other.inode == h.inode) {
      ::close(fd);  // the same folder: a second lock would be refused by the first
      return true;
    }
  int r;
  while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (r != 0) {
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return !busy;  // a file system without locks: not held
  }
  held_.push_back(h);
  return true;
}

bool folderInUse(const std::string& dir) {
  FolderLock probe;
  return !probe.hold(dir);
}

std::string folderInUseMessage(const std::string& dir) {
  if (!dir.empty()) return "another run is using " + dir;
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  return "another run is using " + (ec ? std::string(".") : here.string());
}

}  // namespace erd
