// The results table of tarvex --csv: a run without the option is unchanged,
// other options are refused, and on a small experiment built here the
// table's concentrations round to the profile files' integers, its counts
// account for every count of the spectra, its uncertainties follow from the
// counts of the channel and of the monitor window, and its depths follow the
// deck's step and the matrix masses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "resultstable.h"
#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kShared = OMBREL_SHARED_DATA;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// A spectrum with `value` counts in channels lo..hi and none elsewhere.
std::string band(int lo, int hi, int value) {
  std::string t;
  for (int k = 1; k <= 1024; ++k)
    t += std::to_string(k) + " " + std::to_string(k >= lo && k <= hi ? value : 0) + "\n";
  return t;
}

// Cl 30 MeV on SiO2/Si, O and Si detected, monitor Si in channels 300-500 of
// its own spectrum; one iteration, so that the table comes from both the
// first conversion and an iteration.
const char* const kDeck =
    "wd/\n"
    "small.log\n"
    "O and Si, flat spectra\n"
    "CL 35 17 15 30 1 10 5.2 1\n"
    "SI 28.086 14 30 1 AL 0 16 120 0 ERD 300 500 MON.SPE\n"
    "2\n"
    "OX 16 8 30 1 AL 0 15 120 0 ERD O.SPE\n"
    "SI 28 14 30 1 AL 0 16 120 0 ERD SIE.SPE\n"
    "1 XXXXX   0   0\n";

struct Row {
  double depth, atcm2, ugcm2, conc, counts, sigma;
  bool haveUg;
};

struct Table {
  std::vector<std::string> comments;
  std::string header;
  std::vector<Row> rows;
};

double number(const std::string& cell) { return std::strtod(cell.c_str(), nullptr); }

Table readTable(const fs::path& p) {
  Table t;
  std::istringstream in(readFile(p));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("#", 0) == 0) {
      t.comments.push_back(line);
      continue;
    }
    if (t.header.empty()) {
      t.header = line;
      continue;
    }
    std::vector<std::string> cells;
    std::stringstream ls(line);
    for (std::string c; std::getline(ls, c, ',');) cells.push_back(c);
    if (cells.size() == 5) cells.push_back("");  // a trailing empty cell
    EXPECT_EQ(cells.size(), 6u) << line;
    if (cells.size() != 6) continue;
    t.rows.push_back({number(cells[0]), number(cells[1]), number(cells[2]), number(cells[3]),
                      number(cells[4]), number(cells[5]), !cells[2].empty()});
  }
  return t;
}

// The integers of a profile file, by record.
std::vector<long> profileValues(const fs::path& p) {
  std::vector<long> v;
  std::istringstream in(readFile(p));
  double depth;
  long c;
  while (in >> depth >> c) v.push_back(c);
  return v;
}

long monitorWindow(const fs::path& p, int lo, int hi) {
  std::istringstream in(readFile(p));
  long k, c, sum = 0;
  while (in >> k >> c)
    if (k >= lo && k <= hi) sum += c;
  return sum;
}

int runTarvex(const fs::path& dir, const std::string& options) {
  const std::string cmd =
      "cd '" + dir.string() + "' && '" + TARVEX_BIN + "' " + options + " < deck > stdout 2> stderr";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path prepare(const std::string& deck, const std::map<std::string, std::string>& spectra) {
  const fs::path dir = erd_test::scratchDir();
  fs::create_directories(dir / "wd");
  fs::copy_file(kShared / "SCOEF.95A", dir / "SCOEF.95A");
  fs::copy_file(kShared / "SCOEF.95B", dir / "SCOEF.95B");
  writeFile(dir / "deck", deck);
  for (const auto& [name, text] : spectra) writeFile(dir / "wd" / name, text);
  return dir;
}

std::string masked(const std::string& text) {
  static const std::regex stamp(
      "(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
      "[ 0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}");
  return std::regex_replace(text, stamp, "<time stamp>");
}

std::map<std::string, std::string> filesOf(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file())
      out[fs::relative(e.path(), root).generic_string()] = masked(readFile(e.path()));
  return out;
}

