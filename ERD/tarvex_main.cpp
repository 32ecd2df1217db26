// Tarvex: the console analysis engine. The input deck comes on standard
// input; the results are left in files (see the run driver). Its only option,
// --csv, adds the results table beside every profile file (resultstable.h).
#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "deck.h"
#include "driver.h"
#include "resultstable.h"
#include "runio.h"
#include "state.h"
#include "workpool.h"

namespace {

const char* const kUsage =
    "usage: tarvex [--csv] < DECK\n"
    "Reads the input deck on standard input and leaves the results in files.\n"
    "  --csv  also write beside every profile file its results table\n"
    "         (<profile file>.csv: depths, concentration, counts, uncertainty)\n";

// At most `limit` characters of the stream, in blocks.
std::string readBounded(std::streambuf& in, std::size_t limit) {
  std::string text;
  char block[65536];
  while (text.size() < limit) {
    const std::size_t want = std::min(sizeof block, limit - text.size());
    const std::streamsize got = in.sgetn(block, static_cast<std::streamsize>(want));
    if (got <= 0) break;
    text.append(block, static_cast<std::size_t>(got));
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  bool csv = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--csv") {
      csv = true;
    } else {
      std::cerr << "tarvex: unknown option " << argv[i] << "\n" << kUsage;
      return 2;
    }
  }
  auto s = std::make_unique<erd::State>();
  s->io.screen = &std::cout;
  s->io.threads = erd::threadsFromEnvironment();
  if (!csv) return erd::finishRun(*s, erd::tarvex(*s, std::cin), std::cerr);
  // The table's comment block quotes the deck, so it is read whole first,
  // but never beyond the deck's limit: one byte more than the limit is
  // enough for the reading to meet it where it meets it on the standard input.
  auto table = std::make_unique<erd::ResultsTable>();
  table->deck = readBounded(*std::cin.rdbuf(), erd::kMaxDeckBytes + 1);
  s->results = table.get();
  std::istringstream deck(table->deck);
  return erd::finishRun(*s, erd::tarvex(*s, deck), std::cerr);
}
