// Tarvex: the console analysis engine. The input deck comes on standard
// input; the results are left in files (see the run driver). Its only option,
// --csv, adds the results table beside every profile file (resultstable.h).
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "driver.h"
#include "folderlock.h"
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
  if (!csv) return erd::finishRun(*s, erd::tarvex(*s, std::cin), std::cerr);
  // The table's comment block quotes the deck, so it is read whole first.
  auto table = std::make_unique<erd::ResultsTable>();
  table->deck.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  s->results = table.get();
  std::istringstream deck(table->deck);
  return erd::finishRun(*s, erd::tarvex(*s, deck), std::cerr);
}
