// The simulation: the engine's energy-depth tables and calibrations run
// forward for every detector of a deck, the counts of each depth step
// deposited into its spectrum, scaled to the monitor's counts, with counting
// noise.
#include "simulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "atomicfile.h"
#include "calibration.h"
#include "channelfile.h"
#include "deck.h"
#include "deckrules.h"
#include "deposition.h"
#include "elements.h"
#include "energydepth.h"
#include "eventsim.h"
#include "filecase.h"
#include "folderlock.h"
#include "kinematics.h"
#include "runsample.h"
#include "runsetup.h"
#include "spectrumcheck.h"
#include "stopping.h"
#include "stoptable.h"
#include "tablerecords.h"
#include "textio.h"
#include "workpool.h"

namespace erd::sim {

Poisson::Poisson(unsigned long long seed) : gen_(seed) {}

double Poisson::uniform() { return static_cast<double>(gen_() >> 11) * 0x1.0p-53; }

long Poisson::draw(double mu) {
  if (!(mu > 0)) return 0;
  if (mu < 10) {  // multiplication of uniforms
    const double limit = std::exp(-mu);
    long k = 0;
    double p = uniform();
    while (p > limit) {
      ++k;
      p *= uniform();
    }
    return k;
  }
  // Transformed rejection with squeeze (Hoermann's PTRS).
  const double smu = std::sqrt(mu);
  const double b = 0.931 + 2.53 * smu;
  const double a = -0.059 + 0.02483 * b;
  const double invAlpha = 1.1239 + 1.1328 / (b - 3.4);
  const double vr = 0.9277 - 3.6224 / (b - 2);
  const double logMu = std::log(mu);
  for (;;) {
    const double u = uniform() - 0.5;
    const double v = uniform();
    const double us = 0.5 - std::fabs(u);
    const double kk = std::floor((2 * a / us + b) * u + mu + 0.43);
    if (us >= 0.07 && v <= vr) return static_cast<long>(kk);
    if (kk < 0 || (us < 0.013 && v > us)) continue;
    if (std::log(v) + std::log(invAlpha) - std::log(a / (us * us) + b) <=
        -mu + kk * logMu - std::lgamma(kk + 1))
      return static_cast<long>(kk);
  }
}

namespace {

// Channel position of an energy under a detector calibration, the
// conventions of surf (linear) and surfaceEnergyCalibrated (table).
struct Calibration {
  bool table = false;
  double slope = 0, zero = 0;   // MeV
  Arr1<double, kChannels> e{};  // e[1..1024] when table
  int top = 0;                  // highest table index searched

