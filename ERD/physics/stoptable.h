// The stopping table: ion/target pairs indexed by ion type 1..5 and element
// index 1..30, the stopping power of an entry, the stopping power of an ion
// type in the depth-dependent sample matrix, and the table dump.
#pragma once

#include <string>

#include "channeltables.h"
#include "runsetup.h"
#include "stoppingdata.h"

namespace erd {

// Atomic fraction at depth channel k of a matrix component whose profile
// holds conc (atomic fraction x kConcScale) there, with the composition
// edges ledge, cedge and lcut (MatrixEdges): its profile above its edge, its plateau
// below, 0 from its cut on.
double atomicFraction(int k, int conc, int ledge, int cedge, int lcut);

// Weight of a matrix component of atom mass amass (amu) with that atomic
// fraction in the matrix's stopping, in the depth unit iunit (StoppingCoefficients): the
// atomic fraction, times the atom mass in ug/cm2.
double componentWeight(double fraction, double amass, int iunit);

// Entry set-up: ion (characters 1-2 of the name, ion atomic number and mass)
// and target (characters 3-4, target atomic number).
void setIon(StoppingTable& table, IonType type, int j, int z, double mass,
            const std::string& symbol);
void setTarget(StoppingTable& table, IonType type, int j, int z, const std::string& symbol);

// ---- Evaluations away from the run's state (the threads of a pass) ----

// One entry (t, j) of the stopping table as the formulas read it.
struct StopEntry {
  int t = 0, j = 0;  // ion type 1..5 and element index 1..30 (for the records)
  int z1 = 0;        // ion atomic number
  double m1 = 0;     // ion mass, amu (0 = the element's default)
  int z2 = 0;        // target atomic number
  bool operator==(const StopEntry& o) const {
    return t == o.t && j == o.j && z1 == o.z1 && m1 == o.m1 && z2 == o.z2;
  }
  bool operator!=(const StopEntry& o) const { return !(*this == o); }
};
// Entry (t, j) of the stopping table `table`.
StopEntry entryOf(const StoppingTable& table, IonType type, int j);
// The entries of ion type t for every element index 1..kMaxElements, as the
// matrix's stopping (matrixStop) takes them: entriesOf(table, type)[j] is
// entryOf(table, type, j).
Arr1<StopEntry, kMaxElements> entriesOf(const StoppingTable& table, IonType type);

// The first stop met by a thread's evaluations: a negative energy given to
// an entry, an entry outside the coefficient table, one beyond the stopping
// table of the run's model (stoppingmodel.h), or a stopping power that is
// not positive and finite at a positive energy (damaged coefficients).
struct StopFault {
  enum class Kind { None, NegativeEnergy, OutsideTable, BeyondTable, Damaged };
  Kind kind = Kind::None;
  double e = 0;  // MeV, the negative energy, the one beyond the table or the one
                 // of the damaged stopping
  int t = 0, j = 0;
  int z1 = 0, z2 = 0;
  double value = 0;  // the damaged stopping power, MeV per depth unit
  explicit operator bool() const { return kind != Kind::None; }
};

// What a computation reports beside its result: its log records, the first
// stop its evaluations met and their number. Every result of a computation
// that evaluates the stopping is one; the run puts it in place in one way
// (commitReport in tablerecords.h).
struct Report {
  std::string log;  // the records the computation would have written
  StopFault fault;
  long calls = 0;  // stopping-power evaluations
};

// Evaluations of one thread: its memo, its count and its first stop. Each
// on a cache line of its own, as the threads write theirs all the time.
struct alignas(64) StopWork {
  StopMemo memo;
  long calls = 0;  // stopping-power evaluations
  StopFault fault;
};

// Stopping power of entry en at e MeV (stopPower), in MeV per depth unit,
// counted in w.calls. A negative energy (not counted), an entry outside
// the coefficient table or a stopping power that is not positive and finite
// at a positive energy, finite in keV (counted) is a stop recorded in w.fault: the
// value is then 0 and the caller gives up; the run's caller puts it into the
// run with reportStopFault.
double entryStop(const StoppingCoefficients& sc, StopWork& w, const StopEntry& en, double e);

// The matrix of one pass as its stopping weighs it, channels
// 1..kWeightChannels: the components first..last (RunSetup::matrix), their
// weights (componentWeight), the sums of the weights, and the entry asked
// where no component is present (the first component of the monitor's atom
// mass, else entry 1).
constexpr int kWeightChannels = kTableSize + 5;
struct MatrixWeights {
  int first = 1, last = 0;
  int fallback = 1;
  std::array<Arr1<double, kMaxElements>, kWeightChannels + 1> w{};  // w[k][j]
  Arr1<double, kWeightChannels> fm{};
  // First channel from `from` on where the two matrices weigh differently
  // (kWeightChannels + 1 when none does).
  int firstDifference(const MatrixWeights& o, int from) const;
  bool operator==(const MatrixWeights& o) const;
};
// The matrix of the columns `matrix` with their composition edges `edges`:
// the components and their masses from `setup`, in the depth unit iunit
// (StoppingCoefficients).
MatrixWeights matrixWeights(const RunSetup& setup, const SampleMatrix& matrix,
                            const MatrixEdges& edges, int iunit);

// Stopping power of the ion of entries `ion` (indexed by element) at e MeV
// in the sample matrix at depth channel k, by Bragg's rule: the present
// components' entryStop weighed by mw.w[k], over their sum mw.fm[k] (in
// E16 at/cm2 the atomic fractions, in ug/cm2 the mass fractions); the
// fallback entry where no component is present. A negative energy is the
// stop of the first component, present or not; a stop is recorded as in
// entryStop.
double matrixStop(const StoppingCoefficients& sc, StopWork& w, const MatrixWeights& mw,
                  const Arr1<StopEntry, kMaxElements>& ion, double e, int k);

}  // namespace erd
