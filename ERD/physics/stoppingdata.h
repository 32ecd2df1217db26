// The stopping data a run loads and sets up: the stopping table's entries
// by ion type and element index, the loaded stopping coefficients, and the
// work the formulas keep between evaluations. Arrays are 1-based as in the
// physics notation (element index 1..30, ion type 1..5).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "deckrules.h"

namespace erd {

struct StopPairs;      // stopping.h
struct StoppingModel;  // stoppingmodel.h

constexpr int kMaxElements = kMaxDetectedElements;  // element indices 1..30
constexpr int kIonTypes = 5;                        // stopping-table ion types 1..5

// The ions of the stopping table's entries, by the number the table and its
// dump give them: the beam, the particle detected in the monitor window, the
// particle detected for an element, that particle in its absorber foil, and
// the monitor's particle in its absorber foil.
enum class IonType : int {
  Beam = 1,
  MonitorParticle = 2,
  Detected = 3,
  Absorber = 4,
  MonitorAbsorber = 5
};

// The table's index of an ion type.
constexpr int ionIndex(IonType t) { return static_cast<int>(t); }

struct StoppingTable {  // stopping table, [ion type 1..5][element 1..30]
  Arr1<Arr1<std::string, kMaxElements>, kIonTypes> tname{};  // 4 characters
  // itable[1][t][j]: ion atomic number; itable[2][t][j]: target atomic number
  Arr1<Arr1<Arr1<int, kMaxElements>, kIonTypes>, 2> itable{};
  Arr1<Arr1<double, kMaxElements>, kIonTypes> tmass{};  // ion mass, amu
};

struct StoppingCoefficients {
  std::array<std::array<double, 55>, 94> coef{};  // coef[1..93][1..54]
  int iunit = 0;                                  // depth unit: 0 ug/cm2, otherwise E16 at/cm2
  // Set by loadStoppingCoefficients (coefficients written otherwise leave both false, and
  // the stopping formulas then keep nothing between evaluations): the table
  // is the one loaded, and its effective-charge grid (row 93, columns
  // 22..39) is non-decreasing, so that it can be searched by bisection.
  bool loaded = false;
  bool qGridSorted = false;
  // Set by loadStoppingCoefficients with the table: the terms of every ion/target pair that
  // do not depend on the energy. Never changed once made (the threads of a
  // pass read it together); null when the coefficients were written
  // otherwise, and the formulas then compute those terms at each evaluation.
  std::shared_ptr<const StopPairs> pairs;
  // The stopping chosen besides the default (a table's electronic stopping,
  // nuclear stopping); null: these coefficients alone.
  std::shared_ptr<const StoppingModel> model;
  // Factors on the stopping of each ion type, for the reruns of an
  // uncertainty budget; a run of a deck leaves them unset and unused.
  bool scaled = false;
  Arr1<double, kIonTypes> scale{1, 1, 1, 1, 1, 1};
};

// Work of the stopping formulas kept between evaluations, valid for the
// coefficients as loadStoppingCoefficients loaded them: the terms that depend only on the
// ion's energy per mass, from the last evaluation (a stopping power in the
// sample matrix asks for the same energy once per component). One per
// thread of evaluations; it never changes a result.
struct StopMemo {
  double e = -1;       // keV/amu of the terms below (a NaN never matches)
  double zetaExp = 0;  // exp(-(7.6 - max(ln e, 0))^2)
  int vfColumn = 0;    // Fermi-velocity grid column of min(e, 9999)
};

}  // namespace erd
