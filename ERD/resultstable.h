// The results table: beside every profile file a run writes, a text table
// "<profile file>.csv" with one row per depth channel the conversion filled:
// the depth in the deck's unit, in at/cm2 and in ug/cm2, the concentration
// relative to the monitor with full precision (the number the profile file
// rounds), the counts integrated into the channel and the statistical
// uncertainty of the concentration. Written only when the run asks for it
// (tarvex --csv); without it the run is unchanged.
//
// Uncertainty. A channel with N counts (the fractional-channel integral of
// the element's spectrum over the channel's energy interval) and the monitor
// window with Nmon counts give the concentration c = N x u, u being the
// concentration of one count (normalisation over cross section). Counting
// statistics, sqrt(N) and sqrt(Nmon) combined in quadrature:
//
//     sigma = u x sqrt(N + N^2 / Nmon) = c x sqrt(1/N + 1/Nmon).
//
// A channel without counts (N <= 0) gets the upper limit of a one-count
// channel, u x sqrt(1 + 1/Nmon); an empty monitor window counts as one count.
//
// Depths. The depth of channel k is the depth of its top, (k - 6) x step, as
// in the profile file. The conversion between 10^16 at/cm2 and ug/cm2 takes
// the mean atom mass of the matrix the pass converted in, channel by channel
// from the surface down: the monitor element alone in the initial
// conversion, the sample matrix of the iteration otherwise (the components
// and weights of its stopping power, here as atomic fractions). A depth
// channel whose matrix has no mean mass, and every channel below it, has no
// converted depth (an empty cell). Above the surface the surface channel's
// mass is continued.
#pragma once

#include <string>

#include "runinput.h"
#include "runsetup.h"
#include "state.h"

namespace erd {

// 1 E16 at/cm2 of atoms of mass 1 amu, in ug/cm2.
constexpr double kUgPerE16AtAmu = 1e16 * 1.66053906660e-24 * 1e6;

struct ResultsTable {
  std::string deck;  // the deck's text as the run read it, for the comment block

  // The element being converted, filled by the conversion (abonde).
  Arr1<char, kChannels> filled{};      // 1 where the conversion set the channel
  Arr1<double, kChannels> fraction{};  // concentration relative to the monitor
  Arr1<double, kChannels> counts{};    // counts integrated into the channel
  Arr1<double, kChannels> perCount{};  // concentration of one count
  Arr1<double, kChannels> meanMass{};  // mean atom mass of the matrix (amu), 0 = none
};

// Start of a conversion of element iele: clears the channels and takes the
// mean masses of the matrix the conversion is about to use (the components'
// masses from `setup`, the monitor's from `in`).
void beginResultsColumn(const RunInput& in, const RunSetup& setup, const State& s, ResultsTable& t);

// One depth channel set by the conversion.
inline void noteResultsChannel(ResultsTable& t, int k, double counts, double fraction,
                               double perCount) {
  if (k < 1 || k > kChannels) return;
  t.filled[k] = 1;
  t.counts[k] = counts;
  t.fraction[k] = fraction;
  t.perCount[k] = perCount;
}

// Uncertainty of a channel (see above).
double countingUncertainty(double counts, double fraction, double perCount, double monitorCounts);

// The table's text for element iele whose profile file `profile` has just
// been written (name as the run knows it, with its pass prefix); the deck's
// items (the element's symbol, the mode, the monitor window) from `in`.
std::string resultsTableText(const State& s, const RunInput& in, const ResultsTable& t, int iele,
                             const std::string& profile);

// Writes "<working directory><profile>.csv"; a file that cannot be written
// aborts the run, as a profile file does.
void writeResultsTable(State& s, const RunInput& in, const ResultsTable& t, int iele,
                       const std::string& profile);

// Shortest text of a real that reads back as the same double ("%.15g", else
// "%.17g"); non-finite values as "nan", "inf", "-inf".
std::string exactReal(double v);

}  // namespace erd
