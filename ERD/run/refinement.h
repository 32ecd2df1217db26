// Iterative refinement: the conversion repeated with the stopping powers of
// the sample's own composition, either the profiles of the previous iteration
// (modes 1..9) or a matrix given in the deck (modes -1, -2, -3, one pass).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "channelfile.h"
#include "energydepth.h"
#include "profiling.h"
#include "runinput.h"
#include "runsetup.h"
#include "state.h"

namespace erd {

// Reads a profile file of the deck's matrix (mode -1) by its name, as
// readChannelFile does (the run's reader reads under its working directory).
using ProfileReader = std::function<ChannelFile(const std::string& name)>;

// The run's reader: the file under the deck's working directory.
ProfileReader profileReader(const RunInput& in);

// One column of the deck's matrix: its concentrations, its composition edges
// as the deck gives them and the target of its stopping-table entries
// (1..3, jj).
struct MatrixColumn {
  int jj = 0;          // element index, nele + 1 .. nele + tofele
  Channels conc{};     // atomic fraction x 10000 by depth channel
  int ledge = 0;       // depth channel of the plateau's start
  int cedge = 0;       // plateau concentration, atomic fraction x 10000
  int lcut = 0;        // depth channel from which the element is absent
  std::string symbol;  // target symbol, 2 characters
  int z = 0;           // target atomic number (0: the symbol is no element)
};

// The matrix of the first iteration, by the deck's mode.
struct MatrixSetup {
  bool ok = false;        // false: the run stops (after the records)
  bool detected = false;  // modes 1..9: the detected elements are the matrix
  std::vector<MatrixColumn> columns;
  std::string log;     // records, in order ("Element unknown", a missing profile file)
  std::string screen;  // screen lines
  std::string abort;   // a profile file that aborts the run: the line for the error stream
};

// Matrix of the first iteration from the mode records of `in`: -1 the
// profile files (read through `read`, in order, up to the first that cannot
// be read), -2 a uniform composition, -3 strata; 1..9 the detected elements.
// Not ok for any other mode or a missing profile file.
MatrixSetup matrixSetup(const RunInput& in, const ProfileReader& read);

// Puts it into the run: the records, the columns with their edges and their
// targets, the table dump (modes -1..-3); false when the run must stop (or
// has ended).
bool commitMatrix(State& s, const MatrixSetup& m);

// The mode -3 matrix column of matrix element jj from the deck's strata
// (0 outside them and between two strata not joined by a line).
Channels strataColumn(const RunInput& in, int jj);

// The composition edge of one profile (atomic fraction x 10000 by depth
// channel), for the stopping powers below the depth it reaches: a profile
// that ends flat where its conversion stopped is continued as a plateau from
// ledge on; one that ends above lconv (the deepest channel its conversion
// filled) or that ends falling gets none (ledge 1024, cedge 0). pasn is the
// depth step (depth unit): the scan starts at channel (600 / pasn) - 1.
struct CompositionEdge {
  int ledge = kChannels;  // depth channel of the plateau's start
  int cedge = 0;          // plateau concentration, atomic fraction x 10000
  int lcut = kChannels;   // depth channel from which the element is absent
};
CompositionEdge findCompositionEdges(const Channels& profile, int lconv, double pasn);

// The edges of the detected elements 1..nele, from their matrix columns and
// the depths their conversions reached.
struct CompositionEdges {
  int nele = 0;
  Arr1<int, kMaxElements> ledge{}, cedge{}, lcut{};  // as CompositionEdge, by element
};
CompositionEdges findCompositionEdges(const ConcTable& conc, const Arr1<int, kMaxElements>& lconv,
                                      int nele, double pasn);
// Puts them into the run's edges (the matrix elements' edges stay).
void commitEdges(State& s, const CompositionEdges& edges);

// The monitor window in the matrix of a pass as it is found: the mean beam
// energy and path across it; its report holds the record and the stop.
struct MatrixMonitor : Report {
  MatrixMonitorWindow window;            // emit (MeV) and dmit (depth unit)
  MonitorStop stop = MonitorStop::None;  // None, UpperTooLow, UpperTooHigh, LowerTooLow or Stopping
};

// The monitor window's edges (window, as the normalisation found them
// before the absorber) placed in the sample matrix mw: the production depths
// of both edges with the beam's and the monitor particle's entries of every
// component (beamIn, outIn). Checks the upper edge, then the lower one.
MatrixMonitor monitorInMatrix(const MonitorWindow& window, const MonitorPath& path,
                              const MatrixWeights& mw, const Arr1<StopEntry, kMaxElements>& beamIn,
                              const Arr1<StopEntry, kMaxElements>& outIn,
                              const StoppingCoefficients& stopping);

// Puts it into the run: its count, records and stop; emit and dmit when
// the window was found.
void commitMatrixMonitor(State& s, const MatrixMonitor& r);

// The monitor window in the current matrix (monitorInMatrix with the
// window, the matrix and the table as the run holds them, the paths of
// `in` and `setup`), put in place; false when the window is not found or
// the run has ended.
bool placeMonitorInMatrix(State& s, const RunInput& in, const RunSetup& setup);

// The ion of entries (3, first..last), the matrix components, while
// element iele is converted: the particle detected for it.
struct TableIons {
  int first = 1, last = 0;
  DetectedParticle ion;  // none for an unknown experiment type: the entries stay
};
TableIons tableIons(const RunInput& in, MatrixComponents components, int iele);
// Sets them and dumps the table.
void commitTableIons(State& s, const TableIons& t);

// The matrix of a pass weighed by `weights`, with the monitor's counts and
// its scale in the pure monitor matrix (sigmon, dmon) and in this matrix
// (its path dmit across the window, its cross section sigmit).
PassMatrix passMatrix(std::shared_ptr<const MatrixWeights> weights, const MonitorCounts& monitor,
                      const Normalisation& norm, const MatrixMonitorWindow& window, double sigmit);

// Element e converted from its spectrum in the matrix of a pass: the table
// of the walks (with the pass's weights; the ready one when it was built
// from the same inputs), the normalisation in the matrix and the profile.
// Reads only its arguments; with notes, the profile's channels are noted
// there (the caller has begun the column).
ElementResult convertInMatrix(const ElementSetup& e, const Channels& spectrum,
                              const TableInputs& walks, const PassMatrix& pass,
                              const StoppingCoefficients& stopping, const ReadyTable* ready,
                              ResultsTable* notes = nullptr);

// One element's refinement in the current matrix (convertInMatrix with the
// element's spectrum, its setup and the matrix as the run holds them): puts
// the result in place and writes the profile file; false when its spectrum
// cannot be read (the element keeps its previous profile) or the run ends.
// With ready, the table built ahead for this element (see elementpass.h).
struct ReadyTable;
bool refineElement(State& s, const RunInput& in, const RunSetup& setup, int iele, double fkd,
                   int itt, double sigmit, const ReadyTable* ready = nullptr);

// After the last element of pass itt: the names of every detected
// element's new profile file (its name with the pass's mark).
struct PassProfiles {
  int nele = 0;
  Arr1<std::string, kMaxElements> specp{};
};
PassProfiles reloadNames(const Arr1<std::string, kMaxElements>& specp, int nele, int nit, int itt);
// Puts the names in place and reads each file of working directory wdir into
// its matrix column (in place: a file that ends early leaves the rest of the
// column as it was).
void reload(State& s, const std::string& wdir, const PassProfiles& p);

}  // namespace erd
