// What a spectrum file holds against what the engine reads of it, and its
// rebinning into the engine's channels. The engine takes the second item of
// the first 1024 lines as the counts of channels 1 to 1024 and ignores the
// first item: a longer spectrum loses its counts beyond line 1024, a shorter
// one leaves the last channels empty, and a first column that is not a
// rising channel number (reversed, or all the same) goes unnoticed.
//
// Rebinning sums 2^k neighbouring channels into one, the smallest 2^k that
// brings the spectrum into 1024 channels. For the engine's linear
// calibration, which centres channel k at zero + (k - 1) x slope, the summed
// channel j holds the channels (j - 1) 2^k + 1 to j 2^k, centred at
//
//     zero' + (j - 1) slope',  slope' = slope x 2^k,
//                              zero'  = zero + (2^k - 1) x slope / 2,
//
// and a channel window is carried to the summed channels that hold its
// energies. A pulse-height-defect calibration cannot be carried so: its
// table follows the detector's response channel by channel from the surface
// edge with the deck's slope.
//
// Plain logic (Qt core only), tested without a display.
#pragma once

#include <QString>
#include <vector>

// The lines of a spectrum file with two numbers each (items separated by
// blanks or commas, as the engine reads them); blank lines are skipped.
struct SpectrumLines {
  bool opened = false;
  std::vector<double> channel;  // first item of each line
  std::vector<double> counts;   // second item (0 where it is missing or no number)
};
SpectrumLines readSpectrumLines(const QString& path);
SpectrumLines parseSpectrumLines(const QByteArray& text);

struct SpectrumShape {
  static constexpr int kEngineChannels = 1024;
  int lines = 0;
  double countsBeyond = 0;  // counts of the lines after line 1024
  // The first line whose first item is not above the one before (0: none);
  // decreases tells a step down from a repeat.
  int notRisingLine = 0;
  bool decreases = false;
  double before = 0, at = 0;  // the first items of that line and the one before

  bool tooLong() const { return countsBeyond > 0; }
  bool tooShort() const { return lines < kEngineChannels; }
};
SpectrumShape spectrumShape(const SpectrumLines& lines);

// The number of neighbouring channels summed into one (a power of 2): the
// smallest that brings `lines` channels into 1024; 1 when they fit.
int rebinFactor(int lines);
// The summed counts: channel j the sum of channels (j - 1) f + 1 to j f,
// 1024 channels (those beyond the spectrum's end hold 0).
std::vector<double> rebinCounts(const std::vector<double>& counts, int factor);
// The file's text as the engine reads it: 1024 lines "channel counts".
QByteArray spectrumText(const std::vector<double>& counts);

struct LinearCalibration {
  double slope = 0;  // keV per channel
  double zero = 0;   // keV
};
LinearCalibration rebinnedCalibration(const LinearCalibration& c, int factor);
// The summed channel that holds channel `channel` (1-based).
int rebinnedChannel(int channel, int factor);
// The rebinned file's name beside the original: "H.SPE" -> "H-rebin2.SPE",
// the folder part kept, the last suffix kept (the engine names the profile
// after the name without its last four characters).
QString rebinnedFileName(const QString& name, int factor);