const std::map<std::string, std::string> kSpectra = {
    {"MON.SPE", band(100, 900, 50)},  // window 300-500: 201 x 50 counts
    {"O.SPE", band(600, 800, 40)},    // well inside O's converted range
    {"SIE.SPE", band(400, 880, 30)},
};

TEST(ResultsTableRun, WithoutTheOptionNothingChangesAndOtherOptionsAreRefused) {
  const fs::path plain = prepare(kDeck, kSpectra);
  const fs::path csv = prepare(kDeck, kSpectra);
  ASSERT_EQ(runTarvex(plain, ""), 0);
  ASSERT_EQ(runTarvex(csv, "--csv"), 0);
  auto a = filesOf(plain);
  auto b = filesOf(csv);
  for (const char* table :
       {"wd/0O.PRO.csv", "wd/0SIE.PRO.csv", "wd/1O.PRO.csv", "wd/1SIE.PRO.csv"}) {
    EXPECT_EQ(b.count(table), 1u) << table;
    b.erase(table);
  }
  EXPECT_EQ(a.size(), b.size());
  for (const auto& [name, text] : a) {
    EXPECT_TRUE(b.count(name)) << name;
    EXPECT_TRUE(b[name] == text) << name << " differs";
  }

  for (const char* bad : {"--CSV", "-c", "csv", "--csv --quiet"}) {
    const fs::path dir = prepare(kDeck, kSpectra);
    EXPECT_EQ(runTarvex(dir, bad), 2) << bad;
    const std::string first = std::string(bad).substr(std::string(bad).rfind(' ') + 1);
    EXPECT_EQ(readFile(dir / "stderr"),
              "tarvex: unknown option " + first +
                  "\n"
                  "usage: tarvex [--csv] [--stopping FILE] [--nuclear] < DECK\n"
                  "Reads the input deck on standard input and leaves the results in files.\n"
                  "  --csv            also write beside every profile file its results table\n"
                  "                   (<profile file>.csv: depths, concentration, counts, "
                  "uncertainty)\n"
                  "  --stopping FILE  electronic stopping from the GSTO stopping table FILE\n"
                  "                   instead of the SRIM-95 coefficients\n"
                  "  --nuclear        add the nuclear stopping (universal potential)\n")
        << bad;
    EXPECT_FALSE(fs::exists(dir / "PROGRESS.ERD")) << bad;
    EXPECT_EQ(readFile(dir / "stdout"), "") << bad;
    fs::remove_all(dir);
  }
  fs::remove_all(plain);
  fs::remove_all(csv);
}

