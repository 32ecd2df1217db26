// Reading the input deck, record by record: the run driver calls each reader
// at its phase, so that the echo of a record follows its read.
#pragma once

#include <string>

#include "runinput.h"
#include "textio.h"

namespace erd {

enum class DeckStatus {
  Ok,
  Rejected,  // the deck exceeds the engine's limits: log the message and stop
  Abort      // malformed number or early end of the deck: end abnormally
};

struct DeckOutcome {
  DeckStatus status = DeckStatus::Ok;
  std::string message;  // Rejected: log text (lines ending in "\n");
                        // Abort: the diagnostic for the error stream
  bool ok() const { return status == DeckStatus::Ok; }
};

constexpr std::size_t kMaxNameLength = 1022;  // file names in the deck
// kMaxIterations, kMaxElementsInRun, kMaxStrata: deckrules.h.
// The whole deck: a few dozen lines of at most a few kilobytes each in any
// set-up; more is a stream that does not end.
constexpr std::size_t kMaxDeckBytes = 1 << 20;

// Each reader fills its record's part of the run input. An item that a "/"
// leaves unread keeps the value it had: zero or empty, except an absorber
// symbol, which keeps the one of the record before (the monitor's for the
// first element).
// Records 1-3: working directory, log file name, sample description (text
// records, cut at 1000 characters).
DeckOutcome readHeaderRecords(RunInput& in, FreeReader& rd);
// Record 4: beam and conversion.
DeckOutcome readBeamRecord(RunInput& in, FreeReader& rd);
// Record 5: monitor.
DeckOutcome readMonitorRecord(RunInput& in, FreeReader& rd);
// Record 6: number of detected elements, 1 to 30.
DeckOutcome readElementCount(RunInput& in, FreeReader& rd);
// Record 7 of element index ik (1 to in.nele).
DeckOutcome readElementRecord(RunInput& in, FreeReader& rd, int ik);
// Record 8: mode, with the limits on iterations, matrix elements, strata and
// the number of elements in all.
DeckOutcome readModeRecord(RunInput& in, FreeReader& rd);
// Records 9 onwards (modes -1, -2, -3 only; nothing is read otherwise).
DeckOutcome readModeData(RunInput& in, FreeReader& rd);
// All records in order, for the programs that read a deck without the
// engine's echo between records; stops at the first outcome that is not Ok.
DeckOutcome readDeck(RunInput& in, FreeReader& rd);

}  // namespace erd
