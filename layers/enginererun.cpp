/*
 * Runs the engine on a changed deck and hands back the final profiles. A rerun copies the spectra
 * into its folder, points the deck's working directory there, calls tarvex on the deck's text in
 * memory and reads the tables back with readFinishedRun. The run's state is local to the call and
 * the folder goes when the call returns, so the profiles have to be copied out before that.
 */
#include "enginererun.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "atomicfile.h"
#include "deckwriter.h"
#include "driver.h"
#include "filecase.h"
#include "resultstable.h"
#include "runio.h"
#include "runlayers.h"
#include "state.h"
#include "textio.h"

namespace erd::layers {

namespace {

namespace fs = std::filesystem;

// Owns the folder: the destructor removes it with its contents on each return path of rerun, in
// the error_code form so that a failed removal does not throw. If mkdtemp fails, dir stays empty
// and nothing is removed.
struct Scratch {
  std::string dir;  // ends in "/"
  explicit Scratch(const std::string& base) {
    std::string tmpl =
        (base.empty() ? fs::temp_directory_path().string() : base) + "/erdbudget_XXXXXX";
    if (char* made = mkdtemp(tmpl.data())) dir = std::string(made) + "/";
  }
  ~Scratch() {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

bool rerun(const Rerun& r, const std::string& spectraDir, const std::string& coefDir,
           const StoppingOptions& stopping, const std::string& scratchBase, RunProfiles& out,
           std::string& error) {
  Scratch scratch(scratchBase);
  if (scratch.dir.empty()) {
    error = "cannot make a scratch folder for the rerun";
    return false;
  }
  RunInput deck = r.deck;
  deck.header.wdir = scratch.dir;
  // The spectra the deck reads, copied in (the monitor's and each element's).
  std::vector<std::string> spectra{rtrim(deck.monitor.specm)};
  for (int i = 1; i <= deck.nele; ++i)
    spectra.push_back(rtrim(deck.element[static_cast<std::size_t>(i)].ider));
  for (const std::string& f : spectra) {
    std::error_code ec;
    // Copied under the name the deck uses, as the rerun's deck still refers to it by that name;
    // overwriting lets two entries share one spectrum.
    fs::copy_file(resolveFileCase(spectraDir + f), scratch.dir + f,
                  fs::copy_options::overwrite_existing, ec);
    if (ec) {
      error = "cannot copy the spectrum " + spectraDir + f + " for a rerun: " + ec.message();
      return false;
    }
  }
  auto s = std::make_unique<State>();
  std::ostringstream screen, errors;
  s->io.screen = &screen;
  s->io.progressPath = scratch.dir + "PROGRESS.ERD";
  s->io.surfenerPath = scratch.dir + "SURFENER.ERD";
  s->io.coefDir = coefDir;
  s->io.threads = 1;
  ResultsTable table;
  table.deck = deckText(deck);
  if (stopping.any()) {
    StoppingNeeds needs = runStoppingNeeds(deck);
    if (!makeStoppingModel(stopping, needs, s->coefficients.model, error)) return false;
    table.stopping = stoppingDescription(s->coefficients.model.get());
  }
  s->results = &table;
  if (r.beamStoppingScale != 1 || r.detectedStoppingScale != 1) {
    s->coefficients.scaled = true;
    // The beam's entries by the one factor, every other ion's by the other.
    for (int t = 1; t <= kIonTypes; ++t)
      s->coefficients.scale[static_cast<std::size_t>(t)] =
          t == ionIndex(IonType::Beam) ? r.beamStoppingScale : r.detectedStoppingScale;
  }
  {
    // Each run holds its own records and log: reruns may run side by side.
    std::istringstream in(table.deck);
    const RunOutcome o = tarvex(*s, in);
    // The status returned is not used: success is judged below by whether the tables can be read,
    // and the text in errors joins the message if not.
    finishRun(*s, o, errors);
  }
  FinishedRun done;
  const std::string deckPath = scratch.dir + "rerun.exp";
  {
    std::string writeError;
    // Written after the run because readFinishedRun starts from a deck file; the working directory
    // in this one leads it to the rerun's tables.
    if (!writeFileAtomically(deckPath, table.deck, writeError)) {
      error = writeError;
      return false;
    }
  }
  if (!readFinishedRun(deckPath, done, error)) {
    error = r.name + ": the rerun ended without its results (" + error + ")" +
            (errors.str().empty() ? "" : ": " + rtrim(errors.str()));
    return false;
  }
  out = done.profiles;
  return true;
}

}  // namespace

Runner engineRunner(const std::string& spectraDir, const std::string& coefDir,
                    const StoppingOptions& stopping, const std::string& scratchBase) {
  // Captured by value, so the runner may outlive the arguments it was made from.
  return [=](const Rerun& r, RunProfiles& out, std::string& error) {
    return rerun(r, spectraDir, coefDir, stopping, scratchBase, out, error);
  };
}

}  // namespace erd::layers
