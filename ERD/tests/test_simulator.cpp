// The spectrum simulator: its sample file, its counting noise and resolution,
// and round trips through the real tarvex (spectra made by the simulator,
// profiles recovered by the engine, compared with the simulated sample).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "simulator.h"

namespace fs = std::filesystem;
using namespace erd::sim;

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A scratch folder with the stopping coefficients and an empty wd/.
class Scratch {
 public:
  Scratch() {
    char tmpl[] = "/tmp/erdsim_testXXXXXX";
    const char* d = mkdtemp(tmpl);
    dir_ = d ? d : "";
    fs::create_directory(dir_ + "/wd");
    for (const char* f : {"SCOEF.95A", "SCOEF.95B"})
      fs::copy_file(std::string(OMBREL_SHARED_DATA) + "/" + f, dir_ + "/" + f);
  }
  ~Scratch() {
    std::error_code ec;
    if (!dir_.empty() && !std::getenv("ERDSIM_KEEP")) fs::remove_all(dir_, ec);
  }
  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

// Simulates the deck's spectra into scratch/wd/.
void simulateInto(const Scratch& sc, const std::string& deckText, const std::string& sampleText,
                  Options options, Result& result) {
  erd::RunInput deck;
  Sample sample;
  std::string error;
  std::istringstream din(deckText), sin(sampleText);
  ASSERT_TRUE(parseDeck(din, deck, error)) << error;
  ASSERT_TRUE(parseSample(sin, sample, error)) << error;
  options.coefDir = sc.dir() + "/";
  ASSERT_TRUE(simulate(deck, sample, options, result, error)) << error;
  for (const Spectrum& s : result.spectra)
    ASSERT_TRUE(writeSpectrum(sc.path("wd/" + s.file), s.counts)) << s.file;
}

// Runs tarvex in the scratch folder on the deck; returns PROGRESS.ERD.
std::string runTarvex(const Scratch& sc, const std::string& deckText) {
  std::ofstream(sc.path("Ombrel.exp")) << deckText;
  const std::string cmd = "cd '" + sc.dir() + "' && '" + std::string(TARVEX_BIN) +
                          "' < Ombrel.exp > stdout.txt 2> stderr.txt";
  const int rc = std::system(cmd.c_str());
  EXPECT_EQ(rc, 0) << slurp(sc.path("stderr.txt"));
  return slurp(sc.path("PROGRESS.ERD"));
}

// The concentrations (fraction x 10000) of a profile file, index 1..1024.
std::vector<int> readProfile(const std::string& path) {
  std::vector<int> c(1025, 0);
  std::ifstream in(path);
  double depth = 0;
  int v = 0;
  for (int k = 1; k <= 1024 && (in >> depth >> v); ++k) c[k] = v;
  return c;
}

double mean(const std::vector<int>& c, int from, int to) {
  double s = 0;
  for (int k = from; k <= to; ++k) s += c[k];
  return s / (to - from + 1);
}

// Where a profile, searched from channel from on, first falls below half of
// level: the channel border (between k and k + 1, interpolated) at which the
// half level is crossed; -1 when it is not.
double halfCrossing(const std::vector<int>& c, int from, int to, double level) {
  for (int k = from; k < to; ++k)
    if (c[k] >= level / 2 && c[k + 1] < level / 2)
      return k + (c[k] - level / 2) / double(c[k] - c[k + 1]);
  return -1;
}

}  // namespace

// ------------------------------------------------------------- sample file

TEST(SimulatorSample, ParsesLayersAndSubstrate) {
  std::istringstream in(
      "# SiO2 on Si\n"
      "element hx 1.008\n"
      "element OX 15.995   # oxygen\n"
      "element si 27.977\r\n"
      "\n"
      "layer 25 0.1 0.6 0.3\n"
      "layer 2.5e2 0 0.6667 0.3333\n"
      "substrate 0 0 1\n");
  Sample s;
  std::string error;
  ASSERT_TRUE(parseSample(in, s, error)) << error;
  ASSERT_EQ(s.elements.size(), 3u);
  EXPECT_EQ(s.elements[0].symbol, "HX");
  EXPECT_EQ(s.elements[2].symbol, "SI");
  EXPECT_DOUBLE_EQ(s.elements[1].mass, 15.995);
  ASSERT_EQ(s.layers.size(), 3u);
  EXPECT_DOUBLE_EQ(s.layers[1].thickness, 250);
  EXPECT_TRUE(s.layers[2].unlimited);
  EXPECT_DOUBLE_EQ(s.layers[0].fractions[1], 0.6);
}

