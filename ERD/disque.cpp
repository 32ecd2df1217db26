// Reading and writing channel files.
#include "disque.h"

#include <filesystem>
#include <fstream>

#include "atomicfile.h"
#include "filecase.h"
#include "runio.h"
#include "textio.h"

namespace erd {

// Moves 1024 channel values between memory and a text file, with isuc telling the caller whether
// it worked. A read goes from disque through readChannels to readChannelFile, which finds and
// opens the file, and on to readChannelStream, which parses it. Those two never touch the run
// state: they hand back a status or texts, and readChannels turns these into log records or an
// aborted run. Writing builds the whole text first, then hands it over in one call.
std::string channelFilePath(const std::string& wdir, const std::string& name) {
  return rtrim(wdir) + rtrim(name);
}

std::string channelFilePath(const State& s, const std::string& name) {
  return channelFilePath(s.dsk.wdir, name);
}

std::string profileName(char prefix, const std::string& spectrumName) {
  return profileFileName(std::string(1, prefix), spectrumName);
}

// Each value is stored as soon as it is parsed, even a negative one, so on an early return the
// array holds the new values up to that record and the former ones beyond it.
ChannelRead readChannelStream(std::istream& in, Arr1<int, kChannels>& values, int& badRecord,
                              int& badLine) {
  FreeReader rd(in);
  for (int k = 1; k <= kChannels; ++k) {
    rd.beginRecord();
    double where = 0;  // the first item (channel or depth) is not used
    FreeReader::Status st = rd.readReal(where);
    int& value = values[static_cast<std::size_t>(k)];
    if (st == FreeReader::Status::Ok) st = rd.readInt(value);
    // The end of input is tested before the sign, because value may still hold what the caller put
    // there rather than something read.
    if (st == FreeReader::Status::Eof) return ChannelRead::Incomplete;
    if (st == FreeReader::Status::Malformed || st == FreeReader::Status::TooLong || value < 0) {
      badRecord = k;
      badLine = rd.lineNumber();
      if (st == FreeReader::Status::TooLong) return ChannelRead::TooLong;
      return st == FreeReader::Status::Malformed ? ChannelRead::Malformed : ChannelRead::Negative;
    }
  }
  return ChannelRead::Complete;
}

ChannelFile readChannelFile(const std::string& wdir, const std::string& name,
                            const Arr1<int, kChannels>& start) {
  ChannelFile f;
  // Seeding with the caller's values means that a missing file gives them back unchanged, and a
  // file ending after record 700 replaces only 1 to 700.
  f.values = start;
  const std::string path = channelFilePath(wdir, name);
  const std::string found = resolveFileCase(path);
  // A folder (an empty name leaves the working directory itself) is no
  // channel file, although the system lets it be opened.
  std::error_code ec;
  const bool folder = std::filesystem::is_directory(found, ec);
  // Neither is a FIFO or a device, whose reading may never end.
  if (!folder && isOtherThanRegularFile(found)) {
    f.log = FreeRecord().text("FILE ").text(pad(path, 1024)).text(" IS NOT A REGULAR FILE").str();
    return f;
  }
  std::ifstream in;
  if (!folder) in.open(found, std::ios::in | std::ios::binary);
  // A folder is never opened and shares the message of a file that cannot be opened. isuc keeps
  // its initial 0 on this and the other early returns.
  if (folder || !in) {
    f.log =
        FreeRecord().text("FILE ").text(pad(path, 1024)).text(" DOES NOT EXIST").str() +
        FixedLine().next().x(10).lit("FILE ").a(pad(name, 1022), 22).lit(" DOES NOT EXIST").str();
    return f;
  }
  int badRecord = 0, badLine = 0;
  const ChannelRead r = readChannelStream(in, f.values, badRecord, badLine);
  if (r == ChannelRead::Incomplete) {
    f.log = FreeRecord().text("FILE ").text(pad(path, 1024)).text(" IS INCOMPLETE OR EMPTY").str();
    return f;
  }
  const std::string where = " in record " + std::to_string(badRecord) + " (line " +
                            std::to_string(badLine) + ") of file " + path;
  if (r == ChannelRead::Malformed) f.abort = "tarvex: malformed number" + where;
  // The offending count can be quoted because readChannelStream stored it before reporting
  // Negative.
  if (r == ChannelRead::Negative)
    f.abort = "tarvex: negative count " +
              std::to_string(f.values[static_cast<std::size_t>(badRecord)]) + where;
  if (r == ChannelRead::TooLong)
    f.abort = "tarvex: line longer than " + std::to_string(kMaxLineLength) + " characters" + where;
  if (f.abort.empty()) f.isuc = 1;
  return f;
}

namespace {

void readChannels(State& s, const std::string& name, Arr1<int, kChannels>& values, int& isuc) {
  ChannelFile f = readChannelFile(s.dsk.wdir, name, values);
  if (!f.log.empty()) logWrite(s, f.log);
  // Values and isuc are handed over before the abort, so the caller's variables are already set
  // when abortRun is called.
  values = f.values;
  isuc = f.isuc;
  if (!f.abort.empty()) abortRun(s, f.abort);
}

void writeChannels(State& s, const std::string& name, const Arr1<int, kChannels>& values,
                   int& isuc) {
  const std::string path = channelFilePath(s, name);
  std::string text;
  text.reserve(kChannels * 20);
  // Channel 6 is depth zero: with dstep 10, k = 1 gives -50, k = 6 gives 0 and k = 7 gives 10.
  // Reading back skips this column, so only the order of the records ties a value to its channel.
  for (int k = 1; k <= kChannels; ++k)
    text +=
        FreeRecord().real((k - 6) * s.dsk.dstep).integer(values[static_cast<std::size_t>(k)]).str();
  std::string error;
  isuc = 0;
  if (!writeFileAtomically(path, text, error)) {
    abortRun(s, "tarvex: " + error);
    return;
  }
  isuc = 1;
}

}  // namespace

void disque(State& s, const std::string& name, Arr1<int, kChannels>& values, int ifunc, int& isuc,
            int /*ix*/) {
  if (ifunc == 1) {
    readChannels(s, name, values, isuc);
  } else if (ifunc == 2) {
    writeChannels(s, name, values, isuc);
  } else {
    // Any other ifunc touches neither file nor values and reports failure.
    isuc = 0;
  }
}

}  // namespace erd
