// From list-mode events to profiles: events made from the bundled example's
// spectra (each count an event of its channel's energy, the time of flight
// that energy takes over the flight length), selections around each mass,
// erdtofe's spectra and deck, and tarvex on both decks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../ERD/tests/scratch_dir.h"
#include "selection.h"
#include "simulator.h"
#include "tofcalibration.h"

namespace fs = std::filesystem;

namespace {

// Both folders come from macros set by the build; they are only copied or read from, and
// everything a test writes goes into its own scratch folder.
const fs::path kExamples = EXAMPLES_DIR;
const fs::path kShared = OMBREL_SHARED_DATA;
// The first test encodes its events with these two calibrations, and erdtofe decodes them with the
// numbers of its --tof and --energy options. Change both places together, or the energies come
// back shifted.
const tofe::TofCalibration kTof{0.02, 5.0, 0.684};  // 20 ps a channel
const tofe::EnergyCalibration kEnergy{5.0, 0.0};

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the command inside dir, so relative names in it resolve there. The command may carry its
// own "< deck" redirection because only stdout and stderr are appended here; both files are
// overwritten by the next run, so read them before it. The result is the raw status of
// std::system, which the tests compare with 0 only.
int run(const fs::path& dir, const std::string& command) {
  return std::system(("cd '" + dir.string() + "' && " + command + " > stdout 2> stderr").c_str());
}

// The events of one spectrum: n counts in channel k spread evenly over the
// channel's energies (k centred at zero + (k - 1) x slope).
void addEvents(std::ostream& out, const fs::path& spectrum, double mass, double slope,
               double zero) {
  std::istringstream in(readFile(spectrum));
  long k = 0, n = 0;
  // Stops at the first pair that does not read as two integers, so a missing spectrum file gives
  // no events rather than an error. A channel with zero counts adds nothing.
  while (in >> k >> n)
    for (long j = 0; j < n; ++j) {
      // With slope 2, zero 120, channel 10 and 4 counts, the energies run from 120 + 8.625 x 2 =
      // 137.25 to 120 + 9.375 x 2 = 138.75 keV, symmetric about the channel's centre at 138.
      // Placing all counts on the centre would leave gaps once the times are rounded and binned
      // anew.
      const double e = zero + (static_cast<double>(k) - 1.5 +
                               (static_cast<double>(j) + 0.5) / static_cast<double>(n)) *
                                  slope;
      const double t = erd::flightTime(mass, kTof.length, e);
      // Both channels are rounded to integers, as the event reader accepts nothing else. The third
      // column only shows that further columns are allowed.
      out << std::lround(kTof.channel(t)) << ' ' << std::lround(kEnergy.channel(e)) << " 0\n";
    }
}

// A band around the curve of `mass` in the time-of-flight–energy plane.
tofe::Selection band(const char* element, double mass) {
  tofe::Selection s{element, mass, {}};
  std::vector<tofe::Vertex> lower, upper;
  // Steps grow by a quarter, so the 21 points crowd where the curve bends most. The last one is
  // 200 x 1.25^20, about 17350 keV, not 20000.
  for (double e = 200; e <= 20000; e *= 1.25) {
    const double y = kEnergy.channel(e);
    // Flight time goes with the square root of the mass, so 15 per cent in mass is a band about 8
    // per cent below and 7 per cent above the curve in time.
    lower.push_back({kTof.channel(erd::flightTime(mass * 0.85, kTof.length, e)), y});
    upper.push_back({kTof.channel(erd::flightTime(mass * 1.15, kTof.length, e)), y});
  }
  s.vertices = lower;
  // The upper side is appended backwards so that the outline goes up one side and down the other;
  // in the same order the polygon would cross itself.
  s.vertices.insert(s.vertices.end(), upper.rbegin(), upper.rend());
  return s;
}

// Mean count of channels from to to, both included and numbered from 1 by their place in the file.
// The divisor is the full width, so a missing or short profile lowers the mean, down to 0, instead
// of failing.
double mean(const fs::path& profile, int from, int to) {
  std::istringstream in(readFile(profile));
  double depth = 0, c = 0, sum = 0;
  for (int k = 1; in >> depth >> c; ++k)
    if (k >= from && k <= to) sum += c;
  return sum / (to - from + 1);
}

}  // namespace

