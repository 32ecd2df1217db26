// Results that are not finite stop the run with their message and
// PROGRESS.ERD = -1 instead of being written as 0, 2147483647 or "INF"; a
// damaged stopping table ends the run before anything is computed.
#include <gtest/gtest.h>

#include "scratch_dir.h"
#include "tarvex_child.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "coefcheck.h"
#include "resultcheck.h"
#include "state.h"
#include "stopping.h"

namespace erd {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing output fails the comparison
// in the test instead of throwing.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The size test comes first because the unsigned difference would wrap for a tail longer than the
// text, and compare would then throw.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The inputs of the mode-0 golden run in a scratch folder.
class ResultFaults : public ::testing::Test {
 protected:
  const fs::path shared = OMBREL_SHARED_DATA;
  const fs::path golden = shared / "golden" / "mode0_sio2_si";
  std::string dir = erd_test::scratchDir();
  std::string deck;

  void SetUp() override {
    fs::create_directory(dir + "wd");
    for (const auto& e : fs::directory_iterator(golden / "wd"))
      fs::copy_file(e.path(), dir + "wd/" + e.path().filename().string());
    for (const char* f : {"SCOEF.95A", "SCOEF.95B"}) fs::copy_file(shared / f, dir + f);
    // Copies can inherit read-only permissions from their sources; without the write bit a test
    // could not overwrite the stopping tables copied here.
    for (const auto& e : fs::recursive_directory_iterator(dir))
      fs::permissions(e.path(), fs::perms::owner_write, fs::perm_options::add);
    deck = readFile((golden / "deck").string());
  }
  void TearDown() override { fs::remove_all(dir); }

  // Replaces the first occurrence only. A failed ASSERT leaves this helper, not the calling test,
  // which records the failure and goes on with the deck unedited.
  void edit(const std::string& from, const std::string& to) {
    const std::size_t at = deck.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    deck.replace(at, from.size(), to);
  }
  // The temporary stream is destroyed at the end of its statement, so the deck is flushed and
  // closed before the child process reads it.
  int run() {
    std::ofstream(dir + "deck", std::ios::binary) << deck;
    return erd_test::runTarvexIn(dir, dir + "deck");
  }
};

TEST_F(ResultFaults, NonFiniteResultsStopTheRun) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> edits;
    const char* logTail;
    int surfaceRecords;  // after the header: none for the element that stopped
  } cases[] = {
      // The largest detection ratio relative to the monitor's a deck may give.
      {"concentration beyond the integer range",
       {{"OX 15.995 8 30 1 ", "OX 15.995 8 30 1E6 "},
        {"SI 27.977 14 30 1 AL 0 16 100 0 ERD 575", "SI 27.977 14 30 1E-6 AL 0 16 100 0 ERD 575"}},
       "\n          CONCENTRATION OF ELEMENT  1 IN DEPTH CHANNEL 5 IS OUT OF RANGE;\n"
       "          EXITING\n",
       0},
      {"infinite surface energy",
       {{"CL 34.969 17 15 30 ", "CL 34.969 17 15 1E308 "}},
       "\n          SURFACE ENERGY OF ELEMENT  1 IS NOT FINITE;\n          EXITING\n",
       0},
  };
  for (const Case& c : cases) {
    deck = readFile((golden / "deck").string());
    for (const auto& [from, to] : c.edits) edit(from, to);
    fs::remove(dir + "SURFENER.ERD");
    EXPECT_EQ(run(), 0) << c.name;
    EXPECT_EQ(readFile(dir + "PROGRESS.ERD"), " -1\n") << c.name;
    const std::string log = readFile(dir + "wd/run.log");
    EXPECT_TRUE(endsWith(log, c.logTail)) << c.name << "\n" << log.substr(log.size() - 300);
    const std::string surface = readFile(dir + "SURFENER.ERD");
    EXPECT_EQ(surface.find("INF"), std::string::npos) << c.name;
    EXPECT_EQ(std::count(surface.begin(), surface.end(), '\n'), c.surfaceRecords + 1)
        << c.name << surface;
    EXPECT_FALSE(fs::exists(dir + "wd/0OX.PRO")) << c.name;  // no profile of a failed element
  }
}

