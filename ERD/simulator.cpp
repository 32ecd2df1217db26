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
#include "deck.h"
#include "deckrules.h"
#include "disque.h"
#include "elements.h"
#include "energydepth.h"
#include "eventsim.h"
#include "filecase.h"
#include "folderlock.h"
#include "kinematics.h"
#include "runsample.h"
#include "spectrumcheck.h"
#include "stopping.h"
#include "stoptable.h"
#include "textio.h"

namespace erd::sim {

namespace {

constexpr double kDeg = 57.2957795;  // degrees per radian, as the engine divides

std::string lineError(int line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

bool parseNumber(const std::string& tok, double& v) {
  if (tok.empty()) return false;
  char* end = nullptr;
  v = std::strtod(tok.c_str(), &end);
  return end && *end == '\0' && std::isfinite(v);
}

}  // namespace

// ---------------------------------------------------------------- sample

bool parseSample(std::istream& in, Sample& out, std::string& error) {
  out = Sample{};
  std::string line;
  int lineNo = 0;
  bool closed = false;  // a substrate has been given
  for (FreeReader::Status st; (st = readBoundedLine(in, line)) != FreeReader::Status::Eof;) {
    ++lineNo;
    if (st == FreeReader::Status::TooLong) {
      error = lineError(lineNo, "longer than " + std::to_string(kMaxLineLength) + " characters");
      return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    std::vector<std::string> tok;
    for (std::string t; ls >> t;) tok.push_back(t);
    if (tok.empty()) continue;
    const std::string& key = tok[0];
    if (key == "element") {
      if (!out.layers.empty()) {
        error = lineError(lineNo, "element lines must come before the layers");
        return false;
      }
      SampleElement e;
      if (tok.size() != 3 || tok[1].size() > 2 || !parseNumber(tok[2], e.mass) || e.mass <= 0) {
        error = lineError(lineNo, "expected: element <symbol> <mass>");
        return false;
      }
      e.symbol = deckSymbol(tok[1]);
      out.elements.push_back(e);
    } else if (key == "layer" || key == "substrate") {
      if (out.elements.empty()) {
        error = lineError(lineNo, "no element lines before the first layer");
        return false;
      }
      if (closed) {
        error = lineError(lineNo, "nothing may follow the substrate");
        return false;
      }
      Layer l;
      std::size_t first = 1;
      if (key == "layer") {
        if (tok.size() < 2 || !parseNumber(tok[1], l.thickness) || l.thickness < 0) {
          error = lineError(lineNo, "expected: layer <thickness> <fractions>");
          return false;
        }
        first = 2;
      } else {
        l.unlimited = true;
        closed = true;
      }
      if (tok.size() - first != out.elements.size()) {
        error = lineError(lineNo, "expected " + std::to_string(out.elements.size()) +
                                      " fractions, one per element");
        return false;
      }
      for (std::size_t i = first; i < tok.size(); ++i) {
        double f = 0;
        if (!parseNumber(tok[i], f) || f < 0) {
          error = lineError(lineNo, "fraction '" + tok[i] + "' is not a number of at least 0");
          return false;
        }
        l.fractions.push_back(f);
      }
      out.layers.push_back(l);
    } else {
      error = lineError(lineNo, "unknown keyword '" + key + "'");
      return false;
    }
  }
  if (out.elements.empty() || out.layers.empty()) {
    error = "the sample needs at least one element line and one layer";
    return false;
  }
  return true;
}

bool readSampleFile(const std::string& path, Sample& out, std::string& error) {
  if (isOtherThanRegularFile(path)) {
    error = "the sample file " + path + " is not a regular file";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    error = "cannot open the sample file " + path;
    return false;
  }
  if (!parseSample(in, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

namespace {

// Per depth channel, the layers' values of each element (value(layer, e))
// weighted by the layers' shares of the channel.
template <typename Value>
std::vector<Arr1<double, kChannels>> perChannel(const Sample& sample, double pasn, Value value) {
  std::vector<Arr1<double, kChannels>> frac(sample.elements.size());
  for (auto& f : frac) f.fill(0.0);
  if (!(pasn > 0)) return frac;
  for (int k = 6; k <= kChannels; ++k) {
    const double top = (k - 6) * pasn, bottom = (k - 5) * pasn;
    double layerTop = 0;
    for (const Layer& l : sample.layers) {
      const double layerBottom = l.unlimited ? HUGE_VAL : layerTop + l.thickness;
      const double overlap = std::min(bottom, layerBottom) - std::max(top, layerTop);
      if (overlap > 0)
        for (std::size_t e = 0; e < frac.size(); ++e) frac[e][k] += value(l, e) * overlap / pasn;
      layerTop = layerBottom;
      if (layerTop >= bottom) break;
    }
  }
  return frac;
}

}  // namespace

std::vector<Arr1<double, kChannels>> channelFractions(const Sample& sample, double pasn) {
  return perChannel(sample, pasn, [](const Layer& l, std::size_t e) { return l.fractions[e]; });
}

std::vector<Arr1<double, kChannels>> channelAtomsPerMass(const Sample& sample, double pasn) {
  return perChannel(sample, pasn, [&](const Layer& l, std::size_t e) {
    // Mean atom mass of the layer, its fractions taken as given.
    double sum = 0, mass = 0;
    for (std::size_t j = 0; j < l.fractions.size(); ++j) {
      sum += l.fractions[j];
      mass += l.fractions[j] * sample.elements[j].mass;
    }
    return mass > 0 ? l.fractions[e] * sum / mass : 0.0;
  });
}

// ---------------------------------------------------------------- deck

namespace {

// The engine reader's failure as one line: its diagnostic without the
// program name, or the lines of a rejection joined.
std::string deckError(const DeckOutcome& o) {
  std::string text = o.message;
  const std::string program = "tarvex: ";
  if (text.compare(0, program.size(), program) == 0) return text.substr(program.size());
  std::string joined;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    line = rtrim(line);
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    joined += (joined.empty() ? "" : "; ") + line.substr(first);
  }
  return joined;
}

}  // namespace

bool parseDeck(std::istream& in, RunInput& out, std::string& error) {
  out = RunInput{};
  FreeReader r(in);
  r.setMaxBytes(kMaxDeckBytes);
  DeckOutcome o = readHeaderRecords(out, r);
  if (o.ok()) o = readBeamRecord(out, r);
  if (o.ok()) o = readMonitorRecord(out, r);
  if (o.ok()) o = readElementCount(out, r);
  for (int ik = 1; o.ok() && ik <= out.nele; ++ik) o = readElementRecord(out, r, ik);
  if (!o.ok()) {
    error = deckError(o);
    return false;
  }
  if (!readModeRecord(out, r).ok()) out.mode = ModeRecord{};
  return true;
}

bool readDeckFile(const std::string& path, RunInput& out, std::string& error) {
  if (isOtherThanRegularFile(path)) {
    error = "the deck " + path + " is not a regular file";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    error = "cannot open the deck " + path;
    return false;
  }
  if (!parseDeck(in, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- noise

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

// ---------------------------------------------------------------- forward model

namespace {

double phi(double u) { return 0.3989422804014327 * std::exp(-0.5 * u * u); }
double Phi(double u) { return 0.5 * std::erfc(-u * 0.7071067811865476); }

// Integral of Phi(x / sigma) dx, an antiderivative.
double G(double x, double sigma) {
  const double u = x / sigma;
  return x * Phi(u) + sigma * phi(u);
}

// Adds n counts spread uniformly over the positions f2..f1 (folded with a
// Gaussian of sigma positions) to the channels 1..1024; channel index k holds
// the positions k - 0.5 to k + 0.5. Counts outside the channels are lost.
void deposit(Arr1<double, kChannels>& spec, double f1, double f2, double n, double sigma) {
  if (!(n > 0) || !std::isfinite(f1) || !std::isfinite(f2)) return;
  if (f1 < f2) std::swap(f1, f2);
  const double w = f1 - f2;
  const double reach = sigma > 1e-6 ? 7 * sigma : 0;
  const double lo = std::max(f2 - reach, 0.5), hi = std::min(f1 + reach, kChannels + 0.5);
  if (lo >= hi) return;
  const int klo = std::max(1, static_cast<int>(std::floor(lo + 0.5)));
  const int khi = std::min(kChannels, static_cast<int>(std::floor(hi + 0.5)));
  if (reach == 0) {
    if (w <= 1e-12) {
      spec[klo] += n;
      return;
    }
    for (int k = klo; k <= khi; ++k) {
      const double overlap = std::min(f1, k + 0.5) - std::max(f2, k - 0.5);
      if (overlap > 0) spec[k] += n * overlap / w;
    }
    return;
  }
  if (w <= 1e-9 * sigma) {
    for (int k = klo; k <= khi; ++k)
      spec[k] += n * (Phi((k + 0.5 - f1) / sigma) - Phi((k - 0.5 - f1) / sigma));
    return;
  }
  auto H = [&](double x) { return G(x - f2, sigma) - G(x - f1, sigma); };
  double below = H(klo - 0.5);
  for (int k = klo; k <= khi; ++k) {
    const double above = H(k + 0.5);
    const double part = above - below;
    if (part > 0) spec[k] += n * part / w;
    below = above;
  }
}

// Adds the counts of the positions a..b (either order) whose density runs
// linearly from ra at a to rb at b.
void depositLinear(Arr1<double, kChannels>& spec, double a, double b, double ra, double rb) {
  if (!std::isfinite(a) || !std::isfinite(b) || a == b) return;
  if (a > b) {
    std::swap(a, b);
    std::swap(ra, rb);
  }
  const double lo = std::max(a, 0.5), hi = std::min(b, kChannels + 0.5);
  if (lo >= hi) return;
  const int klo = std::max(1, static_cast<int>(std::floor(lo + 0.5)));
  const int khi = std::min(kChannels, static_cast<int>(std::floor(hi + 0.5)));
  for (int k = klo; k <= khi; ++k) {
    const double u = std::max(lo, k - 0.5), v = std::min(hi, k + 0.5);
    if (v <= u) continue;
    const double mid = (u + v) / 2;
    spec[k] += (v - u) * (ra + (rb - ra) * (mid - a) / (b - a));
  }
}

// Adds n counts starting at position a and running in direction dir (+1 or
// -1) with a density that falls from r0 to nothing: as (1 - x/L)^2 over
// L = 3n/r0 (the shape of an edge blurred by the detector's resolution)
// where that fits in w positions, else linearly over L = 2n/r0.
void depositEdge(Arr1<double, kChannels>& spec, double a, double dir, double r0, double n,
                 double w) {
  if (!(r0 > 0) || !(n > 0) || !std::isfinite(a)) return;
  double length = 3 * n / r0;
  const bool quadratic = length <= w;
  if (!quadratic) length = std::min(2 * n / r0, w);
  // Counts from a to the distance x.
  auto cumulative = [&](double x) {
    x = std::clamp(x, 0.0, length);
    const double q = 1 - x / length;
    return quadratic ? r0 * length / 3 * (1 - q * q * q) : r0 * (x - x * x / (2 * length));
  };
  const double b = a + dir * length;
  const double lo = std::max(std::min(a, b), 0.5), hi = std::min(std::max(a, b), kChannels + 0.5);
  if (lo >= hi) return;
  const int klo = std::max(1, static_cast<int>(std::floor(lo + 0.5)));
  const int khi = std::min(kChannels, static_cast<int>(std::floor(hi + 0.5)));
  for (int k = klo; k <= khi; ++k) {
    const double u = std::max(lo, k - 0.5), v = std::min(hi, k + 0.5);
    if (v <= u) continue;
    spec[k] += std::fabs(cumulative(std::fabs(v - a)) - cumulative(std::fabs(u - a)));
  }
}

// The counts of one depth step and the channel positions of its two ends.
struct Box {
  double top = 0, bottom = 0;  // positions of the shallower and deeper end
  double counts = 0;
};

// Deposits consecutive steps (each box's bottom the next one's top) with a
// density that is continuous where the steps meet, linear within each half
// of a step and keeps every step's counts: at a junction the density is that
// of the straight line through the two steps' centres, the steps' outer ends
// keep their own density, and each step's centre takes what keeps its
// counts. A step whose centre would go negative (an edge of the sample
// inside it, beside a much denser neighbour) puts its counts against that
// neighbour, in a density falling to nothing (depositEdge). The staircase
// of uniform steps would otherwise stand out of a smooth measured spectrum
// by half the change of density from step to step, far beyond counting
// statistics where the counts are high.
void depositSmooth(Arr1<double, kChannels>& spec, const std::vector<Box>& boxes) {
  const std::size_t n = boxes.size();
  std::vector<double> width(n), density(n);
  for (std::size_t i = 0; i < n; ++i) {
    width[i] = std::fabs(boxes[i].top - boxes[i].bottom);
    density[i] = width[i] > 0 && std::isfinite(width[i]) ? boxes[i].counts / width[i] : 0;
  }
  auto junction = [&](std::size_t i) {  // between step i and step i + 1
    const double w = width[i] + width[i + 1];
    return w > 0 ? (density[i] * width[i + 1] + density[i + 1] * width[i]) / w : 0.0;
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (!(boxes[i].counts > 0)) continue;
    if (!(width[i] > 1e-12)) {
      deposit(spec, boxes[i].top, boxes[i].bottom, boxes[i].counts, 0);
      continue;
    }
    const double top = i > 0 ? junction(i - 1) : density[i];
    const double bottom = i + 1 < n ? junction(i) : density[i];
    const double centre = 2 * density[i] - (top + bottom) / 2;
    if (!std::isfinite(centre)) {
      deposit(spec, boxes[i].top, boxes[i].bottom, boxes[i].counts, 0);
      continue;
    }
    if (centre < 0) {
      // An edge inside the step: its counts lie against the denser side, the
      // density falling from that side's junction to the level the step
      // keeps on its other side (nothing at an edge of the sample; the
      // step's own density where a layer of it goes on below an interface).
      const bool atTop = top >= bottom;
      const bool inside = atTop ? i + 1 < n : i > 0;
      const double beyond = inside ? density[atTop ? i + 1 : i - 1] : 0.0;
      const double base = std::max(0.0, std::min(beyond, density[i]));
      const double from = atTop ? top : bottom;
      const double start = atTop ? boxes[i].top : boxes[i].bottom;
      const double dir = (boxes[i].bottom > boxes[i].top) == atTop ? 1 : -1;
      if (base > 0) depositLinear(spec, boxes[i].top, boxes[i].bottom, base, base);
      depositEdge(spec, start, dir, from - base, boxes[i].counts - base * width[i], width[i]);
      continue;
    }
    const double mid = (boxes[i].top + boxes[i].bottom) / 2;
    depositLinear(spec, boxes[i].top, mid, top, centre);
    depositLinear(spec, mid, boxes[i].bottom, centre, bottom);
  }
}

// Channel position of an energy under a detector calibration, the
// conventions of surf (linear) and surf1 (table).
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
StopEntry entry(int t, int j, int z1, double m1, int z2) {
  StopEntry en;
  en.t = t;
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
bool sampleTable(const Scoef96& sc, StopWork& w, const TableInputs& in, EdTable& erd,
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

bool simulateChannels(const RunInput& deck, const ChannelSample& sample, const Options& options,
                      Result& out, std::string& error) {
  out = Result{};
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

  auto coefficients = std::make_unique<Scoef96>();
  Scoef96& sc = *coefficients;
  std::string diagnostic;
  if (!stopcoef(options.coefDir, sc, diagnostic)) {
    error = diagnostic;
    return false;
  }
  sc.iunit = beam.iunit;
  if (options.stopping.any()) {
    StoppingNeeds needs = runStoppingNeeds(deck);
    for (const MatrixComponent& c : sample.matrix) needs.addTarget(atomicNumber(c.symbol));
    if (!makeStoppingModel(options.stopping, needs, sc.model, error)) return false;
  }
  StopWork work;  // the evaluations of the whole simulation
  long calls = 0;

  // Beam and geometry as the run driver sets them.
  const double pasn = beam.pasn;
  const double reta1 = beam.tetain / kDeg;
  const double p1 = pasn / std::sin(reta1);

  // The sample's matrix: components 2..ns+1, the beam's entries in them, and
  // entry 1 for the stopping where the matrix holds nothing.
  const auto& frac = sample.fractions;
  std::vector<int> zSample(ns);
  for (int e = 0; e < ns; ++e) {
    zSample[e] = atomicNumber(sample.matrix[e].symbol);
    if (zSample[e] == 0) {
      error = "unknown element symbol in the sample: " + sample.matrix[e].symbol;
      return false;
    }
  }
  TableInputs table;
  table.ein = beam.ein;
  table.pasn = pasn;
  table.p1 = p1;
  for (int j = 1; j <= kMaxElements; ++j) {
    table.beamIn[j] = entry(1, j, 0, 0, 0);
    table.outIn[j] = entry(3, j, 0, 0, 0);
  }
  for (int e = 0; e < ns; ++e) table.beamIn[e + 2] = entry(1, e + 2, beam.iz1, beam.mp, zSample[e]);
  table.beamIn[1] = entry(1, 1, beam.iz1, beam.mp, zSample[0]);
  table.weights = std::make_shared<const MatrixWeights>(
      sampleWeights(sample.matrix, monitor.mcmon, beam.iunit));

  const Particle projectile{beam.iz1, beam.mp};
  const double fwhmToSigma = 1 / (1000 * 2 * std::sqrt(2 * std::log(2.0)));  // keV -> MeV

  // Detectors in file order: the monitor, then the detected elements.
  struct Job {
    const ElementRecord* d;
    bool monitor;
  };
  const ElementRecord monitorRecord = monitorDetector(monitor);
  std::vector<Job> jobs;
  if (!sample.byDetector) jobs.push_back({&monitorRecord, true});
  for (int ik = 1; ik <= deck.nele; ++ik)
    jobs.push_back({&deck.element[static_cast<std::size_t>(ik)], false});

  for (std::size_t jobIndex = 0; jobIndex < jobs.size(); ++jobIndex) {
    const Job& job = jobs[jobIndex];
    const ElementRecord& d = *job.d;
    const std::string symbol = rtrim(d.recdet), type = rtrim(d.type);
    const std::string absorber = rtrim(d.abselem), file = rtrim(d.ider);
    bool done = false;
    for (const Spectrum& sp2 : out.spectra) done = done || sp2.file == file;
    if (done && !sample.byDetector) continue;

    Particle particle;
    if (type == "ERD") {
      particle = {d.izdet, d.amass};
    } else if (type == "RBS" || job.monitor) {
      particle = projectile;  // the monitor takes any other text as RBS
    } else {
      error = "unknown detection type '" + type + "' for " + symbol;
      return false;
    }
    if (!(d.reta2 > 0) || !(d.amass > 0) || !(d.slope != 0) || !(d.ratio > 0)) {
      error = "detector of " + symbol + " (" + file +
              "): angle, mass, slope and ratio must be positive";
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

    Spectrum spec;
    spec.file = file;
    spec.source = job.monitor ? "monitor" : symbol;
    spec.expected.fill(0.0);
    spec.counts.fill(0);

    // The detected particle's way out: through the matrix, then its absorber.
    const double reta2 = d.reta2 / kDeg;
    const double fk = cinem(beam.mp, d.amass, particle.m, reta1, reta2);
    table.fkd = fk;
    table.p2d = pasn / std::sin(reta2);
    table.dxabs = d.dxabs;
    table.efin = beam.efin;
    table.absorber = entry(4, 1, particle.z, particle.m, zAbs);
    for (int e = 0; e < ns; ++e)
      table.outIn[e + 2] = entry(3, e + 2, particle.z, particle.m, zSample[e]);
    table.outIn[1] = entry(3, 1, particle.z, particle.m, zSample[0]);
    EdTable erdT{}, eodT{};
    if (sample.deckLimit) {
      std::vector<StopWork> works(1);
      const TableResult r = computeTable(sc, table, works, nullptr, 0);
      calls += r.calls;
      if (r.fault) {
        error = kStoppedInAbsorber;
        return false;
      }
      erdT = r.erd;
      eodT = r.eod;
    } else if (!sampleTable(sc, work, table, erdT, eodT)) {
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
      const StopEntry calAbsorber = entry(job.monitor ? 5 : 4, 1, particle.z, particle.m, zAbs);
      const CalibrationTable ct =
          calibrationTable(sc, calAbsorber, beam.ein, beam.alpha_slope / 1000, particle.z,
                           particle.m, cal.slope, cal.zero, fk, d.dxabs, d.arho);
      calls += ct.calls;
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
    const double weight = (job.monitor ? 1.0 : monitor.romegam / d.ratio) * p1;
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
    if (ei >= 0 && sample.byDetector) {
      std::vector<Box> boxes;
      // The depth channels above the surface, as the conversion filled them:
      // steps of the first step's energy width above the surface energy,
      // with the cross section at the surface.
      if (n >= 2) {
        const double gap = eodT[1] - eodT[2];
        const double sigma0 = sig(beam.mp, d.amass, particle.m, beam.iz1, d.izdet, reta1, reta2,
                                  erdT[1]);
        for (int k = 1; k <= 5; ++k)
          boxes.push_back({cal.position(eodT[1] + (6 - k) * gap),
                           cal.position(eodT[1] + (5 - k) * gap),
                           frac[ei][k] > 0 ? frac[ei][k] * sigma0 * weight : 0});
      }
      double fHi = cal.position(eodT[1]);
      for (int i = 1; i < n; ++i) {
        const double fLo = cal.position(eodT[i + 1]);
        const double eav = (erdT[i] + erdT[i + 1]) / 2;
        const double f = frac[ei][i + 5];
        const double sigma =
            f > 0 ? sig(beam.mp, d.amass, particle.m, beam.iz1, d.izdet, reta1, reta2, eav) : 0;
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
          while (spec.comparedLow > 1 && spec.expected[spec.comparedLow - 1] > 0)
            --spec.comparedLow;
        }
      }
    } else if (ei >= 0) {
      double fHi = cal.position(eodT[1]);
      for (int i = 1; i < n; ++i) {
        const double f = frac[ei][i + 5];
        const double fLo = cal.position(eodT[i + 1]);
        if (f > 0) {
          const double eav = (erdT[i] + erdT[i + 1]) / 2;
          const double sigma =
              sig(beam.mp, d.amass, particle.m, beam.iz1, d.izdet, reta1, reta2, eav);
          const double width = fHi - fLo;
          double sigmaPos = sigmaE > 0 && width > 0 ? sigmaE * width / (eodT[i] - eodT[i + 1]) : 0;
          if (!std::isfinite(sigmaPos)) sigmaPos = 0;
          deposit(spec.expected, fHi, fLo, f * sigma * weight, sigmaPos);
        }
        fHi = fLo;
      }
    }
    out.spectra.push_back(spec);
  }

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
  out.stoppingCalls = calls + work.calls;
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

// ---------------------------------------------------------------- command line

namespace erd::sim {

namespace {

const char* const kUsage =
    "usage: erdsim [options] DECK SAMPLE\n"
    "Writes the spectra that the detectors of the input deck DECK would record\n"
    "from the sample described in SAMPLE (the monitor's and each detected\n"
    "element's spectrum file, into the deck's working directory, taken from the\n"
    "current folder as tarvex takes it).\n"
    "  --monitor-counts N  expected counts in the monitor window (default 1e6)\n"
    "  --fwhm KEV          detector resolution, Gaussian FWHM in keV (default 0)\n"
    "  --fwhm-of FILE KEV  the resolution of one spectrum file (repeatable)\n"
    "  --noise             Poisson counting noise\n"
    "  --seed N            seed of the counting noise (default 1)\n"
    "  --coef DIR          folder of SCOEF.95A and SCOEF.95B (default: current folder)\n"
    "  --stopping FILE     electronic stopping from the GSTO stopping table FILE\n"
    "  --nuclear           add the nuclear stopping (universal potential)\n"
    "  --wdir DIR          write the spectra into DIR instead of the deck's working directory\n"
    "  --quiet             print nothing but errors\n"
    "  --events FILE       also list-mode events of a time-of-flight–energy telescope\n"
    "                      (each count an event; needs the next three options)\n"
    "  --flight-length M   flight length in m\n"
    "  --tof-cal A B       time of flight t = A x channel + B (ns)\n"
    "  --energy-cal S Z    energy detector E = S x channel + Z (keV)\n"
    "  --timing-fwhm PS    timing resolution, Gaussian FWHM in ps (default 0)\n"
    "  --energy-fwhm KEV   energy-detector resolution, FWHM in keV (default 0)\n"
    "   or: erdsim --profiles [--coef DIR] [--stopping FILE] [--nuclear] [--wdir DIR]\n"
    "                 [--quiet] DECK\n"
    "Checks a finished run of DECK: simulates from the run's final profile files\n"
    "(one layer per depth channel, in the matrix of the run's last pass) the\n"
    "spectrum of every detected element, writes it as <spectrum file>.sim\n"
    "(lines \"channel expected compared\") and prints chi2/N of the measured\n"
    "against the simulated spectrum over the channels of the converted depths\n"
    "and the surface edge that hold counts in either spectrum.\n";

bool toDouble(const std::string& s, double& v) { return parseNumber(s, v); }

// erdsim --profiles: the spectra of a run's final profiles beside the
// measured ones, and chi2/N of each.
int checkRun(const std::string& deckPath, const Options& options, const std::string& wdir,
             bool haveWdir, bool quiet, std::ostream& out, std::ostream& err) {
  RunInput deck;
  ChannelSample sample;
  Result result;
  std::string error;
  if (!readDeckFile(deckPath, deck, error)) {
    err << "erdsim: " << error << "\n";
    return 1;
  }
  const std::string deckDir = rtrim(deck.header.wdir);
  const std::string dir = haveWdir ? wdir : deckDir;
  FolderLock folder;
  if (!folder.hold(dir)) {
    err << "erdsim: " << folderInUseMessage(dir) << "\n";
    return 2;
  }
  if (!runSample(deckPath, options.coefDir, options.stopping, sample, error) ||
      !simulateChannels(deck, sample, options, result, error)) {
    err << "erdsim: " << error << "\n";
    return 1;
  }
  for (std::size_t i = 0; i < result.spectra.size() && i < static_cast<std::size_t>(deck.nele);
       ++i) {
    const Spectrum& spec = result.spectra[i];
    std::vector<double> expected(kChannels), measured(kChannels);
    std::vector<bool> compared(kChannels);
    for (int k = 1; k <= kChannels; ++k) {
      expected[k - 1] = spec.expected[k];
      compared[k - 1] = k >= spec.comparedLow && k <= spec.comparedHigh;
    }
    const std::string simPath = dir + spec.file + ".sim";
    if (!writeFileAtomically(simPath, simulatedSpectrumText(expected, compared), error)) {
      err << "erdsim: " << error << "\n";
      return 2;
    }
    // The measured spectrum read as the run read it (a FIFO or a device is
    // refused before it is opened).
    const ChannelFile counts = readChannelFile(deckDir, spec.file);
    if (counts.status != ChannelStatus::Read) {
      err << "erdsim: cannot read the measured spectrum " << resolveFileCase(deckDir + spec.file)
          << "\n";
      return 1;
    }
    for (int k = 1; k <= kChannels; ++k) measured[k - 1] = counts.values[k];
    const SpectrumCheck check(measured, expected, compared);
    if (!quiet) {
      char line[512];
      std::snprintf(line, sizeof line, "%-3s %-28s channels %4d to %4d  %s\n",
                    rtrim(deck.element[i + 1].recdet).c_str(), simPath.c_str(), spec.comparedLow,
                    spec.comparedHigh, check.summary().c_str());
      out << line;
    }
  }
  return 0;
}

// One option of the list-mode events at argv[i]: 0 when it is none of
// them, -1 when it does not read (said on err), else the items it took (and
// i moved past its values).
int eventOption(int argc, char** argv, int& i, EventTelescope& t, std::string& path,
                std::ostream& err) {
  const std::string a = argv[i];
  struct Numbers {
    const char* name;
    int count;
    double* values[2];
    const char* need;
  } options[] = {
      {"--flight-length", 1, {&t.length, nullptr}, "a positive length in m"},
      {"--tof-cal", 2, {&t.tofA, &t.tofB}, "A (not 0) and B in ns"},
      {"--energy-cal", 2, {&t.energySlope, &t.energyZero}, "a positive slope and a zero in keV"},
      {"--timing-fwhm", 1, {&t.timingFwhm, nullptr}, "a number of ps, at least 0"},
      {"--energy-fwhm", 1, {&t.energyFwhm, nullptr}, "a number of keV, at least 0"},
  };
  if (a == "--events") {
    if (i + 1 >= argc || !*argv[i + 1]) {
      err << "erdsim: --events needs a file\n";
      return -1;
    }
    path = argv[++i];
    return 1;
  }
  for (const Numbers& o : options) {
    if (a != o.name) continue;
    bool ok = i + o.count < argc;
    for (int k = 0; ok && k < o.count; ++k) ok = toDouble(argv[i + 1 + k], *o.values[k]);
    if (ok) {
      if (o.values[0] == &t.length) ok = t.length > 0;
      if (o.values[0] == &t.tofA) ok = t.tofA != 0;
      if (o.values[0] == &t.energySlope) ok = t.energySlope > 0;
      if (o.values[0] == &t.timingFwhm) ok = t.timingFwhm >= 0;
      if (o.values[0] == &t.energyFwhm) ok = t.energyFwhm >= 0;
    }
    if (!ok) {
      err << "erdsim: " << o.name << " needs " << o.need << "\n";
      return -1;
    }
    i += o.count;
    return o.count + 1;
  }
  return 0;
}

}  // namespace

int erdsimMain(int argc, char** argv, std::ostream& out, std::ostream& err) {
  Options options;
  std::string wdir;
  bool haveWdir = false, quiet = false, profiles = false, forward = false;
  EventTelescope telescope;
  std::string eventsPath;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out << kUsage;
      return 0;
    } else if (a == "--profiles") {
      profiles = true;
    } else if (a == "--noise") {
      options.noise = true;
      forward = true;
    } else if (a == "--quiet") {
      quiet = true;
    } else if (a == "--monitor-counts") {
      forward = true;
      if (!value(v) || !toDouble(v, options.monitorCounts) || !(options.monitorCounts > 0) ||
          options.monitorCounts > kMaxCount) {
        err << "erdsim: --monitor-counts needs a positive number of at most " << kMaxCount << "\n";
        return 2;
      }
    } else if (a == "--fwhm") {
      forward = true;
      if (!value(v) || !toDouble(v, options.fwhmKeV) || options.fwhmKeV < 0) {
        err << "erdsim: --fwhm needs a number of keV, at least 0\n";
        return 2;
      }
    } else if (a == "--fwhm-of") {
      forward = true;
      double kev = -1;
      if (i + 2 >= argc || !toDouble(argv[i + 2], kev) || kev < 0) {
        err << "erdsim: --fwhm-of needs a spectrum file name and a number of keV, at least 0\n";
        return 2;
      }
      options.fwhmByFile[argv[i + 1]] = kev;
      i += 2;
    } else if (a == "--seed") {
      forward = true;
      double d = 0;
      if (!value(v) || !toDouble(v, d) || d < 0 || d != std::floor(d) || d > 1.8e19) {
        err << "erdsim: --seed needs a non-negative integer\n";
        return 2;
      }
      options.seed = static_cast<unsigned long long>(d);
    } else if (a == "--coef") {
      if (!value(options.coefDir)) {
        err << "erdsim: --coef needs a folder\n";
        return 2;
      }
      if (!options.coefDir.empty() && options.coefDir.back() != '/') options.coefDir += '/';
    } else if (a == "--stopping") {
      if (!value(options.stopping.tablePath) || options.stopping.tablePath.empty()) {
        err << "erdsim: --stopping needs a file\n";
        return 2;
      }
    } else if (a == "--nuclear") {
      options.stopping.nuclear = true;
    } else if (const int taken = eventOption(argc, argv, i, telescope, eventsPath, err)) {
      if (taken < 0) return 2;
      forward = true;
    } else if (a == "--wdir") {
      if (!value(wdir)) {
        err << "erdsim: --wdir needs a folder\n";
        return 2;
      }
      if (!wdir.empty() && wdir.back() != '/') wdir += '/';
      haveWdir = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      err << "erdsim: unknown option " << a << "\n" << kUsage;
      return 2;
    } else {
      files.push_back(a);
    }
  }
  if (profiles) {
    if (forward || files.size() != 1) {
      err << "erdsim: --profiles takes the deck and only --coef, --stopping, --nuclear, --wdir and "
             "--quiet\n"
          << kUsage;
      return 2;
    }
    return checkRun(files[0], options, haveWdir ? wdir : std::string(), haveWdir, quiet, out, err);
  }
  if (files.size() != 2) {
    err << kUsage;
    return 2;
  }
  RunInput deck;
  Sample sample;
  Result result;
  std::string error;
  if (!readDeckFile(files[0], deck, error)) {
    err << "erdsim: " << error << "\n";
    return 1;
  }
  const std::string dir = haveWdir ? wdir : rtrim(deck.header.wdir);
  FolderLock folder;  // held until the spectra are in place
  if (!folder.hold(dir)) {
    err << "erdsim: " << folderInUseMessage(dir) << "\n";
    return 2;
  }
  if (!readSampleFile(files[1], sample, error) || !simulate(deck, sample, options, result, error)) {
    err << "erdsim: " << error << "\n";
    return 1;
  }
  for (const Spectrum& spec : result.spectra) {
    if (!writeSpectrum(dir + spec.file, spec.counts, &error)) {
      err << "erdsim: " << error << "\n";
      return 2;
    }
    if (!quiet) {
      long total = 0;
      for (int k = 1; k <= kChannels; ++k) total += spec.counts[k];
      char line[512];
      std::snprintf(line, sizeof line,
                    "%-8s %-24s table entries %3d  surface energy %10.3f keV  counts %ld\n",
                    spec.source.c_str(), (dir + spec.file).c_str(), spec.tableEntries,
                    spec.surfaceEnergy * 1000, total);
      out << line;
    }
  }
  if (!quiet)
    out << "dose factor " << result.dose << ", stopping-power evaluations " << result.stoppingCalls
        << "\n";
  if (!eventsPath.empty()) {
    const SimulatedEvents ev = simulateEvents(deck, result, telescope, options.seed);
    if (!ev.ok() || !writeFileAtomically(eventsPath, ev.text, error)) {
      err << "erdsim: " << (ev.ok() ? error : ev.error) << "\n";
      return 1;
    }
    if (!quiet)
      out << "events " << eventsPath << "  " << ev.events << " events"
          << (ev.leftOut ? ", " + std::to_string(ev.leftOut) + " left out (negative channel)" : "")
          << "\n";
  }
  return 0;
}

}  // namespace erd::sim
