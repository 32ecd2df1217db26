// The stopping table: ion/target pairs indexed by ion type 1..5 and element
// index 1..30, the stopping power of an entry, the stopping power of an ion
// type in the depth-dependent sample matrix, and the table dump.
#pragma once

#include <string>

#include "state.h"

namespace erd {

// Stopping power of entry (t, j) at e MeV, in MeV per depth unit. A negative
// energy writes its record to the log, sets PROGRESS.ERD to -1 and ends the
// process with status 0.
double dedx(State& s, double e, int t, int j);

// Stopping power of ion type t at e MeV in the sample matrix at depth
// channel k (1..1024) by Bragg's rule: the components' mean weighted by their
// atomic fractions in E16 at/cm2 (iunit != 0), by their mass fractions in
// ug/cm2 (iunit = 0).
double dedxit(State& s, double e, int t, int k);

// Writes the table to the log.
void showtable(State& s);

// Entry set-up: ion (characters 1-2 of the name, ion atomic number and mass)
// and target (characters 3-4, target atomic number).
void setIon(State& s, int t, int j, int z, double mass, const std::string& symbol);
void setTarget(State& s, int t, int j, int z, const std::string& symbol);

}  // namespace erd
