/*
 * Turns a command line into a CSV layer table. The options are parsed, the finished run is read,
 * and its layers come from a sample file or are proposed from the profiles. Without --budget the
 * table is computed directly from those profiles; with it, runBudget uses the engine's reruns and
 * supplies both the rows and their totals. The status is 2 for bad arguments or budget options, 1
 * when a later step reports an error, and 0 otherwise.
 */
#include "layerscommand.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "atomicfile.h"
#include "enginererun.h"
#include "runlayers.h"
#include "textio.h"

namespace erd::layers {

namespace {

const char* const kUsage =
    "usage: erdlayers [options] DECK\n"
    "The layer table of the finished run of DECK (run with tarvex --csv, from the\n"
    "folder the run ran in): per layer its depths and thickness and per element\n"
    "its areal density and mean concentration with their counting uncertainty.\n"
    "  --sample FILE        layers of a sample description (erdsim's format);\n"
    "                       default: layers proposed from the final profiles\n"
    "  --density G          density of every layer in g/cm3 (thickness in nm)\n"
    "  --monitor-fraction F atomic fraction of the monitor element in its window\n"
    "                       (default 1, a pure substrate)\n"
    "  --out FILE           write the CSV table there (default: standard output)\n"
    "  --budget FILE        also the uncertainty budget: the conversion re-run with each\n"
    "                       input moved by its uncertainty; its contributions into FILE,\n"
    "                       the totals into the table\n"
    "  --budget-options F   the uncertainties (key=value lines, see the README)\n"
    "  --coef DIR           folder of SCOEF.95A/B for the reruns (default: current)\n"
    "  --stopping FILE, --nuclear   the physics of the run (as it was run)\n"
    "  --threads N          reruns at once (default: every usable core)\n";

// The whole text must be consumed: "2.3" passes, "2.3x" and "" do not. The finite check also
// refuses "inf", "nan" and an overflowing "1e400".
bool number(const char* s, double& v) {
  char* end = nullptr;
  v = std::strtod(s, &end);
  return end != s && *end == '\0' && std::isfinite(v);
}

}  // namespace

int erdlayersMain(int argc, char** argv, std::ostream& out, std::ostream& err) {
  std::string deck, sample, outPath, budgetPath, coefDir;
  double density = 0, monitorFraction = 1, threads = 0;
  BudgetSettings settings;
  StoppingOptions stopping;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // False on the last word, so an option lacking its value drops through to the unknown-option
    // message. A following word is taken as the value whatever it looks like: "--out --nuclear"
    // names a file "--nuclear".
    const bool more = i + 1 < argc;
    if (a == "--sample" && more) {
      sample = argv[++i];
    } else if (a == "--density" && more) {
      if (!number(argv[++i], density) || !(density > 0)) {
        err << "erdlayers: --density needs a positive number of g/cm3\n";
        return 2;
      }
    } else if (a == "--monitor-fraction" && more) {
      if (!number(argv[++i], monitorFraction) || !(monitorFraction > 0 && monitorFraction <= 1)) {
        err << "erdlayers: --monitor-fraction needs a number above 0, at most 1\n";
        return 2;
      }
    } else if (a == "--out" && more) {
      outPath = argv[++i];
    } else if (a == "--budget" && more) {
      budgetPath = argv[++i];
    } else if (a == "--budget-options" && more) {
      std::ifstream f(argv[++i], std::ios::binary);
      std::ostringstream text;
      text << f.rdbuf();
      std::string error;
      // A file that cannot be opened leaves f false, which skips the parser and selects the second
      // message.
      if (!f || !parseBudgetSettings(text.str(), argv[i], settings, error)) {
        err << "erdlayers: " << (f ? error : std::string(argv[i]) + ": cannot be read") << "\n";
        return 2;
      }
    } else if (a == "--coef" && more) {
      coefDir = argv[++i];
      // "data" becomes "data/", while an empty value stays empty and means the current folder.
      if (!coefDir.empty() && coefDir.back() != '/') coefDir += '/';
    } else if (a == "--stopping" && more) {
      stopping.tablePath = argv[++i];
    } else if (a == "--nuclear") {
      stopping.nuclear = true;
    } else if (a == "--threads" && more) {
      if (!number(argv[++i], threads) || threads < 1 || threads > 256) {
        err << "erdlayers: --threads needs 1 to 256\n";
        return 2;
      }
    } else if (!a.empty() && a[0] == '-') {
      err << "erdlayers: unknown option or missing value: " << a << "\n" << kUsage;
      return 2;
    } else if (deck.empty()) {
      deck = a;
    } else {
      err << kUsage;
      return 2;
    }
  }
  if (deck.empty()) {
    err << kUsage;
    return 2;
  }
  FinishedRun run;
  std::string error;
  if (!readFinishedRun(deck, run, error)) {
    err << "erdlayers: " << error << "\n";
    return 1;
  }
  // readFinishedRun leaves this at 1, so it has to be set before the profiles are used: with
  // depths in E16 at/cm2 layerTable multiplies the areal densities by it, and 0.5 halves them.
  run.profiles.monitorFraction = monitorFraction;
  // Needed even with a sample file: the last boundary, the end of the converted depth, closes the
  // sample's unlimited layer. The list holds at least the surface and that end, so back() is
  // valid.
  const std::vector<double> proposed = proposeBoundaries(run.profiles);
  std::vector<Layer> layers;
  if (!sample.empty()) {
    if (!sampleLayers(sample, proposed.back(), density, layers, error)) {
      err << "erdlayers: " << error << "\n";
      return 1;
    }
  } else {
    layers = layersBetween(proposed, density);
  }
  std::vector<std::string> provenance = layerProvenance(sample, layers, monitorFraction);
  if (budgetPath.empty()) {
    const std::string csv = layerTableCsv(run, layerTable(run.profiles, layers), provenance);
    if (outPath.empty()) {
      out << csv;
    } else if (!writeFileAtomically(outPath, csv, error)) {
      err << "erdlayers: " << error << "\n";
      return 1;
    }
    return 0;
  }
  // Checked here and not earlier because the plain table above does not re-run the deck and
  // accepts such a run.
  if (run.deck.mode.nit < 0) {
    err << "erdlayers: the budget re-runs decks of modes 0 to 9 only\n";
    return 1;
  }
  BudgetRequest request;
  request.profiles = run.profiles;
  request.deck = run.deck;
  request.layers = layers;
  request.proposed = sample.empty();
  request.settings = settings;
  // The fraction is cut off, so 2.5 gives 2; 0 means that --threads was not given.
  request.threads = static_cast<int>(threads);
  const Budget budget =
      runBudget(request, engineRunner(rtrim(run.deck.header.wdir), coefDir, stopping));
  if (!budget.ok()) {
    err << "erdlayers: " << budget.error << "\n";
    return 1;
  }
  // The settings used are recorded in the table's comment block, one line each, after the origin
  // of the layers.
  std::istringstream lines(formatBudgetSettings(settings));
  for (std::string l; std::getline(lines, l);) provenance.push_back("budget " + l);
  const std::string csv = layerTableCsv(run, budget.rows, provenance, &budget);
  // The budget goes out before the table; if writing the table then fails, the budget file
  // remains.
  if (!writeFileAtomically(budgetPath, budgetCsv(run, budget), error)) {
    err << "erdlayers: " << error << "\n";
    return 1;
  }
  if (outPath.empty()) {
    out << csv;
  } else if (!writeFileAtomically(outPath, csv, error)) {
    err << "erdlayers: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace erd::layers
