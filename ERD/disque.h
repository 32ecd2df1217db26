// Channel files: spectra read and profiles written and read back, 1024
// records of two free-format items each, under the working directory.
#pragma once

#include <istream>
#include <string>

#include "state.h"

namespace erd {

// ifunc 1 reads `name` (second item of each of the first 1024 records into
// values[1..1024]); ifunc 2 writes it (depth (k - 6) x dstep, values[k]).
// isuc = 1 on success, 0 when the file to read is missing, no regular file
// (a folder, a FIFO, a device) or has fewer than 1024 records (log messages
// written). A malformed or negative count, a line beyond the cap, or a file
// that cannot be written, aborts the run (isuc = 0). ix is kept for the callers'
// argument order (1 = profile with its depth column); it is not used.
void disque(State& s, const std::string& name, Arr1<int, kChannels>& values, int ifunc, int& isuc,
            int ix);

// Reads the counts of a channel file: the second item of each of the first
// 1024 free-format records. Complete, Incomplete (the input ends first; the
// values read stay), Malformed, Negative (a count below 0: neither counts nor
// concentrations can be) or TooLong (a line beyond kMaxLineLength); record
// and line of the last three in badRecord, badLine.
enum class ChannelRead { Complete, Incomplete, Malformed, Negative, TooLong };
ChannelRead readChannelStream(std::istream& in, Arr1<int, kChannels>& values, int& badRecord,
                              int& badLine);

// The file opened for `name`: working directory and name, both trimmed of
// trailing blanks, with nothing between them.
std::string channelFilePath(const State& s, const std::string& name);
std::string channelFilePath(const std::string& wdir, const std::string& name);

// A channel file read as disque reads it, away from the run: the values
// (those of `start` from the record where the file ends on), isuc, the log
// records of a file that is missing, no regular file or incomplete, and the
// diagnostic of one that aborts the run (a malformed or negative count, a
// line beyond the cap; isuc 0).
struct ChannelFile {
  Arr1<int, kChannels> values{};
  int isuc = 0;
  std::string log;    // records for the log ("" none)
  std::string abort;  // the line for the error stream ("" none)
};
ChannelFile readChannelFile(const std::string& wdir, const std::string& name,
                            const Arr1<int, kChannels>& start);

// Profile file name of a spectrum with a one-character prefix (the rule:
// profileFileName in deckrules.h).
std::string profileName(char prefix, const std::string& spectrumName);

}  // namespace erd
