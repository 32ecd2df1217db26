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

// The composition edge of one profile (atomic fraction x 10000 by depth
// channel), for the stopping powers below the depth it reaches: a profile
// that ends flat where its conversion stopped is continued as a plateau from
// ledge on; one that ends above lconv (the deepest channel its conversion
// filled) or that ends falling gets none (ledge 1024, cedge 0). pasn is the
// depth step (depth unit): the scan starts at channel (600 / pasn) - 1.
struct CompositionEdge {
  int ledge = kChannels;  // depth channel of the plateau's start
  int cedge = 0;          // plateau concentration, atomic fraction x 10000
  int lcut = kChannels;   // depth channel from which the element is absent
};
CompositionEdge edge_find(const Channels& profile, int lconv, double pasn);

// The edges of the detected elements 1..nele, from their matrix columns and
// the depths their conversions reached.
struct CompositionEdges {
  int nele = 0;
  Arr1<int, kMaxElements> ledge{}, cedge{}, lcut{};  // as CompositionEdge, by element
};
CompositionEdges edge_find(const ConcTable& conc, const Arr1<int, kMaxElements>& lconv, int nele,
                           double pasn);
// Puts them into the run's edges (the matrix elements' edges stay).
void commitEdges(State& s, const CompositionEdges& edges);

// Monitor window in the current matrix (emit, dmit); returns isuc.
int iteram(State& s, double p1);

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
