// Monitor normalisation and depth profiling: the monitor's counts in its
// window fix the absolute scale; each detected element's spectrum is cut into
// the energy intervals of successive depth steps and turned into atomic
// fractions relative to the monitor element.
#pragma once

#include <string>

#include "calibration.h"
#include "energydepth.h"
#include "state.h"

namespace erd {

using Channels = Arr1<int, kChannels>;

// Normalises on the monitor; returns isuc (1 success, 0 failure or a run
// that has ended).
int profilm(State& s, int bsup, int binf, double dxabsm);

// Converts detected element iele into its first profile; returns isuc (0
// also when the run has ended).
struct ReadyTable;
// With ready, the table built ahead for this element (see elementpass.h).
int profild(State& s, int iele, double& fkd, double& surfe, const ReadyTable* ready = nullptr);

// Fills the profile conc[..][iele] from spectrum det with the energy-depth
// table erd/eod, normalisation r and linear calibration ed (slope), bd (zero);
// remembers in lconv[iele] the deepest depth channel filled from the table.
// Returns 0, or the first depth channel whose concentration is not finite or
// beyond the integer range (its value, before truncation, in *badValue).
int abonde(State& s, double r, const EdTable& erd, const EdTable& eod, const Channels& det,
           double ed, double bd, double reta1, double reta2, int iele,
           double* badValue = nullptr);

// Counts of det between the energies eo2 (lower) and eo1 (upper), integrated
// over fractions of channels: with the linear calibration (surf) or with a
// calibration table (surf1, searching downward from ichn1, which it moves to
// the channel of eo1). Channels outside 1..1024 hold no counts.
double surf(double eo1, double eo2, const Channels& det, double ed, double bd);
double surf1(double eo1, double eo2, const Channels& det, CalColumn e, int& ichn1);

// The window of channel positions f2..f1 (integer parts i1, i2) integrated.
double integrate(const Channels& det, double f1, double f2, long i1, long i2);

// Log helpers shared by the first conversion and the iterations: the first
// 22 characters of a file name, blank-padded (A22); an empty line, 10X and
// the time stamp, then the given record; the record of a detector spectrum
// that has been read.
std::string a22(const std::string& name);
std::string stamped(const std::string& second);
void logSpectrumRead(State& s, const std::string& name);

// Profile column iele of the matrix to and from a channel array.
void columnToChannels(const State& s, int iele, Channels& out);
void channelsToColumn(State& s, int iele, const Channels& in);

// A real rounded to a concentration: x truncated toward zero, kept within
// the integer range (NaN gives 0).
int truncToInt(double x);

}  // namespace erd