TEST(ResultsTableRun, RowsAgreeWithProfilesSpectraAndStep) {
  const fs::path dir = prepare(kDeck, kSpectra);
  ASSERT_EQ(runTarvex(dir, "--csv"), 0) << readFile(dir / "stderr");
  ASSERT_EQ(readFile(dir / "PROGRESS.ERD"), " 101\n");
  const double nmon = static_cast<double>(monitorWindow(dir / "wd/MON.SPE", 300, 500));
  ASSERT_EQ(nmon, 201 * 50);
  const double step = 10;
  const double ugPerE16 = 1e16 * 1.66053906660e-24 * 1e6;
  const std::vector<long> o0 = profileValues(dir / "wd/0O.PRO");
  const std::vector<long> si0 = profileValues(dir / "wd/0SIE.PRO");

  struct Case {
    const char* table;
    const char* profile;
    double bandCounts;  // every count of the spectrum lies in the converted range
    const char* pass;
  } cases[] = {
      {"0O.PRO.csv", "0O.PRO", 201 * 40.0, "initial conversion"},
      {"0SIE.PRO.csv", "0SIE.PRO", 481 * 30.0, "initial conversion"},
      {"1O.PRO.csv", "1O.PRO", 201 * 40.0, "iteration 1"},
      {"1SIE.PRO.csv", "1SIE.PRO", 481 * 30.0, "iteration 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const Table t = readTable(dir / "wd" / c.table);
    const std::vector<long> pro = profileValues(dir / "wd" / c.profile);
    ASSERT_EQ(pro.size(), 1024u);
    EXPECT_EQ(t.header,
              "depth [E16 at/cm2],depth [at/cm2],depth [ug/cm2],concentration [fraction of "
              "monitor],counts [counts],uncertainty [fraction of monitor]");
    ASSERT_GE(t.comments.size(), 16u);
    EXPECT_EQ(t.comments[0], "# Tarvex - ERD depth profiling engine, version 1.0");
    EXPECT_EQ(t.comments[1], std::string("# results table of the profile file wd/") + c.profile);
    EXPECT_NE(t.comments[2].find(c.pass), std::string::npos) << t.comments[2];
    EXPECT_EQ(t.comments[3], "# deck:");
    EXPECT_EQ(t.comments[4], "#   wd/");
    EXPECT_EQ(t.comments[8], "#   SI 28.086 14 30 1 AL 0 16 120 0 ERD 300 500 MON.SPE");
    EXPECT_EQ(t.comments[12], "#   1 XXXXX   0   0");
    EXPECT_EQ(t.comments[13], "# spectra read:");
    EXPECT_EQ(t.comments[14], "#   monitor wd/MON.SPE, window channels 300 to 500: 10050 counts");
    EXPECT_EQ(t.comments[15],
              std::string("#   element wd/") + (c.profile[1] == 'O' ? "O.SPE" : "SIE.SPE"));

    // Channels 1 to n + 4 in order: five above the surface, then the steps.
    ASSERT_GT(t.rows.size(), 40u);
    double sum = 0;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
      const Row& r = t.rows[i];
      const int k = static_cast<int>(i) + 1;
      SCOPED_TRACE("depth channel " + std::to_string(k));
      EXPECT_EQ(r.depth, (k - 6) * step);
      EXPECT_EQ(r.atcm2, (k - 6) * step * 1e16);
      EXPECT_EQ(std::lround(std::trunc(r.conc * 10000 + 0.5)), pro[i]);
      sum += r.counts;
      if (r.counts > 0) {
        EXPECT_NEAR(r.sigma, r.conc * std::sqrt(1 / r.counts + 1 / nmon), 1e-12 * r.conc);
      } else {
        // One count's concentration, from a channel with counts close by
        // (the cross section changes by far less than 10% over 3 steps).
        EXPECT_EQ(r.conc, 0);
        EXPECT_GT(r.sigma, 0);
        for (std::size_t j = i > 3 ? i - 3 : 0; j < t.rows.size() && j <= i + 3; ++j) {
          if (!(t.rows[j].counts > 0)) continue;
          const double perCount = t.rows[j].conc / t.rows[j].counts;
          EXPECT_NEAR(r.sigma, perCount * std::sqrt(1 + 1 / nmon), 0.1 * perCount);
          break;
        }
        // Above the surface every channel takes the surface cross section.
        if (k <= 5) {
          EXPECT_EQ(r.sigma, t.rows[0].sigma);
        }
      }
    }
    EXPECT_NEAR(sum, c.bandCounts, 1e-6 * c.bandCounts);
    EXPECT_EQ(pro[t.rows.size()], 0);  // nothing beyond the filled channels

    // ug/cm2: the monitor's mass in the first conversion; in the iteration
    // the first step's matrix is the first conversion's surface channel.
    ASSERT_TRUE(t.rows[6].haveUg);
    if (c.table[0] == '0') {
      EXPECT_NEAR(t.rows[6].ugcm2, step * 28.086 * ugPerE16, 1e-12);
      EXPECT_NEAR(t.rows[30].ugcm2, 25 * step * 28.086 * ugPerE16, 1e-10);
      EXPECT_NEAR(t.rows[0].ugcm2, -5 * step * 28.086 * ugPerE16, 1e-10);
    } else {
      // The step below channel k takes the mean mass of the first
      // conversion's profiles there.
      std::size_t k = 6;
      while (k < 1024 && o0[k - 1] + si0[k - 1] == 0) ++k;
      ASSERT_LT(k, 200u);
      const double w0 = o0[k - 1], w1 = si0[k - 1];
      EXPECT_NEAR(t.rows[k].ugcm2 - t.rows[k - 1].ugcm2,
                  step * ugPerE16 * (16 * w0 + 28 * w1) / (w0 + w1), 1e-9);
    }
  }
  fs::remove_all(dir);
}

