// What the run derives from the deck once, right after it has been read:
// the angles in radians, the paths per depth step, the detection ratios
// relative to the monitor's, the monitor's detected particle, the atom masses
// by element index and the components of the sample matrix the iterations
// weigh. Made by runSetup from the run input and never changed afterwards
// (the run driver holds it as const RunSetup& next to the const RunInput&).
// Arrays are 1-based by element index, as in the engine's records.
#pragma once

#include "channeltables.h"
#include "runinput.h"
#include "stoppingdata.h"

namespace erd {

// The entries 1..kMaxElements that make the sample matrix of the iterations:
// the detected elements, or the matrix elements after them when the deck
// gives a matrix; and the entry asked where no component is present (the
// first component of the monitor's atom mass, else entry 1).
struct MatrixComponents {
  int first = 1, last = 0;
  int fallback = 1;
};

struct RunSetup {
  double reta1 = 0;                    // beam incidence from the surface, radians
  double retam = 0;                    // monitor detector angle from the surface, radians
  Arr1<double, kMaxElements> reta2{};  // detector angles from the surface, radians [1..nele]
  double p1 = 0;                       // beam path per depth step (depth unit)
  double p2m = 0;                      // monitor particle's path per depth step (depth unit)
  Arr1<double, kMaxElements> p2d{};    // detected particle's path per depth step (depth unit)
  Arr1<double, kMaxElements> ratio{};  // detection ratio relative to the monitor's
                                       // (the deck's ratio / romegam) [1..nele]
  DetectedParticle monitorDetected;    // the monitor's detected particle: the monitor atom
                                       // (type "ERD"), else the scattered projectile
  // Atom masses, amu: the detected elements [1..nele], then the matrix
  // elements of modes -1..-3 [nele+1..nele+tofele]; 0 elsewhere.
  Arr1<double, kMaxElements> amass{};
  // Matrix elements the iterations weigh after the detected ones: the
  // deck's tofele in modes -1..-3, 0 otherwise (the detected elements are
  // then the matrix).
  int tofele = 0;
  MatrixComponents matrix;  // the sample matrix's entries (from nele and tofele)
};

// The derived values of the run input `in`.
RunSetup runSetup(const RunInput& in);

}  // namespace erd
