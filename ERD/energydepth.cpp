#include "energydepth.h"

#include <cmath>

#include "runio.h"
#include "stoptable.h"
#include "textio.h"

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

// Absorber walk of entry (4, j) that gives up (false) as soon as the particle
// has stopped before a sub-step.
bool absorberOut(State& s, double& energy, double t, int j) {
  int nabs;
  double pa;
  absorberSteps(t, s.c.pasn, nabs, pa);
  for (int k = 0; k < nabs; ++k) {
    if (!(energy > 0)) return false;
    energy = energy - dedx(s, energy, 4, j) * pa;
  }
  return true;
}

void tableFilled(State& s, double eodLast, double elim) {
  logWrite(s, "\n" + FixedLine()
                         .x(10)
                         .lit("EODERD TABLE FILLED.")
                         .next()
                         .x(10)
                         .lit("EOD(499)= ")
                         .f(eodLast, 6, 3)
                         .lit(" GREATER THAN ELIM= ")
                         .f(elim, 6, 3)
                         .str());
}

// Stopping of the projectile (type 1) and the outgoing particle (type 3)
// for depth step i: pure monitor matrix or the current sample matrix.
struct PureMatrix {
  int iele;
  double in(State& s, double e, int) const { return dedx(s, e, 1, 1); }
  double out(State& s, double e, int) const { return dedx(s, e, 3, iele); }
};
struct SampleMatrix {
  double in(State& s, double e, int i) const { return dedxit(s, e, 1, i + 5); }
  double out(State& s, double e, int c) const { return dedxit(s, e, 3, c + 5); }
};

template <typename Matrix>
void buildTable(State& s, const Matrix& mx, double fkd, double p1, double p2d, double dxabs,
                double ein, EdTable& erd, EdTable& eod, double efin, int iele) {
  erd.fill(0);
  eod.fill(0);
  double elim = ein * fkd / 500;
  if (efin > elim) elim = efin;
  erd[1] = ein;
  eod[1] = absorberWalk(s, ein * fkd, dxabs, 4, iele);
  int i = 1;
  do {
    ++i;
    erd[i] = erd[i - 1] - mx.in(s, erd[i - 1], i) * p1;
    const double e = fkd * erd[i];
    double eo = e - mx.out(s, e, i) * p2d;
    for (int c = i - 1; c >= 2; --c) eo = eo - mx.out(s, eo, c) * p2d;
    if (dxabs == 0) {
      eod[i] = eo;
    } else {
      if (!absorberOut(s, eo, dxabs, iele)) break;  // stopped in the absorber
      eod[i] = eo;
    }
  } while (eod[i] > elim && i <= 498);
  if (eod[i] > elim) tableFilled(s, eod[i], elim);
  for (int k = i; k <= kTableSize; ++k) {
    erd[k] = 0;
    eod[k] = 0;
  }
}

struct PureStops {
  double in(State& s, double e, int) const { return dedx(s, e, 1, 1); }
  double out(State& s, double e, int) const { return dedx(s, e, 2, 1); }
};
struct MatrixStops {
  double in(State& s, double e, int st) const { return dedxit(s, e, 1, st + 5); }
  double out(State& s, double e, int st) const { return dedxit(s, e, 2, st + 5); }
};

template <typename Stops>
void searchDepth(State& s, const Stops& st, double fkm, double eout, double& ereac,
                 double& dx) {
  double eri = s.c.ein;
  int step = 1;
  double erm = eout;
  for (;;) {
    const double ermm = erm;
    const double erio = eri;
    erm = erm + st.out(s, erm, step) * s.c.p2m;
    eri = eri - st.in(s, eri, step) * s.c.p1;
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
  for (int k = 0; k < nabs; ++k) energy = energy + sign * dedx(s, energy, type, j) * pa;
  return energy;
}

void eoderd(State& s, double fkd, double /*pasn*/, double p1, double p2d, double dxabs,
            double ein, EdTable& erd, EdTable& eod, double efin, int iele) {
  buildTable(s, PureMatrix{iele}, fkd, p1, p2d, dxabs, ein, erd, eod, efin, iele);
}

void eoderdMatrix(State& s, double fkd, double /*pasn*/, double p1, double p2d, double dxabs,
                  double ein, EdTable& erd, EdTable& eod, double efin, int iele) {
  buildTable(s, SampleMatrix{}, fkd, p1, p2d, dxabs, ein, erd, eod, efin, iele);
}

void erdx1(State& s, double fkm, double eout, double& ereac, double& dx) {
  searchDepth(s, PureStops{}, fkm, eout, ereac, dx);
}

void erdx2(State& s, double fkm, double eout, double& ereac, double& dx) {
  searchDepth(s, MatrixStops{}, fkm, eout, ereac, dx);
}

}  // namespace erd
