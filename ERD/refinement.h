// Iterative refinement: the conversion repeated with the stopping powers of
// the sample's own composition, either the profiles of the previous iteration
// (modes 1..9) or a matrix given in the deck (modes -1, -2, -3, one pass).
#pragma once

#include <memory>

#include "energydepth.h"
#include "profiling.h"
#include "runinput.h"
#include "state.h"

namespace erd {

// Matrix of the first iteration, by the deck's mode: -1 profile files, -2 a
// uniform composition, -3 strata (the mode records of `in`); 1..9 the
// detected elements (tofele = 0). Fills the matrix columns nele+1 ..
// nele+tofele and their stopping-table targets. Returns false when the run
// must stop (a missing profile file, or any other mode).
bool matrixSetup(State& s, const RunInput& in);

// The mode -3 matrix column of matrix element jj from the deck's strata.
void strataColumn(State& s, const RunInput& in, int jj);

// Composition edges ledge, cedge, lcut of every detected element: a profile
// that ends flat where its conversion stopped is continued as a plateau; one
// that ends above the deepest channel its conversion filled (lconv) gets none.
void edge_find(State& s);

// The monitor window in the matrix of a pass as it is found: the mean beam
// energy and path across it, the log records and the stop.
struct MatrixMonitor {
  IterationMonitor window;               // emit (MeV) and dmit (depth unit)
  std::string log;                       // the record of a stop
  StopFault fault;                       // the stopping table's stop
  long calls = 0;                        // stopping-power evaluations
  MonitorStop stop = MonitorStop::None;  // None, UpperTooLow, UpperTooHigh, LowerTooLow or Stopping
};

// The monitor window's edges (window, as the normalisation found them
// before the absorber) placed in the sample matrix mw: the production depths
// of both edges with the beam's and the monitor particle's entries of every
// component (beamIn, outIn). Checks the upper edge, then the lower one.
MatrixMonitor monitorInMatrix(const MonitorWindow& window, const MonitorPath& path,
                              const MatrixWeights& mw, const Arr1<StopEntry, kMaxElements>& beamIn,
                              const Arr1<StopEntry, kMaxElements>& outIn, const Scoef96& stopping);

// Puts it into the run: its count, records and stop; emit and dmit when
// the window was found.
void commitMatrixMonitor(State& s, const MatrixMonitor& r);

// The monitor window in the current matrix (monitorInMatrix with the
// window, the matrix and the table as the run holds them), put in place;
// returns isuc.
int iteram(State& s);

// Ion of entry (3, component) for every matrix component: the particle
// detected for element iele. Dumps the table.
void tableIons(State& s, int iele);

// The matrix of the run as it stands, with the monitor cross section sigmit
// in it.
PassMatrix passMatrix(const State& s, double sigmit);

// Element e converted from its spectrum in the matrix of a pass: the table
// of the walks (with the pass's weights; the ready one when it was built
// from the same inputs), the normalisation in the matrix and the profile.
// Reads only its arguments; with notes, the profile's channels are noted
// there (the caller has begun the column).
ElementResult convertInMatrix(const ElementSetup& e, const Channels& spectrum,
                              const TableInputs& walks, const PassMatrix& pass,
                              const Scoef96& stopping, const ReadyTable* ready,
                              ResultsTable* notes = nullptr);

// One element's refinement in the current matrix (convertInMatrix with the
// element's spectrum, its setup and the matrix as the run holds them): puts
// the result in place and writes the profile file; returns isuc (0 when its
// spectrum cannot be read: the element keeps its previous profile). With
// ready, the table built ahead for this element (see elementpass.h).
struct ReadyTable;
int iterad(State& s, const RunInput& in, int iele, double fkd, int itt, int nit, double sigmit,
           const ReadyTable* ready = nullptr);

// After the last element of an iteration: reads every element's new profile.
void reload(State& s);

}  // namespace erd
