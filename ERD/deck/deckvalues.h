// The physical sense of the deck's values, checked as each record is read:
// masses, ratios, absorbers, zero offsets and atomic numbers inside their
// physical ranges, energies and slopes positive, angles inside the geometry
// the detected particle allows, channels inside 1-1024 and in order. A deck
// that describes no experiment is rejected like one beyond the engine's limits.
#pragma once

#include "deck.h"
#include "runinput.h"

namespace erd {

// Every check that fails gives the record "<LABEL>=<value> IN DECK RECORD
// <n> (<record>) <reason>", then "DECK REJECTED". A value outside its
// physical range (deckrules.h) reads "IS OUTSIDE <lo> TO <hi>", a bound the
// range excludes followed by " (EXCLUDED)"; values that are not positive,
// negative or outside an angle's geometry keep their own reasons ("IS NOT
// POSITIVE", "IS NEGATIVE", "IS NOT BETWEEN 0 AND 90 DEGREES").
// Masses 0.5 to 300 u, ratios 1E-06 to 1000000, absorbers 0 to 1000000,
// atomic numbers 1 to 92, angles 0.01 up to (not including) their maximum;
// zero offsets (keV) within plus or minus 1000 times the beam energy (MeV).

// Record 4: mp a mass; iz1 an atomic number; tetain an angle below 90
// degrees; ein, pasn, alpha_slope positive; efin between 0 and ein, both
// excluded; iunit 0 or 1.
DeckOutcome checkBeamValues(const BeamRecord& b);
// Record 5: mcmon a mass, izmon an atomic number, romegam a ratio, dxabsm an
// absorber, slopem positive, zerom a zero offset for the beam energy, arhom
// not negative; retam an angle below 90 degrees for "ERD", below 180 for
// "RBS" (any other type is taken as "RBS"); 1 <= binf <= bsup <= 1024.
DeckOutcome checkMonitorValues(const MonitorRecord& m, double beamEnergy);
// Record 7 of element index ik: amass a mass, izdet an atomic number, ratio
// a ratio, dxabs an absorber, slope positive, zero a zero offset for the beam
// energy, arho not negative; reta2 an angle below 90 degrees for "ERD", 180
// otherwise.
DeckOutcome checkElementValues(const ElementRecord& e, int ik, double beamEnergy);
// Mode records of matrix element index jj (nele+1 onwards): the mass a mass;
// in modes -2 and -3 the symbol one of the element table (atomic number 1 to
// 92); in mode -1 the plateau cedge not negative; in mode -2 the atomic
// fraction inside 0 to 1.
DeckOutcome checkMatrixValues(const RunInput& in, int jj);
// Stratum st (mode -3): 1 <= inf <= sup <= 1024, inf above the sup of the
// stratum before, every fraction inside 0 to 1.
DeckOutcome checkStratumValues(const RunInput& in, int st);

}  // namespace erd