  double position(double energy) const {
    if (!table) return (energy - zero) / slope + 1;
    int i = top;
    while (i >= 1 && !(e[i] < energy)) --i;
    if (i < 1) return (energy - e[1]) / (e[2] - e[1]) + 1.5;  // below the table: extend it
    if (i + 1 > kChannels || !(e[i + 1] > e[i])) {            // above the table top
      const double gap = e[i] - e[i - 1];
      return gap > 0 ? (energy - e[i]) / gap + i + 0.5 : i + 0.5;
    }
    return (energy - e[i]) / (e[i + 1] - e[i]) + i + 0.5;
  }
};

// Stopping-table entry (t, j) of ion (z1, m1) in target z2.
StopEntry entry(IonType t, int j, int z1, double m1, int z2) {
  StopEntry en;
  en.t = ionIndex(t);
  en.j = j;
  en.z1 = z1;
  en.m1 = m1;
  en.z2 = z2;
  return en;
}

struct Particle {
  int z = 0;
  double m = 0;
};

int sampleIndexOf(const std::vector<SampleElement>& elements, const std::string& symbol,
                  double mass) {
  int best = -1;
  for (std::size_t e = 0; e < elements.size(); ++e) {
    if (elements[e].symbol != symbol) continue;
    if (best < 0 || std::fabs(elements[e].mass - mass) < std::fabs(elements[best].mass - mass))
      best = static_cast<int>(e);
  }
  return best;
}

// The monitor's items in the form of a detected element's record: the
// simulation reads both detectors alike.
ElementRecord monitorDetector(const MonitorRecord& m) {
  ElementRecord d;
  d.recdet = m.recmon;
  d.amass = m.mcmon;
  d.izdet = m.izmon;
  d.reta2 = m.retam;
  d.ratio = m.romegam;
  d.abselem = m.abselem;
  d.dxabs = m.dxabsm;
  d.slope = m.slopem;
  d.zero = m.zerom;
  d.arho = m.arhom;
  d.type = m.extp;
  d.ider = m.specm;
  return d;
}

// The sample's matrix as the stopping weighs it: components 2..ns+1 (entry
// 1 is left to the detector being simulated), with their edges; where the
// matrix holds nothing the stopping falls back on the component of the
// monitor's atom mass, else on entry 1, which in a run is the first
// detected element: here the first component.
MatrixWeights sampleWeights(const std::vector<MatrixComponent>& matrix, double mcmon, int iunit) {
  static_assert(kWeightChannels <= kChannels, "the weights read the profiles' channels");
  MatrixWeights mw;
  const int ns = static_cast<int>(matrix.size());
  mw.first = 2;
  mw.last = ns + 1;
  mw.fallback = 1;
  for (int j = mw.first; j <= mw.last; ++j) {
    if (matrix[static_cast<std::size_t>(j - 2)].mass == mcmon) {
      mw.fallback = j;
      break;
    }
  }
  for (int k = 1; k <= kWeightChannels; ++k) {
    double fm = 0;
    for (int j = mw.first; j <= mw.last; ++j) {
      const MatrixComponent& c = matrix[static_cast<std::size_t>(j - 2)];
      const double w =
          componentWeight(atomicFraction(k, c.conc[k], c.ledge, c.cedge, c.lcut), c.mass, iunit);
      mw.w[k][j] = w;
      fm += w;
    }
    mw.fm[k] = fm;
  }
  return mw;
}

// A particle that stops inside its absorber (the stopping table asked for a
// negative energy, as in the calibration's absorber walk) ends the engine's
// run; the simulation then fails with this message.
const char* const kStoppedInAbsorber =
    "a particle stops inside its absorber (negative energy in the stopping table); no spectra "
    "written";

// The engine's matrix energy-depth table (computeTable) built down to the
// lower limit elim, as computeTable builds it with that conversion limit,
// except that a particle whose energy is gone before a step of its way (the
// projectile on its way in, the detected particle on its way out or in the
// absorber) ends the table at that depth: it does not reach the detector, and
// neither does any from deeper. The engine's walk would hand that energy to
// the stopping table, which ends the run; with the conversion limit lowered
// to 0 the simulation reaches such depths. False on a stop of the stopping
// table (w.fault).
bool sampleTable(const StoppingCoefficients& sc, StopWork& w, const TableInputs& in, EdTable& erd,
                 EdTable& eod) {
  erd.fill(0);
  eod.fill(0);
  const MatrixWeights& mw = *in.weights;
  const double elim = in.ein * in.fkd / 500;
  // Absorber sub-steps as absorberWalk takes them.
  int nabs = 0;
  double pa = in.pasn;
  const double whole = std::trunc(in.dxabs / in.pasn);
  if (in.dxabs != 0 && whole >= 0) {
    if (whole > 1000) {
      nabs = 1000;
      pa = in.dxabs / 1000;
    } else {
      nabs = static_cast<int>(whole);
    }
  }
  erd[1] = in.ein;
  eod[1] = absorberWalk(sc, w, in.absorber, in.ein * in.fkd, in.dxabs, in.pasn);
  if (w.fault) return false;
  int i = 1;
  do {
    ++i;
    if (!(erd[i - 1] > 0)) break;
    erd[i] = erd[i - 1] - matrixStop(sc, w, mw, in.beamIn, erd[i - 1], i + 4) * in.p1;
    if (w.fault) return false;
    const double e = in.fkd * erd[i];
    if (!(e > 0)) break;
    double eo = e - matrixStop(sc, w, mw, in.outIn, e, i + 4) * in.p2d;
    if (w.fault) return false;
    bool out = true;
    for (int c = i - 1; c >= 2 && out; --c) {
      if (!(eo > 0))
        out = false;
      else
        eo = eo - matrixStop(sc, w, mw, in.outIn, eo, c + 4) * in.p2d;
      if (w.fault) return false;
    }
    for (int k = 0; k < nabs && out; ++k) {
      if (!(eo > 0))
        out = false;
      else
        eo = eo - entryStop(sc, w, in.absorber, eo) * pa;
      if (w.fault) return false;
    }
    if (!out) break;
    eod[i] = eo;
  } while (eod[i] > elim && i <= 498);
  for (int k = i; k <= kTableSize; ++k) {
    erd[k] = 0;
    eod[k] = 0;
  }
  return true;
}

}  // namespace

bool simulate(const RunInput& deck, const Sample& sample, const Options& options, Result& out,
              std::string& error) {
  const int ns = static_cast<int>(sample.elements.size());
  if (ns < 1 || ns > kMaxElements - 1) {
    out = Result{};
    error = "the sample may hold 1 to 29 elements";
    return false;
  }
  const double pasn = deck.beam.pasn;
  ChannelSample cs;
  cs.elements = sample.elements;
  const auto frac = channelFractions(sample, pasn);
  // What a depth channel holds of each element: atoms per unit of depth.
  cs.fractions = deck.beam.iunit == 0 ? channelAtomsPerMass(sample, pasn) : frac;
  for (int e = 0; e < ns; ++e) {
    MatrixComponent c;
    c.symbol = sample.elements[e].symbol;
    c.mass = sample.elements[e].mass;
    for (int k = 1; k <= kChannels; ++k)
      c.conc[k] = static_cast<int>(std::lround(frac[e][k] * kConcScale));
    cs.matrix.push_back(c);
  }
  return simulateChannels(deck, cs, options, out, error);
}

namespace {

// The deck's and the options' values the simulation needs, checked.
bool checkInputs(const RunInput& deck, const ChannelSample& sample, const Options& options,
                 std::string& error) {
  const BeamRecord& beam = deck.beam;
  const MonitorRecord& monitor = deck.monitor;
  const int ns = static_cast<int>(sample.matrix.size());
  if (ns < 1 || ns > kMaxElements - 1) {
    error = "the sample may hold 1 to 29 elements";
    return false;
  }
  if (sample.fractions.size() != sample.elements.size() ||
      (sample.byDetector && sample.elements.size() != static_cast<std::size_t>(deck.nele))) {
    error = "the sample's fractions do not match its elements";
    return false;
  }
  if (!(beam.pasn > 0) || !(beam.ein > 0) || !(beam.tetain > 0) || !(beam.mp > 0)) {
    error = "the deck needs a positive step, beam energy, incident angle and projectile mass";
    return false;
  }
  if (monitor.binf < 1 || monitor.bsup > kChannels || monitor.binf > monitor.bsup) {
    error = "the monitor window must lie within channels 1 to 1024 (binf <= bsup)";
    return false;
  }
  if (!(options.monitorCounts > 0) || !(options.fwhmKeV >= 0)) {
    error = "the monitor counts must be positive and the FWHM at least 0";
    return false;
  }
  for (const char* f : {"SCOEF.95A", "SCOEF.95B"}) {
    std::ifstream probe(options.coefDir + f);
    if (!probe) {
      error = "cannot open the stopping coefficients " + options.coefDir + f;
      return false;
    }
  }

  return true;
}

// The coefficients and the stopping chosen in the options, for the deck
// and the sample's elements.
bool loadStopping(const RunInput& deck, const ChannelSample& sample, const Options& options,
                  StoppingCoefficients& sc, std::string& error) {
  const BeamRecord& beam = deck.beam;
  std::string diagnostic;
  if (!loadStoppingCoefficients(options.coefDir, sc, diagnostic)) {
    error = diagnostic;
    return false;
  }
  sc.iunit = beam.iunit;
  if (options.stopping.any()) {
    StoppingNeeds needs = runStoppingNeeds(deck);
    for (const MatrixComponent& c : sample.matrix) needs.addTarget(atomicNumber(c.symbol));
    if (!makeStoppingModel(options.stopping, needs, sc.model, error)) return false;
  }
  return true;
}

// What every detector's simulation shares: the deck, the sample, the
// options, the stopping and its evaluations, the beam's geometry, the
// sample's atomic numbers and the walks' inputs of the beam.
struct Forward {
  const RunInput& deck;
  const ChannelSample& sample;
  const Options& options;
  const StoppingCoefficients& sc;
  StopWork& work;
  long calls = 0;
  double reta1 = 0, p1 = 0;
  std::vector<int> zSample;
  TableInputs table;
};

// One detector of the simulation: its file, whether it is the monitor's, its
// angle and the detected particle's path per depth step.
struct Job {
  const ElementRecord* d;
  bool monitor;
  double reta2;  // detector angle from the surface, radians
  double p2d;    // the detected particle's path per depth step (depth unit)
};

// Where the counts of a conversion's depth channels fall: the depth channels
// above the surface as the conversion filled them, then the table's steps,
// deposited with a density continuous where they meet.
void depositProfileSteps(const Forward& fw, const ElementRecord& d, const Particle& particle,
                         double reta2, const Calibration& cal, const EdTable& erdT,
                         const EdTable& eodT, int n, int last, int ei, double weight,
                         Spectrum& spec) {
  const BeamRecord& beam = fw.deck.beam;
  const double reta1 = fw.reta1;
  const auto& frac = fw.sample.fractions;
  std::vector<Box> boxes;
  // The depth channels above the surface, as the conversion filled them:
  // steps of the first step's energy width above the surface energy,
  // with the cross section at the surface.
  if (n >= 2) {
    const double gap = eodT[1] - eodT[2];
    const double sigma0 = scatteringCrossSection(beam.mp, d.amass, particle.m, beam.iz1, d.izdet,
                                                 reta1, reta2, erdT[1]);
    for (int k = 1; k <= 5; ++k)
      boxes.push_back({cal.position(eodT[1] + (6 - k) * gap), cal.position(eodT[1] + (5 - k) * gap),
                       frac[ei][k] > 0 ? frac[ei][k] * sigma0 * weight : 0});
  }
  double fHi = cal.position(eodT[1]);
  for (int i = 1; i < n; ++i) {
    const double fLo = cal.position(eodT[i + 1]);
    const double eav = (erdT[i] + erdT[i + 1]) / 2;
    const double f = frac[ei][i + 5];
    const double sigma = f > 0 ? scatteringCrossSection(beam.mp, d.amass, particle.m, beam.iz1,
                                                        d.izdet, reta1, reta2, eav)
                               : 0;
    boxes.push_back({fHi, fLo, f * sigma * weight});
    fHi = fLo;
  }
  depositSmooth(spec.expected, boxes);
  // The surface edge is compared as far as the simulated spectrum reaches.
  if (spec.comparedLow <= spec.comparedHigh) {
    if (cal.position(eodT[1]) >= cal.position(eodT[last])) {
      while (spec.comparedHigh < kChannels && spec.expected[spec.comparedHigh + 1] > 0)
        ++spec.comparedHigh;
    } else {
      while (spec.comparedLow > 1 && spec.expected[spec.comparedLow - 1] > 0) --spec.comparedLow;
    }
  }
}

// The counts of the sample's layers, step by step of the table, each folded
// with the detector's resolution.
void depositLayerSteps(const Forward& fw, const ElementRecord& d, const Particle& particle,
                       double reta2, const Calibration& cal, const EdTable& erdT,
                       const EdTable& eodT, int n, int ei, double weight, double sigmaE,
                       Spectrum& spec) {
  const BeamRecord& beam = fw.deck.beam;
  const double reta1 = fw.reta1;
  const auto& frac = fw.sample.fractions;
  double fHi = cal.position(eodT[1]);
  for (int i = 1; i < n; ++i) {
    const double f = frac[ei][i + 5];
    const double fLo = cal.position(eodT[i + 1]);
    if (f > 0) {
      const double eav = (erdT[i] + erdT[i + 1]) / 2;
      const double sigma = scatteringCrossSection(beam.mp, d.amass, particle.m, beam.iz1, d.izdet,
                                                  reta1, reta2, eav);
      const double width = fHi - fLo;
      double sigmaPos = sigmaE > 0 && width > 0 ? sigmaE * width / (eodT[i] - eodT[i + 1]) : 0;
      if (!std::isfinite(sigmaPos)) sigmaPos = 0;
      deposit(spec.expected, fHi, fLo, f * sigma * weight, sigmaPos);
    }
    fHi = fLo;
  }
}

// The spectrum of one detector: the detected particle's tables and
// calibration, and the counts of every depth step (not yet scaled to the
// monitor's counts). False with the error.
bool simulateDetector(Forward& fw, const Job& job, int jobIndex, Spectrum& spec,
                      std::string& error) {
  const BeamRecord& beam = fw.deck.beam;
  const MonitorRecord& monitor = fw.deck.monitor;
  const ChannelSample& sample = fw.sample;
  const Options& options = fw.options;
  const StoppingCoefficients& sc = fw.sc;
  TableInputs& table = fw.table;
  const int ns = static_cast<int>(sample.matrix.size());
  const std::vector<int>& zSample = fw.zSample;
  const double fwhmToSigma = 1 / (1000 * 2 * std::sqrt(2 * std::log(2.0)));  // keV -> MeV
  const ElementRecord& d = *job.d;
  const std::string symbol = rtrim(d.recdet), type = rtrim(d.type);
  const std::string absorber = rtrim(d.abselem), file = rtrim(d.ider);

  Particle particle;
  if (type == "ERD") {
    particle = {d.izdet, d.amass};
  } else if (type == "RBS" || job.monitor) {
    particle = {beam.iz1, beam.mp};  // the projectile: the monitor takes any other text as RBS
  } else {
    error = "unknown detection type '" + type + "' for " + symbol;
    return false;
  }
  if (!(d.reta2 > 0) || !(d.amass > 0) || !(d.slope != 0) || !(d.ratio > 0)) {
    error =
        "detector of " + symbol + " (" + file + "): angle, mass, slope and ratio must be positive";
    return false;
  }
  const int zAbs = d.dxabs != 0 ? atomicNumber(absorber) : 0;
  if (d.dxabs != 0 && zAbs == 0) {
    error = "unknown absorber symbol " + absorber;
    return false;
  }

  const auto own = options.fwhmByFile.find(file);
  const double fwhm = own != options.fwhmByFile.end() ? own->second : options.fwhmKeV;
  if (!(fwhm >= 0)) {
    error = "the FWHM of " + file + " must be at least 0";
    return false;
  }
  const double sigmaE = fwhm * fwhmToSigma;

  spec.file = file;
  spec.source = job.monitor ? "monitor" : symbol;
  spec.expected.fill(0.0);
  spec.counts.fill(0);

  // The detected particle's way out: through the matrix, then its absorber.
  const double reta2 = job.reta2;
  const double fk = kinematicFactor(beam.mp, d.amass, particle.m, fw.reta1, reta2);
  table.fkd = fk;
  table.p2d = job.p2d;
  table.dxabs = d.dxabs;
  table.efin = beam.efin;
  table.absorber = entry(IonType::Absorber, 1, particle.z, particle.m, zAbs);
  for (int e = 0; e < ns; ++e)
    table.outIn[e + 2] = entry(IonType::Detected, e + 2, particle.z, particle.m, zSample[e]);
  table.outIn[1] = entry(IonType::Detected, 1, particle.z, particle.m, zSample[0]);
  EdTable erdT{}, eodT{};
  if (sample.deckLimit) {
    std::vector<StopWork> works(1);
    const TableResult r = computeTable(sc, table, works, nullptr, 0);
    fw.calls += r.calls;
    if (r.fault) {
      error = kStoppedInAbsorber;
      return false;
    }
    erdT = r.erd;
    eodT = r.eod;
  } else if (!sampleTable(sc, fw.work, table, erdT, eodT)) {
    error = kStoppedInAbsorber;
    return false;
  }
  int n = 0;
  while (n < kTableSize && eodT[n + 1] > 0) ++n;
  spec.tableEntries = n;
  spec.surfaceEnergy = eodT[1];

  Calibration cal;
  cal.slope = d.slope / 1000;
  cal.zero = d.zero / 1000;
  if (d.arho > 0) {
    const IonType calType = job.monitor ? IonType::MonitorAbsorber : IonType::Absorber;
    const StopEntry calAbsorber = entry(calType, 1, particle.z, particle.m, zAbs);
    const CalibrationTable ct =
        calibrationTable(sc, calAbsorber, beam.ein, beam.alpha_slope / 1000, particle.z, particle.m,
                         cal.slope, cal.zero, fk, d.dxabs, d.arho);
    fw.calls += ct.calls;
    if (ct.fault) {
      error = kStoppedInAbsorber;
      return false;
    }
    cal.e = ct.ecal;
    const int ichan = ct.ichan;
    if (ichan < 1 || ichan > kChannels || !(cal.e[ichan] > 0)) {
      error =
          "the calibration table of " + file + " has its surface edge outside channels 1 to 1024";
      return false;
    }
    cal.table = true;
    cal.top = std::min(ichan + 20, kChannels);
  }

  const int ei = sample.byDetector ? static_cast<int>(jobIndex)
                                   : sampleIndexOf(sample.elements, deckSymbol(symbol), d.amass);
  const double weight = (job.monitor ? 1.0 : monitor.romegam / d.ratio) * fw.p1;
  // The steps a conversion of this spectrum uses: down to the last entry
  // whose detector energy is above the zero offset (with the table's end).
  int last = n;
  while (last > 1 && !(eodT[last] > cal.zero)) --last;
  if (last > 1) {
    const double top = cal.position(eodT[1]), bottom = cal.position(eodT[last]);
    spec.comparedLow = static_cast<int>(std::ceil(std::min(top, bottom) + 0.5));
    spec.comparedHigh = static_cast<int>(std::floor(std::max(top, bottom) - 0.5));
    spec.comparedLow = std::max(spec.comparedLow, 1);
    spec.comparedHigh = std::min(spec.comparedHigh, kChannels);
  }
  if (ei >= 0 && sample.byDetector)
    depositProfileSteps(fw, d, particle, reta2, cal, erdT, eodT, n, last, ei, weight, spec);
  else if (ei >= 0)
    depositLayerSteps(fw, d, particle, reta2, cal, erdT, eodT, n, ei, weight, sigmaE, spec);
  return true;
}

// The spectra scaled so that the monitor window holds the requested counts,
// with counting noise when asked for; false with the error when a window
// receives nothing or a channel holds more than a spectrum file can.
bool scaleToMonitor(const RunInput& deck, const ChannelSample& sample, const Options& options,
                    Result& out, std::string& error) {
  const MonitorRecord& monitor = deck.monitor;
  // Dose: the monitor window holds the requested counts.
  double window = 0;
  if (sample.byDetector) {
    window = options.monitorCounts / sample.dose;
  } else {
    for (int k = monitor.binf; k <= monitor.bsup; ++k) window += out.spectra[0].expected[k];
  }
  if (!(window > 0) || !std::isfinite(window)) {
    error = "the monitor window (channels " + std::to_string(monitor.binf) + " to " +
            std::to_string(monitor.bsup) + ") receives no counts from this sample";
    return false;
  }
  out.dose = options.monitorCounts / window;
  out.monitorWindow = options.monitorCounts;
  Poisson noise(options.seed);
  for (Spectrum& spec : out.spectra) {
    for (int k = 1; k <= kChannels; ++k) {
      double mu = spec.expected[k] * out.dose;
      if (!(mu >= 0) || !std::isfinite(mu)) mu = 0;
      spec.expected[k] = mu;
      // A spectrum file holds integer counts: what does not fit is refused,
      // neither clamped nor wrapped.
      const double v = mu > kMaxCount  ? mu
                       : options.noise ? static_cast<double>(noise.draw(mu))
                                       : std::floor(mu + 0.5);
      if (v > kMaxCount) {
        char count[32];
        std::snprintf(count, sizeof count, "%.6g", v);
        error = "channel " + std::to_string(k) + " of " + spec.file + " would hold " + count +
                " counts, more than the " + std::to_string(kMaxCount) + " a spectrum file can hold";
        return false;
      }
      spec.counts[k] = static_cast<long>(v);
    }
  }
  return true;
}

}  // namespace

bool simulateChannels(const RunInput& deck, const ChannelSample& sample, const Options& options,
                      Result& out, std::string& error) {
  out = Result{};
  if (!checkInputs(deck, sample, options, error)) return false;
  auto coefficients = std::make_unique<StoppingCoefficients>();
  if (!loadStopping(deck, sample, options, *coefficients, error)) return false;
  StopWork work;  // the set-up's; each detector has its own below
  Forward fw{deck, sample, options, *coefficients, work, 0, 0, 0, {}, {}};
  const BeamRecord& beam = deck.beam;
  const int ns = static_cast<int>(sample.matrix.size());

  // Beam and geometry as the run driver sets them.
  const RunSetup setup = runSetup(deck);
  const double pasn = beam.pasn;
  fw.reta1 = setup.reta1;
  fw.p1 = setup.p1;
  std::vector<int>& zSample = fw.zSample;
  zSample.resize(static_cast<std::size_t>(ns));
  TableInputs& table = fw.table;
  const double p1 = fw.p1;

  // The sample's matrix: components 2..ns+1, the beam's entries in them, and
  // entry 1 for the stopping where the matrix holds nothing.
  for (int e = 0; e < ns; ++e) {
    zSample[e] = atomicNumber(sample.matrix[e].symbol);
    if (zSample[e] == 0) {
      error = "unknown element symbol in the sample: " + sample.matrix[e].symbol;
      return false;
    }
  }
  table.ein = beam.ein;
  table.pasn = pasn;
  table.p1 = p1;
  for (int j = 1; j <= kMaxElements; ++j) {
    table.beamIn[j] = entry(IonType::Beam, j, 0, 0, 0);
    table.outIn[j] = entry(IonType::Detected, j, 0, 0, 0);
  }
  for (int e = 0; e < ns; ++e)
    table.beamIn[e + 2] = entry(IonType::Beam, e + 2, beam.iz1, beam.mp, zSample[e]);
  table.beamIn[1] = entry(IonType::Beam, 1, beam.iz1, beam.mp, zSample[0]);
  table.weights = std::make_shared<const MatrixWeights>(
      sampleWeights(sample.matrix, deck.monitor.mcmon, beam.iunit));

  // Detectors in file order: the monitor, then the detected elements.
  const ElementRecord monitorRecord = monitorDetector(deck.monitor);
  std::vector<Job> jobs;
  if (!sample.byDetector) jobs.push_back({&monitorRecord, true, setup.retam, setup.p2m});
  for (int ik = 1; ik <= deck.nele && ik <= kMaxElements; ++ik) {
    const auto k = static_cast<std::size_t>(ik);
    jobs.push_back({&deck.element[k], false, setup.reta2[k], setup.p2d[k]});
  }
  // The detectors to simulate: a spectrum file is simulated once, for its
  // first detector, unless the profiles give each detector its own.
  std::vector<std::size_t> todo;
  for (std::size_t jobIndex = 0; jobIndex < jobs.size(); ++jobIndex) {
    const std::string file = rtrim(jobs[jobIndex].d->ider);
    bool taken = false;
    for (std::size_t t : todo) taken = taken || rtrim(jobs[t].d->ider) == file;
    if (taken && !sample.byDetector) continue;
    todo.push_back(jobIndex);
  }
  // Every detector on its own thread of evaluations (they share nothing
  // but what they read), committed in file order: the spectra, the first
  // error and the evaluations are those of one detector after the other.
  const std::size_t nj = todo.size();
  std::vector<Spectrum> spectra(nj);
  std::vector<std::string> errors(nj);
  std::vector<char> done(nj, 0);
  std::vector<StopWork> works(nj);
  std::vector<long> calls(nj, 0);
  auto simulateJob = [&](int i, int) {
    const auto u = static_cast<std::size_t>(i);
    Forward own{deck, sample, options, *coefficients, works[u], 0, fw.reta1, fw.p1, zSample, table};
    done[u] =
        simulateDetector(own, jobs[todo[u]], static_cast<int>(todo[u]), spectra[u], errors[u]);
    calls[u] = own.calls + works[u].calls;
  };
  int threads = options.threads > 0 ? options.threads : threadsFromEnvironment();
  if (threads > static_cast<int>(nj)) threads = static_cast<int>(nj);
  if (threads <= 1) {
    for (std::size_t i = 0; i < nj; ++i) {
      simulateJob(static_cast<int>(i), 0);
      if (!done[i]) break;
    }
  } else {
    WorkPool pool(threads);
    pool.runJobs(static_cast<int>(nj), simulateJob);
  }
  for (std::size_t i = 0; i < nj; ++i) {
    if (!done[i]) {
      error = errors[i];
      return false;
    }
    out.spectra.push_back(std::move(spectra[i]));
    fw.calls += calls[i];
  }
  if (!scaleToMonitor(deck, sample, options, out, error)) return false;
  out.stoppingCalls = fw.calls;
  return true;
}

bool writeSpectrum(const std::string& path, const Arr1<long, kChannels>& counts,
                   std::string* error) {
  std::string text;
  char line[48];
  for (int k = 1; k <= kChannels; ++k) {
    std::snprintf(line, sizeof line, "%d %ld\n", k, counts[k]);
    text += line;
  }
  std::string reason;  // replaced whole: an interrupted simulation leaves no half spectrum
  if (writeFileAtomically(path, text, reason)) return true;
  if (error) *error = reason;
  return false;
}
}  // namespace erd::sim