TEST(Erdtofe, EventsOfTheExampleGiveItsProfiles) {
  const fs::path dir = erd_test::scratchDir();
  fs::create_directories(dir / "wd");
  for (const char* f : {"SCOEF.95A", "SCOEF.95B"}) fs::copy_file(kShared / f, dir / f);
  fs::copy_file(kExamples / "Ombrel.exp", dir / "Ombrel.exp");
  for (const char* f : {"H.SPE", "O.SPE", "SI.SPE"})
    fs::copy_file(kExamples / "wd" / f, dir / "wd" / f);
  {
    // The enclosing block closes run.asc, and the unnamed cuts.sel stream closes at the end of its
    // statement, so both files are complete before erdtofe opens them.
    std::ofstream ev(dir / "run.asc");
    addEvents(ev, dir / "wd/H.SPE", 1.008, 2, 120);
    addEvents(ev, dir / "wd/O.SPE", 15.995, 15, 120);
    addEvents(ev, dir / "wd/SI.SPE", 27.977, 16, 120);
    std::ofstream(dir / "cuts.sel")
        << tofe::formatSelections({band("HX", 1.008), band("OX", 15.995), band("SI", 27.977)});
  }
  // No --from-detector is given, so the energies come from the time of flight, and the energy
  // channel serves only to place an event in a band.
  ASSERT_EQ(
      run(dir, std::string("'") + ERDTOFE_BIN + "' --tof 0.02 5 0.684 --energy 5 0 --wdir wd " +
                   "--deck Ombrel.exp events.exp run.asc cuts.sel"),
      0)
      << readFile(dir / "stderr");
  const std::string out = readFile(dir / "stdout");
  EXPECT_NE(out.find("run.asc: "), std::string::npos) << out;
  EXPECT_NE(out.find("events.exp: the monitor reads SI28.SPE, window channels"), std::string::npos)
      << out;
  erd::RunInput deck;
  std::string error;
  ASSERT_TRUE(erd::sim::readDeckFile((dir / "events.exp").string(), deck, error)) << error;
  // File names drop the filling X of a one-letter symbol and round the mass: HX 1.008 gives H1.SPE
  // and SI 27.977 gives SI28.SPE.
  EXPECT_EQ(deck.element[1].ider, "H1.SPE");
  EXPECT_EQ(deck.element[3].ider, "SI28.SPE");
  EXPECT_EQ(deck.monitor.specm, "SI28.SPE");
  EXPECT_EQ(deck.element[2].arho, 0);

  // The untouched deck runs first as the reference. Both runs share the folder, so PROGRESS.ERD is
  // checked after each one, while the profiles keep apart through their names.
  ASSERT_EQ(run(dir, std::string("'") + TARVEX_BIN + "' < Ombrel.exp"), 0);
  ASSERT_EQ(readFile(dir / "PROGRESS.ERD"), " 101\n");
  ASSERT_EQ(run(dir, std::string("'") + TARVEX_BIN + "' < events.exp"), 0);
  ASSERT_EQ(readFile(dir / "PROGRESS.ERD"), " 101\n");
  const struct {
    const char *from, *to;
    int first, last;
  } plateaus[] = {{"3O.PRO", "3O16.PRO", 9, 20},
                  {"3SI.PRO", "3SI28.PRO", 9, 20},
                  {"3SI.PRO", "3SI28.PRO", 30, 60},
                  {"3H.PRO", "3H1.PRO", 9, 20}};
  for (const auto& p : plateaus) {
    const double a = mean(dir / "wd" / p.from, p.first, p.last);
    const double b = mean(dir / "wd" / p.to, p.first, p.last);
    // A reference of 0, which mean also returns for a missing file, would make the ratio below
    // meaningless.
    EXPECT_GT(a, 0) << p.from;
    EXPECT_NEAR(b / a, 1, 0.02) << p.to << " channels " << p.first << "-" << p.last << ": " << b
                                << " vs " << a;
  }
}

// The example's walk: erdsim's events of the example's sample, its
// selections, erdtofe and tarvex, against the sample's plateaus.
TEST(Erdtofe, ExampleEventsGiveTheSampleWithinTwoPerCent) {
  const fs::path dir = erd_test::scratchDir();
  fs::create_directories(dir / "ev");
  for (const char* f : {"SCOEF.95A", "SCOEF.95B"}) fs::copy_file(kShared / f, dir / f);
  std::string deck = readFile(kExamples / "Ombrel.exp");
  // Replaces the deck's first line but keeps its line break. The new folder must match --wdir ev
  // below, since the engine looks for the spectra there.
  deck.replace(0, deck.find('\n'), "ev/");
  std::ofstream(dir / "Ombrel.exp") << deck;
  ASSERT_EQ(
      run(dir, std::string("'") + ERDTOFE_BIN + "' --tof 0.02 5 0.684 --energy 5 0 --wdir ev " +
                   "--deck Ombrel.exp events.exp '" + (kExamples / "tofe/run.asc").string() +
                   "' '" + (kExamples / "tofe/cuts.sel").string() + "'"),
      0)
      << readFile(dir / "stderr");
  ASSERT_EQ(run(dir, std::string("'") + TARVEX_BIN + "' < events.exp"), 0);
  ASSERT_EQ(readFile(dir / "PROGRESS.ERD"), " 101\n");
  const struct {
    const char* file;
    int first, last;
    double truth;
  } plateaus[] = {
      {"3O16.PRO", 9, 20, 6600}, {"3SI28.PRO", 9, 20, 3300}, {"3SI28.PRO", 30, 60, 10000}};
  // Here the reference is the sample's own value, not a second run: for 6600 the mean must lie
  // between 6468 and 6732.
  for (const auto& p : plateaus)
    EXPECT_NEAR(mean(dir / "ev" / p.file, p.first, p.last) / p.truth, 1, 0.02)
        << p.file << " " << p.first;
}
