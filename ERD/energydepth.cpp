#include "energydepth.h"

#include <algorithm>
#include <cmath>

#include "runio.h"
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
double beamStop(const Scoef96& sc, StopWork& w, const TableInputs& in, double e, int i) {
  if (!in.weights) return entryStop(sc, w, in.beam, e);
  return matrixStop(sc, w, *in.weights, in.beamIn, e, i + 5);
}
double outStop(const Scoef96& sc, StopWork& w, const TableInputs& in, double e, int c) {
  if (!in.weights) return entryStop(sc, w, in.out, e);
  return matrixStop(sc, w, *in.weights, in.outIn, e, c + 5);
}

// Crosses the absorber forward as absorberWalk does; false as soon as the
// particle has stopped before a sub-step (or a stop was met).
bool absorberOut(const Scoef96& sc, StopWork& w, const TableInputs& in, double& energy) {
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
bool walkOut(const Scoef96& sc, StopWork& w, const TableInputs& in, int i, double erdi,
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

struct PureStops {
  double in(State& s, double e, int) const { return dedx(s, e, 1, 1); }
  double out(State& s, double e, int) const { return dedx(s, e, 2, 1); }
};
struct MatrixStops {
  double in(State& s, double e, int st) const { return dedxit(s, e, 1, st + 5); }
  double out(State& s, double e, int st) const { return dedxit(s, e, 2, st + 5); }
};

template <typename Stops>
void searchDepth(State& s, const Stops& st, double fkm, double eout, double& ereac, double& dx) {
  double eri = s.c.ein;
  int step = 1;
  double erm = eout;
  for (;;) {
    const double ermm = erm;
    const double erio = eri;
    erm = erm + st.out(s, erm, step) * s.c.p2m;
    eri = eri - st.in(s, eri, step) * s.c.p1;
    if (s.ended()) return;
    if (erm / fkm < eri) {
      ++step;
      if (step > 499) {
        ereac = -1;
        return;
      }
      continue;
    }
    if (erm / fkm > eri) {
      --step;
      if (step <= 0) {
        ereac = -2;
        return;
      }
      const double d1 = st.in(s, erio, step) / std::sin(s.c.reta1);
      const double d2 = st.out(s, ermm, step) / std::sin(s.c.retam);
      if (s.ended()) return;
      const double frac = (erio - ermm / fkm) / (d1 + d2 / fkm);
      dx = step + frac / s.c.pasn;
      ereac = erio - frac * d1;
      return;
    }
    dx = step;
    ereac = eri;
    return;
  }
}

}  // namespace

double absorberWalk(State& s, double energy, double t, int type, int j, int sign) {
  if (t == 0) return energy;
  int nabs;
  double pa;
  absorberSteps(t, s.c.pasn, nabs, pa);
  for (int k = 0; k < nabs && !s.ended(); ++k)
    energy = energy + sign * dedx(s, energy, type, j) * pa;
  return energy;
}

TableInputs pureInputs(const State& s, double fkd, double p1, double p2d, double dxabs, double ein,
                       double efin, int iele) {
  TableInputs in;
  in.fkd = fkd;
  in.p1 = p1;
  in.p2d = p2d;
  in.dxabs = dxabs;
  in.ein = ein;
  in.efin = efin;
  in.pasn = s.c.pasn;
  in.absorber = entryOf(s, 4, iele);
  in.beam = entryOf(s, 1, 1);
  in.out = entryOf(s, 3, iele);
  return in;
}

TableInputs matrixInputs(const State& s, double fkd, double p1, double p2d, double dxabs,
                         double ein, double efin, int iele,
                         std::shared_ptr<const MatrixWeights> weights) {
  TableInputs in = pureInputs(s, fkd, p1, p2d, dxabs, ein, efin, iele);
  in.beam = StopEntry{};
  in.out = StopEntry{};
  for (int j = 1; j <= kMaxElements; ++j) {
    in.beamIn[j] = entryOf(s, 1, j);
    in.outIn[j] = entryOf(s, 3, j);
  }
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

TableResult computeTable(const Scoef96& sc, const TableInputs& in, std::vector<StopWork>& works,
                         WorkPool* pool, int thread, const TableResult* previous, int keep) {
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
  const int changed = now.firstDifference(before, 7);
  return std::min(changed - 6, previous.end - 1);
}

void commitTable(State& s, const TableResult& r) {
  s.stoppingCalls += r.calls;
  if (r.fault) {
    reportStopFault(s, r.fault);
    return;
  }
  logWrite(s, r.log);
}

void commitTable(State& s, const TableResult& r, EdTable& erd, EdTable& eod) {
  commitTable(s, r);
  if (r.fault) return;
  erd = r.erd;
  eod = r.eod;
}

void erdx1(State& s, double fkm, double eout, double& ereac, double& dx) {
  searchDepth(s, PureStops{}, fkm, eout, ereac, dx);
}

void erdx2(State& s, double fkm, double eout, double& ereac, double& dx) {
  searchDepth(s, MatrixStops{}, fkm, eout, ereac, dx);
}

}  // namespace erd
