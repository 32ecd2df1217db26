// The spectrum simulator: the engine's physics run forward. From an input deck
// and a description of the sample it computes the spectrum that each detector
// of the deck would record, and the monitor's, and writes them as spectrum
// files (1024 lines "channel count") that tarvex reads.
//
// Forward model. For each detector (the monitor and every detected element)
// the simulator builds the energy-depth table of the detected particle in the
// sample's own matrix, with the engine's stopping in the matrix (matrixStop),
// the engine's kinematic factor (kinematicFactor), cross section (sig) and detector
// calibration (linear, or the pulse-height-defect table of calibrationTable). The depth step i of
// the table (entries i and i+1, depth channel k = i + 5) receives
//
//     counts(i) = Q x f(k) x scatteringCrossSection(eav) x p1 x romegam / ratio
//
// with f(k) the element's number of atoms per unit of depth in depth channel
// k, eav the mean projectile energy of the step and Q a dose factor. In
// E16 at/cm2 f(k) is the element's atomic fraction; in ug/cm2 it is the
// atomic fraction over the mean atom mass of the layer (a microgram of a
// light layer holds more atoms). These counts are spread
// uniformly over the channel positions between the detector energies of the
// two table entries, with the channel-position conventions of the engine's
// surf (linear calibration: energy E sits at position (E - zero)/slope + 1) and
// surfaceEnergyCalibrated (table: ecal[k] sits at position k + 0.5); channel index k covers the
// positions k - 0.5 to k + 0.5. This is the exact inverse of concentrationProfile, which
// gives
//
//     conc(k) = counts(i) x rnorm / scatteringCrossSection(eav),
//     rnorm   = dmon / p1 x sigmon / nmon x ratio / romegam :
//
// the monitor spectrum is made by the same rule (its ratio is romegam), so its
// window holds nmon ~ Q x f_mon x sigmon x dmon counts and the engine recovers
// conc(k) = f(k) / f_mon: in E16 at/cm2 the atomic fraction relative to the
// monitor element, in ug/cm2 that ratio times the mean atom mass of the
// monitor window over the mean atom mass at depth k. Q is chosen so that the
// monitor window (channel
// indices binf..bsup of the deck, summed as the engine sums them) holds the
// requested number of counts. A spectrum file that several deck entries name
// is simulated once, from the first entry that names it (the monitor first,
// then the detected elements in deck order).
//
// Detector resolution: a Gaussian of the given FWHM (keV, one for all spectra
// or one per spectrum file) is folded into each
// step's box of positions before binning; its width in positions follows the
// local energy per channel position of the step. Counting noise: each
// channel's expected count is replaced by a Poisson variate, drawn from a
// 64-bit Mersenne twister seeded with the given seed, channel 1 to 1024, file
// by file in the order above; without noise the expected count is rounded to
// the nearest integer.
//
// The energy-depth tables are built with the deck's conversion limit lowered
// to 0, so that the spectra hold counts from depths below that limit as a
// measurement would (the table then ends at ein x fkd / 500, or at 498
// entries, or at the first depth whose particle stops before it leaves the
// sample and its absorber).
//
// Sample description file (text; "#" starts a comment, blank lines ignored;
// items separated by blanks):
//
//     element <symbol> <mass>            one line per element, in any number
//     layer <thickness> <f1> <f2> ...    one atomic fraction per element, in
//                                        the order of the element lines
//     substrate <f1> <f2> ...            optional, last: a layer of unlimited
//                                        thickness
//
// Symbols are the engine's two-character symbols ("HX", "OX", "SI"; lower case
// is accepted and upper-cased, a one-letter symbol gets its "X"). Layers lie
// one below the other from the surface; thicknesses are in the depth unit of
// the deck (ug/cm2 or E16 at/cm2). Below the last layer the sample ends
// (nothing there) unless a substrate closes the list. The fractions of a layer
// should sum to 1; they are used as given. A depth channel that spans a layer
// boundary gets the thickness-weighted mean of the layers' fractions. A
// detected element is found in the sample by its symbol (the entry of nearest
// mass when the symbol is listed more than once); an element absent from the
// sample gives an empty spectrum.
#pragma once

#include <array>
#include <iosfwd>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "runinput.h"
#include "state.h"
#include "stoppingmodel.h"

