// The run's stopping table: its entries, its dump and the stopping in the matrix.
#include "stoptable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "coefcheck.h"
#include "stopping.h"
#include "stoppingmodel.h"
#include "textio.h"

namespace erd {

namespace {

std::string& entryName(StoppingTable& table, int t, int j) {
  std::string& n = table.tname[t][j];
  if (n.size() != 4) n.resize(4, ' ');
  return n;
}

// The two characters of a symbol (blank-padded).
std::string sym2(const std::string& symbol) {
  std::string r = symbol.substr(0, 2);
  r.resize(2, ' ');
  return r;
}

}  // namespace

double atomicFraction(int k, int conc, int ledge, int cedge, int lcut) {
  if (k >= lcut) return 0;
  if (k < ledge) return conc / static_cast<double>(kConcScale);
  return cedge / static_cast<double>(kConcScale);
}

double componentWeight(double fraction, double amass, int iunit) {
  return iunit == 0 ? fraction * amass : fraction;
}

void setIon(StoppingTable& table, IonType type, int j, int z, double mass,
            const std::string& symbol) {
  const int t = ionIndex(type);
  entryName(table, t, j).replace(0, 2, sym2(symbol));
  table.itable[1][t][j] = z;
  table.tmass[t][j] = mass;
}

void setTarget(StoppingTable& table, IonType type, int j, int z, const std::string& symbol) {
  const int t = ionIndex(type);
  entryName(table, t, j).replace(2, 2, sym2(symbol));
  table.itable[2][t][j] = z;
}

}  // namespace erd

namespace erd {

namespace {
// A stopping power that is not positive and finite: at a positive energy
// that is finite in keV (as the formulas take it) the coefficients are
// damaged (a stop); at 0 the stopping is 0, an energy that is not finite is
// left to the checks of the results, and a stop the model met (beyond its
// table) stands. Kept out of line, away from the evaluations.
[[gnu::noinline, gnu::cold]] double damagedStop(StopWork& w, const StopEntry& en, double e,
                                                double se) {
  if (w.fault || !(e > 0 && 1000 * e <= std::numeric_limits<double>::max())) return se;
  w.fault.kind = StopFault::Kind::Damaged;
  w.fault.e = e;
  w.fault.t = en.t;
  w.fault.j = en.j;
  w.fault.z1 = en.z1;
  w.fault.z2 = en.z2;
  w.fault.value = se;
  return 0;
}
}  // namespace

StopEntry entryOf(const StoppingTable& table, IonType type, int j) {
  const int t = ionIndex(type);
  StopEntry en;
  en.t = t;
  en.j = j;
  en.z1 = table.itable[1][t][j];
  en.m1 = table.tmass[t][j];
  en.z2 = table.itable[2][t][j];
  return en;
}

Arr1<StopEntry, kMaxElements> entriesOf(const StoppingTable& table, IonType type) {
  Arr1<StopEntry, kMaxElements> entries{};
  for (int j = 1; j <= kMaxElements; ++j) entries[j] = entryOf(table, type, j);
  return entries;
}

double entryStop(const StoppingCoefficients& sc, StopWork& w, const StopEntry& en, double e) {
  if (e < 0) {
    w.fault.kind = StopFault::Kind::NegativeEnergy;
    w.fault.e = e;
    w.fault.t = en.t;
    w.fault.j = en.j;
    return 0;
  }
  ++w.calls;
  if (!stopTableCovers(en.z1, en.z2)) {
    w.fault.kind = StopFault::Kind::OutsideTable;
    w.fault.z1 = en.z1;
    w.fault.z2 = en.z2;
    return 0;
  }
  double se = sc.model ? modelStop(*sc.model, sc, w, en, e)
                       : stopPower(sc, w.memo, en.z1, en.m1, en.z2, 1000 * e) / 1000;
  if (sc.scaled) [[unlikely]]
    se *= sc.scale[static_cast<std::size_t>(en.t >= 0 && en.t <= kIonTypes ? en.t : 0)];
  if (se > 0 && se <= std::numeric_limits<double>::max()) [[likely]]
    return se;
  return damagedStop(w, en, e, se);
}

MatrixWeights matrixWeights(const RunSetup& setup, const SampleMatrix& matrix,
                            const MatrixEdges& edges, int iunit) {
  MatrixWeights mw;
  const int first = setup.matrix.first, last = setup.matrix.last;
  mw.first = first;
  mw.last = last;
  mw.fallback = setup.matrix.fallback;
  for (int k = 1; k <= kWeightChannels; ++k) {
    double fm = 0;
    for (int j = first; j <= last; ++j) {
      const double fraction =
          atomicFraction(k, matrix.conc[k][j], edges.ledge[j], edges.cedge[j], edges.lcut[j]);
      const double w = componentWeight(fraction, setup.amass[j], iunit);
      mw.w[k][j] = w;
      fm += w;
    }
    mw.fm[k] = fm;
  }
  return mw;
}

namespace {
// Bit for bit: a weight of -0 is not one of +0, a NaN equals itself.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

int MatrixWeights::firstDifference(const MatrixWeights& o, int from) const {
  if (first != o.first || last != o.last || fallback != o.fallback) return from;
  for (int k = from < 1 ? 1 : from; k <= kWeightChannels; ++k) {
    if (!sameBits(fm[k], o.fm[k])) return k;
    for (int j = first; j <= last; ++j)
      if (!sameBits(w[k][j], o.w[k][j])) return k;
  }
  return kWeightChannels + 1;
}

bool MatrixWeights::operator==(const MatrixWeights& o) const {
  return firstDifference(o, 1) == kWeightChannels + 1;
}

// Bragg's rule: the components' stopping powers weighed by their share of
// what the depth unit counts. In E16 at/cm2 the stopping is per atom and the
// shares are the atomic fractions; in ug/cm2 it is per mass and the shares
// are the mass fractions (atomic fraction times atom mass, normalised by fm).
double matrixStop(const StoppingCoefficients& sc, StopWork& w, const MatrixWeights& mw,
                  const Arr1<StopEntry, kMaxElements>& ion, double e, int k) {
  // A negative energy stops at the first component, whatever its weight.
  if (e < 0) return entryStop(sc, w, ion[mw.first], e);
  const auto& row = mw.w[k];
  double sum = 0;
  for (int j = mw.first; j <= mw.last; ++j) {
    // A component that is absent here adds nothing; its stopping power is
    // not needed (and its entry may name no target at all).
    if (row[j] != 0) {
      sum += entryStop(sc, w, ion[j], e) * row[j];
      if (w.fault) return 0;
    }
  }
  if (mw.fm[k] == 0) return entryStop(sc, w, ion[mw.fallback], e);
  return sum / mw.fm[k];
}

}  // namespace erd