// A monitor window above the monitor's surface edge gives no scale, whatever
// the calibration: with the pulse-height-defect table as with the line (its
// channels above the surface hold no energy, and the window's "energies"
// there gave a negative normalisation and concentrations below 0).
TEST_F(ResultFaults, MonitorWindowAboveTheSurfaceStopsWithEitherCalibration) {
  for (const char* arho : {"0", "0.1"}) {
    deck = readFile((golden / "deck").string());
    edit("SI 27.977 14 30 1 AL 0 16 100 0 ERD 575 699",
         std::string("SI 27.977 14 30 1 AL 0 16 100 ") + arho + " ERD 575 950");
    fs::remove(dir + "SURFENER.ERD");
    EXPECT_EQ(run(), 0) << arho;
    EXPECT_EQ(readFile(dir + "PROGRESS.ERD"), " -1\n") << arho;
    const std::string log = readFile(dir + "wd/run.log");
    EXPECT_TRUE(endsWith(log, "\n          UPPER CHANNEL BSUP= 950 TOO HIGH; EXITING PROGRAM\n"))
        << arho << "\n"
        << log.substr(log.size() - 300);
    EXPECT_FALSE(fs::exists(dir + "SURFENER.ERD")) << arho;
    for (const auto& f : fs::directory_iterator(dir + "wd"))
      EXPECT_NE(f.path().extension(), ".PRO") << arho << " " << f.path();
  }
}

TEST_F(ResultFaults, StoppingTableOfZerosEndsTheRun) {
  // The tables with every number set to 0, their two header lines kept.
  for (const char* f : {"SCOEF.95A", "SCOEF.95B"}) {
    std::istringstream in(readFile((shared / f).string()));
    std::string line, out;
    for (int n = 0; std::getline(in, line); ++n)
      out += (n < 2 ? line : std::regex_replace(line, std::regex("[0-9.]+(E[-+]?[0-9]+)?"), "0")) +
             "\n";
    std::ofstream(dir + f, std::ios::binary) << out;
  }
  auto s = std::make_unique<State>();
  s->io.coefDir = dir;
  std::string diag;
  EXPECT_FALSE(loadStoppingCoefficients(s->io.coefDir, s->coefficients, diag));
  EXPECT_EQ(
      diag,
      "damaged stopping coefficients: the stopping of Z1=1 in Z2=14 at 10 keV/amu is not a number");
  std::ofstream(dir + "deck", std::ios::binary) << deck;
  std::string err;
  EXPECT_EQ(erd_test::runTarvexIn(dir, dir + "deck", &err), 2);
  EXPECT_EQ(err, diag + "\n");
  EXPECT_EQ(readFile(dir + "PROGRESS.ERD"), " 0\n");
}

// One item of one row of a coefficient file replaced, the rest as read.
std::string damagedTable(const std::string& text, int row, int item, const std::string& value) {
  std::istringstream in(text);
  std::string line, out;
  for (int n = 0; std::getline(in, line); ++n) {
    if (n == row + 1) {  // after the two header lines
      std::istringstream items(line);
      std::string v, edited;
      for (int k = 1; items >> v; ++k) edited += (k == item ? value : v) + " ";
      line = edited;
    }
    out += line + "\n";
  }
  return out;
}

