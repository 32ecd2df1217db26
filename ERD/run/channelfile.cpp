// Reading and writing channel files.
#include "channelfile.h"

#include <filesystem>
#include <fstream>

#include "atomicfile.h"
#include "filecase.h"
#include "runio.h"
#include "textio.h"

namespace erd {

// No separator is put in, so wdir must bring its own trailing slash: "runs/a" and "x.prf" would
// name runs/ax.prf.
std::string channelFilePath(const std::string& wdir, const std::string& name) {
  return rtrim(wdir) + rtrim(name);
}

std::string profileName(char prefix, const std::string& spectrumName) {
  return profileFileName(std::string(1, prefix), spectrumName);
}

// Channels are numbered from 1; element 0 of values is not touched. badRecord and badLine are set
// only for Malformed, Negative and TooLong, so the caller gives them their starting values.
ChannelRead readChannelStream(std::istream& in, Channels& values, int& badRecord, int& badLine) {
  FreeReader rd(in);
  for (int k = 1; k <= kChannels; ++k) {
    rd.beginRecord();
    double where = 0;  // the first item (channel or depth) is not used
    FreeReader::Status st = rd.readReal(where);
    // A reference into the caller's array: a count takes effect as soon as it is read, and the
    // sign test below also sees a value that was already in place.
    int& value = values[static_cast<std::size_t>(k)];
    if (st == FreeReader::Status::Ok) st = rd.readInt(value);
    // The end of input is tested before the sign, so a negative starting value is not reported for
    // a record that is not there.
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
                            const Channels& start) {
  ChannelFile f;
  // Copied before any test, so the early returns for a missing or refused file hand back the
  // starting values too.
  f.values = start;
  const std::string path = channelFilePath(wdir, name);
  // Only the lookups and the open use the name found; the messages keep the path as it was asked
  // for.
  const std::string found = resolveFileCase(path);
  const std::string padded = pad(path, 1024);
  // A folder (an empty name leaves the working directory itself) is no
  // channel file, although the system lets it be opened.
  std::error_code ec;
  // With the error code given, a failed lookup yields false instead of throwing, and the open
  // below then decides.
  const bool folder = std::filesystem::is_directory(found, ec);
  // Neither is a FIFO or a device, whose reading may never end.
  if (!folder && isOtherThanRegularFile(found)) {
    f.status = ChannelStatus::NotRegular;
    f.log = FreeRecord().text("FILE ").text(padded).text(" IS NOT A REGULAR FILE").str();
    return f;
  }
  std::ifstream in;
  if (!folder) in.open(found, std::ios::in | std::ios::binary);
  if (folder || !in) {
    f.status = ChannelStatus::Missing;
    f.log =
        FreeRecord().text("FILE ").text(padded).text(" DOES NOT EXIST").str() +
        FixedLine().next().x(10).lit("FILE ").a(pad(name, 1022), 22).lit(" DOES NOT EXIST").str();
    return f;
  }
  int badRecord = 0, badLine = 0;
  const ChannelRead r = readChannelStream(in, f.values, badRecord, badLine);
  // Built for every result but used only by the three cases that set abort; otherwise both numbers
  // are still 0.
  const std::string where = " in record " + std::to_string(badRecord) + " (line " +
                            std::to_string(badLine) + ") of file " + path;
  switch (r) {
    case ChannelRead::Complete:
      f.status = ChannelStatus::Read;
      break;
    case ChannelRead::Incomplete:
      // Not an end of the run: after 500 good records, channels 1 to 500 come from the file and
      // 501 to 1024 from start.
      f.status = ChannelStatus::Incomplete;
      f.log = FreeRecord().text("FILE ").text(padded).text(" IS INCOMPLETE OR EMPTY").str();
      break;
    case ChannelRead::Malformed:
      f.status = ChannelStatus::Malformed;
      f.abort = "tarvex: malformed number" + where;
      break;
    case ChannelRead::Negative:
      f.status = ChannelStatus::Negative;
      f.abort = "tarvex: negative count " +
                std::to_string(f.values[static_cast<std::size_t>(badRecord)]) + where;
      break;
    case ChannelRead::TooLong:
      f.status = ChannelStatus::TooLong;
      f.abort =
          "tarvex: line longer than " + std::to_string(kMaxLineLength) + " characters" + where;
      break;
  }
  return f;
}

// The log record goes out before the run is ended. False alone does not mean an ended run: a
// missing, refused or incomplete file sets no abort line, and the caller decides what follows.
bool commitChannelRead(State& s, const ChannelFile& f) {
  logWrite(s, f.log);
  if (!f.abort.empty()) abortRun(s, f.abort);
  return f.status == ChannelStatus::Read;
}

std::string profileText(double dstep, const Channels& values) {
  std::string text;
  text.reserve(kChannels * 20);
  // Channel 6 lies at depth 0 and the five before it at negative depths: with dstep 10, record 1
  // holds -50, record 6 holds 0 and record 1024 holds 10180.
  for (int k = 1; k <= kChannels; ++k)
    text += FreeRecord().real((k - 6) * dstep).integer(values[static_cast<std::size_t>(k)]).str();
  return text;
}

// Takes no State: a failure is only kept as text here, and ends the run once commitFileWrite is
// given the result.
FileWrite writeTextFile(const std::string& path, const std::string& text) {
  FileWrite w;
  std::string error;
  w.ok = writeFileAtomically(path, text, error);
  if (!w.ok) w.abort = "tarvex: " + error;
  return w;
}

FileWrite writeProfileFile(const std::string& path, double dstep, const Channels& values) {
  return writeTextFile(path, profileText(dstep, values));
}

bool commitFileWrite(State& s, const FileWrite& w) {
  if (w.ok) return true;
  abortRun(s, w.abort);
  return false;
}

}  // namespace erd
