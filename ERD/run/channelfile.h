// Channel files: spectra read and profiles written and read back, 1024
// records of two free-format items each, under the working directory.
// Reading and writing are functions of their inputs that return what they
// found or did, with the exact log records or the diagnostic that ends the
// run; the run puts them in place (commitChannelRead, commitFileWrite).
#pragma once

#include <istream>
#include <string>

#include "state.h"

namespace erd {

// Reads the counts of a channel file: the second item of each of the first
// 1024 free-format records. Complete, Incomplete (the input ends first; the
// values read stay), Malformed, Negative (a count below 0: neither counts nor
// concentrations can be) or TooLong (a line beyond kMaxLineLength); record
// and line of the last three in badRecord, badLine. A count left out (a
// record ended by "/") leaves the value in place.
enum class ChannelRead { Complete, Incomplete, Malformed, Negative, TooLong };
ChannelRead readChannelStream(std::istream& in, Channels& values, int& badRecord, int& badLine);

// What reading a channel file found.
enum class ChannelStatus {
  Read,        // 1024 records read
  Missing,     // no such file, or a folder (an empty name leaves the working directory)
  NotRegular,  // a FIFO, a device, a socket: refused before it is opened
  Incomplete,  // fewer than 1024 records
  Malformed,   // an item that is no number (ends the run)
  Negative,    // a count below 0 (ends the run)
  TooLong      // a line beyond kMaxLineLength characters (ends the run)
};

struct ChannelFile {
  ChannelStatus status = ChannelStatus::Missing;
  Channels values{};  // the values given, with those read put over them
  std::string log;    // records for the log (missing, not regular, incomplete; "" none)
  std::string abort;  // the line that ends the run (malformed, negative, too long; "" none)
};

// Reads channel file `name` of working directory `wdir` (channelFilePath,
// then the case-blind lookup of filecase.h). values starts as `start`:
// the records read replace its values one by one, so that a file that ends
// early or a count left out leaves the rest as given.
ChannelFile readChannelFile(const std::string& wdir, const std::string& name,
                            const Channels& start = Channels{});

// Puts a reading into the run: its log records, the end of the run it
// calls for. True when the file was read.
bool commitChannelRead(State& s, const ChannelFile& f);

// The text of a profile file: record k holds the depth of the top of depth
// channel k, (k - 6) x dstep, and values[k].
std::string profileText(double dstep, const Channels& values);

// Whether a file was written, with the line that ends the run when not.
struct FileWrite {
  bool ok = false;
  std::string abort;  // the line that ends the run ("" none)
};

// Writes text to path, replaced whole (atomicfile.h).
FileWrite writeTextFile(const std::string& path, const std::string& text);

// Writes the profile file `path` (profileText).
FileWrite writeProfileFile(const std::string& path, double dstep, const Channels& values);

// Puts a write into the run: a failure ends it. True when written.
bool commitFileWrite(State& s, const FileWrite& w);

// The file opened for `name`: working directory and name, both trimmed of
// trailing blanks, with nothing between them.
std::string channelFilePath(const std::string& wdir, const std::string& name);

// Profile file name of a spectrum with a one-character prefix (the rule:
// profileFileName in deckrules.h).
std::string profileName(char prefix, const std::string& spectrumName);

}  // namespace erd
