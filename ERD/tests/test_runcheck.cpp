// The check of a run: residuals and chi2/N of measured against simulated
// spectra, and erdsim --profiles, which simulates a finished run's final
// profiles in the matrix of its last pass: for spectra simulated from a
// known sample the check reproduces them within counting statistics in
// the first conversion and after the iterations, and a profile that is off
// shows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_dir.h"
#include "spectrumcheck.h"

namespace {

namespace fs = std::filesystem;

const fs::path kShared = OMBREL_SHARED_DATA;
const fs::path kExamples = fs::path(ERD_TEST_DIR) / ".." / ".." / "examples";

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(SpectrumCheck, ResidualsAndChi2OverTheComparedChannels) {
  struct Case {
    const char* name;
    double measured, simulated, residual;
  } cases[] = {
      {"above", 110, 100, 1.0},       {"below", 80, 100, -2.0},
      {"equal", 4, 4, 0.0},           {"below one count: spread of one", 2, 0.25, 1.75},
      {"predicted empty", 3, 0, 3.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(erd::SpectrumCheck::residualOf(c.measured, c.simulated), c.residual) << c.name;

  // Inside the mask, a channel empty in both spectra is not compared; one
  // that only the measurement or only the simulation fills is.
  const std::vector<double> measured{110, 80, 7, 4, 0, 0, 2, 1000};
  const std::vector<double> simulated{100, 100, 9, 4, 0, 0.25, 0, 1};
  const erd::SpectrumCheck check(measured, simulated, {true, true, false, true, true, true, true});
  EXPECT_EQ(check.comparedChannels(), 5);
  EXPECT_DOUBLE_EQ(check.chi2(), 1 + 4 + 0 + 0.0625 + 4);
  EXPECT_DOUBLE_EQ(check.chi2PerChannel(), 9.0625 / 5);
  ASSERT_EQ(check.residuals().size(), 8u);
  EXPECT_TRUE(std::isnan(check.residuals()[2]));
  EXPECT_TRUE(std::isnan(check.residuals()[4]));  // nothing measured, nothing expected
  EXPECT_DOUBLE_EQ(check.residuals()[5], -0.25);
  EXPECT_DOUBLE_EQ(check.residuals()[6], 2.0);
  EXPECT_TRUE(std::isnan(check.residuals()[7]));  // beyond the mask
  EXPECT_EQ(check.summary(), "chi2/N 1.81 over 5 channels");

  const erd::SpectrumCheck none(measured, simulated, {});
  EXPECT_EQ(none.comparedChannels(), 0);
  EXPECT_TRUE(std::isnan(none.chi2PerChannel()));
  EXPECT_EQ(none.summary(), "chi2/N -");
}

TEST(SpectrumCheck, SimulatedSpectrumFileReadsBack) {
  std::vector<double> expected(1024, 0.0);
  std::vector<bool> compared(1024, false);
  expected[0] = 1.5;
  expected[99] = 1234.5678901;
  compared[99] = true;
  const std::string text = erd::simulatedSpectrumText(expected, compared);
  EXPECT_EQ(text.substr(0, 12), "1 1.5 0\n2 0 ");
  EXPECT_NE(text.find("\n100 1234.56789 1\n"), std::string::npos);
  const fs::path dir = erd_test::scratchDir();
  {
    std::ofstream(dir / "a.sim") << text;
    std::ofstream(dir / "short.sim") << text.substr(0, text.size() / 2);
  }
  std::vector<double> e;
  std::vector<bool> c;
  ASSERT_TRUE(erd::readSimulatedSpectrum((dir / "a.sim").string(), e, c));
  EXPECT_EQ(e[99], 1234.56789);
  EXPECT_TRUE(c[99]);
  EXPECT_FALSE(c[98]);
  EXPECT_FALSE(erd::readSimulatedSpectrum((dir / "short.sim").string(), e, c));
  EXPECT_FALSE(erd::readSimulatedSpectrum((dir / "missing.sim").string(), e, c));
  fs::remove_all(dir);
}

int run(const fs::path& dir, const std::string& command) {
  const std::string cmd = "cd '" + dir.string() + "' && " + command + " > stdout 2> stderr";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// chi2/N per element as erdsim --profiles prints it, and as the check of
// its .sim files against the measured spectra gives it.
struct Chi2 {
  std::vector<std::string> printed;
  std::vector<double> perChannel;
};

Chi2 checkRun(const fs::path& dir, const std::string& deck) {
  Chi2 out;
  EXPECT_EQ(run(dir, std::string("'") + ERDSIM_BIN + "' --profiles --coef . " + deck), 0)
      << readFile(dir / "stderr");
  std::istringstream lines(readFile(dir / "stdout"));
  for (std::string line; std::getline(lines, line);) out.printed.push_back(line);
  for (const char* name : {"H.SPE", "O.SPE", "SI.SPE"}) {
    std::vector<double> expected, measured;
    std::vector<bool> compared;
    EXPECT_TRUE(erd::readSimulatedSpectrum((dir / "wd" / (std::string(name) + ".sim")).string(),
                                           expected, compared))
        << name;
    std::istringstream in(readFile(dir / "wd" / name));
    long k, c;
    while (in >> k >> c) measured.push_back(static_cast<double>(c));
    const erd::SpectrumCheck check(measured, expected, compared);
    EXPECT_GT(check.comparedChannels(), 150) << name;
    out.perChannel.push_back(check.chi2PerChannel());
  }
  return out;
}

TEST(RunCheck, ProfilesOfAKnownSampleReproduceItsSpectra) {
  const fs::path dir = erd_test::scratchDir();
  fs::create_directories(dir / "wd");
  for (const char* f : {"SCOEF.95A", "SCOEF.95B"}) fs::copy_file(kShared / f, dir / f);
  fs::copy_file(kExamples / "sample.txt", dir / "sample.txt");
  const std::string deck = readFile(kExamples / "Ombrel.exp");
  // Spectra of the bundled example's sample with its detector resolutions
  // and counting noise of another seed.
  std::ofstream(dir / "deck3") << deck;
  ASSERT_EQ(
      run(dir, std::string("'") + ERDSIM_BIN +
                   "' --coef . --quiet --monitor-counts 3e5 --noise --seed 17 --fwhm-of H.SPE "
                   "20 --fwhm-of O.SPE 80 --fwhm-of SI.SPE 100 deck3 sample.txt"),
      0)
      << readFile(dir / "stderr");

  const std::regex printed(
      "(HX|OX|SI) +wd/(H|O|SI)\\.SPE\\.sim +channels +[0-9]+ to +[0-9]+  chi2/N [0-9.]+ over "
      "[0-9]+ channels");
  for (const char* mode : {"0", "3"}) {
    SCOPED_TRACE(std::string("mode ") + mode);
    const std::string name = std::string("deck") + mode;
    std::string d = deck;
    d.replace(d.rfind("\n3 XXXXX") + 1, 1, mode);
    std::ofstream(dir / name) << d;
    ASSERT_EQ(run(dir, std::string("'") + TARVEX_BIN + "' --csv < " + name), 0);
    ASSERT_EQ(readFile(dir / "PROGRESS.ERD"), " 101\n");
    const Chi2 c = checkRun(dir, name);
    ASSERT_EQ(c.printed.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_TRUE(std::regex_match(c.printed[i], printed)) << c.printed[i];
      // The first conversion, in the monitor element's stopping, meets the
      // resolution-blurred oxide/substrate interface (the back edge of O,
      // Si's step) less well; the surface edge, where the detector
      // resolution the check does not model shows, adds to chi2/N.
      EXPECT_LT(c.perChannel[i], mode[0] == '0' ? 4.0 : 2.0) << c.printed[i];
      EXPECT_GT(c.perChannel[i], 0.3) << c.printed[i];
    }
  }

  // A final O profile 30% too high shows in O alone.
  {
    std::istringstream in(readFile(dir / "wd/3O.PRO"));
    std::ostringstream out;
    std::string depth;
    long v;
    while (in >> depth >> v) out << " " << depth << " " << (v * 13) / 10 << "\n";
    std::ofstream(dir / "wd/3O.PRO") << out.str();
  }
  const Chi2 off = checkRun(dir, "deck3");
  ASSERT_EQ(off.perChannel.size(), 3u);
  EXPECT_GT(off.perChannel[1], 5.0) << off.printed[1];
  EXPECT_LT(off.perChannel[0], 1.5);
  EXPECT_LT(off.perChannel[2], 1.5);

  // A simulated spectrum's place that holds a FIFO is refused, not written
  // into (which would wait for a reader for ever: `timeout` ends a check
  // that does).
  const std::string timed = std::string("timeout 30 '") + ERDSIM_BIN + "' ";
  fs::remove(dir / "wd/O.SPE.sim");
  ASSERT_EQ(mkfifo((dir / "wd/O.SPE.sim").c_str(), 0644), 0);
  EXPECT_EQ(run(dir, timed + "--profiles --coef . deck3"), 2);
  EXPECT_EQ(readFile(dir / "stderr"), "erdsim: cannot create wd/O.SPE.sim: not a regular file\n");
  EXPECT_TRUE(fs::is_fifo(dir / "wd/O.SPE.sim"));
  fs::remove(dir / "wd/O.SPE.sim");

  // A measured spectrum that is no regular file is not opened (a FIFO would
  // keep the check waiting).
  fs::remove(dir / "wd/O.SPE");
  ASSERT_EQ(mkfifo((dir / "wd/O.SPE").c_str(), 0644), 0);
  EXPECT_EQ(run(dir, std::string("'") + ERDSIM_BIN + "' --profiles --coef . deck3"), 1);
  EXPECT_EQ(readFile(dir / "stderr"), "erdsim: cannot read the measured spectrum wd/O.SPE\n");
  // Nor is it written into by the simulation of the spectra.
  EXPECT_EQ(run(dir, timed + "--coef . --quiet deck3 sample.txt"), 2);
  EXPECT_EQ(readFile(dir / "stderr"), "erdsim: cannot create wd/O.SPE: not a regular file\n");
  EXPECT_TRUE(fs::is_fifo(dir / "wd/O.SPE"));
  fs::remove_all(dir);
}

// The bundled example (mode 3) with its spectra and the coefficients, not
// run yet.
fs::path exampleBeforeItsRun() {
  const fs::path dir = erd_test::scratchDir();
  fs::create_directories(dir / "wd");
  for (const char* f : {"SCOEF.95A", "SCOEF.95B"}) fs::copy_file(kShared / f, dir / f);
  fs::copy_file(kExamples / "Ombrel.exp", dir / "deck");
  for (const char* f : {"H.SPE", "O.SPE", "SI.SPE"})
    fs::copy_file(kExamples / "wd" / f, dir / "wd" / f);
  return dir;
}

TEST(RunCheck, CommandLineRefusesForwardOptionsAndNamesMissingProfiles) {
  const fs::path dir = exampleBeforeItsRun();
  const std::string erdsim = std::string("'") + ERDSIM_BIN + "' ";
  EXPECT_EQ(run(dir, erdsim + "--profiles --noise deck"), 2);
  EXPECT_EQ(readFile(dir / "stderr").substr(0, 92),
            "erdsim: --profiles takes the deck and only --coef, --stopping, --nuclear, --wdir and "
            "--quiet");
  EXPECT_EQ(run(dir, erdsim + "--profiles deck sample.txt"), 2);
  // No run yet: the final profile files are missing.
  EXPECT_EQ(run(dir, erdsim + "--profiles --coef . deck"), 1);
  EXPECT_EQ(readFile(dir / "stderr"), "erdsim: cannot read the 1024 channels of wd/3H.PRO\n");
  EXPECT_FALSE(fs::exists(dir / "wd/H.SPE.sim"));
  fs::remove_all(dir);
}

// The bundled example: the channels compared are those with counts in
// either spectrum, from the deepest converted channel on over the surface
// edge as far as the simulation reaches (the depth channels above the
// surface simulated as the conversion filled them), where the measured edge
// runs beyond the surface energy.
TEST(RunCheck, ComparesTheBundledExampleOverItsSurfaceEdge) {
  const fs::path dir = exampleBeforeItsRun();
  ASSERT_EQ(run(dir, std::string("'") + TARVEX_BIN + "' --csv < deck"), 0);
  ASSERT_EQ(run(dir, std::string("'") + ERDSIM_BIN + "' --profiles --coef . deck"), 0)
      << readFile(dir / "stderr");
  EXPECT_EQ(readFile(dir / "stdout"),
            "HX  wd/H.SPE.sim                 channels  449 to  770  chi2/N 1.25 over 185 "
            "channels\n"
            "OX  wd/O.SPE.sim                 channels   62 to  859  chi2/N 1.75 over 237 "
            "channels\n"
            "SI  wd/SI.SPE.sim                channels   58 to  926  chi2/N 1.16 over 869 "
            "channels\n");
  std::vector<double> expected;
  std::vector<bool> compared;
  ASSERT_TRUE(erd::readSimulatedSpectrum((dir / "wd/H.SPE.sim").string(), expected, compared));
  // The channels from about 751 on lie above the surface energy: the edge's measured
  // counts there are met by the simulated above-surface channels.
  EXPECT_GT(expected[751 - 1], 100.0);
  EXPECT_GT(expected[756 - 1], 20.0);
  EXPECT_TRUE(compared[770 - 1]);
  EXPECT_EQ(expected[771 - 1], 0.0);
  EXPECT_FALSE(compared[771 - 1]);
  fs::remove_all(dir);
}

// A profile file of 1024 records "depth value", record `bad` replaced.
std::string profileText(int records, int bad = 0, const std::string& badRecord = "") {
  std::string text;
  for (int k = 1; k <= records; ++k)
    text += k == bad ? badRecord + "\n" : std::to_string(k - 6) + " 100\n";
  return text;
}

// A deck's final profile file that cannot be read ends the check with a
// message that names the file and what is wrong with it.
TEST(RunCheck, NamesTheProfileFileThatCannotBeReadAndWhy) {
  const fs::path dir = exampleBeforeItsRun();
  const fs::path h = dir / "wd/3H.PRO";
  const auto write = [&](const std::string& text) { std::ofstream(h, std::ios::binary) << text; };
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* message;
  } cases[] = {
      {"a folder", [&] { fs::create_directory(h); }, "erdsim: wd/3H.PRO is not a regular file\n"},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(h.c_str(), 0644), 0); },
       "erdsim: wd/3H.PRO is not a regular file\n"},
      {"short", [&] { write(profileText(1023)); },
       "erdsim: cannot read the 1024 channels of wd/3H.PRO\n"},
      {"empty", [&] { write(""); }, "erdsim: cannot read the 1024 channels of wd/3H.PRO\n"},
      {"malformed", [&] { write(profileText(1024, 3, "-3 1O0")); },
       "erdsim: malformed number in record 3 (line 3) of file wd/3H.PRO\n"},
      {"negative", [&] { write(profileText(1024, 2, "-4 -7")); },
       "erdsim: negative count -7 in record 2 (line 2) of file wd/3H.PRO\n"},
      {"a long line", [&] { write(profileText(1024, 5, "-1 " + std::string(5000, '1'))); },
       "erdsim: line longer than 4096 characters in record 5 (line 5) of file wd/3H.PRO\n"},
  };
  const std::string erdsim = std::string("'") + ERDSIM_BIN + "' --profiles --coef . deck";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(h);
    c.make();
    EXPECT_EQ(run(dir, erdsim), 1);
    EXPECT_EQ(readFile(dir / "stderr"), c.message);
  }
  // The other files being readable, the next one is named.
  fs::remove_all(h);
  write(profileText(1024));
  EXPECT_EQ(run(dir, erdsim), 1);
  EXPECT_EQ(readFile(dir / "stderr"), "erdsim: cannot read the 1024 channels of wd/3O.PRO\n");
  // An iterated run is checked in the matrix of its pass before the last:
  // its profiles and the depths their conversions reached.
  for (const char* f : {"3O.PRO", "3SI.PRO", "2H.PRO"})
    std::ofstream(dir / "wd" / f, std::ios::binary) << profileText(1024);
  EXPECT_EQ(run(dir, erdsim), 1);
  EXPECT_EQ(readFile(dir / "stderr"),
            "erdsim: cannot read wd/2H.PRO.csv: the check of an iterated run needs the results "
            "tables of its passes (tarvex --csv)\n");
  // A table without rows gives no depth: empty, or its comments and header
  // alone, it is refused as a missing one is.
  for (const char* text : {"", "# tarvex\n\ndepth [E16 at/cm2],conc\n"}) {
    std::ofstream(dir / "wd/2H.PRO.csv", std::ios::binary) << text;
    EXPECT_EQ(run(dir, erdsim), 1);
    EXPECT_EQ(readFile(dir / "stderr"),
              "erdsim: wd/2H.PRO.csv holds no rows: the check of an iterated run needs the results "
              "tables of its passes (tarvex --csv)\n");
  }
  std::ofstream(dir / "wd/2H.PRO.csv", std::ios::binary) << "h\n" << std::string(5000, '1');
  EXPECT_EQ(run(dir, erdsim), 1);
  EXPECT_EQ(readFile(dir / "stderr"),
            "erdsim: wd/2H.PRO.csv: a line longer than 4096 characters\n");
  fs::remove_all(dir);
}

