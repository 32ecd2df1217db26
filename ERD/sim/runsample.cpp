// A finished run's profiles turned into the sample of a simulation.
#include "runsample.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "channelfile.h"
#include "deck.h"
#include "deckrules.h"
#include "elements.h"
#include "filecase.h"
#include "kinematics.h"
#include "profiling.h"
#include "refinement.h"
#include "resultstable.h"
#include "runinput.h"
#include "runsetup.h"
#include "stopping.h"
#include "stoptable.h"
#include "tablerecords.h"
#include "textio.h"

namespace erd::sim {

namespace {

// A channel file (a profile, the monitor spectrum) read with the engine's
// reader (channelfile.h), its values when all 1024 records are there, else the
// message of what was found.
bool readChannels(const std::string& wdir, const std::string& name, Channels& values,
                  std::string& error) {
  const ChannelFile f = readChannelFile(wdir, name);
  const std::string path = channelFilePath(wdir, name);
  values = f.values;
  std::error_code ec;
  switch (f.status) {
    case ChannelStatus::Read:
      return true;
    case ChannelStatus::NotRegular:
      error = path + " is not a regular file";
      return false;
    case ChannelStatus::Missing:
      // The engine logs a folder as a file that does not exist; here it is
      // named for what it is.
      error = std::filesystem::is_directory(resolveFileCase(path), ec)
                  ? path + " is not a regular file"
                  : "cannot read the 1024 channels of " + path;
      return false;
    case ChannelStatus::Incomplete:
      error = "cannot read the 1024 channels of " + path;
      return false;
    case ChannelStatus::Malformed:
    case ChannelStatus::Negative:
    case ChannelStatus::TooLong:
      break;
  }
  // The item at fault, record and line as the engine says them, without the
  // engine's name (erdsim puts its own before the message).
  const std::string engine = "tarvex: ";
  error = f.abort.compare(0, engine.size(), engine) == 0
              ? f.abort.substr(engine.size())
              : "cannot read the 1024 channels of " + path;
  return false;
}

// The deepest depth channel a conversion filled: the number of rows of the
// results table beside its profile file.
bool filledChannels(const std::string& wdir, const std::string& profile, int& lconv,
                    std::string& error) {
  const std::string path = resultsTablePath(channelFilePath(wdir, profile));
  const ResultsTableRows table = readResultsTableRows(path);
  const std::string needed =
      ": the check of an iterated run needs the results tables of its passes (tarvex --csv)";
  switch (table.status) {
    case ResultsTableRows::Status::Read:
      if (table.rows > 0) break;
      // A table without rows (empty, or its header alone) tells no depth:
      // refused as a missing one is.
      error = path + " holds no rows" + needed;
      return false;
    case ResultsTableRows::Status::Missing:
      error = "cannot read " + path + needed;
      return false;
    case ResultsTableRows::Status::TooLong:
      error = path + ": a line longer than " + std::to_string(kMaxLineLength) + " characters";
      return false;
  }
  lconv = table.rows < kChannels ? table.rows : kChannels;
  return true;
}

// A negative energy asked of the stopping table ends the repeated run.
const char* const kNegativeEnergy =
    "a particle loses all its energy on the monitor's way (negative energy in the stopping table)";

// The monitor normalisation fails (its record is in the run's own log).
const char* const kMonitorFails = "the monitor normalisation fails, as the run's log says";

bool negativeEnergy(const StopFault& f) { return f.kind == StopFault::Kind::NegativeEnergy; }

bool deckOk(const DeckOutcome& o, std::string& error) {
  if (o.ok()) return true;
  error = "the deck: " + rtrim(o.message);
  return false;
}

// Pass mark of the final profile files of a mode: '1' to '9', 'P', 'C', 'S',
// else '0' (a mode that converts once).
char finalPassMark(int nit) { return passMark(nit, nit >= 1 && nit <= kMaxIterations ? nit : 0); }

}  // namespace

bool runSample(const std::string& deckPath, const std::string& coefDir,
               const StoppingOptions& stoppingOptions, ChannelSample& out, std::string& error) {
  out = ChannelSample{};
  std::ifstream deckFile;
  if (!isOtherThanRegularFile(deckPath)) deckFile.open(deckPath);
  if (!deckFile.is_open()) {
    error = "cannot open the deck " + deckPath;
    return false;
  }
  auto coefficients = std::make_unique<StoppingCoefficients>();
  StoppingCoefficients& stopping = *coefficients;
  std::string diagnostic;
  if (!loadStoppingCoefficients(coefDir, stopping, diagnostic)) {
    error = diagnostic;
    return false;
  }
  FreeReader rd(deckFile);
  rd.setMaxBytes(kMaxDeckBytes);
  RunInput input;
  if (!deckOk(readDeck(input, rd), error)) return false;
  const RunInput& in = input;
  const int nele = in.nele;
  const int nit = in.mode.nit;
  if (nit < -3 || nit > 9) {
    error = "the deck's mode " + std::to_string(nit) + " makes no profiles to check";
    return false;
  }
  stopping.iunit = in.beam.iunit;
  if (stoppingOptions.any() &&
      !makeStoppingModel(stoppingOptions, runStoppingNeeds(in), stopping.model, error))
    return false;
  const RunSetup setup = runSetup(in);
  // The records that the set-up of the stopping table and of the matrix
  // write, as the run writes them (their writers take the run's state): the
  // table's entries, the matrix columns and their edges. Nothing else of the
  // run is kept: no log, no screen, no status file.
  auto records = std::make_unique<State>();
  State& s = *records;
  s.io.log = nullptr;
  s.io.screen = nullptr;
  s.io.progressPath.clear();
  const StoppingTable& table = s.stoppingTable;
  const SampleMatrix& matrix = s.matrix;
  const MatrixEdges& edges = s.edges;
  setTarget(s.stoppingTable, IonType::MonitorAbsorber, 1, atomicNumber(in.monitor.abselem),
            in.monitor.abselem);
  monitorTableEntries(s, in, setup);

  // The monitor normalisation, in the pure monitor matrix.
  Channels monitor{};
  if (!readChannels(in.header.wdir, in.monitor.specm, monitor, error)) return false;
  const MonitorResult norm =
      monitorNormalisation(monitorSetup(in, setup, table), monitor, stopping);
  if (norm.stop != MonitorStop::None) {
    // The calibration's stop comes first; the normalisation goes no further.
    error = negativeEnergy(norm.calibration.fault ? norm.calibration.fault : norm.fault)
                ? kNegativeEnergy
                : kMonitorFails;
    return false;
  }
  if (norm.nmon <= 0) {
    error = "the monitor window of " + channelFilePath(in.header.wdir, in.monitor.specm) +
            " holds no counts";
    return false;
  }

  // The final profiles.
  Channels values{};
  const char mark = finalPassMark(nit);
  for (int i = 1; i <= nele; ++i) {
    if (!readChannels(in.header.wdir,
                      profileName(mark, in.element[static_cast<std::size_t>(i)].ider), values,
                      error))
      return false;
    out.elements.push_back(
        {deckSymbol(rtrim(in.element[static_cast<std::size_t>(i)].recdet)), setup.amass[i]});
    Arr1<double, kChannels> f{};
    f.fill(0);
    for (int k = 1; k <= kChannels; ++k) f[k] = values[k] / static_cast<double>(kConcScale);
    out.fractions.push_back(f);
  }

  // The matrix of the last pass and its monitor window.
  double sigma = norm.sigmon, path = norm.dmon;
  if (nit == 0) {
    MatrixComponent c;
    c.symbol = deckSymbol(rtrim(in.monitor.recmon));
    c.mass = in.monitor.mcmon;
    c.conc.fill(kConcScale);
    out.matrix.push_back(c);
  } else {
    for (int i = 1; i <= nele; ++i) {
      const ElementRecord& e = in.element[static_cast<std::size_t>(i)];
      for (IonType t : {IonType::Beam, IonType::MonitorParticle, IonType::Detected})
        setTarget(s.stoppingTable, t, i, e.izdet, e.recdet);
    }
    if (nit > 0) {
      // The pass before the last: its profiles, with the composition edges
      // found in them up to the depths their conversions reached.
      const char before = finalPassMark(nit - 1);
      Arr1<int, kMaxElements> lconv{};
      for (int i = 1; i <= nele; ++i) {
        const std::string name = profileName(before, in.element[static_cast<std::size_t>(i)].ider);
        if (!readChannels(in.header.wdir, name, values, error) ||
            !filledChannels(in.header.wdir, name, lconv[i], error))
          return false;
        channelsToColumn(s.matrix.conc, i, values);
      }
      commitEdges(s, findCompositionEdges(matrix.conc, lconv, nele, in.beam.pasn));
    } else {
      // The deck's matrix, its columns and their entries put in place.
      if (!commitMatrix(s, matrixSetup(in, profileReader(in)))) {
        error = "the deck's matrix cannot be built (a matrix profile file is missing)";
        return false;
      }
    }
    // The monitor window in that matrix.
    const auto weights =
        std::make_unique<const MatrixWeights>(matrixWeights(setup, matrix, edges, stopping.iunit));
    const MatrixMonitor window = monitorInMatrix(
        norm.window, monitorPath(in, setup), *weights, entriesOf(table, IonType::Beam),
        entriesOf(table, IonType::MonitorParticle), stopping);
    if (window.stop != MonitorStop::None) {
      error = negativeEnergy(window.fault)
                  ? std::string(kNegativeEnergy)
                  : std::string("the monitor window is not found in the matrix of the last pass");
      return false;
    }
    sigma = scatteringCrossSection(in.beam.mp, in.monitor.mcmon, setup.monitorDetected.mass,
                                   in.beam.iz1, in.monitor.izmon, setup.reta1, setup.retam,
                                   window.window.emit);
    path = window.window.dmit;
    for (int j = setup.matrix.first; j <= setup.matrix.last; ++j) {
      MatrixComponent c;
      const std::string& entry =
          table.tname[ionIndex(IonType::Detected)][j];  // ion, then target symbol
      c.symbol = deckSymbol(rtrim(entry.size() == 4 ? entry.substr(2, 2) : std::string()));
      c.mass = setup.amass[j];
      for (int k = 1; k <= kChannels; ++k) c.conc[k] = matrix.conc[k][j];
      c.ledge = edges.ledge[j];
      c.cedge = edges.cedge[j];
      c.lcut = edges.lcut[j];
      out.matrix.push_back(c);
    }
  }
  // conc = counts x path x sigma / (p1 x nmon) x ratio / sig (the run's
  // normalisation) inverted: counts = dose x conc x sig x p1 / ratio.
  out.dose = static_cast<double>(norm.nmon) / (sigma * path);
  if (!(out.dose > 0) || !std::isfinite(out.dose)) {
    error = "the monitor window has no extent in the matrix of the last pass";
    return false;
  }
  out.byDetector = true;
  out.deckLimit = true;
  return true;
}

}  // namespace erd::sim
