// The systematic part of a layer's uncertainty: the conversion re-run with
// one input moved by its uncertainty, both ways, and the change of every
// layer quantity taken (the layer boundaries found again by the same rule on
// each rerun when they were proposed, so that a change of the depth scale
// shows in the thicknesses). Inputs that the telescope shares for every
// element (beam energy, incidence angle, the exit angle, the monitor
// concentration) move together; an element's own (detector ratio,
// calibration slope and zero) move alone. A contribution is half the
// difference of its two signs; the total adds the contributions and the
// counting statistics in quadrature.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "layertable.h"
#include "runinput.h"

namespace erd::layers {

struct BudgetSettings {
  double beamEnergyPercent = 0.5;  // of the beam energy
  double incidenceDegrees = 0.5;   // beam incidence angle
  double exitDegrees = 0.5;        // exit angle of the telescope (monitor and every element)
  double monitorPercent = 1.0;     // of the monitor element's concentration
  double stoppingPercent = 5.0;    // of the beam's and of the detected particles' stopping
  double ratioPercent = 2.0;       // each element's detector ratio
  double slopePercent = 0.5;       // each element's calibration slope
  double zeroKeV = 10.0;           // each element's calibration zero
  // An element's own, by its symbol, where they differ from the three above.
  std::map<std::string, double> ratioPercentOf, slopePercentOf, zeroKeVOf;
  double ratioPercentFor(const std::string& el) const {
    return of(ratioPercentOf, el, ratioPercent);
  }
  double slopePercentFor(const std::string& el) const {
    return of(slopePercentOf, el, slopePercent);
  }
  double zeroKeVFor(const std::string& el) const { return of(zeroKeVOf, el, zeroKeV); }

 private:
  static double of(const std::map<std::string, double>& m, const std::string& k, double d) {
    const auto i = m.find(k);
    return i == m.end() ? d : i->second;
  }
};

// Settings from key=value lines ("#" comments): beam-energy-percent,
// incidence-degrees, exit-degrees, monitor-percent, stopping-percent,
// ratio-percent, slope-percent, zero-kev, and ratio-percent.EL,
// slope-percent.EL, zero-kev.EL for element EL. False naming the line.
bool parseBudgetSettings(const std::string& text, const std::string& name, BudgetSettings& out,
                         std::string& error);
std::string formatBudgetSettings(const BudgetSettings& s);

// How one rerun moves the inputs: the deck it runs, and the stopping scales
// the engine applies (1: as computed).
struct Rerun {
  std::string name;  // "beam energy +", "OX calibration slope -"
  RunInput deck;
  double beamStoppingScale = 1, detectedStoppingScale = 1;
};

// Runs one rerun and reads its final profiles (the same elements, step and
// unit as the run's); false with a reason.
using Runner = std::function<bool(const Rerun&, RunProfiles&, std::string&)>;

struct Contribution {
  std::string name;                   // "beam energy", "OX detector ratio"
  std::vector<LayerRow> plus, minus;  // the layer tables of its two reruns
  // Per layer: half the difference of the two signs, and whether the two
  // differ from the run by more than a third of each other (then both shown).
  std::vector<double> thickness;                      // deck's unit
  std::vector<std::vector<double>> areal, atPercent;  // [layer][element]
  std::vector<std::vector<bool>> asymmetric;          // [layer][element], of the areal density
};

struct Budget {
  std::vector<LayerRow> rows;  // the run's layer table
  std::vector<Contribution> contributions;
  // Totals per layer and element: quadrature of the contributions and the
  // counting statistics.
  std::vector<double> thicknessTotal;
  std::vector<std::vector<double>> arealTotal, atPercentTotal;
  std::string error;  // the first rerun that failed
  bool cancelled = false;
  bool ok() const { return error.empty() && !cancelled; }
};

// The reruns a budget makes of `deck` under `settings`, in a fixed order.
std::vector<Rerun> budgetReruns(const RunInput& deck, const BudgetSettings& settings,
                                const std::vector<std::string>& elementNames);

struct BudgetRequest {
  RunProfiles profiles;  // the run's own
  RunInput deck;
  std::vector<Layer> layers;  // used as they are when proposed is false
  bool proposed = true;       // boundaries found again on every rerun
  BudgetSettings settings;
  int threads = 0;                                    // 0: every usable core
  std::function<void(int done, int total)> progress;  // from the worker threads
  const std::atomic<bool>* cancel = nullptr;
};

Budget runBudget(const BudgetRequest& request, const Runner& runner);

}  // namespace erd::layers
