// Energy-depth conversion: the projectile walks into the sample one depth step
// at a time and the detected particle produced at each depth is followed back
// out to the detector (forward tables); the inverse search finds the depth at
// which a detected energy of the monitor particle was produced.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "channeltables.h"
#include "runinput.h"
#include "runsetup.h"
#include "stoppingdata.h"
#include "stoptable.h"

namespace erd {

class WorkPool;

// erd[i]: projectile energy (MeV) at depth i - 1 steps; eod[i]: energy at the
// detector, behind the absorber, of the particle produced there. Entries 1..n
// are valid (n <= 498), the rest 0.
using EdTable = Arr1<double, kTableSize>;

// Crosses an absorber of thickness t (depth unit) with stopping-table entry
// `absorber`: t / pasn whole steps (at most 1000 sub-steps of t / 1000).
// sign -1 follows the particle forward (losing energy), +1 backwards
// (regaining it). Returns the energy (MeV) behind it; a stop ends the walk
// (recorded in w.fault).
double absorberWalk(const StoppingCoefficients& sc, StopWork& w, const StopEntry& absorber,
                    double energy, double t, double pasn, int sign = -1);

// What the walks of one element's energy-depth table read besides the
// stopping-table entries: the kinematics, the paths, the absorber and the
// energies.
struct WalkSetup {
  double fkd = 0;    // kinematic factor of the detected particle
  double p1 = 0;     // beam path per depth step (depth unit)
  double p2d = 0;    // path of the detected particle per depth step (depth unit)
  double dxabs = 0;  // absorber thickness (depth unit)
  double ein = 0;    // beam energy (MeV)
  double efin = 0;   // conversion limit (MeV)
  double pasn = 0;   // depth step (depth unit)
};

// The walks of detected element iele with kinematic factor fkd: its paths
// and absorber from the run input and its setup, the beam's energies.
WalkSetup walkSetup(const RunInput& in, const RunSetup& setup, double fkd, int iele);

// Everything the walks of one energy-depth table read, fixed for the table.
struct TableInputs : WalkSetup {
  StopEntry absorber;  // the detected particle in the absorber, entry (4, iele)
  // The pure monitor matrix (no weights): beam (1, 1), detected particle
  // (3, iele). The sample matrix: beam (1, j) and detected particle (3, j) of
  // every component j, weighed by `weights`.
  StopEntry beam, out;
  Arr1<StopEntry, kMaxElements> beamIn{}, outIn{};
  std::shared_ptr<const MatrixWeights> weights;
  // The same walks in a matrix weighed alike (weights not compared).
  bool sameWalks(const TableInputs& o) const;
  bool operator==(const TableInputs& o) const;
};

// A table as buildTable leaves it, with its report: what it would have
// written to the log (nothing when it met a stop) and counted, or the stop
// it met (the run ends there).
struct TableResult : Report {
  EdTable erd{}, eod{};
  int end = 0;  // the entry at which the walk ended (entries from it on are 0)
};

// Inputs of the tables of element iele walked as `walks` with the entries of
// the stopping table `table`: in the pure monitor matrix of the initial
// conversion, and in the sample matrix of the iterations weighed by
// `weights`.
TableInputs pureInputs(const StoppingTable& table, const WalkSetup& walks, int iele);
TableInputs matrixInputs(const StoppingTable& table, const WalkSetup& walks, int iele,
                         std::shared_ptr<const MatrixWeights> weights);

// Builds one table away from the run's state. works[thread] holds the
// evaluations of the calling thread; with a pool the outward walks are
// shared among its threads (each with its works[] entry). With previous (a
// table of the same walks in an earlier matrix) and keep >= 2, its entries
// 1..keep are taken as they are (the caller has checked that the matrix
// weighs alike down to their channels) and the walk goes on from there.
TableResult computeTable(const StoppingCoefficients& sc, const TableInputs& in,
                         std::vector<StopWork>& works, WorkPool* pool, int thread,
                         const TableResult* previous = nullptr, int keep = 0);

// How many leading entries of `previous` (built with the weights `before`)
// hold in the matrix `now`: entry i reads the weights of depth channels 6 to
// i + 4 only (the step from i - 2 to i - 1 steps lies in channel i + 4).
int keptEntries(const TableResult& previous, const MatrixWeights& before, const MatrixWeights& now);

// The ways of the beam and of the monitor's detected particle through the
// sample, as the search for a production depth reads them.
struct MonitorPath {
  double ein = 0;    // beam energy, MeV
  double p1 = 0;     // beam path per depth step (depth unit)
  double p2m = 0;    // monitor particle's path per depth step (depth unit)
  double pasn = 0;   // depth step (depth unit)
  double reta1 = 0;  // beam incidence from the surface, radians
  double retam = 0;  // monitor detector angle from the surface, radians
};

// The run's beam energy, paths, depth step and angles.
MonitorPath monitorPath(const RunInput& in, const RunSetup& setup);

// Where a monitor particle that leaves the sample with a given energy was
// produced.
struct ProductionDepth {
  // Projectile energy there, MeV; -1: not reached within 499 steps, -2: above
  // what the surface produces (dx 0 in both).
  double ereac = 0;
  double dx = 0;  // production depth, depth steps
};

// Production depth of a monitor particle (kinematic factor fkm) leaving the
// sample with eout MeV, searched step by step from the surface. productionDepthInElement in the
// pure monitor matrix (the beam's entry `beam`, the particle's `out`), productionDepthInMatrix
// in the sample matrix `mw` (the beam's and the particle's entries of every
// component, beamIn and outIn). A stop is recorded in w.fault (the result is
// then of no use).
ProductionDepth productionDepthInElement(const StoppingCoefficients& sc, StopWork& w,
                                         const MonitorPath& path, const StopEntry& beam,
                                         const StopEntry& out, double fkm, double eout);
ProductionDepth productionDepthInMatrix(const StoppingCoefficients& sc, StopWork& w,
                                        const MonitorPath& path, const MatrixWeights& mw,
                                        const Arr1<StopEntry, kMaxElements>& beamIn,
                                        const Arr1<StopEntry, kMaxElements>& outIn, double fkm,
                                        double eout);

}  // namespace erd
