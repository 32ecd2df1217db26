// A finished run read for its layers: the deck, the final pass's results
// tables (one per detected element) and the monitor window's counts they
// quote; and the layers of a sample description (the format erdsim reads).
#pragma once

#include <string>
#include <vector>

#include "layertable.h"
#include "runinput.h"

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

// Layers between consecutive boundaries, each with `density`.
std::vector<Layer> layersBetween(const std::vector<double>& boundaries, double density);

// The layer table as CSV: a "#" provenance block, a header naming each column
// with its unit, one row per layer.
std::string layerTableCsv(const FinishedRun& run, const std::vector<LayerRow>& rows,
                          const std::vector<std::string>& provenance);

}  // namespace erd::layers
