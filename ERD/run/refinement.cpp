// The iterations and the matrix modes: conversions in the sample's own matrix.
#include "refinement.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "channelfile.h"
#include "deckrules.h"
#include "elementpass.h"
#include "elements.h"
#include "energydepth.h"
#include "profiling.h"
#include "resultcheck.h"
#include "resultstable.h"
#include "runio.h"
#include "stoptable.h"
#include "tablerecords.h"
#include "textio.h"

namespace erd {

namespace {

// Reads profile file `name` of working directory wdir into column iele of
// the matrix, in place: on a failure the values read so far stand, the rest
// keep their old values.
bool readColumn(State& s, const std::string& wdir, const std::string& name, int iele) {
  // The buffer starts as a copy of the column because all of f.values is written back below;
  // starting from zeros would wipe the channels the file does not supply. When the run has ended,
  // the column is left alone altogether.
  Channels buf;
  columnToChannels(s.matrix.conc, iele, buf);
  const ChannelFile f = readChannelFile(wdir, name, buf);
  const bool read = commitChannelRead(s, f);
  if (s.ended()) return false;
  channelsToColumn(s.matrix.conc, iele, f.values);
  return read;
}

// Forces a loop's first channel into 1..kChannels. The loops that use it test their upper end
// separately, so a range that ends below channel 1 stays empty: with bounds -4 and 0, k starts at
// 1 and the loop stops at once.
int clampChannel(int k) { return k < 1 ? 1 : (k > kChannels ? kChannels : k); }

// A matrix column's stopping-table target (entries 3, 1, 2) from its
// symbol: the record of a symbol that is no element, and the screen line,
// once per entry.
void setTargets(MatrixColumn& c, const std::string& symbol, const std::string& screenLine,
                MatrixSetup& m) {
  c.symbol = symbol;
  c.z = atomicNumber(symbol);
  // An unknown symbol is logged three times, once per stopping-table entry. The screen line is
  // added for known elements too; modes -2 and -3 pass an empty line, which adds nothing.
  for (int t = 0; t < 3; ++t) {
    if (c.z == 0) m.log += unknownElementRecord(symbol);
    m.screen += screenLine;
  }
}

}  // namespace

ProfileReader profileReader(const RunInput& in) {
  // The working directory is captured by copy, so the reader may outlive `in`.
  return [wdir = in.header.wdir](const std::string& name) {
    return readChannelFile(wdir, name, Channels{});
  };
}

// Works in two steps: a plateau for each stratum, then a straight line across each gap between
// neighbours. Channels that neither step reaches, and an element index outside 1..kMaxElements,
// give 0. The stratum count is clamped first because it bounds the local arrays.
Channels strataColumn(const RunInput& in, int jj) {
  Channels column{};
  if (jj < 1 || jj > kMaxElements) return column;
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
  // Where strata overlap, the later one overwrites the earlier. A fraction of 0.25 is stored as
  // 2500.
  for (int st = 1; st <= ns; ++st) {
    const int v = truncToInt(comp[st] * kConcScale);
    for (int k = clampChannel(inf[st]); k <= sup[st] && k <= kChannels; ++k) column[k] = v;
  }
  // Draws the line through (sup, comp) of one stratum and (inf, comp) of the next. With 0.25
  // ending at channel 10 and 0.75 starting at 18, xm is 0.0625 and xint is -0.375, so channel 14
  // gets 0.5, stored as 5000.
  for (int st = 1; st + 1 <= ns; ++st) {
    const double xm = (comp[st + 1] - comp[st]) / (inf[st + 1] - sup[st]);
    const double xint = comp[st] - sup[st] * xm;
    // Only channels strictly between the two strata are filled, so strata that adjoin (inf one
    // above the previous sup) keep their plateaus unchanged.
    for (int k = clampChannel(sup[st] + 1); k <= inf[st + 1] - 1 && k <= kChannels; ++k) {
      column[k] = truncToInt((k * xm + xint) * kConcScale);
    }
  }
  return column;
}

// Gathers columns, records and screen lines without touching the run's state; commitMatrix applies
// them. An early return leaves ok false, and then commitMatrix ignores the columns already
// collected.
MatrixSetup matrixSetup(const RunInput& in, const ProfileReader& read) {
  MatrixSetup m;
  const int first = in.nele + 1;
  // With tofele 0 the range is empty, and modes -1 to -3 succeed with no columns.
  const int last = std::min(in.nele + in.mode.tofele, kMaxElements);
  const auto matrix = [&in](int jj) -> const MatrixRecord& {
    return in.matrix[static_cast<std::size_t>(jj)];
  };
  switch (in.mode.nit) {
    case -1: {
      const std::string warning =
          FreeRecord()
              .text("this need to be fixed so the program has another")
              .text(" way to know the element corresponding to the profile provided")
              .str();
      for (int jj = first; jj <= last; ++jj) {
        const std::string& profile = matrix(jj).specp;
        const ChannelFile f = read(profile);
        m.log += f.log;
        // An abort is kept apart from a file that merely could not be read: it sets the abort line
        // and adds no "unavailable" record.
        if (!f.abort.empty()) {
          m.abort = f.abort;
          return m;
        }
        if (f.status != ChannelStatus::Read) {
          m.log += "\n" + FixedLine().x(10).lit("PROFILE UNAVAILABLE;").str() + "\n" +
                   FixedLine().x(10).lit(" ABANDONING ITERATION PROCEDURE").str();
          return m;
        }
        MatrixColumn c;
        c.jj = jj;
        c.conc = f.values;
        c.ledge = matrix(jj).ledge;
        c.cedge = matrix(jj).cedge;
        c.lcut = matrix(jj).lcut;
        // This mode takes the element's symbol from the profile's file name, whereas modes -2 and
        // -3 take it from the matrix record.
        setTargets(c, matrixProfileSymbol(profile), warning, m);
        m.columns.push_back(c);
      }
      m.ok = true;
      return m;
    }
    case -2:
    case -3:
      for (int jj = first; jj <= last; ++jj) {
        MatrixColumn c;
        c.jj = jj;
        c.ledge = matrix(jj).ledge;
        c.cedge = matrix(jj).cedge;
        c.lcut = matrix(jj).lcut;
        if (in.mode.nit == -2) {
          c.conc.fill(truncToInt(matrix(jj).part * kConcScale));
          // Depth channels count from 1, so the slot at index 0, which fill also set, goes back to
          // 0.
          c.conc[0] = 0;
        } else {
          c.conc = strataColumn(in, jj);
        }
        setTargets(c, matrix(jj).recdet, "", m);
        m.columns.push_back(c);
      }
      m.ok = true;
      return m;
    default:
      // Any other value of nit leaves both flags false with no record, and commitMatrix then
      // returns false without a message.
      m.detected = m.ok = in.mode.nit >= 1 && in.mode.nit <= kMaxIterations;
      return m;
  }
}

// Records and screen lines go out before the tests for abort and ok, so the reason for a stop is
// reported even though no column is stored.
bool commitMatrix(State& s, const MatrixSetup& m) {
  if (!m.log.empty()) logWrite(s, m.log);
  if (!m.screen.empty()) screenWrite(s, m.screen);
  if (!m.abort.empty()) {
    abortRun(s, m.abort);
    return false;
  }
  if (!m.ok || s.ended()) return false;
  // The detected elements are themselves the matrix here, so there are no columns to store and no
  // table dump.
  if (m.detected) return true;
  for (const MatrixColumn& c : m.columns) {
    if (c.jj < 1 || c.jj > kMaxElements) continue;
    channelsToColumn(s.matrix.conc, c.jj, c.conc);
    s.edges.ledge[c.jj] = c.ledge;
    s.edges.cedge[c.jj] = c.cedge;
    s.edges.lcut[c.jj] = c.lcut;
    // The target is the same whichever ion is slowed down in it, so all three ion types get the
    // same symbol and atomic number.
    for (IonType t : {IonType::Detected, IonType::Beam, IonType::MonitorParticle})
      setTarget(s.stoppingTable, t, c.jj, c.z, c.symbol);
  }
  logStoppingTable(s);
  return !s.ended();
}

namespace {

// Concentration at depth channel l of a profile; nothing outside the table.
inline double concAt(const Channels& p, int l) {
  // Lets the edge search look a few channels shallower than its position without checking the
  // bounds: a profile only a few channels deep reads as 0 there.
  return (l >= 1 && l <= kChannels) ? static_cast<double>(p[l]) : 0.0;
}

}  // namespace

// Scans from deep to shallow for the last filled channel, then compares sums of two neighbouring
// channels one step apart. A steady sum starts a plateau; a tail that stays unsteady gives either
// a small fixed plateau or none.
CompositionEdge findCompositionEdges(const Channels& profile, int lconv, double pasn) {
  const double lower = 1.0 - 1.0 / 20;
  const double upper = 1.0 + 1.0 / 20;
  CompositionEdge e;
  // No path below changes lcut, so a profile's element is not cut off above the last channel.
  e.lcut = kChannels;
  const CompositionEdge none{kChannels, 0, kChannels};
  // With pasn 2 the scan starts at channel 299. The range is tested before the cast because
  // converting a double too large for int is undefined; a pasn of 0 gives infinity and so starts
  // at kChannels.
  const double start = 600 / pasn;
  // The scan starts at depth channel (600 / pasn) - 1, inside the table.
  int l = (start >= 0 && start < kChannels + 2) ? static_cast<int>(start) - 1 : kChannels;
  // A negative step leaves nothing to scan, and the result is no plateau.
  if (start < 0) l = 0;
  if (l > kChannels) l = kChannels;
  const int l0 = l;  // (600 / pasn) - 1, within the table
  while (l >= 1 && profile[l] == 0) --l;
  if (l < 1) return none;  // nothing in the scanned range: no plateau
  // A profile that ends above both the deepest channel its conversion
  // filled and the first channel scanned ends inside the sample (a layer's
  // back edge), not where the conversion stopped seeing: no plateau is
  // carried deeper.
  if (l < std::min(lconv, l0)) return none;
  // Both limits count from the last filled channel: ll is where a low tail may be accepted, lm
  // where the search gives up. Since l drops by one per round, lm also guarantees that the loop
  // ends.
  const int ll = l - 5;
  const int lm = l - 8;
  double av1 = concAt(profile, l - 1) + concAt(profile, l);
  for (;;) {
    // Slides the pair one channel shallower, from (l - 1, l) to (l - 2, l - 1). Leaving on a zero
    // sum also keeps the next round's divisor nonzero, because av2 becomes av1.
    const double av2 = av1 - concAt(profile, l) + concAt(profile, l - 2);
    if (av2 == 0) return none;
    double test = av2 / av1;
    // Flat means a ratio above 0.95 and up to 1.05. Sums of 8000 and 8200 give 1.025 and pass;
    // 8000 and 7000 give 0.875 and do not.
    if (test <= lower || test > upper) {
      // av2 is a sum of two channels, so 1000 is a mean of 500, an atomic fraction of 0.05. For a
      // profile ending at channel 200, ll is 195 and the plateau is put at channel 198 with the
      // concentration found there.
      if (l <= ll && av2 <= 1000) {
        l = ll + 3;
        e.ledge = l;
        e.cedge = static_cast<int>(concAt(profile, l));
        return e;
      }
      if (l <= lm) return none;
      l = l - 1;
      av1 = av2;
      continue;
    }
    // Flat here: the plateau is the running mean of up to ten channels.
    e.ledge = l;
    // From here av1 is a mean, no longer a sum, and m is the number of channels in it.
    int m = 2;
    av1 = av1 / 2;
    for (;;) {
      const double a2 = (m * av1 + concAt(profile, l - m - 1)) / (m + 1);
      test = a2 / av1;
      // A channel joins only if it moves the mean by less than 2%. From a mean of 4000 over two
      // channels, 4150 gives 4050 (ratio 1.0125) and is taken; 4600 would then give 4187.5 (ratio
      // 1.034), so the search ends with cedge 4050.
      if (0.98 < test && test < 1.02 && m <= 9) {
        m = m + 1;
        av1 = a2;
        continue;
      }
      e.cedge = truncToInt(av1);
      return e;
    }
  }
}

CompositionEdges findCompositionEdges(const ConcTable& conc, const Arr1<int, kMaxElements>& lconv,
                                      int nele, double pasn) {
  CompositionEdges edges;
  // The clamped count is stored with the edges because commitEdges uses it as its loop limit.
  edges.nele = std::clamp(nele, 0, kMaxElements);
  Channels profile{};
  for (int k = 1; k <= edges.nele; ++k) {
    // The table is indexed by channel first and element second, so a column has to be copied out
    // before it can be scanned as a profile.
    for (int l = 1; l <= kChannels; ++l) profile[l] = conc[l][k];
    const CompositionEdge e = findCompositionEdges(profile, lconv[k], pasn);
    edges.ledge[k] = e.ledge;
    edges.cedge[k] = e.cedge;
    edges.lcut[k] = e.lcut;
  }
  return edges;
}

void commitEdges(State& s, const CompositionEdges& edges) {
  for (int k = 1; k <= edges.nele; ++k) {
    s.edges.ledge[k] = edges.ledge[k];
    s.edges.cedge[k] = edges.cedge[k];
    s.edges.lcut[k] = edges.lcut[k];
  }
}

// Finds the production depth for each edge of the window. An ereac of -1 or -2 is a failure code,
// not an energy, so it must be tested before the two edges are averaged. A pending stop is taken
// first, ahead of either code.
MatrixMonitor monitorInMatrix(const MonitorWindow& window, const MonitorPath& path,
                              const MatrixWeights& mw, const Arr1<StopEntry, kMaxElements>& beamIn,
                              const Arr1<StopEntry, kMaxElements>& outIn,
                              const StoppingCoefficients& stopping) {
  MatrixMonitor r;
  StopWork w;
  const auto stopped = [&]() { return takeStop(r, w); };
  const std::string abandon = "\n" + FixedLine().x(10).lit("ABANDONING ITERATION PROCEDURE").str();
  const auto fails = [&](MonitorStop why, const std::string& message) {
    r.stop = why;
    r.log = "\n" + message + abandon;
    return r;
  };
  const ProductionDepth upper =
      productionDepthInMatrix(stopping, w, path, mw, beamIn, outIn, window.fkm, window.eupm);
  if (stopped()) return r;
  if (upper.ereac == -1)
    return fails(
        MonitorStop::UpperTooLow,
        FixedLine().x(10).lit("UPPER ENERGY TOO LOW IN ERDX2;").lit(" NORMALIZATION ERROR;").str());
  if (upper.ereac == -2)
    return fails(MonitorStop::UpperTooHigh,
                 FixedLine().x(10).lit("UPPER CHANNEL TOO HIGH IN ERDX2;").str());
  const ProductionDepth lower =
      productionDepthInMatrix(stopping, w, path, mw, beamIn, outIn, window.fkm, window.elowm);
  if (stopped()) return r;
  if (lower.ereac == -1)
    return fails(
        MonitorStop::LowerTooLow,
        FixedLine().x(10).lit("LOWER ENERGY TOO LOW IN ERDX2;").lit(" NORMALIZATION ERROR;").str());
  // Edges at 1.5 and 1.3 MeV give a mean of 1.4. The difference in depth times path.p1 is the path
  // across the window: depths 100 and 120 with p1 2 give 40.
  r.window.emit = (upper.ereac + lower.ereac) / 2;
  r.window.dmit = (lower.dx - upper.dx) * path.p1;
  return r;
}

void commitMatrixMonitor(State& s, const MatrixMonitor& r) {
  commitReport(s, r);
  // After a failure the run keeps the window it had before.
  if (r.stop == MonitorStop::None) s.matrixMonitor = r.window;
}

// The weights are computed from the matrix and edges as they stand, so both must be in place
// before this call. The window it stores supplies the dmit that refineElement uses to normalise.
bool placeMonitorInMatrix(State& s, const RunInput& in, const RunSetup& setup) {
  const auto weights = std::make_unique<const MatrixWeights>(
      matrixWeights(setup, s.matrix, s.edges, s.coefficients.iunit));
  const MatrixMonitor r = monitorInMatrix(
      s.monitorWindow, monitorPath(in, setup), *weights, entriesOf(s.stoppingTable, IonType::Beam),
      entriesOf(s.stoppingTable, IonType::MonitorParticle), s.coefficients);
  commitMatrixMonitor(s, r);
  return r.stop == MonitorStop::None && !s.ended();
}

// The component range is cut to the table's bounds here, so commitTableIons can loop over it
// unchecked.
TableIons tableIons(const RunInput& in, MatrixComponents components, int iele) {
  TableIons t;
  t.first = std::max(components.first, 1);
  t.last = std::min(components.last, kMaxElements);
  t.ion = detectedParticle(in, iele);
  return t;
}

// These entries depend on the element being converted, and refineElement builds its inputs from
// the same table. They must be set before each element, or the previous element's ion would be
// used. The table is dumped even when the ion is unknown.
void commitTableIons(State& s, const TableIons& t) {
  if (t.ion.known)
    for (int j = t.first; j <= t.last; ++j)
      setIon(s.stoppingTable, IonType::Detected, j, t.ion.z, t.ion.mass, t.ion.symbol);
  logStoppingTable(s);
}

PassMatrix passMatrix(std::shared_ptr<const MatrixWeights> weights, const MonitorCounts& monitor,
                      const Normalisation& norm, const MatrixMonitorWindow& window, double sigmit) {
  PassMatrix pass;
  pass.weights = std::move(weights);
  pass.nmon = monitor.nmon;
  pass.sigmon = monitor.sigmon;
  pass.dmon = norm.dmon;
  pass.sigmit = sigmit;
  pass.dmit = window.dmit;
  return pass;
}

// Goes from table to scale factor to profile, and a fault in either of the first two returns with
// profiled still false, so the caller stores no profile.
ElementResult convertInMatrix(const ElementSetup& e, const Channels& spectrum,
                              const TableInputs& walks, const PassMatrix& pass,
                              const StoppingCoefficients& stopping, const ReadyTable* ready,
                              ResultsTable* notes) {
  ElementResult r;
  // The inputs are copied so that the pass's weights can replace whatever weights the caller's
  // walks carry.
  TableInputs now = walks;
  now.weights = pass.weights;
  r.table = tableFor(stopping, ready, now);
  if (r.table.fault) return r;
  // Carries the element's normalisation from the pure monitor matrix to this one by the ratios of
  // cross section and path. With sigmit / sigmon 1.1 and dmit / dmon 0.5, rnorm is scaled by 0.55.
  const double rr = pass.sigmit / pass.sigmon * e.rnorm * pass.dmit / pass.dmon;
  if (!normalisationFits(rr)) {
    r.fault = normalisationFault(e.iele, rr);
    return r;
  }
  r.profile = concentrationProfile(e, rr, r.table.erd, r.table.eod, spectrum, notes);
  // Set even when a bad concentration is found, so refineElement stores the profile before it logs
  // the fault and stops the run.
  r.profiled = true;
  if (r.profile.bad != 0) r.fault = concentrationFault(e.iele, r.profile.bad, r.profile.badValue);
  return r;
}

bool refineElement(State& s, const RunInput& in, const RunSetup& setup, int iele, double fkd,
                   int itt, double sigmit, const ReadyTable* ready) {
  // The record still names the routine of the initial conversion, PROFILD
  // (convertElement), that drops an element without a spectrum.
  ChannelFile spectrum;
  if (!readElementSpectrum(s, in, iele,
                           "\n" +
                               FixedLine()
                                   .x(10)
                                   .lit("DETECTOR SPECTRUM MISSING; ELEMENT SHOULD")
                                   .next()
                                   .x(10)
                                   .lit("HAVE BEEN DROPPED FROM LIST IN PROFILD;")
                                   .str() +
                               "\n" + FixedLine().x(10).lit("GOING TO NEXT ELEMENT").str(),
                           spectrum))
    return false;
  // The column has to be begun before the conversion, which adds its notes to it.
  if (s.results)
    beginResultsColumn(*s.results, matrixMeanMasses(s.matrix, s.edges, setup.amass, setup.matrix));
  const ElementResult r = convertInMatrix(
      elementSetup(in, setup, s.calibration, s.normalisation, iele), spectrum.values,
      matrixInputs(s.stoppingTable, walkSetup(in, setup, fkd, iele), iele, nullptr),
      passMatrix(std::make_shared<const MatrixWeights>(
                     matrixWeights(setup, s.matrix, s.edges, s.coefficients.iunit)),
                 s.monitorCounts, s.normalisation, s.matrixMonitor, sigmit),
      s.coefficients, ready, s.results);
  // Put in place: the table's count, records and stop, the profile, a fault.
  commitReport(s, r.table);
  if (s.ended()) return false;
  if (r.profiled) commitProfile(s, iele, r.profile);
  if (!r.fault.empty()) {
    logWrite(s, r.fault);
    stopRun(s);
    return false;
  }
  // A reference, so the changes below act on the run's own name. An empty name becomes one blank
  // so that there is a first character to mark.
  std::string& name = s.profiles.specp[iele];
  if (name.empty()) name = " ";
  const char previous = name[0];
  // The mark replaces the first character rather than being added. reloadNames builds its names
  // with the same passMark; if the two differed, reload would look for other files than those
  // written here.
  name[0] = passMark(in.mode.nit, itt);
  if (!writeElementProfile(s, in, iele, itt,
                           FixedLine()
                               .x(5)
                               .lit("ITERATED PROFILE SPECTRUM ")
                               .a(fileNameField(name), 22)
                               .lit(" HAS BEEN WRITTEN")
                               .str()))
    return false;
  // Without matrix elements in the deck, the detected elements form the matrix. Restoring the old
  // name and reading its file back keeps the previous profile in this column, so the elements
  // still to come in the pass are converted in the same matrix. The new profiles enter together
  // through reload.
  if (setup.tofele == 0) {
    name[0] = previous;
    readColumn(s, in.header.wdir, name, iele);
  }
  return true;
}

PassProfiles reloadNames(const Arr1<std::string, kMaxElements>& specp, int nele, int nit, int itt) {
  PassProfiles p;
  p.nele = std::clamp(nele, 0, kMaxElements);
  for (int kl = 1; kl <= p.nele; ++kl) {
    // A blank stands in for an empty name, as in refineElement. The first character is overwritten
    // whatever mark it holds, so names from an earlier pass can be given as they are.
    p.specp[kl] = specp[kl].empty() ? " " : specp[kl];
    p.specp[kl][0] = passMark(nit, itt);
  }
  return p;
}

// Call it only after the pass's last element, since it replaces the matrix the pass works in. A
// file that cannot be read does not stop the loop unless the run has ended; the next element is
// still read.
void reload(State& s, const std::string& wdir, const PassProfiles& p) {
  for (int kl = 1; kl <= p.nele; ++kl) {
    s.profiles.specp[kl] = p.specp[kl];
    readColumn(s, wdir, s.profiles.specp[kl], kl);
    if (s.ended()) return;
  }
}

}  // namespace erd
