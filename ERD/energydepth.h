// Energy-depth conversion: the projectile walks into the sample one depth step
// at a time and the detected particle produced at each depth is followed back
// out to the detector (forward tables); the inverse search finds the depth at
// which a detected energy of the monitor particle was produced.
#pragma once

#include "state.h"

namespace erd {

// erd[i]: projectile energy (MeV) at depth i - 1 steps; eod[i]: energy at the
// detector, behind the absorber, of the particle produced there. Entries 1..n
// are valid (n <= 498), the rest 0.
using EdTable = Arr1<double, kTableSize>;

// Crosses an absorber of thickness t with stopping-table entry (type, j):
// t / pasn whole steps (at most 1000 sub-steps of t / 1000). sign -1 follows
// the particle forward (losing energy), +1 backwards (regaining it).
double absorberWalk(State& s, double energy, double t, int type, int j, int sign = -1);

// Table of element iele in the pure monitor matrix of the initial conversion.
void eoderd(State& s, double fkd, double pasn, double p1, double p2d, double dxabs, double ein,
            EdTable& erd, EdTable& eod, double efin, int iele);

// The same table in the current depth-dependent sample matrix.
void eoderdMatrix(State& s, double fkd, double pasn, double p1, double p2d, double dxabs,
                  double ein, EdTable& erd, EdTable& eod, double efin, int iele);

// Production depth dx (steps) and projectile energy ereac there of a monitor
// particle leaving the sample with eout. ereac = -1: not reached within 499
// steps; ereac = -2: above what the surface produces (dx unchanged in both).
// erdx1 in the pure monitor matrix, erdx2 in the current sample matrix.
void erdx1(State& s, double fkm, double eout, double& ereac, double& dx);
void erdx2(State& s, double fkm, double eout, double& ereac, double& dx);

}  // namespace erd
