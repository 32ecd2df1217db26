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
// and weights of its stopping power, here as atomic fractions). Below a
// depth channel whose matrix has no mean mass the converted depth is not
// known (an empty cell): the top of every deeper channel lies beneath it.
// Above the surface the surface channel's mass is continued.
#pragma once

#include <string>
#include <vector>

#include "channelfile.h"
#include "resultsrows.h"
#include "runinput.h"
#include "state.h"
#include "stoptable.h"

namespace erd {

// 1 E16 at/cm2 of atoms of mass 1 amu, in ug/cm2.
constexpr double kUgPerE16AtAmu = 1e16 * 1.66053906660e-24 * 1e6;

struct ResultsTable {
  std::string deck;                   // the deck's text as the run read it, for the comment block
  std::vector<std::string> stopping;  // the stopping chosen besides the default, one line each

  // The element being converted, filled by the conversion (concentrationProfile).
  Arr1<char, kChannels> filled{};      // 1 where the conversion set the channel
  Arr1<double, kChannels> fraction{};  // concentration relative to the monitor
  Arr1<double, kChannels> counts{};    // counts integrated into the channel
  Arr1<double, kChannels> perCount{};  // concentration of one count
  Arr1<double, kChannels> meanMass{};  // mean atom mass of the matrix (amu), 0 = none
};

// Mean atom mass (amu) of a pass's matrix by depth channel 1..1024.
using ChannelMasses = Arr1<double, kChannels>;

// The matrix of the initial conversion: the monitor element (mass mcmon)
// at every depth.
ChannelMasses monitorMasses(double mcmon);

// The sample matrix of an iteration: its components c (the entries of its
// stopping power, atom masses amass by element index) weighted by their
// atomic fractions at each depth (their profiles in `matrix` above their
// composition edges, the plateaus below, nothing from their cuts on); where
// none weighs anything, the mass of the components' fallback entry (the
// entry the stopping power asks there).
ChannelMasses matrixMeanMasses(const SampleMatrix& matrix, const MatrixEdges& edges,
                               const Arr1<double, kMaxElements>& amass, MatrixComponents c);

// Start of a conversion: clears the channels and takes the mean masses of
// the matrix the conversion is about to use.
void beginResultsColumn(ResultsTable& t, const ChannelMasses& meanMass);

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

// What an element's table says of its pass besides the deck: which pass,
// the monitor window's counts, and the spectra as found on disk.
struct ResultsPass {
  int itt = 0;              // 0 the initial conversion, then the iteration (the one pass
                            // of modes -1..-3)
  long nmon = 0;            // counts in the monitor window
  std::string monitorFile;  // the monitor spectrum read (its path, after the case-blind lookup)
  std::string elementFile;  // the element's spectrum read
};

// The pass itt of element iele with the window's counts nmon; the spectra
// looked up under the deck's working directory as the reading does.
ResultsPass resultsPass(const RunInput& in, int iele, int itt, long nmon);

// The table's text for element iele (the deck's items from `in`: symbol,
// mode, monitor window, depth unit and step) whose profile file, at
// profilePath, has just been written in pass `pass`.
std::string resultsTableText(const RunInput& in, int iele, const ResultsPass& pass,
                             const ResultsTable& t, const std::string& profilePath);

// The table's file beside the profile file at profilePath: "<profile>.csv".
std::string resultsTablePath(const std::string& profilePath);

// A table read back for the rows it lists: readResultsTableRows (resultsrows.h).

// Writes the table's text beside the profile file at profilePath; a file
// that cannot be written ends the run (commitFileWrite), as a profile does.
FileWrite writeResultsTable(const std::string& profilePath, const std::string& text);

// Shortest text of a real that reads back as the same double ("%.15g", else
// "%.17g"); non-finite values as "nan", "inf", "-inf".
std::string exactReal(double v);

}  // namespace erd
