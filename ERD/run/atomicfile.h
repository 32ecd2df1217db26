// Output files replaced whole: the text goes to a temporary file beside the
// target (same folder, so the rename stays on one file system) and is renamed
// over the target only when every write and the close succeeded. A run that
// ends at any moment leaves the target either as it was or complete; a write
// that fails (a full disk, a quota) is reported, never taken as done.
// A target that exists and is no regular file (a folder, a FIFO, a device,
// a socket) is refused before anything is created: writing into it may never
// end. A symbolic link in the target's place is replaced by the new file
// itself; nothing is ever opened through it, so no output leaves its folder.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace erd {

// A buffered stream buffer over a file descriptor it owns; the first failed
// write is kept (its errno) and every later one fails.
class DescriptorBuf : public std::streambuf {
 public:
  DescriptorBuf() { setp(buf_, buf_ + sizeof buf_); }
  ~DescriptorBuf() override { close(); }
  DescriptorBuf(const DescriptorBuf&) = delete;
  DescriptorBuf& operator=(const DescriptorBuf&) = delete;
  void attach(int fd) { fd_ = fd; }
  bool isOpen() const { return fd_ >= 0; }
  // Writes the buffer out and closes; false when a write or the close failed.
  bool close();
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool drain();
  int fd_ = -1;
  int error_ = 0;
  char buf_[16384];
};

class AtomicFile {
 public:
  explicit AtomicFile(std::string path);
  ~AtomicFile();  // an uncommitted temporary file is removed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file. False (with error()) when it cannot be, or
  // when the target is no regular file.
  bool open();
  bool isOpen() const { return open_; }
  // Appends text; false once any write has failed.
  bool write(std::string_view text);
  // The stream of the temporary file, for writers that keep an ostream.
  std::ostream& stream() { return out_; }
  // Flushes; false when a write failed.
  bool flush();
  // Closes the temporary file and renames it over the target: false (with
  // error()) when a write, the close or the rename failed; the temporary
  // file is then removed and the target left as it was.
  bool commit();
  // Removes the temporary file; the target stays as it was.
  void discard();

  const std::string& path() const { return path_; }
  const std::string& tempPath() const { return temp_; }
  // "cannot write PATH: reason" for the first failure ("cannot create PATH:
  // not a regular file" for a target that is none).
  const std::string& error() const { return error_; }

 private:
  std::string path_, temp_, error_;
  DescriptorBuf buf_;
  std::ostream out_{&buf_};
  bool open_ = false;
  int slot_ = -1;  // in the table of temporary files removed on SIGTERM
  void fail(const char* what, int error);
};

// The reason given for a target that exists and is no regular file.
extern const char* const kNotRegularFile;

// Registers, once, the removal of the temporary files still open when the
// process ends through exit() or SIGTERM (an atexit handler registered before
// this call runs after the removal). Called by the first open().
void installTempCleanup();

// The whole file at once through an AtomicFile. False with the error text.
bool writeFileAtomically(const std::string& path, std::string_view text, std::string& error);

}  // namespace erd