// A table whose numbers give the silicon matrix a stopping of no physical
// meaning, though positive at the energies the load checks: refused before
// anything is computed (a coefficient the formulas need positive) or where
// the run meets the stopping (a Fermi-velocity correction of the wrong sign
// between 200 and 700 keV/amu, which the beam crosses); no profile, no
// SURFENER.ERD, status 2, the diagnostic on the error stream.
TEST_F(ResultFaults, DamagedCoefficientsOfTheRunsElementsEndTheRun) {
  struct Case {
    const char* file;
    int row, item;
    const char* value;
    const char* error;  // a regular expression
  } cases[] = {
      {"SCOEF.95A", 14, 9, "0",
       "damaged stopping coefficient file SCOEF\\.95A: item 9 of row 14 is 0, where the "
       "stopping formulas need a positive number\n"},
      {"SCOEF.95A", 14, 12, "-1",
       "damaged stopping coefficient file SCOEF\\.95A: item 12 of row 14 is -1, where the "
       "stopping formulas need a positive number\n"},
      {"SCOEF.95A", 8, 5, "0",
       "damaged stopping coefficient file SCOEF\\.95A: item 5 of row 8 is 0, where the "
       "stopping formulas need a positive number\n"},
      {"SCOEF.95B", 14, 32, "-5",
       "damaged stopping coefficients: the stopping of Z1=(17|14) in Z2=14 at [0-9.e+]+ keV is "
       "-[0-9.e+-]+\n"},
  };
  for (const Case& c : cases) {
    for (const char* f : {"SCOEF.95A", "SCOEF.95B"}) {
      const std::string text = readFile((shared / f).string());
      std::ofstream(dir + f, std::ios::binary)
          << (std::string(f) == c.file ? damagedTable(text, c.row, c.item, c.value) : text);
    }
    fs::remove(dir + "SURFENER.ERD");
    std::ofstream(dir + "deck", std::ios::binary) << deck;
    std::string err;
    EXPECT_EQ(erd_test::runTarvexIn(dir, dir + "deck", &err), 2) << c.file << c.item;
    EXPECT_TRUE(std::regex_match(err, std::regex(c.error))) << err;
    EXPECT_EQ(readFile(dir + "PROGRESS.ERD"), " 0\n") << c.file << c.item;
    EXPECT_FALSE(fs::exists(dir + "SURFENER.ERD")) << c.file << c.item;
    for (const auto& f : fs::directory_iterator(dir + "wd"))
      EXPECT_NE(f.path().extension(), ".PRO") << c.file << c.item << " " << f.path();
  }
}

// Ratios that would make them infinite describe no experiment and are
// refused with the deck; the messages stay for what no deck check foresees.
TEST(ResultChecks, MessagesOfValuesThatAreNotFinite) {
  EXPECT_EQ(concentrationFault(1, 5, 1.0 / 0.0),
            "\n          CONCENTRATION OF ELEMENT  1 IN DEPTH CHANNEL 5 IS NOT FINITE;\n"
            "          EXITING\n");
  EXPECT_EQ(normalisationFault(12, std::nan("")),
            "\n          NORMALIZATION FACTOR OF ELEMENT 12 IS NOT FINITE;\n          EXITING\n");
}

// Both ends of the 32-bit range are refused: 2147483646 is accepted, 2147483647 and -2147483648
// are not.
TEST(ResultChecks, ConcentrationsAProfileFileCanHold) {
  EXPECT_TRUE(concentrationFits(0.5));
  EXPECT_TRUE(concentrationFits(-3.0));
  EXPECT_TRUE(concentrationFits(2147483646.0));
  EXPECT_FALSE(concentrationFits(2147483647.0));
  EXPECT_FALSE(concentrationFits(-2147483648.0));
  EXPECT_FALSE(concentrationFits(1.0 / 0.0));
  EXPECT_FALSE(concentrationFits(std::nan("")));
}

TEST(ResultChecks, NormalisationsAndConcentrationsBelowZero) {
  EXPECT_TRUE(normalisationFits(1e-300));
  for (const double r : {0.0, -0.0, -2.0, 1.0 / 0.0, std::nan("")})
    EXPECT_FALSE(normalisationFits(r)) << r;
  const std::string exiting = "          EXITING\n";
  EXPECT_EQ(normalisationFault(3, -2.5),
            "\n          NORMALIZATION FACTOR OF ELEMENT  3 IS NOT POSITIVE;\n" + exiting);
  EXPECT_EQ(normalisationFault(3, 0.0),
            "\n          NORMALIZATION FACTOR OF ELEMENT  3 IS NOT POSITIVE;\n" + exiting);
  EXPECT_EQ(normalisationFault(3, -1.0 / 0.0),
            "\n          NORMALIZATION FACTOR OF ELEMENT  3 IS NOT FINITE;\n" + exiting);
  EXPECT_EQ(concentrationFault(2, 17, -1e-12),
            "\n          CONCENTRATION OF ELEMENT  2 IN DEPTH CHANNEL 17 IS NEGATIVE;\n" + exiting);
  EXPECT_EQ(concentrationFault(2, 17, -1e300),
            "\n          CONCENTRATION OF ELEMENT  2 IN DEPTH CHANNEL 17 IS NEGATIVE;\n" + exiting);
}

}  // namespace
}  // namespace erd
