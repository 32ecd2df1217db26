// The run's records: what the run computes and changes as it goes (the
// normalisation, calibration tables, matrix columns and their edges, the
// stopping table's entries, the loaded coefficients, the pass, where it
// writes and how it ends). One State lives for a whole run, owned by the run
// driver; the deck's items are in the const RunInput (runinput.h) and what is
// derived from them once in the const RunSetup (runsetup.h). Routines that
// compute take the blocks they read and return their results; the commit
// functions put those in place. All arrays are
// 1-based as in the physics notation: element index 1..30 (detected elements
// first, then matrix elements), depth or detector channel 1..1024; index 0 is
// never used. Everything starts at zero.
#pragma once

#include <array>
#include <iosfwd>
#include <memory>
#include <string>

#include "channeltables.h"
#include "deckrules.h"
#include "stoppingdata.h"

namespace erd {

class AtomicFile;     // atomicfile.h
class FolderLock;     // folderlock.h
struct ResultsTable;  // resultstable.h

// The monitor normalisation (record block m).
struct Normalisation {
  Arr1<double, kMaxElements> rnorm{};  // normalisation factor of each element
  double emon = 0;                     // mean beam energy in the monitor window, MeV
  double dmon = 0;                     // beam path across the monitor window (depth unit)
};

struct ProfileNames {
  Arr1<std::string, kMaxElements> specp{};  // profile file names, with the pass's mark
};

// The monitor's counts and cross section (record block prom).
struct MonitorCounts {
  double sigmon = 0;  // cross section at emon, mb/sr
  long nmon = 0;      // counts in the monitor window
};

// The monitor window in the current matrix (record block it).
struct MatrixMonitorWindow {
  double emit = 0;  // mean beam energy, MeV
  double dmit = 0;  // beam path across the window (depth unit)
};

// The monitor window's energies at the detector (record block n).
struct MonitorWindow {
  double fkm = 0;    // monitor kinematic factor
  double eupm = 0;   // upper window edge before the absorber, MeV
  double elowm = 0;  // lower window edge before the absorber, MeV
};

// What the run finds per element and keeps between its passes (the
// kinematic factor of the initial conversion, used by every iteration) and
// the pass counter. The deck's own items are read from the run input
// (runinput.h), what is derived from them once from the run's setup
// (runsetup.h).
struct PassRecords {
  Arr1<double, kMaxElements> fkd{};  // kinematic factor (energy ratio)
  int itt = 0;                       // pass: 0 the initial conversion, then the iteration
};

// Where the run writes: the log (a file in the working directory) and the
// screen (standard output). Tests point both at string streams.
struct Io {
  std::ostream* log = nullptr;
  std::ostream* screen = nullptr;
  // The log file the run opened (openRunLog in runio.h), until it is put in
  // place or dropped; log then points at its stream.
  std::shared_ptr<AtomicFile> logFile;
  std::string progressPath = "PROGRESS.ERD";  // current directory; "" = none
  std::string surfenerPath = "SURFENER.ERD";
  std::string coefDir;  // folder of SCOEF.95A/B ("" = current)
  int threads = 0;      // threads converting the elements of a pass (0 = one)
  // The lock the program holds on the run's folders: the working directory
  // is added to it once the deck names it (none: the folders are not held).
  FolderLock* folders = nullptr;
};

// How a run ends before its last phase. The first end met stands; every
// routine that meets one returns at once and writes nothing more, and the
// program's main finishes the run (finishRun in runio.h).
enum class RunEnd {
  None,     // the run goes on, or has ended with success
  Stopped,  // an orderly stop: "RUN STOPPED" on the screen, PROGRESS.ERD -1, status 0
  Halted,   // a negative energy asked of the stopping table (its record is in
            // the log): PROGRESS.ERD -1, status 0
  Aborted   // an input or output error: the diagnostic on the error stream,
            // PROGRESS.ERD as it stands, status 2
};

struct RunOutcome {
  RunEnd end = RunEnd::None;
  std::string diagnostic;  // Aborted: the line for the error stream
};

struct State {
  Normalisation normalisation;
  CalibrationTables calibration;
  SampleMatrix matrix;
  MatrixEdges edges;
  ProfileNames profiles;
  StoppingTable stoppingTable;
  StoppingCoefficients coefficients;
  MonitorCounts monitorCounts;
  MatrixMonitorWindow matrixMonitor;
  MonitorWindow monitorWindow;
  PassRecords passes;
  Io io;
  RunOutcome outcome;
  bool ended() const { return outcome.end != RunEnd::None; }
  long stoppingCalls = 0;           // stopping-power evaluations, for the benchmark
  ResultsTable* results = nullptr;  // the results table of each profile, when asked for
};

}  // namespace erd
