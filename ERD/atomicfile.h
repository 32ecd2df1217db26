// Output files replaced whole: the text goes to a temporary file beside the
// target (same folder, so the rename stays on one file system) and is renamed
// over the target only when every write and the close succeeded. A run that
// ends at any moment leaves the target either as it was or complete; a write
// that fails (a full disk, a quota) is reported, never taken as done.
// A target that is a device or a FIFO (/dev/null) is written directly; one
// that is a symbolic link has the file it points at replaced.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace erd {

class AtomicFile {
 public:
  explicit AtomicFile(std::string path);
  ~AtomicFile();  // an uncommitted temporary file is removed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file. False (with error()) when it cannot be.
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
  // "cannot write PATH: reason" for the first failure.
  const std::string& error() const { return error_; }

 private:
  std::string path_, temp_, error_;
  std::ofstream out_;
  bool open_ = false;
  bool direct_ = false;  // the target is a device or a FIFO
  int slot_ = -1;        // in the table of temporary files removed on SIGTERM
  void fail(const char* what);
};

// Registers, once, the removal of the temporary files still open when the
// process ends through exit() or SIGTERM (an atexit handler registered before
// this call runs after the removal). Called by the first open().
void installTempCleanup();

// The whole file at once through an AtomicFile. False with the error text.
bool writeFileAtomically(const std::string& path, std::string_view text, std::string& error);

}  // namespace erd
