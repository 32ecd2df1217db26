#include "stoptable.h"

#include <cstdlib>

#include "runio.h"
#include "stopping.h"
#include "textio.h"

namespace erd {

namespace {

std::string& entryName(State& s, int t, int j) {
  std::string& n = s.tadedx.tname[t][j];
  if (n.size() != 4) n.resize(4, ' ');
  return n;
}

// The two characters of a symbol (blank-padded).
std::string sym2(const std::string& symbol) {
  // The result has exactly two characters ("H" becomes "H "), so replacing half a name keeps its
  // length at four.
  std::string r = symbol.substr(0, 2);
  r.resize(2, ' ');
  return r;
}

}  // namespace

double dedx(State& s, double e, int t, int j) {
  if (e < 0) {
    logWrite(s, "\n" + FixedLine()
                           .x(10)
                           .a(timeStamp(), 30)
                           .next()
                           .x(10)
                           .lit("ENERGY= ")
                           .f(e, 6, 3)
                           .lit(" INPUT TO DEDX")
                           .lit(" FOR ITABLE(")
                           .i(t, 1)
                           .lit(",")
                           .i(j, 1)
                           .lit(") IS NEGATIVE. EXECUTION STOPPED.")
                           .str());
    flushLog(s);
    writeProgress(s, -1);
    std::exit(0);
  }
  return stop96(s, s.tadedx.itable[1][t][j], s.tadedx.tmass[t][j], s.tadedx.itable[2][t][j],
                1000 * e) /
         1000;
}

double dedxit(State& s, double e, int t, int k) {
  int first = 1;
  int last = s.el.nele;
  if (s.el.tofele != 0) {
    first = s.el.nele + 1;
    last = s.el.nele + s.el.tofele;
  }
  if (first < 1) first = 1;
  if (last > kMaxElements) last = kMaxElements;
  // The components are asked in order, the first one whatever its weight: a
  // negative energy stops the run there, naming that component.
  if (e < 0) return dedx(s, e, t, first);
  const auto& row = s.ide.conc[k];
  // Bragg's rule: the components' stopping powers weighed by their share of
  // what the depth unit counts. In E16 at/cm2 the stopping is per atom and the
  // shares are the atomic fractions; in ug/cm2 it is per mass and the shares
  // are the mass fractions (atomic fraction times atom mass, normalised by fm).
  const bool perMass = s.scoef96.iunit == 0;
  double fm = 0;
  double sum = 0;
  for (int j = first; j <= last; ++j) {
    double w;
    if (k >= s.edge.lcut[j]) {
      w = 0;
    } else if (k < s.edge.ledge[j]) {
      w = row[j] / 10000.0;
    } else {
      w = s.edge.cedge[j] / 10000.0;
    }
    if (perMass) w = w * s.ide.amass[j];
    fm += w;
    // A component that is absent here adds nothing; its stopping power is not
    // needed (and its entry may name no target at all).
    if (w != 0) sum += dedx(s, e, t, j) * w;
  }
  if (fm == 0) {
    for (int j = first; j <= last; ++j) {
      if (s.ide.amass[j] == s.d.mcmon) return dedx(s, e, t, j);
    }
    return dedx(s, e, t, 1);
  }
  return sum / fm;
}

void showtable(State& s) {
  std::string out = FreeRecord().text("(I,Z1,Z2,M)TABLE= (1, *) (2,*) (3,*) (4,*) (5,*)").str();
  for (int j = 1; j <= kMaxElements; ++j) {
    FixedLine line;
    line.a(">", 1);
    for (int t = 1; t <= kIonTypes; ++t) {
      line.x(4)
          .a(s.tadedx.tname[t][j], 4)
          .i(s.tadedx.itable[1][t][j], 3)
          .i(s.tadedx.itable[2][t][j], 3)
          .f(s.tadedx.tmass[t][j], 7, 2);
    }
    out += line.str();
  }
  out += FreeRecord().text("--------------").str();
  logWrite(s, out);
  flushLog(s);
}

void setIon(State& s, int t, int j, int z, double mass, const std::string& symbol) {
  entryName(s, t, j).replace(0, 2, sym2(symbol));
  s.tadedx.itable[1][t][j] = z;
  s.tadedx.tmass[t][j] = mass;
}

void setTarget(State& s, int t, int j, int z, const std::string& symbol) {
  entryName(s, t, j).replace(2, 2, sym2(symbol));
  s.tadedx.itable[2][t][j] = z;
}

}  // namespace erd
