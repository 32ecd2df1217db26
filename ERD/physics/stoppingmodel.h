// The stopping a run uses besides the default: the electronic stopping of a
// GSTO table in place of the coefficients' formulas, and the nuclear
// stopping of the universal potential added to the electronic. Chosen on the
// command line (tarvex, erdsim: --stopping FILE, --nuclear), made once
// before the run from the pairs the run's deck asks for, and read by every
// evaluation of the stopping (entryStop) through StoppingCoefficients::model; without it
// the coefficients alone are used, as they always were.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "channeltables.h"
#include "gstotable.h"
#include "runinput.h"
#include "stoppingdata.h"
#include "stoptable.h"

namespace erd {

// The choice as the command line gives it.
struct StoppingOptions {
  std::string tablePath;  // GSTO table of the electronic stopping ("" = the coefficients)
  bool nuclear = false;   // add the nuclear stopping
  bool any() const { return !tablePath.empty() || nuclear; }
};

struct StoppingModel {
  std::shared_ptr<const GstoTable> table;  // null: the coefficients' electronic stopping
  bool nuclear = false;
};

// What the stopping of a run asks for: every ion with the highest energy it
// can have (the beam's energy, a recoil's at most 4 m1 m2 / (m1 + m2)^2 of
// it) and every target element.
struct StoppingIon {
  int z = 0;
  double mass = 0;       // amu
  double maxEnergy = 0;  // MeV
};
struct StoppingNeeds {
  std::vector<StoppingIon> ions;
  std::vector<int> targets;  // atomic numbers 1..92
  void addTarget(int z);
  void addIon(int z, double mass, double maxEnergy);
};
// The needs of a run of the deck `in`: the beam, the detected particles and
// the monitor's; the monitor, the detected elements, the absorbers and the
// deck's matrix elements.
StoppingNeeds runStoppingNeeds(const RunInput& in);

// The model of `options` for `needs`: reads the table's pairs (every ion in
// every target) and checks that the table reaches every ion's highest
// energy. False with a diagnostic naming the file and the key, line, pair or
// energy.
bool makeStoppingModel(const StoppingOptions& options, const StoppingNeeds& needs,
                       std::shared_ptr<const StoppingModel>& model, std::string& diagnostic);

// What the model uses, one line each, for the log and the results tables:
// "electronic stopping: ..." and "nuclear stopping: ...".
std::vector<std::string> stoppingDescription(const StoppingModel* model);

// Stopping power of entry en at e MeV (e >= 0, en within 1..92) in MeV per
// depth unit with the model: the table's electronic stopping (or the
// coefficients'), plus the nuclear stopping, per atom or per mass as the
// coefficients' path. An energy above the table or a pair it does not hold
// is a stop recorded in w.fault (StopFault::Kind::BeyondTable); the value
// is then 0.
double modelStop(const StoppingModel& model, const StoppingCoefficients& sc, StopWork& w,
                 const StopEntry& en, double e);

// The log record of a stop beyond the table.
std::string beyondTableRecord(const StoppingModel* model, int z1, int z2, double e);

}  // namespace erd
