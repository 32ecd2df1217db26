// The run driver: reads the deck, echoes it, prepares the stopping table,
// normalises on the monitor, converts every detected element and refines the
// profiles, reporting through PROGRESS.ERD.
#include "driver.h"

#include <cmath>
#include <fstream>
#include <string>

#include "atomicfile.h"
#include "channelfile.h"
#include "deck.h"
#include "elementpass.h"
#include "elements.h"
#include "folderlock.h"
#include "kinematics.h"
#include "profiling.h"
#include "refinement.h"
#include "runinput.h"
#include "runio.h"
#include "runsetup.h"
#include "stopping.h"
#include "stoppingmodel.h"
#include "stoptable.h"
#include "tablerecords.h"
#include "textio.h"

namespace erd {

const char* const kBanner = "Tarvex - ERD depth profiling engine";

namespace {

std::size_t ix(int i) { return static_cast<std::size_t>(i); }

// Writes the same text to the log, then to the screen.
void both(State& s, const std::string& text) {
  logWrite(s, text);
  screenWrite(s, text);
}

// A deck that ends early or holds a malformed number aborts the run; one
// beyond the limits is rejected with its message and the run stops. True
// when the run goes on.
bool checkDeck(State& s, const DeckOutcome& o) {
  if (o.status == DeckStatus::Abort) abortRun(s, o.message);
  if (o.status == DeckStatus::Rejected) {
    both(s, o.message);
    stopRun(s);
  }
  return !s.ended();
}

std::string unitName(int iunit) {
  if (iunit == 0) return "ug/cm2    ";
  if (iunit == 1) return "E16 at/cm2";
  return std::string(10, ' ');  // no name for other values
}

// Phase 5.
void echoBeam(State& s, const BeamRecord& b) {
  const std::string unit = unitName(b.iunit);
  auto line = [](const char* label) { return FixedLine().x(1).a(label, 20); };
  std::string t;
  t += line("Projectile:").x(1).a(b.proj, 2).str();
  t += line("Projectile mass:").f(b.mp, 10, 6).x(1).lit("amu").str();
  t += line("Projectile Z:").i(b.iz1, 3).str();
  t += line("Incident angle:").f(b.tetain, 10, 6).x(1).lit("deg").str();
  t += line("Projectile Energy:").f(b.ein, 10, 6).x(1).lit("MeV").str();
  t += line("Conversion E limit:").f(b.efin, 10, 6).x(1).lit("MeV").str();
  t += line("Step size:").f(b.pasn, 10, 6).x(1).a(unit).str();
  t += line("alpha slope:").f(b.alpha_slope, 10, 6).x(1).lit("keV/ch").str();
  t += line("depth units:").x(1).a(unit).str();
  t += FreeRecord().str();
  both(s, t);
}

// Phase 6.
void echoMonitor(State& s, const MonitorRecord& m, int iunit) {
  const std::string unit = unitName(iunit);
  std::string t = FreeRecord().text("Monitor:").str();
  t += FreeRecord()
           .text("EL Mass(amu) Z angle(deg) ratio Abs dx(" + unit +
                 ") Slope(keV/ch) Zero(keV) Arho   Det ChLow ChHigh SpectrumFile")
           .str();
  t += FixedLine()
           .x(1)
           .a(m.recmon, 2)
           .f(m.mcmon, 8, 2)
           .i(m.izmon, 4)
           .f(m.retam, 8, 2)
           .x(3)
           .f(m.romegam, 6, 3)
           .x(1)
           .a(m.abselem, 2)
           .x(2)
           .f(m.dxabsm, 7, 2)
           .x(1)
           .f(m.slopem, 12, 3)
           .x(2)
           .f(m.zerom, 12, 3)
           .x(1)
           .f(m.arhom, 7, 3)
           .x(1)
           .a(m.extp, 3)
           .i(m.binf, 6)
           .i(m.bsup, 6)
           .x(2)
           .a(rtrim(m.specm))
           .str();
  t += FreeRecord().str();
  both(s, t);
}

// Phase 7, one element.
void echoElement(State& s, const ElementRecord& e, int ik) {
  both(s, FixedLine()
              .x(1)
              .i(ik, 2)
              .x(1)
              .a(e.recdet, 2)
              .f(e.amass, 8, 2)
              .i(e.izdet, 4)
              .f(e.reta2, 8, 2)
              .x(3)
              .f(e.ratio, 6, 3)
              .x(1)
              .a(e.abselem, 2)
              .x(2)
              .f(e.dxabs, 7, 2)
              .x(1)
              .f(e.slope, 12, 3)
              .x(2)
              .f(e.zero, 12, 3)
              .x(1)
              .f(e.arho, 7, 3)
              .x(1)
              .a(e.type, 3)
              .x(2)
              .a(rtrim(e.ider))
              .str());
}

// Phase 11.
std::string modeMessage(const ModeRecord& mode) {
  const std::string tarpro = pad(mode.tarpro, 6);
  switch (mode.nit) {
    case -1:
      return FixedLine()
          .next()
          .x(10)
          .lit("MATRIX DEDUCED FROM ")
          .lit("PROFILE ")
          .a(tarpro, 6)
          .next()
          .x(10)
          .lit("DURING ONE ITERATION")
          .str();
    case -2:
      return FixedLine()
          .next()
          .x(10)
          .lit(" MATRIX DEDUCED FROM ")
          .lit("COMPOSITION ")
          .a(tarpro, 6)
          .next()
          .x(10)
          .lit("DURING ONE ITERATION")
          .next()
          .x(10)
          .lit("THIS FILE HAS BEEN CONSTRUCTED USING A")
          .lit(" KNOWN, UNIFORM COMPOSITION")
          .str();
    case -3:
      return FixedLine()
          .next()
          .x(10)
          .lit(" MATRIX DEDUCED FROM ")
          .lit("STRATA ")
          .a(tarpro, 6)
          .next()
          .x(10)
          .lit("DURING ONE ITERATION")
          .next()
          .x(10)
          .lit("THIS FILE HAS BEEN CONSTRUCTED USING A")
          .lit(" DEDUCED STRATUM STRUCTURE")
          .str();
    default:
      return FixedLine().next().x(10).lit(" RUN WITH ").i(mode.nit, 2).lit(" ITERATIONS").str();
  }
}

// SURFENER.ERD: replaced whole when it is closed, every write checked (a
// failure aborts the run); a run that ends before leaves the file as it was.
struct SurfaceFile {
  AtomicFile file;
  SurfaceFile(State& s, const std::string& path) : file(path) {
    if (!file.open()) abortRun(s, "tarvex: " + file.error());
  }
  bool write(State& s, const std::string& record) {
    if (file.write(record) && file.flush()) return true;
    abortRun(s, "tarvex: " + file.error());
    return false;
  }
  bool close(State& s) {
    if (!file.isOpen() || file.commit()) return true;
    abortRun(s, "tarvex: " + file.error());
    return false;
  }
};

// The stopping-table entries of element iele's initial conversion: its
// detected particle as the ion of entries (3, iele) and (4, iele, its
// absorber), the monitor atom as the target of (3, iele).
void initialEntries(State& s, const RunInput& in, const DetectedParticle& detected, int iele) {
  setIon(s.stoppingTable, IonType::Detected, iele, detected.z, detected.mass, detected.symbol);
  setIon(s.stoppingTable, IonType::Absorber, iele, detected.z, detected.mass, detected.symbol);
  setTarget(s.stoppingTable, IonType::Detected, iele, in.monitor.izmon, in.monitor.recmon);
}

}  // namespace

int progressValue(int itt, int iele, int nele, int nit) {
  const int passes = nit > 0 ? nit : 1;
  if (nele < 1) return 0;
  return ((itt - 1) * nele + iele) * 100 / (nele * passes);
}

namespace {

// The deck's header records (working directory, log, sample) into `input`;
// then the working directory held for the run (folderlock.h): a folder
// another run uses ends this one before it writes anything.
bool readHeader(State& s, FreeReader& rd, RunInput& input) {
  const DeckOutcome header = readHeaderRecords(input, rd);
  if (!header.ok()) {
    abortRun(s, header.message);
    return false;
  }
  const std::string wdir = rtrim(input.header.wdir);
  if (s.io.folders && !s.io.folders->hold(wdir)) {
    abortRun(s, "tarvex: " + folderInUseMessage(wdir));
    return false;
  }
  return true;
}

// Phases 3 to 8 after the header: the log opened, the rest of the deck read
// into `input`, each record echoed after its read; false at the first end of
// the run (s.outcome).
bool readInput(State& s, FreeReader& rd, RunInput& input) {
  // 3. The log.
  const std::string logPath = rtrim(input.header.wdir) + rtrim(input.header.logname);
  std::string logError;
  if (!openRunLog(s, logPath, logError)) {
    const std::size_t reason = logError.rfind(": ");
    abortRun(s, "tarvex: cannot create the log file " + logPath +
                    (reason == std::string::npos ? "" : logError.substr(reason)));
    return false;
  }

  // 4. Banner.
  both(s, FreeRecord().text(kBanner).str() + FreeRecord().str());
  if (s.coefficients.model)  // the stopping chosen besides the default
    for (const std::string& line : stoppingDescription(s.coefficients.model.get()))
      logWrite(s, FreeRecord().text(line).str());
  both(s, FreeRecord().text("Working dir: ").text(rtrim(input.header.wdir)).str());
  both(s, FreeRecord().text("Sample description: ").text(rtrim(input.header.sampdesc)).str());
  both(s, FreeRecord().str());

  // 5. Beam.
  if (!checkDeck(s, readBeamRecord(input, rd))) return false;
  s.coefficients.iunit = input.beam.iunit;  // the depth unit the stopping formulas work in
  echoBeam(s, input.beam);

  // 6. Monitor.
  if (!checkDeck(s, readMonitorRecord(input, rd))) return false;
  const std::string& monitorAbsorber = input.monitor.abselem;
  screenWrite(s, FreeRecord().text("ABSELEM=").text(monitorAbsorber).text("*").str());
  const int zAbsorber = atomicNumber(monitorAbsorber);
  if (zAbsorber == 0) logWrite(s, unknownElementRecord(monitorAbsorber));
  setTarget(s.stoppingTable, IonType::MonitorAbsorber, 1, zAbsorber, monitorAbsorber);
  echoMonitor(s, input.monitor, input.beam.iunit);

  // 7. Detected elements.
  both(s, FreeRecord().text("Detected elements:").str());
  both(s, FreeRecord()
              .text("#  EL Mass(amu) Z angle(deg) ratio Abs dx(" + unitName(input.beam.iunit) +
                    ") Slope(keV/ch) Zero(keV) Arho    Det SpectrumFile")
              .str());
  if (!checkDeck(s, readElementCount(input, rd))) return false;
  for (int ik = 1; ik <= input.nele; ++ik) {
    if (!checkDeck(s, readElementRecord(input, rd, ik))) return false;
    const ElementRecord& e = input.element[ix(ik)];
    const int z = atomicNumber(e.abselem);
    if (z == 0) logWrite(s, unknownElementRecord(e.abselem));
    setTarget(s.stoppingTable, IonType::Absorber, ik, z, e.abselem);
    echoElement(s, e, ik);
  }
  flushLog(s);

  // 8. Mode.
  if (!checkDeck(s, readModeRecord(input, rd))) return false;
  both(s, FreeRecord().integer(input.mode.nit).text(" iterations").str());
  both(s, FreeRecord().text("TARPRO = ").text(input.mode.tarpro).str());
  both(s, FreeRecord()
              .text("TOFELE = ")
              .integer(input.mode.tofele)
              .text(" NSTRATA=")
              .integer(input.mode.nstrata)
              .str());
  return checkDeck(s, readModeData(input, rd));
}

// Phases 1 to 17; returns at the first end of the run (s.outcome).
void runPhases(State& s, std::istream& deck) {
  // The deck's header first: its working directory must be free before the
  // run changes anything.
  FreeReader rd(deck);
  rd.setMaxBytes(kMaxDeckBytes);
  RunInput input;
  if (!readHeader(s, rd, input)) return;

  // 1. Status.
  if (!writeProgress(s, 0)) return;

  // 2. Coefficients and table.
  {
    std::string diagnostic;
    if (!loadStoppingCoefficients(s.io.coefDir, s.coefficients, diagnostic)) {
      abortRun(s, diagnostic);
      return;
    }
  }
  for (int t = 1; t <= kIonTypes; ++t)
    for (int j = 1; j <= kMaxElements; ++j) {
      s.stoppingTable.itable[1][ix(t)][ix(j)] = 0;
      s.stoppingTable.itable[2][ix(t)][ix(j)] = 0;
      s.stoppingTable.tmass[ix(t)][ix(j)] = 0;
      s.stoppingTable.tname[ix(t)][ix(j)] = "    ";
    }

  // 3-8. The deck, read once; nothing changes it afterwards.
  if (!readInput(s, rd, input)) return;
  const RunInput& in = input;
  const int nele = in.nele;
  const int nit = in.mode.nit;

  // 9-10. Monitor particle and geometry, derived once.
  const RunSetup setup = runSetup(in);

  // 11. Mode message.
  logWrite(s, modeMessage(in.mode));

  // 12. Stopping table, first form.
  for (int k = 1; k <= kChannels; ++k)
    for (int j = 1; j <= kMaxElementsInRun; ++j) s.matrix.conc[ix(k)][ix(j)] = 0;
  monitorTableEntries(s, in, setup);
  logStoppingTable(s);

  // 13. Monitor normalisation.
  if (!normaliseOnMonitor(s, in, setup)) {
    stopRun(s);
    return;
  }

  // 14. Initial conversion.
  WorkPool pool(s.io.threads > 0 ? s.io.threads : 1);
  std::vector<ReadyTable> tables = initialTables(in, setup, s.stoppingTable, s.coefficients, pool);
  s.passes.itt = 0;
  SurfaceFile surface(s, s.io.surfenerPath);
  if (s.ended()) return;
  if (!surface.write(s,
                     FreeRecord().text("detected_atom  z  surface_energy (after absorber)").str()))
    return;
  for (int iele = 1; iele <= nele; ++iele) {
    const std::size_t k = ix(iele);
    const ElementRecord& e = in.element[k];
    const DetectedParticle detected = detectedParticle(in, iele);
    if (!detected.known) {
      // Without a detected particle the element cannot be converted.
      logWrite(s, FreeRecord()
                      .text("UNKNOWN EXPERIMENT TYPE '" + e.type + "' FOR IELE ")
                      .integer(iele)
                      .str());
      surface.close(s);
      stopRun(s);
      return;
    }
    initialEntries(s, in, detected, iele);
    s.profiles.specp[k] = profileName('0', e.ider);
    logStoppingTable(s);
    double surfe = 0;  // MeV
    const bool converted = convertElement(s, in, setup, iele, s.passes.fkd[k], surfe, &tables[k]);
    // An element that did not convert (a missing spectrum, a stop in its
    // walks, a surface energy that is not finite) has no record: the file
    // holds the elements converted before it.
    if (s.ended() || !converted) {
      surface.close(s);
      stopRun(s);
      return;
    }
    if (!surface.write(
            s, FreeRecord().text(e.recdet).text(" ").integer(e.izdet).real(surfe * 1000.0).str()))
      return;
  }

  // 15. End of the initial conversion.
  logWrite(s, FixedLine()
                  .next()
                  .x(10)
                  .lit("INITIAL PROFILING IS COMPLETE.")
                  .next()
                  .x(10)
                  .i(nele, 2)
                  .lit(" ELEMENTS:")
                  .str());
  flushLog(s);
  if (!surface.close(s) || s.ended()) return;
  for (int i = 1; i <= nele; ++i) {
    const ElementRecord& e = in.element[ix(i)];
    logWrite(s, FixedLine().x(20).a(e.recdet, 2).str());
    for (IonType t : {IonType::Beam, IonType::MonitorParticle, IonType::Detected})
      setTarget(s.stoppingTable, t, i, e.izdet, e.recdet);
  }
  logStoppingTable(s);

  // 16-17. Iterations.
  std::vector<ReadyTable> previous;  // the tables of the previous pass
  if (nit != 0) {
    for (;;) {
      if (nit > 0)
        commitEdges(s, findCompositionEdges(s.matrix.conc, s.edges.lconv, nele, in.beam.pasn));
      const int itt = ++s.passes.itt;
      both(s, FixedLine().next().x(10).lit("ITERATION ").i(itt, 1).lit(" STARTING").str());
      if (itt == 1) {
        if (nit < -3) {
          stopRun(s);
          return;
        }
        if (!commitMatrix(s, matrixSetup(in, profileReader(in)))) {
          stopRun(s);
          return;
        }
      }
      if (!placeMonitorInMatrix(s, in, setup)) {
        stopRun(s);
        return;
      }
      const double sigmit =  // monitor cross section in this pass's matrix, mb/sr
          scatteringCrossSection(in.beam.mp, in.monitor.mcmon, setup.monitorDetected.mass,
                                 in.beam.iz1, in.monitor.izmon, setup.reta1, setup.retam,
                                 s.matrixMonitor.emit);
      tables = iterationTables(in, setup, s.stoppingTable,
                               std::make_shared<const MatrixWeights>(
                                   matrixWeights(setup, s.matrix, s.edges, s.coefficients.iunit)),
                               s.passes.fkd, s.coefficients, pool, previous);
      // Element 1 first, then every next one after its status (a missing
      // spectrum leaves an element's profile as it was).
      for (int iele = 1;; ++iele) {
        commitTableIons(s, tableIons(in, setup.matrix, iele));
        refineElement(s, in, setup, iele, s.passes.fkd[ix(iele)], itt, sigmit, &tables[ix(iele)]);
        if (s.ended()) return;
        if (iele >= nele) break;
        if (!writeProgress(s, progressValue(itt, iele + 1, nele, nit))) return;
      }
      reload(s, in.header.wdir, reloadNames(s.profiles.specp, nele, nit, itt));
      if (s.ended()) return;
      if (itt == nit || setup.tofele != 0) break;
    }
  }
}

}  // namespace

RunOutcome tarvex(State& s, std::istream& deck) {
  runPhases(s, deck);
  // 18. The program's main finishes the run (finishRun): the log put in
  // place, the final PROGRESS.ERD.
  if (s.io.screen) s.io.screen->flush();
  return s.outcome;
}

}  // namespace erd
