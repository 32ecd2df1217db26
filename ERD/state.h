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

#include "deckrules.h"

namespace erd {

class FolderLock;      // folderlock.h
struct ResultsTable;   // resultstable.h
struct StopPairs;      // stopping.h
struct StoppingModel;  // stoppingmodel.h

constexpr int kMaxElements = kMaxDetectedElements;  // element indices 1..30
constexpr int kTableSize = 500;                     // energy-depth table entries 1..500
constexpr int kIonTypes = 5;                        // stopping-table ion types 1..5

// The monitor normalisation (record block m).
struct Normalisation {
  Arr1<double, kMaxElements> rnorm{};  // normalisation factor of each element
  double emon = 0;                     // mean beam energy in the monitor window, MeV
  double dmon = 0;                     // beam path across the monitor window (depth unit)
};

struct Cal {  // non-linear calibration tables, ecal[channel][element]
  std::array<Arr1<double, kMaxElements>, kChannels + 1> ecal{};  // particle energy, MeV
  Arr1<double, kChannels> ecalm{};                               // the monitor's, MeV
  Arr1<int, kMaxElements> ichan{};  // surface-edge channel of each element
};

// One value per channel 1..1024: a spectrum's counts by detector channel,
// or a profile's concentrations by depth channel.
using Channels = Arr1<int, kChannels>;

// The scale of the engine's concentrations: an atomic fraction of 1 is held
// as 10000 in the matrix columns, the plateaus of the composition edges and
// the profile files.
constexpr int kConcScale = 10000;

// The sample matrix's columns, conc[depth channel][element]: atomic
// fraction x kConcScale.
using ConcTable = std::array<Arr1<int, kMaxElements>, kChannels + 1>;

struct Ide {         // sample matrix, conc[depth channel][element]
  ConcTable conc{};  // atomic fraction x kConcScale
};

struct Edge {                       // composition edges
  Arr1<int, kMaxElements> ledge{};  // depth channel of the plateau's start
  Arr1<int, kMaxElements> cedge{};  // plateau concentration, atomic fraction x kConcScale
  Arr1<int, kMaxElements> lcut{};   // depth channel from which the element is absent
  // Deepest depth channel the element's last conversion filled from its
  // energy-depth table (0 before any conversion); deeper channels are 0
  // because the table ended there, not because the element is absent.
  Arr1<int, kMaxElements> lconv{};
};

struct Spec {
  Arr1<std::string, kMaxElements> specp{};  // profile file names, with the pass's mark
};

struct Tadedx {  // stopping table, [ion type 1..5][element 1..30]
  Arr1<Arr1<std::string, kMaxElements>, kIonTypes> tname{};  // 4 characters
  // itable[1][t][j]: ion atomic number; itable[2][t][j]: target atomic number
  Arr1<Arr1<Arr1<int, kMaxElements>, kIonTypes>, 2> itable{};
  Arr1<Arr1<double, kMaxElements>, kIonTypes> tmass{};  // ion mass, amu
};

struct Scoef96 {
  std::array<std::array<double, 55>, 94> coef{};  // coef[1..93][1..54]
  int iunit = 0;                                  // depth unit: 0 ug/cm2, otherwise E16 at/cm2
  // Set by stopcoef (coefficients written otherwise leave both false, and
  // the stopping formulas then keep nothing between evaluations): the table
  // is the one loaded, and its effective-charge grid (row 93, columns
  // 22..39) is non-decreasing, so that it can be searched by bisection.
  bool loaded = false;
  bool qGridSorted = false;
  // Set by stopcoef with the table: the terms of every ion/target pair that
  // do not depend on the energy. Never changed once made (the threads of a
  // pass read it together); null when the coefficients were written
  // otherwise, and the formulas then compute those terms at each evaluation.
  std::shared_ptr<const StopPairs> pairs;
  // The stopping chosen besides the default (a table's electronic stopping,
  // nuclear stopping); null: these coefficients alone.
  std::shared_ptr<const StoppingModel> model;
  // Factors on the stopping of each ion type, for the reruns of an
  // uncertainty budget; a run of a deck leaves them unset and unused.
  bool scaled = false;
  Arr1<double, kIonTypes> scale{1, 1, 1, 1, 1, 1};
};

// Work of the stopping formulas kept between evaluations, valid for the
// coefficients as stopcoef loaded them: the terms that depend only on the
// ion's energy per mass, from the last evaluation (a stopping power in the
// sample matrix asks for the same energy once per component). One per
// thread of evaluations; it never changes a result.
struct StopMemo {
  double e = -1;       // keV/amu of the terms below (a NaN never matches)
  double zetaExp = 0;  // exp(-(7.6 - max(ln e, 0))^2)
  int vfColumn = 0;    // Fermi-velocity grid column of min(e, 9999)
};

// The monitor's counts and cross section (record block prom).
struct MonitorCounts {
  double sigmon = 0;  // cross section at emon, mb/sr
  long nmon = 0;      // counts in the monitor window
};

// The monitor window in the current matrix (record block it).
struct IterationMonitor {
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
struct Drv {
  Arr1<double, kMaxElements> fkd{};  // kinematic factor (energy ratio)
  int itt = 0;                       // pass: 0 the initial conversion, then the iteration
};

// Where the run writes: the log (a file in the working directory) and the
// screen (standard output). Tests point both at string streams.
struct Io {
  std::ostream* log = nullptr;
  std::ostream* screen = nullptr;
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
  Normalisation m;
  Cal cal;
  Ide ide;
  Edge edge;
  Spec spec;
  Tadedx tadedx;
  Scoef96 scoef96;
  MonitorCounts prom;
  IterationMonitor it;
  MonitorWindow n;
  Drv drv;
  Io io;
  RunOutcome outcome;
  bool ended() const { return outcome.end != RunEnd::None; }
  long stoppingCalls = 0;           // stopping-power evaluations, for the benchmark
  ResultsTable* results = nullptr;  // the results table of each profile, when asked for
};

}  // namespace erd
