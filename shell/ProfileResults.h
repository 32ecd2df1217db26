// The profile plot's views of a run's results: the engine's results tables
// (tarvex --csv, "<profile file>.csv") read back, and from them and the
// profile files the curves the plot shows: depth in the deck's unit, in
// 10^15 at/cm2, in ug/cm2 or, with a density, in nm; concentrations relative
// to the monitor (as the engine writes them) or normalised so that the
// detected elements sum to 100 at.% at each depth; the counting uncertainty
// as a band below and above each curve. The view is remembered in a small
// settings file. Plain logic (Qt core only), tested without a display.
#pragma once

#include <QString>
#include <vector>

// A row of a results table (the engine's reading rule, resultsrows.h); cells
// that do not read are NaN (depth, conc, counts), not there (haveAt, haveUg)
// or 0 (sigma).
struct ResultsTableRow {
  double depth = 0;  // deck's unit
  double atcm2 = 0, ugcm2 = 0;
  bool haveAt = false, haveUg = false;
  double conc = 0;  // fraction of the monitor
  double counts = 0;
  double sigma = 0;  // fraction of the monitor
};

struct ResultsTable {
  QString depthUnit;  // the deck's unit as the header names it ("E16 at/cm2", "ug/cm2")
  std::vector<ResultsTableRow> rows;  // depth channels 1, 2, ... in order
};

// False when the file is missing, is no regular file, holds a line beyond
// the engine's bound or holds no header line.
bool readResultsTable(const QString& path, ResultsTable& out);

enum class DepthUnit { Deck, E15AtCm2, UgCm2, Nm };

struct ProfileView {
  DepthUnit unit = DepthUnit::Deck;
  bool atomicPercent = false;    // normalised to 100 at.% of the detected elements
  bool uncertainty = false;      // the band of one standard deviation
  double density = 0;            // g/cm3 of the sample, for nm; 0 = none
  bool spectraInEnergy = false;  // the spectrum plot over keV, not channels

  bool operator==(const ProfileView& o) const {
    return unit == o.unit && atomicPercent == o.atomicPercent && uncertainty == o.uncertainty &&
           density == o.density && spectraInEnergy == o.spectraInEnergy;
  }
};

// "ombrel.view": lines "depth deck|1e15|ug|nm", "at-percent 0|1",
// "uncertainty 0|1", "density <g/cm3>", "spectra channel|keV". Unknown or missing lines keep the
// defaults.
ProfileView readProfileView(const QString& path);
bool writeProfileView(const QString& path, const ProfileView& view);

// One detected element of a run: its profile file's 1024 records and, when
// the run wrote it, its results table.
struct ElementResults {
  QString label;
  std::vector<double> depth;  // profile file, column 1 (deck's unit)
  std::vector<double> value;  // profile file, column 2 (fraction x 10000)
  bool haveTable = false;
  ResultsTable table;
};

struct ProfileCurve {
  QString name;
  std::vector<double> x, y, lower, upper;  // one point per profile record
  std::vector<double> sigma;               // the counting uncertainty of y (0: none)
};

struct ProfileCurves {
  std::vector<ProfileCurve> curves;  // in element order
  QString xTitle;                    // "Depth (...)"; empty: unknown unit
  QString error;                     // why the view cannot be made (then no curves)
};

// The depth of every profile record: in the deck's unit (the profile files'
// first column) and in the unit of the view (from the results tables of the
// last pass beyond the deck's unit, continued beyond the deepest converted
// channel with the last step). error says why the view's unit cannot be made.
struct ProfileDepths {
  std::vector<double> deck, shown;
  QString deckUnit;  // as the results tables name it; empty without them
  QString xTitle;
  QString error;
};
ProfileDepths profileDepths(const std::vector<ElementResults>& elements, const ProfileView& view);

// Depths in the deck's unit (a profile read from a file) put on the run's
// scale of the view: linear between the records' depths, beyond them with
// the first or last step. False, with the depths unchanged, when the scale
// has an error or no increasing depths.
bool convertDeckDepths(const ProfileDepths& scale, std::vector<double>& depths);

// The curves of a view. Concentrations are the profile files' (value /
// 10000, as the plot has always shown them; the tables hold them with full
// precision), uncertainties the results tables' (none without them). Depths
// other than the
// deck's unit come from the tables (the matrix of the last pass), shared by
// every element, and continue beyond the deepest converted channel with the
// last step. Normalised to at.%, the curves and their band have gaps where
// atomicPercentShown() is false, and the band stays inside 0 to 100 %.
ProfileCurves profileCurves(const std::vector<ElementResults>& elements, const ProfileView& view);

// The normalisation to 100 at.% of the detected elements is made only where
// their counts support it: at depths at or below the surface (the top of
// the record's depth channel not above it, in the deck's unit) and where the
// counts of the detected elements that have a results table sum to at least
// kAtomicPercentMinCounts in the record. Fewer counts make the sum, and with
// it every fraction, a matter of a few counts (16 H counts alone read as
// 100 at.% H); the curves have a gap there (NaN). Without any results table
// the counts are unknown and only the surface bounds the normalisation.
// Fifty counts hold the sum to a counting uncertainty of about 14 %.
constexpr double kAtomicPercentMinCounts = 50;
std::vector<bool> atomicPercentShown(const std::vector<ElementResults>& elements,
                                     std::size_t records);

// The legend name of an element's curve: the label for concentrations
// relative to the monitor, "label (at.%)" when normalised.
QString curveName(const QString& label, const ProfileView& view);
