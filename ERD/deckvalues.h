// The physical sense of the deck's values, checked as each record is read:
// masses, energies, ratios and slopes positive, angles inside the geometry the
// detected particle allows, channels inside 1-1024 and in order. A deck that
// describes no experiment is rejected like one beyond the engine's limits.
#pragma once

#include "deck.h"
#include "runinput.h"

namespace erd {

// Record 4: mp, ein, pasn, alpha_slope positive; tetain between 0 and 90
// degrees, both excluded.
DeckOutcome checkBeamValues(const BeamRecord& b);
// Record 5: mcmon, romegam, slopem positive; dxabsm not negative; retam
// between 0 and 90 degrees for "ERD", 0 and 180 for "RBS" (any other type is
// taken as "RBS"); 1 <= binf <= bsup <= 1024.
DeckOutcome checkMonitorValues(const MonitorRecord& m);
// Record 7 of element index ik: amass, ratio, slope positive; dxabs not
// negative; reta2 between 0 and 90 degrees for "ERD", 0 and 180 otherwise.
DeckOutcome checkElementValues(const ElementRecord& e, int ik);
// Mode records of matrix element index jj (nele+1 onwards): the mass positive;
// in mode -1 the plateau cedge not negative; in mode -2 the atomic fraction
// inside 0 to 1.
DeckOutcome checkMatrixValues(const RunInput& in, int jj);
// Stratum st (mode -3): 1 <= inf <= sup <= 1024, inf above the sup of the
// stratum before, every fraction inside 0 to 1.
DeckOutcome checkStratumValues(const RunInput& in, int st);

}  // namespace erd
