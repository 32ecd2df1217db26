// Building and writing the results table beside a profile file.
#include "resultstable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "channelfile.h"
#include "driver.h"
#include "filecase.h"
#include "stoptable.h"
#include "textio.h"

#ifndef TARVEX_VERSION
// Used when the build does not define the macro, so the table's first line still has a version to
// print.
#define TARVEX_VERSION "unknown"
#endif

namespace erd {

namespace {

// Any other unit code gets a neutral name, and resultsTableText then leaves both converted depth
// columns empty.
std::string unitText(int iunit) {
  if (iunit == 0) return "ug/cm2";
  if (iunit == 1) return "E16 at/cm2";
  return "deck unit";
}

// Pass 0 is tested before the mode, so the initial conversion reads the same in every mode. Modes
// -1 to -3 make one pass and are named by their matrix; the others show the pass number.
std::string passText(int itt, int nit) {
  if (itt == 0) return "initial conversion";
  switch (nit) {
    case -1:
      return "one pass in the matrix of the profile files";
    case -2:
      return "one pass in a matrix of uniform composition";
    case -3:
      return "one pass in a matrix of strata";
    default:
      return "iteration " + std::to_string(itt);
  }
}

}  // namespace

// Non-finite values are spelled out here because printf's own text for them can differ between
// platforms, for instance in the sign of a NaN.
std::string exactReal(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  // Reading the text back decides the precision: 0.1 stays "0.1", but 0.1 + 0.2 prints as "0.3"
  // with 15 digits, which is another double, so it becomes "0.30000000000000004".
  if (std::strtod(buf, nullptr) != v) std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

ChannelMasses monitorMasses(double mcmon) {
  ChannelMasses m{};
  for (int k = 1; k <= kChannels; ++k) m[k] = mcmon;
  return m;
}

// Gives each depth channel the mean of the component masses weighted by atomic fraction. The
// component range is clipped to the element arrays first; if nothing is left of it, every channel
// takes the fallback mass.
ChannelMasses matrixMeanMasses(const SampleMatrix& matrix, const MatrixEdges& edges,
                               const Arr1<double, kMaxElements>& amass, MatrixComponents c) {
  const int first = std::max(c.first, 1), last = std::min(c.last, kMaxElements);
  // Without any weight at a depth the stopping power falls back on the
  // components' fallback entry; so does the mean mass.
  const double fallback = amass[static_cast<std::size_t>(std::clamp(c.fallback, 1, kMaxElements))];
  ChannelMasses m{};
  for (int k = 1; k <= kChannels; ++k) {
    double atoms = 0, mass = 0;
    for (int j = first; j <= last; ++j) {
      const double w =
          atomicFraction(k, matrix.conc[k][j], edges.ledge[j], edges.cedge[j], edges.lcut[j]);
      atoms += w;
      mass += w * amass[j];
    }
    // Dividing by the summed weights means they need not add up to 1. Weights 0.2 and 0.6 for
    // masses 16 and 28 give (3.2 + 16.8) / 0.8 = 25, the same as weights 0.25 and 0.75.
    m[k] = atoms != 0 ? mass / atoms : fallback;
  }
  return m;
}

// Has to run before the conversion notes its first channel: a flag left in `filled` from the
// previous element would put that element's row into this table.
void beginResultsColumn(ResultsTable& t, const ChannelMasses& meanMass) {
  t.filled.fill(0);
  t.fraction.fill(0);
  t.counts.fill(0);
  t.perCount.fill(0);
  t.meanMass = meanMass;
}

// With 100 counts, fraction 0.5 and 400 monitor counts the result is 0.5 x sqrt(0.01 + 0.0025),
// about 0.056. The absolute values keep the uncertainty from going negative when the concentration
// is.
double countingUncertainty(double counts, double fraction, double perCount, double monitorCounts) {
  const double m = monitorCounts > 0 ? monitorCounts : 1;
  // Written as a negated comparison so that a NaN count also takes this branch. The limit is built
  // from perCount because the fraction of an empty channel is 0 and would give no uncertainty at
  // all.
  if (!(counts > 0)) return std::fabs(perCount) * std::sqrt(1 + 1 / m);
  return std::fabs(fraction) * std::sqrt(1 / counts + 1 / m);
}

ResultsPass resultsPass(const RunInput& in, int iele, int itt, long nmon) {
  ResultsPass p;
  p.itt = itt;
  p.nmon = nmon;
  p.monitorFile = resolveFileCase(channelFilePath(in.header.wdir, in.monitor.specm));
  // An element index outside the detected range leaves elementFile empty instead of reading past
  // the deck's element list.
  if (iele >= 1 && iele <= kMaxDetectedElements)
    p.elementFile = resolveFileCase(
        channelFilePath(in.header.wdir, in.element[static_cast<std::size_t>(iele)].ider));
  return p;
}

// Builds the whole table in memory: "#" comment lines first, then the column header, then one row
// for each filled channel. Nothing is written here; the text goes to writeResultsTable.
std::string resultsTableText(const RunInput& in, int iele, const ResultsPass& pass,
                             const ResultsTable& t, const std::string& profilePath) {
  const int iunit = in.beam.iunit;
  const std::string unit = unitText(iunit);
  const double step = in.beam.pasn;
  const std::string element = iele >= 1 && iele <= kMaxDetectedElements
                                  ? in.element[static_cast<std::size_t>(iele)].recdet
                                  : std::string();
  std::string out;
  out += "# " + std::string(kBanner) + ", version " + TARVEX_VERSION + "\n";
  for (const std::string& line : t.stopping) out += "# " + line + "\n";
  out += "# results table of the profile file " + profilePath + "\n";
  out += "# element " + rtrim(element) + " (deck element " + std::to_string(iele) + "), " +
         passText(pass.itt, in.mode.nit) + "\n";
  out += "# deck:\n";
  std::size_t start = 0;
  // Copies the deck line by line so that each line gets its own comment mark. Blank lines are kept
  // and a carriage return is dropped; a final newline adds no extra line, so "a\r\nb\n" yields
  // just the lines a and b.
  while (start < t.deck.size()) {
    std::size_t end = t.deck.find('\n', start);
    if (end == std::string::npos) end = t.deck.size();
    std::string line = t.deck.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out += "#   " + line + "\n";
    start = end + 1;
  }
  out += "# spectra read:\n";
  out += "#   monitor " + pass.monitorFile + ", window channels " +
         std::to_string(in.monitor.binf) + " to " + std::to_string(in.monitor.bsup) + ": " +
         std::to_string(pass.nmon) + " counts\n";
  out += "#   element " + pass.elementFile + "\n";
  out += "# depth: top of the depth channel, step " + exactReal(step) + " " + unit +
         "; at/cm2 and ug/cm2 through the mean atom mass of the " +
         (pass.itt == 0 ? std::string("monitor element (the matrix of the initial conversion)")
                        : std::string("sample matrix of this pass")) +
         "\n";
  out +=
      "# concentration: atomic fraction relative to the monitor element (the profile file "
      "holds it times " +
      std::to_string(kConcScale) + ", rounded)\n";
  out += "# counts: the element's counts integrated over the channel's energy interval\n";
  out +=
      "# uncertainty: counting statistics of the channel and of the monitor window, "
      "sqrt(N) of each in quadrature; a channel without counts gives the limit of one "
      "count\n";
  out += "depth [" + unit +
         "],depth [at/cm2],depth [ug/cm2],concentration [fraction of "
         "monitor],counts [counts],uncertainty [fraction of monitor]\n";

  // Depth in ug/cm2 (deck in at/cm2) or in E16 at/cm2 (deck in ug/cm2) of
  // the top of each channel, from the surface down; NaN where not known.
  auto stepOther = [&](int k) -> double {
    const double mm = t.meanMass[k];
    // A zero, negative, NaN or infinite mean mass gives NaN, which also keeps the division below
    // from running on zero.
    if (!(mm > 0) || !std::isfinite(mm)) return NAN;
    // Thickness of channel k in the other unit. A step of 100 E16 at/cm2 at mass 28 is 100 x 28 x
    // 0.0166054, about 46.5 ug/cm2; the division takes 46.5 ug/cm2 back to 100.
    return iunit == 1 ? step * mm * kUgPerE16AtAmu : step / (mm * kUgPerE16AtAmu);
  };
  Arr1<double, kChannels> other{};
  other.fill(NAN);
  if (iunit == 0 || iunit == 1) {
    // Channel 6 starts at the surface, so its top is depth 0 in either unit, even when its own
    // mass is unknown.
    other[6] = 0;
    // The top of channel k lies below channel k - 1, so that channel's thickness is added, not its
    // own. The running sum also carries a NaN on to all deeper channels.
    for (int k = 7; k <= kChannels; ++k) other[k] = other[k - 1] + stepOther(k - 1);
    const double above = stepOther(6);
    // Channels 1 to 5 lie above the surface and get negative depths, from -5 to -1 steps, each
    // converted with the mass of channel 6.
    for (int k = 1; k <= 5; ++k) other[k] = (k - 6) * above;
  }
  const double nmon = static_cast<double>(pass.nmon);
  auto cell = [](double v) { return std::isfinite(v) ? exactReal(v) : std::string(); };
  for (int k = 1; k <= kChannels; ++k) {
    // Channels the conversion never set get no row, so the listed depths can have gaps.
    if (!t.filled[k]) continue;
    const double depth = (k - 6) * step;
    // One of the two is the deck's own depth and the other comes from `other`; for a different
    // unit code both stay NaN and print as empty cells.
    double atcm2 = NAN, ugcm2 = NAN;
    if (iunit == 1) {
      atcm2 = depth * 1e16;
      ugcm2 = other[k];
    } else if (iunit == 0) {
      atcm2 = other[k] * 1e16;
      ugcm2 = depth;
    }
    out += exactReal(depth) + "," + cell(atcm2) + "," + cell(ugcm2) + "," +
           exactReal(t.fraction[k]) + "," + exactReal(t.counts[k]) + "," +
           exactReal(countingUncertainty(t.counts[k], t.fraction[k], t.perCount[k], nmon)) + "\n";
  }
  return out;
}

std::string resultsTablePath(const std::string& profilePath) { return profilePath + ".csv"; }

// The write result goes back to the caller, which has to act on a failure.
FileWrite writeResultsTable(const std::string& profilePath, const std::string& text) {
  return writeTextFile(resultsTablePath(profilePath), text);
}

}  // namespace erd
