// The numbers a paper prints from a run's final profiles: the sample as a
// stack of layers, and per layer its depth range and thickness (the deck's
// unit, 10^15 at/cm2, ug/cm2 from the layer's composition, nm from its
// density) and per element its areal density (at/cm2) and mean concentration
// (relative to the monitor, and normalised at.%), with their counting
// uncertainty.
//
// A profile's channel k covers the depths (k - 6) to (k - 5) steps in the
// deck's unit. In E16 at/cm2 a concentration is the atomic fraction relative
// to the monitor element, so an element's atoms in a channel are
// c x f_mon x step x 10^16 per cm2 (f_mon: the monitor element's atomic
// fraction where the window lies, 1 for a pure substrate). In ug/cm2 the
// concentrations are per mass and equal at one depth up to a common factor:
// the layer's atomic fractions are its mean concentrations normalised, and
// its atoms are its mass over the mean atom mass of those fractions.
//
// Counting statistics: channel k's concentration has the relative variance
// 1/N_k + 1/N_mon; the monitor's share is common to every channel, so over a
// layer var = sum (c_k w_k)^2 / N_k + (sum c_k w_k)^2 / N_mon.
#pragma once

#include <string>
#include <vector>

namespace erd::layers {

struct ElementProfile {
  std::string symbol;          // "HX"
  double mass = 0;             // u
  std::vector<double> conc;    // per depth channel from 1: fraction of the monitor
  std::vector<double> counts;  // the counts integrated into each channel
};

struct RunProfiles {
  std::vector<ElementProfile> elements;
  double step = 0;             // depth step in the deck's unit
  bool perMass = false;        // depth in ug/cm2 (else E16 at/cm2)
  double monitorCounts = 0;    // counts of the monitor window
  double monitorFraction = 1;  // the monitor element's atomic fraction in the window
  int channels() const;        // the longest profile
};

// Depth of the top of channel k, in the deck's unit.
inline double channelTop(int k, double step) { return (k - 6) * step; }

struct Layer {
  double top = 0, bottom = 0;  // depths in the deck's unit
  double density = 0;          // g/cm3; 0: no thickness in nm
};

// Boundaries proposed from the profiles: the surface, the half-heights of the
// edges where an element's level changes by more than a quarter of its
// largest value (edges of several elements within two steps merged), and the
// end of the converted depth. Increasing depths in the deck's unit.
std::vector<double> proposeBoundaries(const RunProfiles& run);

// Layers between consecutive boundaries, each with `density`.
std::vector<Layer> layersBetween(const std::vector<double>& boundaries, double density);

struct Quantity {
  double value = 0, sigma = 0;  // sigma: counting statistics
};

struct ElementInLayer {
  Quantity areal;      // at/cm2
  Quantity relative;   // mean concentration, fraction of the monitor
  Quantity atPercent;  // normalised over the detected elements
};

struct LayerRow {
  Layer layer;
  double thickness = 0;                  // deck's unit
  double atoms = 0;                      // 10^15 at/cm2
  double mass = 0;                       // ug/cm2
  double nanometres = 0;                 // from the density (0 without)
  double meanAtomMass = 0;               // u, from the layer's normalised composition
  std::vector<ElementInLayer> elements;  // in the order of run.elements
};

std::vector<LayerRow> layerTable(const RunProfiles& run, const std::vector<Layer>& layers);

}  // namespace erd::layers