TEST(ResultsTableUncertainty, CountsOfChannelAndMonitorInQuadrature) {
  struct Case {
    const char* name;
    double counts, fraction, perCount, nmon, expected;
  } cases[] = {
      {"100 counts, 10000 monitor", 100, 0.5, 0.005, 10000, 0.5 * std::sqrt(0.01 + 0.0001)},
      {"fractional counts", 0.25, 0.001, 0.004, 400, 0.001 * std::sqrt(4 + 0.0025)},
      {"no counts: one count's limit", 0, 0, 0.004, 400, 0.004 * std::sqrt(1 + 0.0025)},
      {"empty monitor window as one count", 4, 0.2, 0.05, 0, 0.2 * std::sqrt(0.25 + 1)},
      {"no cross section", 0, 0, 0, 400, 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(erd::countingUncertainty(c.counts, c.fraction, c.perCount, c.nmon), c.expected)
        << c.name;
  EXPECT_EQ(erd::exactReal(0.1), "0.1");
  EXPECT_EQ(erd::exactReal(-50), "-50");
  EXPECT_EQ(erd::exactReal(1.0 / 3), "0.33333333333333331");
  EXPECT_EQ(std::strtod(erd::exactReal(1.0 / 3).c_str(), nullptr), 1.0 / 3);
}

// The text as composed from its inputs, to the character: the comment block
// names the profile, the element, the pass and the spectra; the depth in
// ug/cm2 is summed from the surface down through each channel's mean mass
// (continued above the surface), and below a channel whose matrix has no
// mean mass it is not known; a channel without counts takes one count's
// limit.
TEST(ResultsTableText, ComposedFromTheDeckThePassAndTheColumn) {
  auto in = std::make_unique<erd::RunInput>();
  in->beam.iunit = 1;
  in->beam.pasn = 10;
  in->monitor.binf = 300;
  in->monitor.bsup = 500;
  in->mode.nit = 3;
  in->element[2].recdet = "OX";
  auto t = std::make_unique<erd::ResultsTable>();
  t->deck = "wd/\r\nsmall.log\n3 XXXXX";
  erd::ChannelMasses masses = erd::monitorMasses(16);
  masses[8] = 0;  // no mean mass
  erd::beginResultsColumn(*t, masses);
  erd::noteResultsChannel(*t, 5, 4, 0.02, 0.005);
  erd::noteResultsChannel(*t, 6, 0, 0, 0.004);
  erd::noteResultsChannel(*t, 7, 100, 0.5, 0.005);
  erd::noteResultsChannel(*t, 8, 4, 0.02, 0.005);
  erd::noteResultsChannel(*t, 9, 2.5, 0.0125, 0.005);
  erd::noteResultsChannel(*t, 10, 4, 0.02, 0.005);
  erd::ResultsPass pass;
  pass.itt = 0;
  pass.nmon = 400;
  pass.monitorFile = "wd/mon.spe";
  pass.elementFile = "wd/O.SPE";
  const std::string head =
      "# Tarvex - ERD depth profiling engine, version 1.0\n"
      "# results table of the profile file wd/0O.PRO\n";
  const std::string deckAndSpectra =
      "# deck:\n"
      "#   wd/\n"
      "#   small.log\n"
      "#   3 XXXXX\n"
      "# spectra read:\n"
      "#   monitor wd/mon.spe, window channels 300 to 500: 400 counts\n"
      "#   element wd/O.SPE\n";
  const std::string columns =
      "# concentration: atomic fraction relative to the monitor element (the profile file holds "
      "it times 10000, rounded)\n"
      "# counts: the element's counts integrated over the channel's energy interval\n"
      "# uncertainty: counting statistics of the channel and of the monitor window, sqrt(N) of "
      "each in quadrature; a channel without counts gives the limit of one count\n"
      "depth [E16 at/cm2],depth [at/cm2],depth [ug/cm2],concentration [fraction of "
      "monitor],counts [counts],uncertainty [fraction of monitor]\n";
  const std::string rows =
      "-10,-1e+17,-2.65686250656,0.02,4,0.010049875621120889\n"
      "0,0,0,0,0,0.0040049968789001578\n"
      "10,1e+17,2.65686250656,0.5,100,0.055901699437494741\n"
      "20,2e+17,5.31372501312,0.02,4,0.010049875621120889\n"
      "30,3e+17,,0.0125,2.5,0.0079303609627809513\n"
      "40,4e+17,,0.02,4,0.010049875621120889\n";
  EXPECT_EQ(erd::resultsTableText(*in, 2, pass, *t, "wd/0O.PRO"),
            head + "# element OX (deck element 2), initial conversion\n" + deckAndSpectra +
                "# depth: top of the depth channel, step 10 E16 at/cm2; at/cm2 and ug/cm2 through "
                "the mean atom mass of the monitor element (the matrix of the initial "
                "conversion)\n" +
                columns + rows);

  // The pass as the mode names it.
  struct Case {
    int itt, nit;
    const char* pass;
  } cases[] = {
      {2, 3, "iteration 2"},
      {1, -1, "one pass in the matrix of the profile files"},
      {1, -2, "one pass in a matrix of uniform composition"},
      {1, -3, "one pass in a matrix of strata"},
  };
  for (const Case& c : cases) {
    in->mode.nit = c.nit;
    pass.itt = c.itt;
    const std::string text = erd::resultsTableText(*in, 2, pass, *t, "wd/0O.PRO");
    EXPECT_NE(
        text.find("# element OX (deck element 2), " + std::string(c.pass) + "\n" + deckAndSpectra +
                  "# depth: top of the depth channel, step 10 E16 at/cm2; at/cm2 and ug/cm2 "
                  "through the mean atom mass of the sample matrix of this pass\n" +
                  columns + rows),
        std::string::npos)
        << c.pass;
  }
}

// The mean mass of a pass's matrix at a depth: its components by their atomic
// fractions (profile above the edge, plateau below, nothing from the cut
// on); with no component present, the components' fallback entry (the
// monitor element when it is one of them, else entry 1).
TEST(ResultsTableMasses, SampleMatrixByDepth) {
  auto matrix = std::make_unique<erd::SampleMatrix>();
  auto edges = std::make_unique<erd::MatrixEdges>();
  erd::Arr1<double, erd::kMaxElements> amass{};
  amass[1] = 35;
  amass[2] = 16;  // O: 0.25 above channel 10, plateau 0.5, absent from 20
  amass[3] = 28;  // Si: 0.75, absent from 15
  for (int k = 1; k <= erd::kChannels; ++k) {
    matrix->conc[k][2] = 2500;
    matrix->conc[k][3] = 7500;
  }
  edges->ledge[2] = 10;
  edges->cedge[2] = 5000;
  edges->lcut[2] = 20;
  edges->ledge[3] = 1025;
  edges->lcut[3] = 15;
  struct Case {
    int fallback;
    int k;
    double mass;
  } cases[] = {
      {3, 1, 25},    {3, 9, 25},     // (0.25 x 16 + 0.75 x 28) / 1
      {3, 10, 23.2}, {3, 14, 23.2},  // (0.5 x 16 + 0.75 x 28) / 1.25
      {3, 15, 16},   {3, 19, 16},    // O alone
      {3, 20, 28},   {3, 1024, 28},  // nothing: the monitor element, a component
      {1, 20, 35},   {1, 9, 25},     // nothing: entry 1 when the monitor is none
  };
  for (const Case& e : cases) {
    const erd::MatrixComponents c{2, 3, e.fallback};
    const erd::ChannelMasses m = erd::matrixMeanMasses(*matrix, *edges, amass, c);
    EXPECT_EQ(m[e.k], e.mass) << "channel " << e.k << ", fallback entry " << e.fallback;
  }
}

// A table read back for its rows: as many as the conversion filled depth
// channels, whatever its comment block; a line beyond the bound or a file
// that is none stops the reading.
TEST(ResultsTableRows, CountedAfterTheHeaderWhateverTheComments) {
  const fs::path dir = erd_test::scratchDir();
  auto in = std::make_unique<erd::RunInput>();
  in->beam.iunit = 1;
  in->beam.pasn = 10;
  in->element[1].recdet = "HX";
  auto t = std::make_unique<erd::ResultsTable>();
  t->deck = "wd/\n# a deck line that looks like a comment\n\n3 XXXXX";
  erd::beginResultsColumn(*t, erd::monitorMasses(28));
  for (int k = 1; k <= 9; ++k) erd::noteResultsChannel(*t, k, 4, 0.02, 0.005);
  writeFile(dir / "written.csv",
            erd::resultsTableText(*in, 1, erd::ResultsPass{}, *t, "wd/1H.PRO"));
  writeFile(dir / "crlf.csv", "# comment\r\n\r\ndepth [x],a\r\n1,2\r\n\r\n#\r\n3,4\r\n");
  writeFile(dir / "header only.csv", "#\ndepth [x],a\n");
  writeFile(dir / "long.csv", "h\n1\n" + std::string(5000, '1') + "\n2\n");
  fs::create_directory(dir / "folder.csv");
  ASSERT_EQ(mkfifo((dir / "fifo.csv").c_str(), 0644), 0);
  using S = erd::ResultsTableRows::Status;
  struct Case {
    const char* file;
    S status;
    int rows;
  } cases[] = {
      {"written.csv", S::Read, 9},     {"crlf.csv", S::Read, 2},    {"WRITTEN.CSV", S::Read, 9},
      {"header only.csv", S::Read, 0}, {"long.csv", S::TooLong, 1}, {"missing.csv", S::Missing, 0},
      {"folder.csv", S::Missing, 0},   {"fifo.csv", S::Missing, 0},
  };
  for (const Case& c : cases) {
    const erd::ResultsTableRows r = erd::readResultsTableRows((dir / c.file).string());
    EXPECT_EQ(r.status, c.status) << c.file;
    EXPECT_EQ(r.rows, c.rows) << c.file;
  }
  fs::remove_all(dir);
}

// The cells of a row and the header's unit, as the application shows them:
// numbers in the C notation whatever the locale, blanks around them allowed;
// anything else (empty, text, out of range, not finite, missing) is NaN.
TEST(ResultsTableRows, CellsOfARow) {
  const erd::ResultsRowCells c = erd::resultsRowCells(" -10 ,+1e17,,x,1e400,nan");
  EXPECT_EQ(c.depth, -10);
  EXPECT_EQ(c.atcm2, 1e17);
  EXPECT_TRUE(std::isnan(c.ugcm2));
  EXPECT_TRUE(std::isnan(c.conc));
  EXPECT_TRUE(std::isnan(c.counts));
  EXPECT_TRUE(std::isnan(c.sigma));
  const erd::ResultsRowCells s = erd::resultsRowCells("0.5,1,2,3.25e-3");
  EXPECT_EQ(s.conc, 3.25e-3);
  EXPECT_TRUE(std::isnan(s.counts) && std::isnan(s.sigma));
  EXPECT_EQ(erd::resultsDepthUnit("depth [E16 at/cm2],depth [at/cm2]"), "E16 at/cm2");
  EXPECT_EQ(erd::resultsDepthUnit("depth,depth [at/cm2]"), "");
}

}  // namespace
