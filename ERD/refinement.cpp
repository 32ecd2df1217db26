/*
 * Converts the detected elements' spectra again with stopping powers taken from the sample's own
 * composition. matrixSetup fills the matrix columns of s.ide.conc and the stopping-table targets,
 * and iteram then places the monitor window in that matrix and leaves its energy and path in s.it.
 * iterad needs that path, through passMatrix, to renormalise each element, so iteram has to come
 * first. The numerical steps return result structs and leave the run state alone; separate commit
 * calls put counts, log records and faults in place. When the detected elements are themselves the
 * matrix, new profiles go to files during a pass and reload brings them in afterwards.
 */
#include "refinement.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "deckrules.h"
#include "disque.h"
#include "elementpass.h"
#include "elements.h"
#include "energydepth.h"
#include "profiling.h"
#include "resultcheck.h"
#include "resultstable.h"
#include "runio.h"
#include "stoptable.h"
#include "textio.h"

namespace erd {

namespace {

// Reads a profile file into column iele of the matrix, in place: on a
// failure the values read so far stand, the rest keep their old values.
int readColumn(State& s, const std::string& name, int iele) {
  Channels buf;
  columnToChannels(s, iele, buf);
  int isuc = 0;
  disque(s, name, buf, 1, isuc, 0);
  // When the run has ended during the read, the column is left untouched.
  if (s.ended()) return 0;
  channelsToColumn(s, iele, buf);
  return isuc;
}

// Concentration of element k at depth channel l; nothing outside the table.
inline double concAt(const State& s, int l, int k) {
  return (l >= 1 && l <= kChannels) ? static_cast<double>(s.ide.conc[l][k]) : 0.0;
}

// An empty name becomes a single blank first, so that there is a character to replace.
void setFirst(std::string& name, char c) {
  if (name.empty()) name = " ";
  name[0] = c;
}

// Kinds 1, 2 and 3 are the entries for the beam, the monitor particle and the detected particle;
// all three need the same target atom.
void targetsFromSymbol(State& s, int jj, const std::string& symbol) {
  setTarget(s, 3, jj, izelem(s, symbol), symbol);
  setTarget(s, 1, jj, izelem(s, symbol), symbol);
  setTarget(s, 2, jj, izelem(s, symbol), symbol);
}

int clampChannel(int k) { return k < 1 ? 1 : (k > kChannels ? kChannels : k); }

}  // namespace

// Works in two sweeps: constant values inside each stratum, then straight lines across the gaps
// between neighbours. Where strata overlap, the later one overwrites the earlier.
void strataColumn(State& s, const RunInput& in, int jj) {
  if (jj < 1 || jj > kMaxElements) return;
  const int nstrata = in.mode.nstrata;
  const int ns = nstrata < 0 ? 0 : (nstrata > kMaxStrata ? kMaxStrata : nstrata);
  Arr1<double, kMaxStrata> comp{};
  Arr1<int, kMaxStrata> inf{}, sup{};
  for (int st = 1; st <= ns; ++st) {
    const StratumRecord& r = in.stratum[static_cast<std::size_t>(st)];
    comp[st] = r.comp[static_cast<std::size_t>(jj)];
    inf[st] = r.inf;
    sup[st] = r.sup;
  }
  for (int st = 1; st <= ns; ++st) {
    // Concentrations are stored as integers in units of 1/10000, so a fraction of 0.25 becomes
    // 2500.
    const int v = truncToInt(comp[st] * 10000);
    for (int k = clampChannel(inf[st]); k <= sup[st] && k <= kChannels; ++k) s.ide.conc[k][jj] = v;
  }
  for (int st = 1; st + 1 <= ns; ++st) {
    // The line joins the end of one stratum to the start of the next. With 0.25 up to channel 8
    // and 0.75 from channel 16, xm is 0.0625 and xint -0.25, so channel 12 gets 0.5, stored as
    // 5000. Strata at 8 and 9 have no channel between them and the loop does nothing.
    const double xm = (comp[st + 1] - comp[st]) / (inf[st + 1] - sup[st]);
    const double xint = comp[st] - sup[st] * xm;
    for (int k = clampChannel(sup[st] + 1); k <= inf[st + 1] - 1 && k <= kChannels; ++k) {
      s.ide.conc[k][jj] = truncToInt((k * xm + xint) * 10000);
    }
  }
}

bool matrixSetup(State& s, const RunInput& in) {
  const int first = s.el.nele + 1;
  int last = s.el.nele + s.el.tofele;
  // The cap keeps the component columns inside the arrays when detected and matrix elements
  // together exceed kMaxElements.
  if (last > kMaxElements) last = kMaxElements;
  const auto matrix = [&in](int jj) -> const MatrixRecord& {
    return in.matrix[static_cast<std::size_t>(jj)];
  };
  switch (in.mode.nit) {
    case -1:
      for (int jj = first; jj <= last; ++jj) {
        const std::string& profile = matrix(jj).specp;
        if (readColumn(s, profile, jj) == 0) {
          if (s.ended()) return false;
          logWrite(s, "\n" + FixedLine().x(10).lit("PROFILE UNAVAILABLE;").str() + "\n" +
                          FixedLine().x(10).lit(" ABANDONING ITERATION PROCEDURE").str());
          return false;
        }
        // The element is taken from the fourth and fifth characters of the file name: "abcSi.dat"
        // gives "Si", and a short "abcO" is padded to "O ".
        std::string symbol = profile.size() > 3 ? profile.substr(3, 2) : "";
        symbol.resize(2, ' ');
        const std::string warning =
            FreeRecord()
                .text("this need to be fixed so the program has another")
                .text(" way to know the element corresponding to the profile provided")
                .str();
        for (int t : {3, 1, 2}) {
          setTarget(s, t, jj, izelem(s, symbol), symbol);
          screenWrite(s, warning);
        }
      }
      showtable(s);
      return true;
    case -2:
      for (int jj = first; jj <= last; ++jj) {
        const int v = truncToInt(matrix(jj).part * 10000);
        for (int k = 1; k <= kChannels; ++k) s.ide.conc[k][jj] = v;
        targetsFromSymbol(s, jj, matrix(jj).recdet);
      }
      showtable(s);
      return true;
    case -3:
      for (int jj = first; jj <= last; ++jj) {
        strataColumn(s, in, jj);
        targetsFromSymbol(s, jj, matrix(jj).recdet);
      }
      showtable(s);
      return true;
    default:
      if (in.mode.nit >= 1 && in.mode.nit <= kMaxIterations) {
        // Zero extra components marks the detected elements as the matrix; iterad tests this to
        // decide whether to restore the old column.
        s.el.tofele = 0;
        return true;
      }
      return false;
  }
}

// For each element, scans from a fixed depth towards the surface for the last non-zero channel,
// then looks for a flat stretch above it. ledge = kChannels with cedge = 0 stands for no plateau.
void edge_find(State& s) {
  const double lower = 1.0 - 1.0 / 20;
  const double upper = 1.0 + 1.0 / 20;
  for (int k = 1; k <= s.el.nele && k <= kMaxElements; ++k) {
    s.edge.lcut[k] = kChannels;
    // With pasn = 10 the start is 60 and the scan begins at channel 59. A start too large for the
    // table, or not a number, falls back to the last channel, and a negative one to 0, which finds
    // nothing.
    const double start = 600 / s.c.pasn;
    // The scan starts at depth channel (600 / pasn) - 1, inside the table.
    int l = (start >= 0 && start < kChannels + 2) ? static_cast<int>(start) - 1 : kChannels;
    if (start < 0) l = 0;
    if (l > kChannels) l = kChannels;
    const int l0 = l;  // (600 / pasn) - 1, within the table
    while (l >= 1 && s.ide.conc[l][k] == 0) --l;
    if (l < 1) {  // nothing in the scanned range: no plateau
      s.edge.ledge[k] = kChannels;
      s.edge.cedge[k] = 0;
      continue;
    }
    // A profile that ends above both the deepest channel its conversion
    // filled and the first channel scanned ends inside the sample (a layer's
    // back edge), not where the conversion stopped seeing: no plateau is
    // carried deeper.
    const int reach = std::min(s.edge.lconv[k], l0);
    if (l < reach) {
      s.edge.ledge[k] = kChannels;
      s.edge.cedge[k] = 0;
      continue;
    }
    // Both limits are fixed from the profile's end before l moves: five channels up for accepting
    // a low tail, eight for giving up.
    const int ll = l - 5;
    const int lm = l - 8;
    double av1 = concAt(s, l - 1, k) + concAt(s, l, k);
    for (;;) {
      // av1 and av2 are sums over neighbouring pairs, the second shifted one channel towards the
      // surface. Contents 1000, 1000, 1060 going up from l give 2000 and 2060, a ratio of 1.03,
      // which counts as flat.
      const double av2 = av1 - concAt(s, l, k) + concAt(s, l - 2, k);
      if (av2 == 0) {
        s.edge.ledge[k] = kChannels;
        s.edge.cedge[k] = 0;
        break;
      }
      double test = av2 / av1;
      if (test <= lower || test > upper) {
        // After five steps without a flat pair, a pair sum of at most 1000 is accepted as a low
        // tail. For a profile ending at channel 50 this happens from l = 45 on, and the edge is
        // set at 48, two channels above the end.
        if (l <= ll && av2 <= 1000) {
          l = ll + 3;
          s.edge.ledge[k] = l;
          s.edge.cedge[k] = static_cast<int>(concAt(s, l, k));
          break;
        }
        if (l <= lm) {
          s.edge.ledge[k] = kChannels;
          s.edge.cedge[k] = 0;
          break;
        }
        l = l - 1;
        av1 = av2;
        continue;
      }
      // Flat here: the plateau is the running mean of up to ten channels.
      s.edge.ledge[k] = l;
      int m = 2;
      av1 = av1 / 2;
      for (;;) {
        const double a2 = (m * av1 + concAt(s, l - m - 1, k)) / (m + 1);
        test = a2 / av1;
        // The mean grows while each new value moves it by less than 2 percent. From a mean of 1000
        // over two channels, a value of 1090 would give 1030, a ratio of 1.03, so it is rejected
        // and 1000 stays as the plateau.
        if (0.98 < test && test < 1.02 && m <= 9) {
          m = m + 1;
          av1 = a2;
          continue;
        }
        s.edge.cedge[k] = truncToInt(av1);
        break;
      }
      break;
    }
  }
}

MatrixMonitor monitorInMatrix(const MonitorWindow& window, const MonitorPath& path,
                              const MatrixWeights& mw, const Arr1<StopEntry, kMaxElements>& beamIn,
                              const Arr1<StopEntry, kMaxElements>& outIn, const Scoef96& stopping) {
  MatrixMonitor r;
  StopWork w;
  // Has to be asked after each erdx2 call and before its ereac is used. It copies the evaluation
  // count first, so a pass that stops still reports its work.
  const auto stopped = [&]() {
    r.calls = w.calls;
    if (!w.fault) return false;
    r.fault = w.fault;
    r.stop = MonitorStop::Stopping;
    return true;
  };
  const std::string abandon = "\n" + FixedLine().x(10).lit("ABANDONING ITERATION PROCEDURE").str();
  const auto fails = [&](MonitorStop why, const std::string& message) {
    r.stop = why;
    r.log = "\n" + message + abandon;
    return r;
  };
  const ProductionDepth upper =
      erdx2(stopping, w, path, mw, beamIn, outIn, window.fkm, window.eupm);
  if (stopped()) return r;
  // Negative values of ereac are failure codes here, not energies, so they must be filtered out
  // before the mean is taken.
  if (upper.ereac == -1)
    return fails(
        MonitorStop::UpperTooLow,
        FixedLine().x(10).lit("UPPER ENERGY TOO LOW IN ERDX2;").lit(" NORMALIZATION ERROR;").str());
  if (upper.ereac == -2)
    return fails(MonitorStop::UpperTooHigh,
                 FixedLine().x(10).lit("UPPER CHANNEL TOO HIGH IN ERDX2;").str());
  const ProductionDepth lower =
      erdx2(stopping, w, path, mw, beamIn, outIn, window.fkm, window.elowm);
  if (stopped()) return r;
  if (lower.ereac == -1)
    return fails(
        MonitorStop::LowerTooLow,
        FixedLine().x(10).lit("LOWER ENERGY TOO LOW IN ERDX2;").lit(" NORMALIZATION ERROR;").str());
  // Edges at 2.00 and 1.90 MeV give a mean of 1.95. The low-energy edge comes from deeper in the
  // sample, hence lower minus upper for the path.
  r.window.emit = (upper.ereac + lower.ereac) / 2;
  r.window.dmit = (lower.dx - upper.dx) * path.p1;
  return r;
}

void commitMatrixMonitor(State& s, const MatrixMonitor& r) {
  s.stoppingCalls += r.calls;
  logWrite(s, r.log);
  if (r.fault) reportStopFault(s, r.fault);
  // After a stop the previous window stays in the run; only the count and the messages are added.
  if (r.stop == MonitorStop::None) s.it = r.window;
}

int iteram(State& s) {
  Arr1<StopEntry, kMaxElements> beamIn{}, outIn{};
  for (int j = 1; j <= kMaxElements; ++j) {
    beamIn[j] = entryOf(s, 1, j);
    outIn[j] = entryOf(s, 2, j);
  }
  const auto weights = std::make_unique<const MatrixWeights>(matrixWeights(s));
  const MatrixMonitor r = monitorInMatrix(s.n, monitorPath(s), *weights, beamIn, outIn, s.scoef96);
  commitMatrixMonitor(s, r);
  // The commit itself can end the run, so a good window alone is not enough for success.
  return r.stop == MonitorStop::None && !s.ended() ? 1 : 0;
}

void tableIons(State& s, int iele) {
  const auto [first, last] = matrixComponents(s);
  const std::string& type = s.drv.type[iele];
  // A type other than ERD or RBS leaves the ions as they were. For ERD the ion is the element's
  // own recoil, for RBS the scattered projectile.
  for (int j = first; j <= last; ++j) {
    if (type == "ERD") {
      setIon(s, 3, j, s.drv.izdet[iele], s.drv.mddet[iele], s.drv.recdet[iele]);
    } else if (type == "RBS") {
      setIon(s, 3, j, s.d.iz1, s.d.mp, s.drv.proj);
    }
  }
  showtable(s);
}

// Takes dmit from s.it, so it is valid only after iteram has succeeded for the current matrix. The
// weights are shared by pointer, so copies of the pass do not duplicate them.
PassMatrix passMatrix(const State& s, double sigmit) {
  PassMatrix pass;
  pass.weights = std::make_shared<const MatrixWeights>(matrixWeights(s));
  pass.nmon = s.prom.nmon;
  pass.sigmon = s.prom.sigmon;
  pass.dmon = s.m.dmon;
  pass.sigmit = sigmit;
  pass.dmit = s.it.dmit;
  return pass;
}

ElementResult convertInMatrix(const ElementSetup& e, const Channels& spectrum,
                              const TableInputs& walks, const PassMatrix& pass,
                              const Scoef96& stopping, const ReadyTable* ready,
                              ResultsTable* notes) {
  ElementResult r;
  TableInputs now = walks;
  // The pass's weights replace those of the inputs before the lookup, because a ready table may be
  // used only if it was built from the same inputs.
  now.weights = pass.weights;
  r.table = tableFor(stopping, ready, now);
  if (r.table.fault) return r;
  // Rescales the element's normalisation by the change of monitor cross section and monitor path:
  // ratios of 1.1 and 0.9 turn rnorm into 0.99 of itself.
  const double rr = pass.sigmit / pass.sigmon * e.rnorm * pass.dmit / pass.dmon;
  // A zero sigmon or dmon shows up here as an infinite or undefined factor, and stops the element
  // before any channel is computed.
  if (!std::isfinite(rr)) {
    r.fault = normalisationFault(e.iele, rr);
    return r;
  }
  r.profile = abonde(e, rr, r.table.erd, r.table.eod, spectrum, notes);
  r.profiled = true;
  // profiled is already set, so the caller still commits the profile before it acts on the fault.
  if (r.profile.bad != 0) r.fault = concentrationFault(e.iele, r.profile.bad, r.profile.badValue);
  return r;
}

int iterad(State& s, const RunInput& in, int iele, double fkd, int itt, int /*nit*/, double sigmit,
           const ReadyTable* ready) {
  Channels det{};
  int isuc = 0;
  disque(s, s.spec.specd[iele], det, 1, isuc, 0);
  if (s.ended()) return 0;
  if (isuc == 0) {
    logWrite(s, "\n" +
                    FixedLine()
                        .x(10)
                        .lit("DETECTOR SPECTRUM MISSING; ELEMENT SHOULD")
                        .next()
                        .x(10)
                        .lit("HAVE BEEN DROPPED FROM LIST IN PROFILD;")
                        .str() +
                    "\n" + FixedLine().x(10).lit("GOING TO NEXT ELEMENT").str());
    return 0;
  }
  logSpectrumRead(s, s.spec.specd[iele]);
  // Clears the noted channels, so it has to run before the conversion starts to fill them.
  if (s.results) beginResultsColumn(s, *s.results);
  const ElementResult r =
      convertInMatrix(elementSetup(in, s, iele), det,
                      matrixInputs(s, fkd, s.c.p1, s.c.p2d[iele], s.q.dxabs[iele], s.c.ein,
                                   s.c.efin, iele, nullptr),
                      passMatrix(s, sigmit), s.scoef96, ready, s.results);
  // Put in place: the table's count, records and stop, the profile, a fault.
  commitTable(s, r.table);
  // Committing the table may stop the run; the profile is then not put in place and no file is
  // written.
  if (s.ended()) return 0;
  if (r.profiled) commitProfile(s, iele, r.profile);
  if (!r.fault.empty()) {
    logWrite(s, r.fault);
    stopRun(s);
    return 0;
  }
  std::string& name = s.spec.specp[iele];
  if (name.empty()) name = " ";
  // The old first character is kept because it names the file of the previous pass, which may have
  // to be read back below.
  const char previous = name[0];
  name[0] = passMark(s.drv.nit, itt);
  Channels prof;
  columnToChannels(s, iele, prof);
  disque(s, name, prof, 2, isuc, 1);
  if (s.ended()) return 0;
  if (s.results) writeResultsTable(s, *s.results, iele, name);
  if (s.ended()) return 0;
  logWrite(s, stamped(FixedLine()
                          .x(5)
                          .lit("ITERATED PROFILE SPECTRUM ")
                          .a(a22(name), 22)
                          .lit(" HAS BEEN WRITTEN")
                          .str()));
  // Elements still to come in this pass must see the matrix of the previous iteration. The column
  // just written is therefore replaced by the old profile, and the name gets its old mark back.
  // With a matrix from the deck, the new column and name stay.
  if (s.el.tofele == 0) {
    name[0] = previous;
    readColumn(s, name, iele);
  }
  return 1;
}

void reload(State& s) {
  for (int kl = 1; kl <= s.el.nele && kl <= kMaxElements; ++kl) {
    // The mark is built from s.drv.itt, so this must still be the iteration number that iterad was
    // given when it wrote the files.
    setFirst(s.spec.specp[kl], passMark(s.drv.nit, s.drv.itt));
    readColumn(s, s.spec.specp[kl], kl);
    if (s.ended()) return;
  }
}

}  // namespace erd