// The run's monitor normalisation repeated: a spectrum that is missing (it
// is named, also when the whole working folder is gone) or without counts in
// the window, and a particle that loses all its energy in the monitor's
// absorber, stop the check before any profile is read.
TEST(RunCheck, SaysWhatStopsTheMonitorNormalisation) {
  const fs::path dir = exampleBeforeItsRun();
  const std::string deck = readFile(dir / "deck");
  const std::string monitor = "SI 28.086 14 30 1 AL 0 16 120 0 ERD 300 500 SI.SPE";
  ASSERT_NE(deck.find(monitor), std::string::npos);
  std::string thick = deck;
  thick.replace(thick.find(monitor), monitor.size(),
                "SI 28.086 14 30 1 AL 60000 16 120 0.1 ERD 300 500 SI.SPE");
  std::ofstream(dir / "thick", std::ios::binary) << thick;
  const std::string fails = "erdsim: the monitor normalisation fails, as the run's log says\n";
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* deck;
    std::string message;
  } cases[] = {
      {"absorber", [] {}, "thick",
       "erdsim: a particle loses all its energy on the monitor's way (negative energy in the "
       "stopping table)\n"},
      {"no spectrum", [&] { fs::remove(dir / "wd/SI.SPE"); }, "deck",
       "erdsim: cannot read the 1024 channels of wd/SI.SPE\n"},
      {"no counts",
       [&] {
         std::ofstream spectrum(dir / "wd/SI.SPE");
         for (int k = 1; k <= 1024; ++k) spectrum << k << " " << (k < 300 || k > 500) << "\n";
       },
       "deck", fails},
      {"no working folder", [&] { fs::remove_all(dir / "wd"); }, "deck",
       "erdsim: cannot read the 1024 channels of wd/SI.SPE\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    EXPECT_EQ(run(dir, std::string("'") + ERDSIM_BIN + "' --profiles --coef . " + c.deck), 1);
    EXPECT_EQ(readFile(dir / "stderr"), c.message);
  }
  fs::remove_all(dir);
}

}  // namespace
