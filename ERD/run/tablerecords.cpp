// Putting the physics' tables into the run's records, with their log records.
#include "tablerecords.h"

#include <cstdio>

#include "coefcheck.h"
#include "runio.h"
#include "stopping.h"
#include "stoppingmodel.h"
#include "textio.h"

namespace erd {

namespace {
std::string negativeRecord(double e, int t, int j) {
  return "\n" + FixedLine()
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
                    .str();
}

// The record is logged before the halt is set, because logWrite drops text once the run has ended.
void negativeStop(State& s, double e, int t, int j) {
  logWrite(s, negativeRecord(e, t, j));
  haltRun(s);
}
}  // namespace

// Fills the stopping table for the monitor element alone. The beam and the monitor particle are
// entered as ions at every element index, but their target is set only at index 1. The absorber
// entry gets just its ion here.
void monitorTableEntries(State& s, const RunInput& in, const RunSetup& setup) {
  const DetectedParticle& m = setup.monitorDetected;
  for (int j = 1; j <= kMaxElementsInRun; ++j) {
    setIon(s.stoppingTable, IonType::Beam, j, in.beam.iz1, in.beam.mp, in.beam.proj);
    setIon(s.stoppingTable, IonType::MonitorParticle, j, m.z, m.mass, m.symbol);
  }
  setIon(s.stoppingTable, IonType::MonitorAbsorber, 1, m.z, m.mass, m.symbol);
  setTarget(s.stoppingTable, IonType::Beam, 1, in.monitor.izmon, in.monitor.recmon);
  setTarget(s.stoppingTable, IonType::MonitorParticle, 1, in.monitor.izmon, in.monitor.recmon);
}

// Writes one row per element index with the name, both table numbers and the mass for each ion
// type. The rows are joined into one write, then flushed so that the table leaves the buffer now
// and a failed write ends the run here.
void logStoppingTable(State& s) {
  std::string out = FreeRecord().text("(I,Z1,Z2,M)TABLE= (1, *) (2,*) (3,*) (4,*) (5,*)").str();
  for (int j = 1; j <= kMaxElements; ++j) {
    FixedLine line;
    line.a(">", 1);
    for (int t = 1; t <= kIonTypes; ++t) {
      line.x(4)
          .a(s.stoppingTable.tname[t][j], 4)
          .i(s.stoppingTable.itable[1][t][j], 3)
          .i(s.stoppingTable.itable[2][t][j], 3)
          .f(s.stoppingTable.tmass[t][j], 7, 2);
    }
    out += line.str();
  }
  out += FreeRecord().text("--------------").str();
  logWrite(s, out);
  flushLog(s);
}

// Turns a fault returned by the physics into the matching end of the run: a negative energy halts,
// damaged data aborts with a diagnostic, and the remaining kinds log a record and stop. If the run
// has already ended, the fault is dropped without a record.
void reportStopFault(State& s, const StopFault& f) {
  if (s.ended()) return;
  if (f.kind == StopFault::Kind::NegativeEnergy) {
    negativeStop(s, f.e, f.t, f.j);
    return;
  }
  if (f.kind == StopFault::Kind::Damaged) {
    char at[40];
    // The factor 1000 turns the fault's energy into keV, so 0.25 reads "250 keV".
    std::snprintf(at, sizeof at, "%g keV", 1000 * f.e);
    abortRun(s, damagedStoppingText(f.z1, f.z2, at, f.value));
    return;
  }
  // Logging comes before stopRun, since nothing reaches the log afterwards.
  logWrite(s, f.kind == StopFault::Kind::BeyondTable
                  ? beyondTableRecord(s.coefficients.model.get(), f.z1, f.z2, f.e)
                  : stopRangeRecord(f.z1, f.z2));
  stopRun(s);
}

// The calls are counted even when there is a fault. The report's own log text goes out first, so
// it precedes the fault's record and is not lost when the fault ends the run.
void commitReport(State& s, const Report& r) {
  s.stoppingCalls += r.calls;
  logWrite(s, r.log);
  if (r.fault) reportStopFault(s, r.fault);
}

// The energies and the channel number are copied even if the report held a fault, so callers have
// to check whether the run has ended before using them.
void commitCalibration(State& s, const CalibrationTable& t, CalColumn ecal, int& ichan) {
  commitReport(s, t);
  for (int k = 1; k <= kChannels; ++k) ecal[k] = t.ecal[k];
  ichan = t.ichan;
}

void commitTable(State& s, const TableResult& r, EdTable& erd, EdTable& eod) {
  commitReport(s, r);
  // After a fault both tables keep their earlier contents, so neither is replaced by a partial
  // result.
  if (r.fault) return;
  erd = r.erd;
  eod = r.eod;
}

}  // namespace erd
