// A finished run read for its layers: the deck, the final pass's results
// tables (one per detected element) and the monitor window's counts they
// quote; and the layers of a sample description (the format erdsim reads).
#pragma once

#include <string>
#include <vector>

#include "layertable.h"
#include "runinput.h"
#include "uncertaintybudget.h"

namespace erd::layers {

struct FinishedRun {
  RunInput deck;
  RunProfiles profiles;
  std::vector<std::string> tables;  // the results tables read, in element order
};

// Reads the deck at deckPath and the final results tables in its working
// directory (as the engine's current folder sees it: run from the folder the
// run ran in). False with the file named in `error`.
bool readFinishedRun(const std::string& deckPath, FinishedRun& out, std::string& error);

// The layers of a sample description, from the surface down (a substrate ends
// at `end`), each with `density`.
bool sampleLayers(const std::string& path, double end, double density, std::vector<Layer>& out,
                  std::string& error);

// The provenance lines of a layer table (without comment marks): where the
// layers came from (proposed, or the sample description sampleFile), the
// density (one for every layer, one per layer, or not given) and the monitor
// element's atomic fraction.
std::vector<std::string> layerProvenance(const std::string& sampleFile,
                                         const std::vector<Layer>& layers, double monitorFraction,
                                         bool edited = false);

// The layer table as CSV: a "#" provenance block, a header naming each column
// with its unit, one row per layer.
// With a budget, each quantity also gets its total uncertainty (the
// contributions and the counting statistics in quadrature).
std::string layerTableCsv(const FinishedRun& run, const std::vector<LayerRow>& rows,
                          const std::vector<std::string>& provenance,
                          const Budget* budget = nullptr);

// The budget's contributions, one row per layer, element and contribution:
// the half difference of its two signs for the areal density and the at.%,
// the changes of either sign of the areal density, and which dominate.
std::string budgetCsv(const FinishedRun& run, const Budget& budget);

}  // namespace erd::layers
