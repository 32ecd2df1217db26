// Tarvex: the console analysis engine. The input deck comes on standard
// input; the results are left in files (see the run driver). --csv adds the
// results table beside every profile file (resultstable.h); --stopping FILE
// and --nuclear choose the stopping besides the default (stoppingmodel.h).
#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "deck.h"
#include "driver.h"
#include "folderlock.h"
#include "resultstable.h"
#include "runio.h"
#include "state.h"
#include "stoppingmodel.h"
#include "workpool.h"

namespace {

const char* const kUsage =
    "usage: tarvex [--csv] [--stopping FILE] [--nuclear] < DECK\n"
    "Reads the input deck on standard input and leaves the results in files.\n"
    "  --csv            also write beside every profile file its results table\n"
    "                   (<profile file>.csv: depths, concentration, counts, uncertainty)\n"
    "  --stopping FILE  electronic stopping from the GSTO stopping table FILE\n"
    "                   instead of the SRIM-95 coefficients\n"
    "  --nuclear        add the nuclear stopping (universal potential)\n";

// The model of `options` for the deck's text: the table's pairs for the
// deck's ions and targets (none when the deck does not read; the run then
// stops at it).
bool stoppingFor(const std::string& deck, const erd::StoppingOptions& options,
                 std::shared_ptr<const erd::StoppingModel>& model, std::string& diagnostic) {
  std::istringstream text(deck);
  erd::FreeReader rd(text);
  rd.setMaxBytes(erd::kMaxDeckBytes);
  auto input = std::make_unique<erd::RunInput>();
  const bool read = erd::readDeck(*input, rd).ok();
  return erd::makeStoppingModel(
      options, read ? erd::runStoppingNeeds(*input) : erd::StoppingNeeds{}, model, diagnostic);
}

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
  erd::StoppingOptions stopping;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--csv") {
      csv = true;
    } else if (a == "--nuclear") {
      stopping.nuclear = true;
    } else if (a == "--stopping" && i + 1 < argc && argv[i + 1][0] != '\0') {
      stopping.tablePath = argv[++i];
    } else {
      std::cerr << "tarvex: "
                << (a == "--stopping" ? "--stopping needs a file" : "unknown option " + a) << "\n"
                << kUsage;
      return 2;
    }
  }
  // The current folder (PROGRESS.ERD, SURFENER.ERD) is held for the whole
  // run, the working directory once the deck names it: a second run there
  // ends at once, with every file as the first one leaves it.
  erd::FolderLock folders;
  if (!folders.hold("")) {
    std::cerr << "tarvex: " << erd::folderInUseMessage("") << "\n";
    return 2;
  }
  auto s = std::make_unique<erd::State>();
  s->io.folders = &folders;
  s->io.screen = &std::cout;
  s->io.threads = erd::threadsFromEnvironment();
  if (!csv && !stopping.any()) return erd::finishRun(*s, erd::tarvex(*s, std::cin), std::cerr);
  // The table's comment block quotes the deck, and the stopping table is
  // read for the deck's pairs before the run writes anything: the deck is
  // read whole first, but never beyond the deck's limit: one byte more than
  // the limit is enough for the reading to meet it where it meets it on the
  // standard input.
  auto table = std::make_unique<erd::ResultsTable>();
  table->deck = readBounded(*std::cin.rdbuf(), erd::kMaxDeckBytes + 1);
  if (stopping.any()) {
    std::string diagnostic;
    if (!stoppingFor(table->deck, stopping, s->coefficients.model, diagnostic)) {
      std::cerr << "tarvex: " << diagnostic << "\n";
      return 2;
    }
    table->stopping = erd::stoppingDescription(s->coefficients.model.get());
  }
  if (csv) s->results = table.get();
  std::istringstream deck(table->deck);
  return erd::finishRun(*s, erd::tarvex(*s, deck), std::cerr);
}
