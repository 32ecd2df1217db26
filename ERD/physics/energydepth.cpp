// The energy-depth walks: beam in, particle out, step by step through the sample.
#include "energydepth.h"

#include <algorithm>
#include <cmath>

#include "stoptable.h"
#include "textio.h"
#include "workpool.h"

namespace erd {

namespace {

// Number and length of the absorber sub-steps.
void absorberSteps(double t, double pasn, int& nabs, double& pa) {
  pa = pasn;
  // The whole steps in t; only more than 1000 of them shorten the sub-step.
  const double q = std::trunc(t / pasn);
  if (!(q >= 0)) {  // negative or undefined: nothing to cross
    nabs = 0;
  } else if (q > 1000) {
    nabs = 1000;
    pa = t / 1000;
  } else {
    nabs = static_cast<int>(q);
  }
}

std::string tableFilled(double eodLast, double elim) {
  return "\n" + FixedLine()
                    .x(10)
                    .lit("EODERD TABLE FILLED.")
                    .next()
                    .x(10)
                    .lit("EOD(499)= ")
                    .f(eodLast, 6, 3)
                    .lit(" GREATER THAN ELIM= ")
                    .f(elim, 6, 3)
                    .str();
}

// Stopping of the beam at depth step i and of the detected particle at
// depth step c, in the pure monitor matrix or in the sample matrix.
double beamStop(const StoppingCoefficients& sc, StopWork& w, const TableInputs& in, double e,
                int i) {
  if (!in.weights) return entryStop(sc, w, in.beam, e);
  return matrixStop(sc, w, *in.weights, in.beamIn, e, i + 4);
}
double outStop(const StoppingCoefficients& sc, StopWork& w, const TableInputs& in, double e,
               int c) {
  if (!in.weights) return entryStop(sc, w, in.out, e);
  return matrixStop(sc, w, *in.weights, in.outIn, e, c + 4);
}

// Crosses the absorber forward as absorberWalk does; false as soon as the
// particle has stopped before a sub-step (or a stop was met).
bool absorberOut(const StoppingCoefficients& sc, StopWork& w, const TableInputs& in,
                 double& energy) {
  int nabs;
  double pa;
  absorberSteps(in.dxabs, in.pasn, nabs, pa);
  for (int k = 0; k < nabs; ++k) {
    if (!(energy > 0)) return false;
    energy = energy - entryStop(sc, w, in.absorber, energy) * pa;
    if (w.fault) return false;
  }
  return true;
}

// The outward walk of entry i: the particle produced at projectile energy
// erdi followed through depth steps i..2 and the absorber. False when it
// stopped in the absorber or a stop was met (w.fault).
bool walkOut(const StoppingCoefficients& sc, StopWork& w, const TableInputs& in, int i, double erdi,
             double& eo) {
  const double e = in.fkd * erdi;
  eo = e - outStop(sc, w, in, e, i) * in.p2d;
  if (w.fault) return false;
  for (int c = i - 1; c >= 2; --c) {
    eo = eo - outStop(sc, w, in, eo, c) * in.p2d;
    if (w.fault) return false;
  }
  if (in.dxabs == 0) return true;
  return absorberOut(sc, w, in, eo);
}

// One entry's walk as a part of the table: its result, stop and count.
struct Walk {
  double eo = 0;
  bool out = false;
  StopFault fault;
  long calls = 0;
};

// The stopping of the beam (in) and of the monitor particle (out) at depth
// step `step`, in the pure monitor matrix or in the sample matrix.
struct PureStops {
  const StopEntry& beam;
  const StopEntry& out;
  double inStop(const StoppingCoefficients& sc, StopWork& w, double e, int) const {
    return entryStop(sc, w, beam, e);
  }
  double outStop(const StoppingCoefficients& sc, StopWork& w, double e, int) const {
    return entryStop(sc, w, out, e);
  }
};
struct MatrixStops {
  const MatrixWeights& mw;
  const Arr1<StopEntry, kMaxElements>& beamIn;
  const Arr1<StopEntry, kMaxElements>& outIn;
  double inStop(const StoppingCoefficients& sc, StopWork& w, double e, int step) const {
    return matrixStop(sc, w, mw, beamIn, e, step + 5);
  }
  double outStop(const StoppingCoefficients& sc, StopWork& w, double e, int step) const {
    return matrixStop(sc, w, mw, outIn, e, step + 5);
  }
};

// The particle is followed back into the sample and the beam forward, one
// step at a time, until the particle's energy at production, seen from the
// beam (erm / fkm), is no longer below the beam's; the last step is then
// cut where the two meet. A stop met by any evaluation ends the search.
template <typename Stops>
ProductionDepth searchDepth(const StoppingCoefficients& sc, StopWork& w, const MonitorPath& g,
                            const Stops& st, double fkm, double eout) {
  ProductionDepth r;
  double eri = g.ein;
  int step = 1;
  double erm = eout;
  for (;;) {
    const double ermm = erm;
    const double erio = eri;
    erm = erm + st.outStop(sc, w, erm, step) * g.p2m;
    if (w.fault) return r;
    eri = eri - st.inStop(sc, w, eri, step) * g.p1;
    if (w.fault) return r;
    if (erm / fkm < eri) {
      ++step;
      if (step > 499) {
        r.ereac = -1;
        return r;
      }
      continue;
    }
    if (erm / fkm > eri) {
      --step;
      if (step <= 0) {
        r.ereac = -2;
        return r;
      }
      const double d1 = st.inStop(sc, w, erio, step) / std::sin(g.reta1);
      if (w.fault) return r;
      const double d2 = st.outStop(sc, w, ermm, step) / std::sin(g.retam);
      if (w.fault) return r;
      const double frac = (erio - ermm / fkm) / (d1 + d2 / fkm);
      r.dx = step + frac / g.pasn;
      r.ereac = erio - frac * d1;
      return r;
    }
    r.dx = step;
    r.ereac = eri;
    return r;
  }
}

}  // namespace

double absorberWalk(const StoppingCoefficients& sc, StopWork& w, const StopEntry& absorber,
                    double energy, double t, double pasn, int sign) {
  if (t == 0) return energy;
  int nabs;
  double pa;
  absorberSteps(t, pasn, nabs, pa);
  for (int k = 0; k < nabs && !w.fault; ++k)
    energy = energy + sign * entryStop(sc, w, absorber, energy) * pa;
  return energy;
}

WalkSetup walkSetup(const RunInput& in, const RunSetup& setup, double fkd, int iele) {
  WalkSetup w;
  w.fkd = fkd;
  w.p1 = setup.p1;
  w.p2d = setup.p2d[static_cast<std::size_t>(iele)];
  w.dxabs = in.element[static_cast<std::size_t>(iele)].dxabs;
  w.ein = in.beam.ein;
  w.efin = in.beam.efin;
  w.pasn = in.beam.pasn;
  return w;
}

TableInputs pureInputs(const StoppingTable& table, const WalkSetup& walks, int iele) {
  TableInputs in;
  static_cast<WalkSetup&>(in) = walks;
  in.absorber = entryOf(table, IonType::Absorber, iele);
  in.beam = entryOf(table, IonType::Beam, 1);
  in.out = entryOf(table, IonType::Detected, iele);
  return in;
}

TableInputs matrixInputs(const StoppingTable& table, const WalkSetup& walks, int iele,
                         std::shared_ptr<const MatrixWeights> weights) {
  TableInputs in = pureInputs(table, walks, iele);
  in.beam = StopEntry{};
  in.out = StopEntry{};
  in.beamIn = entriesOf(table, IonType::Beam);
  in.outIn = entriesOf(table, IonType::Detected);
  in.weights = std::move(weights);
  return in;
}

bool TableInputs::sameWalks(const TableInputs& o) const {
  return fkd == o.fkd && p1 == o.p1 && p2d == o.p2d && dxabs == o.dxabs && ein == o.ein &&
         efin == o.efin && pasn == o.pasn && absorber == o.absorber && beam == o.beam &&
         out == o.out && beamIn == o.beamIn && outIn == o.outIn && !weights == !o.weights;
}

bool TableInputs::operator==(const TableInputs& o) const {
  if (!sameWalks(o)) return false;
  return !weights || weights == o.weights || *weights == *o.weights;
}

TableResult computeTable(const StoppingCoefficients& sc, const TableInputs& in,
                         std::vector<StopWork>& works, WorkPool* pool, int thread,
                         const TableResult* previous, int keep) {
  TableResult r;
  EdTable& erd = r.erd;
  EdTable& eod = r.eod;
  StopWork& w = works[static_cast<std::size_t>(thread)];
  double elim = in.ein * in.fkd / 500;
  if (in.efin > elim) elim = in.efin;
  int i = 1;
  if (previous && keep >= 2) {
    for (int k = 1; k <= keep; ++k) {
      erd[k] = previous->erd[k];
      eod[k] = previous->eod[k];
    }
    i = keep;
  } else {
    erd[1] = in.ein;
    const long before = w.calls;
    double e = in.ein * in.fkd;
    if (in.dxabs != 0) {
      int nabs;
      double pa;
      absorberSteps(in.dxabs, in.pasn, nabs, pa);
      for (int k = 0; k < nabs && !w.fault; ++k) e = e - entryStop(sc, w, in.absorber, e) * pa;
    }
    eod[1] = e;
    r.calls += w.calls - before;
    if (w.fault) {
      r.fault = w.fault;
      w.fault = StopFault{};
      return r;
    }
  }
  // Entries are built in blocks: the beam energies of a block on this
  // thread, their outward walks shared among the pool's threads, then the
  // block read in order as the single walk would meet it (the first stop or
  // the end of the table ends it; entries walked beyond are dropped).
  const int block = (pool && pool->threads() > 1) ? 4 * pool->threads() : 1;
  std::vector<Walk> walks(static_cast<std::size_t>(block));
  std::vector<long> beamCalls(static_cast<std::size_t>(block));
  for (;;) {
    const int a = i + 1;
    const int b = std::min(i + block, kTableSize - 1);
    int beamBad = b + 1;
    StopFault beamFault;
    for (int k = a; k <= b; ++k) {
      const long before = w.calls;
      erd[k] = erd[k - 1] - beamStop(sc, w, in, erd[k - 1], k) * in.p1;
      beamCalls[static_cast<std::size_t>(k - a)] = w.calls - before;
      if (w.fault) {
        beamFault = w.fault;
        w.fault = StopFault{};
        beamBad = k;
        break;
      }
    }
    auto walk = [&](int q, int th) {
      StopWork& x = works[static_cast<std::size_t>(th)];
      Walk& wk = walks[static_cast<std::size_t>(q)];
      const long before = x.calls;
      wk.out = walkOut(sc, x, in, a + q, erd[a + q], wk.eo);
      wk.fault = x.fault;
      x.fault = StopFault{};
      wk.calls = x.calls - before;
    };
    const int n = beamBad - a;
    if (pool) {
      pool->runParts(n, walk, thread);
    } else {
      for (int q = 0; q < n; ++q) walk(q, thread);
    }
    bool ended = false;
    for (int k = a; k <= b && !ended; ++k) {
      i = k;
      r.calls += beamCalls[static_cast<std::size_t>(k - a)];
      if (k == beamBad) {
        r.fault = beamFault;
        return r;
      }
      const Walk& wk = walks[static_cast<std::size_t>(k - a)];
      r.calls += wk.calls;
      if (wk.fault) {
        r.fault = wk.fault;
        return r;
      }
      if (!wk.out) {  // stopped in the absorber
        ended = true;
        break;
      }
      eod[k] = wk.eo;
      ended = !(eod[k] > elim && k <= kTableSize - 2);
    }
    if (ended) break;
  }
  r.end = i;
  if (eod[i] > elim) r.log = tableFilled(eod[i], elim);
  for (int k = i; k <= kTableSize; ++k) {
    erd[k] = 0;
    eod[k] = 0;
  }
  return r;
}

int keptEntries(const TableResult& previous, const MatrixWeights& before,
                const MatrixWeights& now) {
  const int changed = now.firstDifference(before, 6);
  return std::min(changed - 5, previous.end - 1);
}

MonitorPath monitorPath(const RunInput& in, const RunSetup& setup) {
  MonitorPath p;
  p.ein = in.beam.ein;
  p.p1 = setup.p1;
  p.p2m = setup.p2m;
  p.pasn = in.beam.pasn;
  p.reta1 = setup.reta1;
  p.retam = setup.retam;
  return p;
}

ProductionDepth productionDepthInElement(const StoppingCoefficients& sc, StopWork& w,
                                         const MonitorPath& path, const StopEntry& beam,
                                         const StopEntry& out, double fkm, double eout) {
  return searchDepth(sc, w, path, PureStops{beam, out}, fkm, eout);
}

ProductionDepth productionDepthInMatrix(const StoppingCoefficients& sc, StopWork& w,
                                        const MonitorPath& path, const MatrixWeights& mw,
                                        const Arr1<StopEntry, kMaxElements>& beamIn,
                                        const Arr1<StopEntry, kMaxElements>& outIn, double fkm,
                                        double eout) {
  return searchDepth(sc, w, path, MatrixStops{mw, beamIn, outIn}, fkm, eout);
}

}  // namespace erd
