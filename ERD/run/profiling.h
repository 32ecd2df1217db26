// Monitor normalisation and depth profiling: the monitor's counts in its
// window fix the absolute scale; each detected element's spectrum is cut into
// the energy intervals of successive depth steps and turned into atomic
// fractions relative to the monitor element.
#pragma once

#include <memory>
#include <string>

#include "calibration.h"
#include "channelfile.h"
#include "energydepth.h"
#include "runinput.h"
#include "runsetup.h"
#include "state.h"

namespace erd {

// What the monitor normalisation reads: the collision of the beam with the
// monitor atom, the ways in and out, the monitor detector's window,
// calibration and absorber, and the stopping-table entries of the pure
// monitor matrix.
struct MonitorSetup {
  double mp = 0;       // projectile mass, amu
  double mcmon = 0;    // monitor atom mass, amu
  double mdmon = 0;    // monitor's detected particle mass, amu
  int iz1 = 0;         // projectile atomic number
  int izmon = 0;       // monitor atomic number
  int izdmon = 0;      // monitor's detected particle atomic number
  MonitorPath path;    // beam energy, paths per depth step, angles
  int binf = 0;        // first channel of the window
  int bsup = 0;        // last channel of the window
  double dxabsm = 0;   // absorber thickness (depth unit); 0 = none
  double slopem = 0;   // linear calibration, MeV/channel
  double zerom = 0;    // MeV
  double alpha = 0;    // alpha calibration, MeV/channel
  double arhom = 0;    // pulse-height-defect parameter (0: linear calibration)
  StopEntry beam;      // the beam in the monitor, entry (1, 1)
  StopEntry out;       // the monitor particle in the monitor, entry (2, 1)
  StopEntry absorber;  // the monitor particle in its absorber, entry (5, 1)
};

// The monitor's part of the run input (its calibration in MeV) with what the
// run derives from it (the monitor's detected particle, angles in radians,
// paths per depth step) and the entries of the stopping table `table`.
MonitorSetup monitorSetup(const RunInput& in, const RunSetup& setup, const StoppingTable& table);

// Why the normalisation gives no scale (each with its log record).
enum class MonitorStop {
  None,          // normalised
  UpperTooLow,   // the upper window energy is not produced within 499 steps
  UpperTooHigh,  // it lies above what the surface produces
  LowerTooLow,   // the lower window energy is not produced within 499 steps
  NoCounts,      // the window holds no counts
  Stopping       // the stopping table stopped the run (fault)
};

// A thread's evaluations taken into a monitor result (the normalisation's or
// the window's in a pass's matrix): their count, and the stop they met, if
// any (true then: the result's stop is Stopping and the caller gives up).
template <typename MonitorOutcome>
bool takeStop(MonitorOutcome& r, const StopWork& w) {
  r.calls = w.calls;
  if (!w.fault) return false;
  r.fault = w.fault;
  r.stop = MonitorStop::Stopping;
  return true;
}

// The monitor normalisation as it is made: the counts in the window, the
// window's energies, the calibration table, the mean beam energy, path and
// cross section across the window; its report holds the records, the stop
// and the evaluations after the calibration's.
struct MonitorResult : Report {
  long nmon = 0;                         // counts in channels binf..bsup
  MonitorWindow window;                  // fkm and the window edges before the absorber, MeV
  CalibrationTable calibration;          // the monitor's ecalm (MeV) with its records and stop
  double emon = 0;                       // mean beam energy in the window, MeV
  double dmon = 0;                       // beam path across the window (depth unit)
  double sigmon = 0;                     // cross section at emon, mb/sr
  MonitorStop stop = MonitorStop::None;  // why there is no scale (None: normalised)
};

// The normalisation on the monitor's spectrum: the window's counts, the
// calibration, the window's edges followed back through the absorber and
// their production depths in the pure monitor matrix. Checks the upper
// edge, then the lower one, then the counts; the first that fails stops.
MonitorResult monitorNormalisation(const MonitorSetup& m, const Channels& spectrum,
                                   const StoppingCoefficients& stopping);

// Puts the normalisation into the run in the order it is made: counts,
// kinematic factor, calibration (its records, its stop), window, records and
// stop; emon, dmon and sigmon when it succeeded.
void commitMonitor(State& s, const MonitorResult& r);

// Reads the monitor spectrum and normalises on it (monitorNormalisation with
// the monitor's setup as the run holds it), putting the result in place;
// false on a failure or a run that has ended.
bool normaliseOnMonitor(State& s, const RunInput& in, const RunSetup& setup);

// Converts detected element iele into its first profile (convertInitial
// with the element's spectrum, its setup and the monitor's scale as the run
// holds them), puts the result in place and writes the profile file;
// false on a failure or a run that has ended. With ready, the table built
// ahead for this element (see elementpass.h).
struct ReadyTable;
bool convertElement(State& s, const RunInput& in, const RunSetup& setup, int iele, double& fkd,
                    double& surfe, const ReadyTable* ready = nullptr);

// What the initial and the iterated conversion of element iele share: the
// element's spectrum read into `spectrum` (false, with the pass's record
// `unavailable` in the log, when it cannot be read, or when the run has
// ended), and its new profile file written with its results table, when
// asked for, and the pass's record `written` (false when the run ends).
bool readElementSpectrum(State& s, const RunInput& in, int iele, const std::string& unavailable,
                         ChannelFile& spectrum);
bool writeElementProfile(State& s, const RunInput& in, int iele, int itt,
                         const std::string& written);

// What the conversion of one element reads besides its spectrum, its
// energy-depth table and its normalisation: the collision, the detector's
// angle and its calibration.
struct ElementSetup {
  int iele = 0;                   // element index, for the records
  double mp = 0, mc = 0, md = 0;  // projectile, target atom, detected particle masses, amu
  int iz1 = 0, iz2 = 0;           // projectile and target atom atomic numbers
  int izd = 0;                    // detected particle's atomic number
  double reta1 = 0;               // beam incidence from the surface, radians
  double reta2 = 0;               // detector angle from the surface, radians
  double slope = 0;               // linear calibration, MeV/channel
  double zero = 0;                // MeV
  double alpha = 0;               // alpha calibration, MeV/channel
  double arho = 0;                // pulse-height-defect parameter (0: linear calibration)
  bool calTable = false;          // the calibration table ecal rather than the line
  CalReading ecal;                // particle energy by channel, MeV
  int ichan = 0;                  // surface-edge channel of the table
  double ratio = 0;               // detection ratio relative to the monitor's
  double rnorm = 0;               // normalisation factor (set by the initial conversion)
};

// The setup of detected element iele: the collision (the beam, the
// element's atom and its detected particle) and its calibration items (in
// MeV) from the deck; its angles in radians and its ratio relative to the
// monitor's from `setup`; its calibration table from `cal` (read there while
// the setup is used) and its normalisation factor from `norm`.
ElementSetup elementSetup(const RunInput& in, const RunSetup& setup, const CalibrationTables& cal,
                          const Normalisation& norm, int iele);

// One element's profile as its conversion makes it.
struct ProfileColumn {
  Channels conc{};      // atomic fraction x 10000 by depth channel 1..1024
  int lconv = 0;        // deepest depth channel filled from the energy-depth table
  int bad = 0;          // first depth channel whose concentration is not finite,
                        // negative or beyond the integer range (0: none)
  double badValue = 0;  // its value before truncation (a negative one without the
                        // rounding half, so that it stays below 0)
};

// What the conversion of one element returns, for the run to put in place
// in element order: its table, its profile and the record of a fault.
struct ElementResult {
  TableResult table;  // energy-depth table with its log records, count and stop
  // The initial conversion only: the surface energy (eod[1], MeV), the
  // normalisation factor, when the surface energy is finite, and the
  // calibration table, when the normalisation is.
  double surfe = 0;
  bool normalised = false;
  double rnorm = 0;
  bool calibrated = false;
  CalibrationTable calibration;
  bool profiled = false;  // profile holds the conversion (not after a stop in the
                          // table or a normalisation that is not finite)
  ProfileColumn profile;
  std::string fault;  // the record of a fault that stops the run ("" none)
};

// What the elements of one pass read alike: the matrix they are converted
// in (the previous pass's composition; none in the initial conversion, the
// pure monitor matrix) and the monitor's scale in it and in the pure monitor
// matrix.
struct PassMatrix {
  std::shared_ptr<const MatrixWeights> weights;  // stopping weights of the matrix
  long nmon = 0;                                 // counts in the monitor window
  double sigmon = 0;  // monitor cross section in the pure monitor matrix, mb/sr
  double dmon = 0;    // beam path across the monitor window there (depth unit)
  double sigmit = 0;  // monitor cross section in this matrix, mb/sr
  double dmit = 0;    // beam path across the monitor window in it (depth unit)
};

// Element e converted from its spectrum in the pure monitor matrix: the
// table of the walks (the ready one when it was built from the same
// inputs), its surface energy, the normalisation on the monitor, the
// calibration table and the profile. Reads only its arguments; with notes,
// the profile's channels are noted there (the caller has begun the column).
ElementResult convertInitial(const ElementSetup& e, const Channels& spectrum,
                             const TableInputs& walks, const PassMatrix& pass,
                             const StoppingCoefficients& stopping, const ReadyTable* ready,
                             ResultsTable* notes = nullptr);

// The profile of spectrum det with the energy-depth table erd/eod and
// normalisation r. With notes, every depth channel set is noted there
// (the caller has begun its column).
ProfileColumn concentrationProfile(const ElementSetup& e, double r, const EdTable& erd,
                                   const EdTable& eod, const Channels& det,
                                   ResultsTable* notes = nullptr);

// The profile put into the run: column iele of the matrix and lconv[iele].
void commitProfile(State& s, int iele, const ProfileColumn& p);

// Counts of det between the energies eo2 (lower) and eo1 (upper), integrated
// over fractions of channels: with the linear calibration (surf) or with a
// calibration table (surfaceEnergyCalibrated, searching downward from ichn1, which it moves to
// the channel of eo1). Channels outside 1..1024 hold no counts.
double surfaceEnergyLinear(double eo1, double eo2, const Channels& det, double ed, double bd);
double surfaceEnergyCalibrated(double eo1, double eo2, const Channels& det, CalReading e,
                               int& ichn1);

// The window of channel positions f2..f1 (integer parts i1, i2) integrated.
double integrate(const Channels& det, double f1, double f2, long i1, long i2);

// Log helpers shared by the first conversion and the iterations: the first
// 22 characters of a file name, blank-padded (A22); an empty line, 10X and
// the time stamp, then the given record; the record of a detector spectrum
// that has been read.
std::string fileNameField(const std::string& name);
std::string stamped(const std::string& second);
void logSpectrumRead(State& s, const std::string& name);

// Profile column iele of the matrix to and from a channel array.
void columnToChannels(const ConcTable& conc, int iele, Channels& out);
void channelsToColumn(ConcTable& conc, int iele, const Channels& in);

// A real rounded to a concentration: x truncated toward zero, kept within
// the integer range (NaN gives 0).
int truncToInt(double x);

}  // namespace erd