TEST(SimulatorSample, RejectsMalformedFilesNamingTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "the sample needs at least one element line and one layer"},
      {"element SI 28\n", "the sample needs at least one element line and one layer"},
      {"layer 10 1\n", "line 1: no element lines before the first layer"},
      {"element SI\n", "line 1: expected: element <symbol> <mass>"},
      {"element SIL 28\n", "line 1: expected: element <symbol> <mass>"},
      {"element SI -2\n", "line 1: expected: element <symbol> <mass>"},
      {"element SI 28\nlayer 10 0.5 0.5\n", "line 2: expected 1 fractions, one per element"},
      {"element SI 28\nlayer x 1\n", "line 2: expected: layer <thickness> <fractions>"},
      {"element SI 28\nlayer 10 -1\n", "line 2: fraction '-1' is not a number of at least 0"},
      {"element SI 28\nsubstrate 1\nlayer 10 1\n", "line 3: nothing may follow the substrate"},
      {"element SI 28\nlayer 10 1\nelement OX 16\n",
       "line 3: element lines must come before the layers"},
      {"element SI 28\nslab 10 1\n", "line 2: unknown keyword 'slab'"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    Sample s;
    std::string error;
    EXPECT_FALSE(parseSample(in, s, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(SimulatorSample, ChannelFractionsWeighLayersByThickness) {
  // Step 10: channel 6 is the surface step 0..10. A 25 thick top layer ends
  // half-way through channel 8; below the 100 thick second layer (to depth
  // 125, half-way through channel 18) the sample ends (no substrate).
  std::istringstream in("element OX 16\nelement SI 28\nlayer 25 1 0\nlayer 100 0.5 0.5\n");
  Sample s;
  std::string error;
  ASSERT_TRUE(parseSample(in, s, error)) << error;
  const auto f = channelFractions(s, 10);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(f[0][k], 0) << k;
  EXPECT_DOUBLE_EQ(f[0][6], 1);
  EXPECT_DOUBLE_EQ(f[0][7], 1);
  EXPECT_DOUBLE_EQ(f[0][8], 0.75);
  EXPECT_DOUBLE_EQ(f[1][8], 0.25);
  EXPECT_DOUBLE_EQ(f[1][17], 0.5);
  EXPECT_DOUBLE_EQ(f[1][18], 0.25);
  EXPECT_DOUBLE_EQ(f[1][19], 0);
  EXPECT_DOUBLE_EQ(f[1][1024], 0);
  // Per amu of a mass step: the fraction over the layer's mean atom mass (16
  // for the O layer, 22 for the mixed one), weighted the same way.
  const auto a = channelAtomsPerMass(s, 10);
  EXPECT_DOUBLE_EQ(a[0][7], 1.0 / 16);
  EXPECT_DOUBLE_EQ(a[0][8], 0.5 / 16 + 0.5 * 0.5 / 22);
  EXPECT_DOUBLE_EQ(a[1][8], 0.5 * 0.5 / 22);
  EXPECT_DOUBLE_EQ(a[1][17], 0.5 / 22);
  EXPECT_DOUBLE_EQ(a[1][19], 0);
}

// ------------------------------------------------------------- deck, noise, files

TEST(SimulatorDeck, ReadsTheRecordsTarvexReads) {
  std::istringstream in(
      "wd/\nrun.log\nSiO2 on Si\n"
      "CL 35 17 15 30 1 10 5.2 1\n"
      "SI 28.086 14 45 1 AL 0 7.5 120 0.1 ERD 100 200 SI.SPE\n"
      "2\n"
      "HX 1 1 45 1 AL 0\n 7.5 120 0.1 ERD H.SPE extra\n"
      "OX 16 8 45 2, AL, 0, 7.5, 120, 0.1, 'RBS', 'o one.spe'\n"
      "3 XXXXX   0   0\n");
  erd::RunInput d;
  std::string error;
  ASSERT_TRUE(parseDeck(in, d, error)) << error;
  EXPECT_EQ(d.header.wdir, "wd/");
  EXPECT_EQ(d.beam.proj, "CL");
  EXPECT_DOUBLE_EQ(d.beam.tetain, 15);
  EXPECT_EQ(d.beam.iunit, 1);
  EXPECT_EQ(d.monitor.specm, "SI.SPE");
  EXPECT_EQ(d.monitor.binf, 100);
  EXPECT_EQ(d.monitor.bsup, 200);
  ASSERT_EQ(d.nele, 2);
  EXPECT_EQ(d.element[1].ider, "H.SPE");
  EXPECT_DOUBLE_EQ(d.element[1].slope, 7.5);
  EXPECT_EQ(d.element[2].type, "RBS");
  EXPECT_DOUBLE_EQ(d.element[2].ratio, 2);
  EXPECT_EQ(d.element[2].ider, "o one.spe");
  EXPECT_EQ(d.mode.nit, 3);

  std::istringstream shortDeck("wd/\nrun.log\nx\nCL 35 17 15 30 1 10 5.2 1\nSI 28 14 45\n");
  EXPECT_FALSE(parseDeck(shortDeck, d, error));
  EXPECT_EQ(error,
            "input deck record 5 (monitor), item 5 (romegam): the deck ends before this item");
}

TEST(SimulatorNoise, PoissonIsReproducibleWithTheRightMoments) {
  for (double mu : {0.3, 3.5, 40.0, 2500.0}) {
    Poisson a(7), b(7);
    const int n = 40000;
    double sum = 0, sum2 = 0;
    for (int i = 0; i < n; ++i) {
      const long x = a.draw(mu);
      ASSERT_EQ(x, b.draw(mu));
      ASSERT_GE(x, 0);
      sum += x;
      sum2 += double(x) * x;
    }
    const double m = sum / n, var = sum2 / n - m * m;
    EXPECT_NEAR(m, mu, 5 * std::sqrt(mu / n)) << mu;
    EXPECT_NEAR(var / mu, 1.0, 0.05) << mu;
  }
  Poisson c(8), d(7);
  int same = 0;
  for (int i = 0; i < 100; ++i) same += c.draw(1000) == d.draw(1000);
  EXPECT_LT(same, 20);  // another seed, another sequence
  EXPECT_EQ(Poisson(1).draw(0), 0);
}

TEST(SimulatorFiles, SpectrumFileHasChannelAndCountPerLine) {
  Scratch sc;
  erd::Arr1<long, erd::kChannels> counts{};
  counts[1] = 7;
  counts[2] = 123456;
  counts[1024] = 1;
  ASSERT_TRUE(writeSpectrum(sc.path("a.spe"), counts));
  const std::string text = slurp(sc.path("a.spe"));
  EXPECT_EQ(text.substr(0, 18), "1 7\n2 123456\n3 0\n4");
  EXPECT_EQ(text.substr(text.size() - 8), "\n1024 1\n");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1024);
  EXPECT_FALSE(writeSpectrum(sc.path("missing/a.spe"), counts));
}

// ------------------------------------------------------------- forward model

namespace {

// Cl 30 MeV at 20 degrees, detectors at 20 degrees (recoil angle 40), step
// 10E16 at/cm2; monitor Si, whose spectrum file the Si page shares.
const char* const kHsiDeck =
    "wd/\nrun.log\nH-rich layer on Si\n"
    "CL 34.969 17 20 30 0.5 10 5.2 1\n"
    "SI 27.977 14 20 1 AL 0 20 0 0 ERD 500 700 SI.SPE\n"
    "2\n"
    "HX 1.008 1 20 1 AL 0 2 0 0 ERD H.SPE\n"
    "SI 27.977 14 20 1 AL 0 20 0 0 ERD SI.SPE\n"
    "0 XXXXX   0   0\n";
// Ten depth channels of 20% H in Si, then Si.
const char* const kHsiSample =
    "element HX 1.008\nelement SI 27.977\nlayer 100 0.2 0.8\nsubstrate 0 1\n";

Result simulateText(const std::string& deckText, const std::string& sampleText, Options o) {
  erd::RunInput deck;
  Sample sample;
  Result r;
  std::string error;
  std::istringstream din(deckText), sin(sampleText);
  EXPECT_TRUE(parseDeck(din, deck, error)) << error;
  EXPECT_TRUE(parseSample(sin, sample, error)) << error;
  o.coefDir = std::string(OMBREL_SHARED_DATA) + "/";
  EXPECT_TRUE(simulate(deck, sample, o, r, error)) << error;
  return r;
}

double total(const Spectrum& s) {
  double t = 0;
  for (int k = 1; k <= erd::kChannels; ++k) t += s.expected[k];
  return t;
}

}  // namespace

TEST(SimulatorModel, MonitorWindowSetsTheDoseAndSharedFilesAreMadeOnce) {
  Options o;
  o.monitorCounts = 2.0e5;
  const Result r = simulateText(kHsiDeck, kHsiSample, o);
  ASSERT_EQ(r.spectra.size(), 2u);  // SI.SPE (monitor and Si page), H.SPE
  EXPECT_EQ(r.spectra[0].file, "SI.SPE");
  EXPECT_EQ(r.spectra[0].source, "monitor");
  EXPECT_EQ(r.spectra[1].file, "H.SPE");
  double window = 0;
  for (int k = 500; k <= 700; ++k) window += r.spectra[0].expected[k];
  EXPECT_NEAR(window, 2.0e5, 1e-6);
  EXPECT_GT(r.stoppingCalls, 0);
  // Surface energies: Cl 30 MeV recoiling Si and H at 40 degrees.
  const double cos2 = std::pow(std::cos(40 / 57.2957795), 2);
  EXPECT_NEAR(r.spectra[0].surfaceEnergy, 30 * 4 * 34.969 * 27.977 * cos2 / std::pow(62.946, 2),
              1e-9);
  EXPECT_NEAR(r.spectra[1].surfaceEnergy, 30 * 4 * 34.969 * 1.008 * cos2 / std::pow(35.977, 2),
              1e-9);
  // No resolution: nothing above the surface edge (linear calibration,
  // channel index k centred at (k - 1) x slope).
  const int edgeH = int(std::floor(r.spectra[1].surfaceEnergy / 0.002 + 1.5));
  EXPECT_GT(r.spectra[1].expected[edgeH], 0);
  EXPECT_EQ(r.spectra[1].expected[edgeH + 1], 0);
  // Twice the dose, twice the counts.
  o.monitorCounts = 4.0e5;
  const Result r2 = simulateText(kHsiDeck, kHsiSample, o);
  EXPECT_NEAR(total(r2.spectra[1]), 2 * total(r.spectra[1]), 1e-9 * total(r2.spectra[1]));
}

TEST(SimulatorModel, ResolutionSpreadsTheEdgesAndKeepsTheCounts) {
  Options sharp, wide;
  wide.fwhmKeV = 30;
  const Result a = simulateText(kHsiDeck, kHsiSample, sharp);
  const Result b = simulateText(kHsiDeck, kHsiSample, wide);
  const Spectrum &ha = a.spectra[1], &hb = b.spectra[1];
  const int edge = int(std::floor(ha.surfaceEnergy / 0.002 + 1.5));
  // 30 keV FWHM = 15 channels of 2 keV (sigma 6.4 channels): some 10% of the
  // plateau 8 channels above the edge, nothing left 40 channels above, and
  // the total in the channels stays (the spectrum does not reach the lowest
  // channels).
  EXPECT_EQ(ha.expected[edge + 8], 0);
  EXPECT_GT(hb.expected[edge + 8], 0.05 * ha.expected[edge - 20]);
  EXPECT_LT(hb.expected[edge + 8], 0.15 * ha.expected[edge - 20]);
  EXPECT_LT(hb.expected[edge + 40], 1e-6 * ha.expected[edge - 20]);
  EXPECT_NEAR(total(hb) / total(ha), 1.0, 1e-3);
  // In the flat middle of the H layer the folded spectrum equals the sharp one.
  EXPECT_NEAR(hb.expected[edge - 40] / ha.expected[edge - 40], 1.0, 0.01);
}

TEST(SimulatorModel, NoiseScattersTheCountsReproducibly) {
  Options o;
  o.noise = true;
  o.seed = 42;
  const Result a = simulateText(kHsiDeck, kHsiSample, o);
  const Result b = simulateText(kHsiDeck, kHsiSample, o);
  o.seed = 43;
  const Result c = simulateText(kHsiDeck, kHsiSample, o);
  const Spectrum& h = a.spectra[1];
  double chi2 = 0, expectedSum = 0;
  long sum = 0;
  int n = 0, differ = 0;
  for (int k = 1; k <= erd::kChannels; ++k) {
    EXPECT_EQ(h.counts[k], b.spectra[1].counts[k]);
    differ += h.counts[k] != c.spectra[1].counts[k];
    if (h.expected[k] < 50) continue;
    chi2 += std::pow(h.counts[k] - h.expected[k], 2) / h.expected[k];
    sum += h.counts[k];
    expectedSum += h.expected[k];
    ++n;
  }
  ASSERT_GT(n, 50);
  EXPECT_NEAR(chi2 / n, 1.0, 5 * std::sqrt(2.0 / n));
  EXPECT_NEAR(sum, expectedSum, 5 * std::sqrt(expectedSum));
  EXPECT_GT(differ, n / 2);
}

TEST(SimulatorModel, AParticleStoppedInItsAbsorberFailsTheRun) {
  // 100000E16 at/cm2 of Al in front of the H detector stop the 1.9 MeV recoils
  // inside the calibration's absorber walk (pulse-height-defect table).
  std::string deck = kHsiDeck;
  deck.replace(deck.find("HX 1.008 1 20 1 AL 0 2 0 0"), 26, "HX 1.008 1 20 1 AL 100000 2 0 0.1");
  Result r;
  std::string error;
  erd::RunInput d;
  Sample sample;
  std::istringstream din(deck), sin(kHsiSample);
  ASSERT_TRUE(parseDeck(din, d, error)) << error;
  ASSERT_TRUE(parseSample(sin, sample, error)) << error;
  Options o;
  o.coefDir = std::string(OMBREL_SHARED_DATA) + "/";
  EXPECT_FALSE(simulate(d, sample, o, r, error));
  EXPECT_EQ(error,
            "a particle stops inside its absorber (negative energy in the stopping table); no "
            "spectra written");
}

TEST(SimulatorModel, DetectorsOnAnyNumberOfThreadsGiveOneThreadsResult) {
  Options o;
  o.noise = true;
  o.seed = 5;
  o.fwhmKeV = 20;
  o.threads = 1;
  const Result one = simulateText(kHsiDeck, kHsiSample, o);
  for (int threads : {2, 3, 8}) {
    o.threads = threads;
    const Result r = simulateText(kHsiDeck, kHsiSample, o);
    ASSERT_EQ(r.spectra.size(), one.spectra.size()) << threads;
    EXPECT_EQ(r.stoppingCalls, one.stoppingCalls) << threads;
    EXPECT_EQ(r.dose, one.dose) << threads;
    for (std::size_t i = 0; i < r.spectra.size(); ++i) {
      EXPECT_EQ(r.spectra[i].file, one.spectra[i].file);
      EXPECT_EQ(r.spectra[i].expected, one.spectra[i].expected) << threads << " " << i;
      EXPECT_EQ(r.spectra[i].counts, one.spectra[i].counts) << threads << " " << i;
    }
  }
  // Two detectors that fail: the error is the first one's in file order,
  // whichever thread ends first.
  std::string deck = kHsiDeck;
  deck.replace(deck.find("HX 1.008 1 20 1 AL 0 2 0 0"), 26, "HX 1.008 1 20 1 AL 100000 2 0 0.1");
  const std::string si = "SI 27.977 14 20 1 AL 0 20 0 0 ERD SI.SPE";
  deck.replace(deck.rfind(si), si.size(), "SI 27.977 14 20 1 QQ 5 20 0 0 ERD S2.SPE");
  erd::RunInput d;
  Sample sample;
  std::string error;
  std::istringstream din(deck), sin(kHsiSample);
  ASSERT_TRUE(parseDeck(din, d, error)) << error;
  ASSERT_TRUE(parseSample(sin, sample, error)) << error;
  o.coefDir = std::string(OMBREL_SHARED_DATA) + "/";
  for (int threads : {1, 3}) {
    o.threads = threads;
    Result r;
    error.clear();
    EXPECT_FALSE(simulate(d, sample, o, r, error));
    EXPECT_EQ(error,
              "a particle stops inside its absorber (negative energy in the stopping table); no "
              "spectra written")
        << threads;
  }
}

TEST(SimulatorModel, ARecoilStoppedInTheSampleEndsItsTable) {
  // H leaving at 3 degrees from the surface crosses 19 times the depth on its
  // way out: recoils from some depth on stop inside the sample, well above
  // the 498 table entries; the table ends there and the shallower depths give
  // their counts.
  std::string deck = kHsiDeck;
  deck.replace(deck.find("HX 1.008 1 20 1 AL 0 2 0 0"), 26, "HX 1.008 1 3 1 AL 0 4 0 0");
  const Result r = simulateText(deck, kHsiSample, Options{});
  ASSERT_EQ(r.spectra.size(), 2u);
  EXPECT_GT(r.spectra[1].tableEntries, 10);
  EXPECT_LT(r.spectra[1].tableEntries, 498);
  EXPECT_GT(total(r.spectra[1]), 0);
}

TEST(SimulatorModel, RejectsWhatCannotBeSimulated) {
  erd::RunInput deck;
  Sample sample;
  Result r;
  std::string error;
  std::istringstream din(kHsiDeck), sin("element QQ 12\nsubstrate 1\n");
  ASSERT_TRUE(parseDeck(din, deck, error));
  ASSERT_TRUE(parseSample(sin, sample, error));
  Options o;
  o.coefDir = std::string(OMBREL_SHARED_DATA) + "/";
  EXPECT_FALSE(simulate(deck, sample, o, r, error));
  EXPECT_EQ(error, "unknown element symbol in the sample: QQ");
  std::istringstream oxygen("element OX 16\nsubstrate 1\n");
  ASSERT_TRUE(parseSample(oxygen, sample, error));
  EXPECT_FALSE(simulate(deck, sample, o, r, error));  // no Si: an empty monitor window
  EXPECT_EQ(error, "the monitor window (channels 500 to 700) receives no counts from this sample");
  o.coefDir = "/nonexistent/";
  EXPECT_FALSE(simulate(deck, sample, o, r, error));
  EXPECT_EQ(error, "cannot open the stopping coefficients /nonexistent/SCOEF.95A");
}

TEST(SimulatorModel, CountsBeyondTheSpectrumFormatAreRefused) {
  erd::RunInput deck;
  Sample sample;
  std::string error;
  std::istringstream din(kHsiDeck), sin(kHsiSample);
  ASSERT_TRUE(parseDeck(din, deck, error));
  ASSERT_TRUE(parseSample(sin, sample, error));
  for (const bool noise : {false, true}) {
    Options o;
    o.coefDir = std::string(OMBREL_SHARED_DATA) + "/";
    o.noise = noise;
    o.monitorCounts = 1e20;
    Result r;
    EXPECT_FALSE(simulate(deck, sample, o, r, error)) << noise;
    EXPECT_THAT(error,
                ::testing::MatchesRegex("channel [0-9]+ of SI\\.SPE would hold [0-9.e+]+ counts, "
                                        "more than the 2147483647 a spectrum file can hold"))
        << noise;
  }
}

// ------------------------------------------------------------- round trips through tarvex

namespace {

// SiO2 on Si with H at the surface, for the matrix pass and the iterations:
// 5 depth channels (6-10) of H 0.15, O 0.57, Si 0.28, then 25 (11-35) of
// SiO2, then Si. The monitor window lies in the Si substrate.
const char* const kOxideHead =
    "wd/\nrun.log\nSiO2 on Si\n"
    "CL 34.969 17 20 30 0.5 10 5.2 1\n"
    "SI 27.977 14 20 1 AL 0 20 0 0 ERD 250 420 SI.SPE\n"
    "3\n"
    "HX 1.008 1 20 1 AL 0 2 0 0 ERD H.SPE\n"
    "OX 15.995 8 20 1 AL 0 20 0 0 ERD O.SPE\n"
    "SI 27.977 14 20 1 AL 0 20 0 0 ERD SI.SPE\n";
const char* const kOxideSample =
    "element HX 1.008\nelement OX 15.995\nelement SI 27.977\n"
    "layer 50 0.15 0.57 0.28\nlayer 250 0 0.6667 0.3333\nsubstrate 0 0 1\n";
const double kOxideBoundary = 35.5;  // between depth channels 35 and 36

void expectPlateau(const std::vector<int>& c, int from, int to, double level, double tol,
                   const char* what) {
  for (int k = from; k <= to; ++k)
    EXPECT_NEAR(c[k], level, tol * level) << what << " depth channel " << k;
}

}  // namespace

// (a) Mode 0: the conversion computes every stopping power in the monitor
// element (Si). Per atom the H-rich layer (20% H) stops less than Si, so the
// layer comes out thinner and its concentrations higher by the ratio of the
// stopping powers; what holds is the amount of each element in the layer and
// their ratio, and the Si below.
TEST(SimulatorRoundTrip, Mode0InTheMonitorMatrix) {
  Scratch sc;
  Result r;
  simulateInto(sc, kHsiDeck, kHsiSample, Options{}, r);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(runTarvex(sc, kHsiDeck), " 101\n");
  const auto h = readProfile(sc.path("wd/0H.PRO"));
  const auto si = readProfile(sc.path("wd/0SI.PRO"));
  // The layer is channels 6-15 of the sample. Its first and last channels
  // share counts with their neighbours (a step's counts fill part of a
  // detector channel), so the ratio is checked inside, and the layer as a
  // whole by its sum.
  for (int k = 7; k <= 12; ++k) EXPECT_NEAR(double(h[k]) / si[k], 0.25, 0.01 * 0.25) << k;
  expectPlateau(si, 17, 40, 10000, 0.01, "Si below");
  double hSum = 0;
  for (int k = 1; k <= 1024; ++k) hSum += h[k];
  EXPECT_NEAR(hSum, 10 * 2000, 0.01 * 10 * 2000);
  for (int k = 17; k <= 1024; ++k) ASSERT_EQ(h[k], 0) << k;
  EXPECT_GT(mean(h, 7, 12), 2000);  // compressed, not diluted
  std::printf("mode 0: H %.0f, Si %.0f (layer) %.0f (below), H amount %+.2f%%\n", mean(h, 7, 12),
              mean(si, 7, 12), mean(si, 17, 40), 100 * (hSum / 20000 - 1));
}

// (b) Mode -3 with the simulated sample's own strata as the matrix.
TEST(SimulatorRoundTrip, StrataMatrixRecoversPlateausAndBoundary) {
  const std::string deck = std::string(kOxideHead) +
                           "-3 SIO2   3   3\n1.008 HX\n15.995 OX\n27.977 SI\n"
                           "6 10 0.15 0.57 0.28\n11 35 0 0.6667 0.3333\n36 1024 0 0 1\n";
  Scratch sc;
  Result r;
  simulateInto(sc, deck, kOxideSample, Options{}, r);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(runTarvex(sc, deck), " 101\n");
  const auto h = readProfile(sc.path("wd/SH.PRO"));
  const auto o = readProfile(sc.path("wd/SO.PRO"));
  const auto si = readProfile(sc.path("wd/SSI.PRO"));
  expectPlateau(h, 7, 9, 1500, 0.02, "H");
  expectPlateau(o, 7, 9, 5700, 0.02, "O in the surface layer");
  expectPlateau(o, 12, 34, 6667, 0.02, "O");
  expectPlateau(si, 12, 34, 3333, 0.02, "Si in the oxide");
  expectPlateau(si, 37, 60, 10000, 0.02, "Si below");
  const double boundary = halfCrossing(o, 12, 1000, 6667);
  EXPECT_NEAR(boundary, kOxideBoundary, 2.0);
  EXPECT_NEAR(halfCrossing(h, 7, 1000, 1500), 10.5, 2.0);
  std::printf(
      "mode -3: H %d, O %.0f, Si %.0f (oxide) %.0f (substrate), O boundary %.2f (simulated %.1f)\n",
      h[8], mean(o, 12, 34), mean(si, 12, 34), mean(si, 37, 60), boundary, kOxideBoundary);
}

// (b') The same pass with the pulse-height-defect calibration tables
// (Arho 0.1) in the geometry of the parameter-file example: the spectra are
// placed by the tables of calibrationTable, the engine reads them back with surf1.
TEST(SimulatorRoundTrip, StrataMatrixWithCalibrationTables) {
  const std::string deck =
      "wd/\nrun.log\nSiO2 on Si\n"
      "CL 35 17 15 30 1 10 5.2 1\n"
      "SI 28.086 14 45 1 AL 0 7.5 120 0.1 ERD 100 200 SI.SPE\n"
      "2\n"
      "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD O.SPE\n"
      "SI 28 14 45 1 AL 0 7.5 120 0.1 ERD SI.SPE\n"
      "-3 SIO2   2   2\n15.995 OX\n28.086 SI\n6 35 0.6667 0.3333\n36 1024 0 1\n";
  const char* sample =
      "element OX 15.995\nelement SI 28.086\nlayer 300 0.6667 0.3333\nsubstrate 0 1\n";
  Scratch sc;
  Result r;
  simulateInto(sc, deck, sample, Options{}, r);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(runTarvex(sc, deck), " 101\n");
  const auto o = readProfile(sc.path("wd/SO.PRO"));
  const auto si = readProfile(sc.path("wd/SSI.PRO"));
  expectPlateau(o, 7, 33, 6667, 0.02, "O");
  expectPlateau(si, 7, 33, 3333, 0.02, "Si in the oxide");
  expectPlateau(si, 37, 43, 10000, 0.02, "Si below");
  const double boundary = halfCrossing(o, 7, 1000, 6667);
  EXPECT_NEAR(boundary, kOxideBoundary, 2.0);
  std::printf(
      "mode -3, calibration tables: O %.0f, Si %.0f (oxide) %.0f (substrate), O boundary %.2f\n",
      mean(o, 7, 33), mean(si, 7, 33), mean(si, 37, 43), boundary);
}

// (c) Iterations 1 to 9 on the same sample, spectra with a realistic
// resolution. The oxide's O and Si profiles end where the oxide ends, above
// the deepest channels their conversions filled, so no plateau is carried
// into the substrate; the monitor window is converted in silicon and the
// oxide's plateaus, its thickness and the substrate come back within 1% from
// the second iteration on (pass 0, in pure Si, compresses the oxide; pass 1
// still converts in that compressed matrix).
TEST(SimulatorRoundTrip, IterationsWithResolution) {
  const std::string deck = std::string(kOxideHead) + "9 XXXXX   0   0\n";
  Options o;
  o.fwhmByFile = {{"H.SPE", 20}, {"O.SPE", 60}, {"SI.SPE", 80}};
  Scratch sc;
  Result r;
  simulateInto(sc, deck, kOxideSample, o, r);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(runTarvex(sc, deck), " 101\n");
  for (int pass = 0; pass <= 9; ++pass) {
    const std::string p = std::to_string(pass);
    const auto h = readProfile(sc.path("wd/" + p + "H.PRO"));
    const auto ox = readProfile(sc.path("wd/" + p + "O.PRO"));
    const auto si = readProfile(sc.path("wd/" + p + "SI.PRO"));
    double hSum = 0;
    for (int k = 1; k <= 20; ++k) hSum += h[k];
    const double oPlateau = mean(ox, 14, 30), siPlateau = mean(si, 14, 30);
    const double substrate = mean(si, 40, 60);
    const double boundary = halfCrossing(ox, 14, 1000, oPlateau);
    std::printf(
        "pass %d: O %.0f (%+.1f%%), Si %.0f (%+.1f%%), substrate Si %.0f (%+.1f%%), "
        "H amount %+.1f%%, O boundary %.2f\n",
        pass, oPlateau, 100 * (oPlateau / 6667 - 1), siPlateau, 100 * (siPlateau / 3333 - 1),
        substrate, 100 * (substrate / 10000 - 1), 100 * (hSum / (5 * 1500) - 1), boundary);
    if (pass < 2) continue;
    EXPECT_NEAR(oPlateau, 6667, 0.01 * 6667) << pass;
    EXPECT_NEAR(siPlateau, 3333, 0.01 * 3333) << pass;
    EXPECT_NEAR(substrate, 10000, 0.01 * 10000) << pass;
    EXPECT_NEAR(boundary - 5.5, kOxideBoundary - 5.5, 0.01 * (kOxideBoundary - 5.5)) << pass;
    EXPECT_NEAR(hSum, 5 * 1500, 0.02 * 5 * 1500) << pass;
  }
}

// (d) Noise-free round trips after three iterations on the samples measured
// most, a film on a substrate: the film's plateaus, its thickness and the
// substrate come back within tol. In ug/cm2 the engine's concentration is the
// atomic fraction relative to the monitor element times the mean atom mass of
// the monitor window over the mean atom mass at that depth: a microgram of
// the film holds more atoms than one of the substrate.
namespace {

struct PlateauCheck {
  const char* profile;  // final profile file
  int from, to;         // depth channels inside the layer
  double expected;      // fraction x 10000
};

struct EdgeCheck {
  const char* profile;
  int from, to;     // the plateau it falls from
  double boundary;  // the simulated layer's end, a channel border
};

struct RoundTripCase {
  const char* name;
  std::string deck;
  const char* sample;
  double tol;
  std::vector<PlateauCheck> plateaus;
  std::vector<EdgeCheck> edges;
};

double massScaled(double fraction, double monitorMass, double layerMass) {
  return 10000 * fraction * monitorMass / layerMass;
}

std::vector<RoundTripCase> filmCases() {
  const double aSiH = 0.15 * 1.008 + 0.85 * 28.086;  // mean atom mass of the a-Si:H film
  return {
      {"SiO2 (200E16 at/cm2) on Si, Cl 30 MeV",
       "wd/\nrun.log\nSiO2 on Si\n"
       "CL 34.969 17 20 30 0.5 10 5.2 1\n"
       "SI 27.977 14 20 1 AL 0 20 0 0 ERD 250 420 SI.SPE\n"
       "2\n"
       "OX 15.995 8 20 1 AL 0 20 0 0 ERD O.SPE\n"
       "SI 27.977 14 20 1 AL 0 20 0 0 ERD SI.SPE\n"
       "3 XXXXX   0   0\n",
       "element OX 15.995\nelement SI 27.977\nlayer 200 0.6667 0.3333\nsubstrate 0 1\n",
       0.01,
       {{"3O.PRO", 7, 23, 6667}, {"3SI.PRO", 7, 23, 3333}, {"3SI.PRO", 28, 60, 10000}},
       {{"3O.PRO", 7, 23, 25.5}}},
      {"SiO2 (100E16 at/cm2) on Si, He 2.5 MeV: O by ERD, Si by RBS",
       "wd/\nrun.log\nSiO2 on Si\n"
       "HE 4.0026 2 15 2.5 0.2 5 5.2 1\n"
       "SI 28.086 14 150 1 AL 0 2 0 0 RBS 300 450 SI.SPE\n"
       "2\n"
       "OX 15.995 8 15 1 AL 0 1.5 0 0 ERD O.SPE\n"
       "SI 28.086 14 150 1 AL 0 2 0 0 RBS SI.SPE\n"
       "3 XXXXX   0   0\n",
       "element OX 15.995\nelement SI 28.086\nlayer 100 0.6667 0.3333\nsubstrate 0 1\n",
       0.01,
       {{"3O.PRO", 7, 21, 6667}, {"3SI.PRO", 7, 21, 3333}, {"3SI.PRO", 28, 60, 10000}},
       {{"3O.PRO", 7, 21, 25.5}}},
      {"Al2O3 (200E16 at/cm2) on TiN, Cl 30 MeV, monitor Ti",
       "wd/\nrun.log\nAl2O3 on TiN\n"
       "CL 34.969 17 20 30 0.5 10 5.2 1\n"
       "TI 47.948 22 20 1 AL 0 20 0 0 ERD 250 420 TI.SPE\n"
       "4\n"
       "OX 15.995 8 20 1 AL 0 20 0 0 ERD O.SPE\n"
       "AL 26.982 13 20 1 AL 0 20 0 0 ERD AL.SPE\n"
       "NX 14.003 7 20 1 AL 0 20 0 0 ERD N.SPE\n"
       "TI 47.948 22 20 1 AL 0 20 0 0 ERD TI.SPE\n"
       "3 XXXXX   0   0\n",
       "element OX 15.995\nelement AL 26.982\nelement NX 14.003\nelement TI 47.948\n"
       "layer 200 0.6 0.4 0 0\nsubstrate 0 0 0.5 0.5\n",
       0.02,
       {{"3O.PRO", 7, 23, 12000},
        {"3AL.PRO", 7, 23, 8000},
        {"3N.PRO", 28, 60, 10000},
        {"3TI.PRO", 28, 60, 10000}},
       {{"3O.PRO", 7, 23, 25.5}, {"3AL.PRO", 7, 23, 25.5}}},
      {"a-Si:H (50 ug/cm2, 15% H) on Si, He 2.5 MeV: H by ERD behind a foil, Si by RBS",
       "wd/\nrun.log\na-Si:H on Si\n"
       "HE 4.0026 2 15 2.5 0.3 2 5.2 0\n"
       "SI 28.086 14 150 1 AL 0 2 0 0 RBS 300 450 SI.SPE\n"
       "2\n"
       "HX 1.008 1 15 1 AL 1000 1.5 0 0 ERD H.SPE\n"
       "SI 28.086 14 150 1 AL 0 2 0 0 RBS SI.SPE\n"
       "3 XXXXX   0   0\n",
       "element HX 1.008\nelement SI 28.086\nlayer 50 0.15 0.85\nsubstrate 0 1\n",
       0.01,
       {{"3H.PRO", 7, 29, massScaled(0.15, 28.086, aSiH)},
        {"3SI.PRO", 7, 29, massScaled(0.85, 28.086, aSiH)},
        {"3SI.PRO", 33, 60, 10000}},
       {{"3H.PRO", 7, 29, 30.5}}},
  };
}

}  // namespace

TEST(SimulatorRoundTrip, FilmOnSubstrateAfterTheIterations) {
  for (const RoundTripCase& c : filmCases()) {
    SCOPED_TRACE(c.name);
    Scratch sc;
    Result r;
    simulateInto(sc, c.deck, c.sample, Options{}, r);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(runTarvex(sc, c.deck), " 101\n");
    std::printf("%s:\n", c.name);
    for (const PlateauCheck& p : c.plateaus) {
      const auto conc = readProfile(sc.path(std::string("wd/") + p.profile));
      const double m = mean(conc, p.from, p.to);
      std::printf("  %-8s channels %2d-%2d: %7.1f, expected %7.1f (%+.2f%%)\n", p.profile, p.from,
                  p.to, m, p.expected, 100 * (m / p.expected - 1));
      for (int k = p.from; k <= p.to; ++k)
        EXPECT_NEAR(conc[k], p.expected, c.tol * p.expected) << p.profile << " channel " << k;
    }
    for (const EdgeCheck& e : c.edges) {
      const auto conc = readProfile(sc.path(std::string("wd/") + e.profile));
      const double level = mean(conc, e.from, e.to);
      // The layer's thickness in steps: from the surface (the border below
      // channel 5) to where the profile falls below half its plateau.
      const double thickness = halfCrossing(conc, e.from, 1000, level) - 5.5;
      const double simulated = e.boundary - 5.5;
      std::printf("  %-8s thickness %.3f steps, simulated %.1f (%+.2f%%)\n", e.profile, thickness,
                  simulated, 100 * (thickness / simulated - 1));
      EXPECT_NEAR(thickness, simulated, c.tol * simulated) << e.profile;
    }
  }
}

// ------------------------------------------------------------- command line

TEST(SimulatorCommandLine, RejectsBadArgumentsAndWritesTheSpectra) {
  auto run = [](std::vector<std::string> args, std::string& out, std::string& err) {
    std::vector<char*> argv;
    std::string name = "erdsim";
    argv.push_back(name.data());
    for (auto& a : args) argv.push_back(a.data());
    std::ostringstream o, e;
    const int rc = erdsimMain(int(argv.size()), argv.data(), o, e);
    out = o.str();
    err = e.str();
    return rc;
  };
  std::string out, err;
  const struct {
    std::vector<std::string> args;
    const char* message;
  } bad[] = {
      {{"--fwhm", "-3", "d", "s"}, "erdsim: --fwhm needs a number of keV, at least 0\n"},
      {{"--monitor-counts", "0", "d", "s"},
       "erdsim: --monitor-counts needs a positive number of at most 2147483647\n"},
      {{"--monitor-counts", "3e11", "d", "s"},
       "erdsim: --monitor-counts needs a positive number of at most 2147483647\n"},
      {{"--seed", "1.5", "d", "s"}, "erdsim: --seed needs a non-negative integer\n"},
      {{"--fwhm-of", "H.SPE"},
       "erdsim: --fwhm-of needs a spectrum file name and a number of keV, at least 0\n"},
      {{"d", "s"}, "erdsim: cannot open the deck d\n"},
      {{"/dev/zero", "s"}, "erdsim: the deck /dev/zero is not a regular file\n"},
  };
  for (const auto& b : bad) {
    EXPECT_NE(run(b.args, out, err), 0) << b.message;
    EXPECT_EQ(err, b.message);
  }
  EXPECT_EQ(run({"--frobnicate", "d", "s"}, out, err), 2);
  EXPECT_EQ(err.rfind("erdsim: unknown option --frobnicate\nusage: erdsim", 0), 0u) << err;
  EXPECT_EQ(run({"only-one"}, out, err), 2);
  EXPECT_EQ(err.rfind("usage: erdsim [options] DECK SAMPLE\n", 0), 0u) << err;

  Scratch sc;
  std::ofstream(sc.path("deck")) << kHsiDeck;
  std::ofstream(sc.path("sample")) << kHsiSample;
  fs::create_directory(sc.path("out"));
  ASSERT_EQ(run({"--coef", sc.dir(), "--wdir", sc.path("out"), "--noise", "--fwhm", "10",
                 sc.path("deck"), sc.path("sample")},
                out, err),
            0)
      << err;
  EXPECT_TRUE(fs::exists(sc.path("out/SI.SPE")));
  EXPECT_TRUE(fs::exists(sc.path("out/H.SPE")));
  EXPECT_NE(out.find("monitor  " + sc.path("out/SI.SPE")), std::string::npos) << out;
  EXPECT_NE(out.find("stopping-power evaluations"), std::string::npos) << out;
}
