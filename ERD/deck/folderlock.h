// The folders of a run held for the run alone. A run reads back between its
// passes the profiles it wrote, so two runs in one folder would each read
// the other's files: every program that writes into a run's folders (tarvex:
// its working directory and the current folder; erdsim: the folder it writes
// the spectra into) holds an exclusive lock on each of them until it ends.
// The lock is flock() on the folder itself: no file is made for it, it is
// never waited for (a folder held by another process is refused at once),
// and the system releases it when the process ends, however it ends. A
// folder that cannot be opened or locked at all (one that does not exist, a
// file system without locks) is not held; the run then meets the folder
// as it is.
#pragma once

#include <string>
#include <vector>

namespace erd {

class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();  // releases every folder held
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Holds folder `dir` ("" the current folder) unless this lock holds it
  // already under any name. False when another process holds it.
  bool hold(const std::string& dir);

 private:
  struct Held {
    int fd;
    unsigned long long device, inode;
  };
  std::vector<Held> held_;
};

// True when another process holds folder `dir` ("" the current one); the
// folder is not held afterwards.
bool folderInUse(const std::string& dir);

// The message of a run refused for folder `dir` in use: "another run is
// using FOLDER", FOLDER the folder as named, the current one by its path.
std::string folderInUseMessage(const std::string& dir);

}  // namespace erd