namespace erd::sim {

struct SampleElement {
  std::string symbol;  // two characters, upper case
  double mass = 0;     // amu
};

struct Layer {
  double thickness = 0;           // depth unit of the deck
  bool unlimited = false;         // the substrate
  std::vector<double> fractions;  // one per sample element
};

struct Sample {
  std::vector<SampleElement> elements;
  std::vector<Layer> layers;
};

// Parses a sample description; on failure returns false with a message naming
// the line.
bool parseSample(std::istream& in, Sample& out, std::string& error);
bool readSampleFile(const std::string& path, Sample& out, std::string& error);

// Atomic fraction of sample element e in depth channel k (1..1024) for the
// step pasn: frac[e][k]; channels 1 to 5 (above the surface) are 0.
std::vector<Arr1<double, kChannels>> channelFractions(const Sample& sample, double pasn);

// Atoms of sample element e per amu of sample in depth channel k, for a step
// pasn of mass thickness (ug/cm2): each layer's fractions over its mean atom
// mass, weighted by the layer's share of the channel.
std::vector<Arr1<double, kChannels>> channelAtomsPerMass(const Sample& sample, double pasn);

// Reads deck records 1 to 8 with the engine's reader (deck.h), its limits and
// value checks, into the run input the simulation reads; the mode data are
// not needed (a mode record that is absent or beyond the engine's limits
// leaves the mode 0). The error names the record and item as the engine
// does, without the program name.
bool parseDeck(std::istream& in, RunInput& out, std::string& error);
bool readDeckFile(const std::string& path, RunInput& out, std::string& error);

// The largest count a spectrum file holds: the engine reads each count as an
// integer of 32 bits.
constexpr long kMaxCount = 2147483647;

struct Options {
  double monitorCounts = 1.0e6;              // expected counts in the monitor window
  double fwhmKeV = 0;                        // detector resolution, 0 = none
  std::map<std::string, double> fwhmByFile;  // per spectrum file, overrides fwhmKeV
  bool noise = false;                        // Poisson counting noise
  unsigned long long seed = 1;
  std::string coefDir;       // folder of SCOEF.95A/B ("" = current)
  StoppingOptions stopping;  // the stopping besides the default, as the run's
};

struct Spectrum {
  std::string file;                    // name as in the deck
  std::string source;                  // "monitor" or the element symbol
  Arr1<double, kChannels> expected{};  // expected counts
  Arr1<long, kChannels> counts{};      // recorded counts (rounded or noisy)
  int tableEntries = 0;                // valid entries of the energy-depth table
  // The channels compared by the check of a run: those wholly inside the
  // table's depths and, for a sample given by a run's profiles, the surface
  // edge on as far as the simulated spectrum holds counts.
  int comparedLow = 0, comparedHigh = -1;
  double surfaceEnergy = 0;  // MeV at the detector, behind the absorber
};

struct Result {
  std::vector<Spectrum> spectra;  // monitor first, then the elements' files
  double dose = 0;                // Q of the forward model
  double monitorWindow = 0;       // expected counts in binf..bsup (= monitorCounts)
  long stoppingCalls = 0;         // stopping-power evaluations of the simulation
};

bool simulate(const RunInput& deck, const Sample& sample, const Options& options, Result& out,
              std::string& error);

// A sample given channel by channel, as a run's profiles give it: the atomic
// fractions that produce the counts, and the matrix in which the stopping
// powers are taken (they may differ: the profiles of a run's last pass were
// converted in the matrix of the pass before).
struct MatrixComponent {
  std::string symbol;           // two characters, upper case
  double mass = 0;              // amu
  Arr1<int, kChannels> conc{};  // atomic fraction x 10000 per depth channel
  int ledge = kChannels + 1;    // composition edge: from ledge on, cedge ...
  int cedge = 0;
  int lcut = kChannels + 1;  // ... and nothing from lcut on (the engine's edges)
};

struct ChannelSample {
  std::vector<SampleElement> elements;  // atoms producing counts
  // What a depth channel holds of each element, per unit of depth (atomic
  // fractions; atoms per amu with a step in ug/cm2): the counts' source.
  std::vector<Arr1<double, kChannels>> fractions;  // per element, channels 1..1024
  std::vector<MatrixComponent> matrix;             // 1 to 29 components
  // Profiles of a run: detected element i of the deck takes elements[i]
  // (instead of the element found by its symbol), every detector is
  // simulated even when the monitor shares its spectrum file, the monitor's
  // spectrum is not simulated and the dose factor is `dose` (the run's own
  // normalisation, so that the simulation inverts the conversion).
  bool byDetector = false;
  double dose = 0;
  // The energy-depth tables end at the deck's conversion limit (as the
  // run's were) instead of running down to zero.
  bool deckLimit = false;
};

bool simulateChannels(const RunInput& deck, const ChannelSample& sample, const Options& options,
                      Result& out, std::string& error);

// Writes 1024 lines "k count"; false when the file cannot be written (the
// reason in *error when given).
bool writeSpectrum(const std::string& path, const Arr1<long, kChannels>& counts,
                   std::string* error = nullptr);

// Poisson variate of mean mu from the generator state (portable: the same
// sequence on every platform for the same seed).
class Poisson {
 public:
  explicit Poisson(unsigned long long seed);
  long draw(double mu);
  double uniform();  // in [0, 1), 53 random bits
 private:
  std::mt19937_64 gen_;
};

// The command line of erdsim; returns the process exit status.
int erdsimMain(int argc, char** argv, std::ostream& out, std::ostream& err);

// A number as the sample file and the command line write it: the whole
// text, finite.
bool parseNumber(const std::string& text, double& v);

}  // namespace erd::sim
