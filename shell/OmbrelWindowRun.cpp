// The run sequence of the main window: from the input deck in the current
// directory to the spectra and the final depth profiles in the two plots.
// go() does everything up to the engine's start; the engine's end arrives by
// signal (finishRun()), so the window goes on with its events meanwhile.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <utility>
#include <vector>

#include "AtomPicker.h"
#include "DataSetColor.h"
#include "DeckFile.h"
#include "DeckScan.h"
#include "EngineFiles.h"
#include "EngineRun.h"
#include "ExperimentModel.h"
#include "FileLookup.h"
#include "GoChecks.h"
#include "LvDataSet.h"
#include "LvGraph.h"
#include "OmbrelWindow.h"
#include "ParFile.h"
#include "ParameterFiles.h"
#include "PlotTitles.h"
#include "Prompt.h"
#include "RunFailure.h"
#include "RunPhysics.h"
#include "SpectraPreflight.h"
#include "folderlock.h"

namespace {

const QString kCaption = QStringLiteral("Ombrel");
const QString kDeck = QStringLiteral("Ombrel.exp");
const QString kProgress = QStringLiteral("PROGRESS.ERD");
const QString kSurfaceEnergies = QStringLiteral("SURFENER.ERD");
const QString kPreviousRun = QStringLiteral(" (previous run)");

std::unique_ptr<LvDataSet> elementDataSet(const QString& label, int index) {
  return std::make_unique<LvDataSet>(label, QPen(dataSetColor(index), 1, Qt::SolidLine), 0, 5,
                                     QPen());
}

// The same file? Compared by canonical paths, so "./" and the full path of
// the current directory agree.
bool sameFile(const QString& a, const QString& b) {
  const QString ca = QFileInfo(a).canonicalFilePath();
  return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The curves a plot keeps from an earlier run say so in the legend, so none
// of them passes for a result of the run about to start.
void markPreviousRun(LvGraph* graph) {
  for (int i = 0; i < graph->dataSetCount(); ++i) {
    LvDataSet* d = graph->dataSet(i);
    if (!d->name().endsWith(kPreviousRun)) d->setName(graph->uniqueName(d->name() + kPreviousRun));
  }
  graph->redraw();
}

}  // namespace

void OmbrelWindow::setRunning(bool on) {
  running = on;
  if (goAction) goAction->setEnabled(!on);
  if (goButton) goButton->setEnabled(!on);
}

bool OmbrelWindow::go() {
  // One run at a time: Go is refused while one is going.
  if (running) return false;

  const QString here = QDir::currentPath();
  const QString deckFile = resolveFileCase(kDeck);
  const QFileInfo deckInfo(deckFile);
  if (!deckInfo.exists()) {
    prompt().warning(this, kCaption,
                     QStringLiteral("There is no input deck %1 in %2.\n"
                                    "Write one with Conversion > Experimental parameters (OK).")
                         .arg(kDeck, QDir::toNativeSeparators(here)));
    return false;
  }
  QFile in(deckFile);
  if (!deckInfo.isFile() || !in.open(QIODevice::ReadOnly)) {
    prompt().warning(
        this, kCaption,
        QStringLiteral("Can't read the input deck %1 in %2: it is not a readable file.")
            .arg(deckInfo.fileName(), QDir::toNativeSeparators(here)));
    return false;
  }
  // The bytes read here are what the engine gets and what the working
  // directory keeps.
  QByteArray deckBytes = in.readAll();
  in.close();
  // Spectra the engine would read without a word (too long, too short, no
  // channel column): said here, a long one offered to be rebinned.
  if (!checkSpectraBeforeGo(this, deckFile, deckBytes)) return false;
  // Read as the engine will read them: a deck it would stop at is refused
  // here, in its words, before anything changes.
  const DeckScan deck = scanDeckBytes(deckBytes);
  const QString dir = deck.workingDir;
  if (deck.logNameRead) logFile = dir + deck.logName;
  if (deck.status != DeckScan::Status::Ok) {
    prompt().warning(this, kCaption, deckRefusal(deck, kDeck));
    return false;
  }
  // The engine appends file names to the working directory as they stand:
  // "wd" would make it write "wdexample.log" beside the folder.
  const QString dirLine =
      QString::fromLocal8Bit(deckBytes).section(QLatin1Char('\n'), 0, 0).trimmed();
  if (!dirLine.isEmpty() && !dirLine.endsWith(QLatin1Char('/')) &&
      !dirLine.endsWith(QDir::separator())) {
    prompt().warning(
        this, kCaption,
        QStringLiteral("The working directory \"%1\" on line 1 of %2 does not end with \"/\": "
                       "Tarvex would write its files beside it, as \"%1%3\".\n"
                       "The conversion is not started.")
            .arg(dirLine, kDeck, deck.logName));
    return false;
  }
  // The engine runs a mode below the matrix modes as a first conversion
  // only, and names its profiles by no mode: nothing of it could be shown.
  if (deck.mode < -3) {
    prompt().warning(
        this, kCaption,
        QStringLiteral(
            "The input deck asks for analysis mode %1; Tarvex knows 0 (conversion only), "
            "1 to %2 iterations and the matrix modes -1, -2 and -3.\n"
            "The conversion is not started.")
            .arg(deck.mode)
            .arg(ExperimentSettings::kMaxIterations));
    return false;
  }

  // The engine writes its log and profiles there: a folder that is not there
  // would only make it fail.
  if (!dir.isEmpty() && !QFileInfo(dir).isDir()) {
    prompt().warning(this, kCaption,
                     QStringLiteral("The working directory %1 named in %2 does not exist.\n"
                                    "The conversion is not started.")
                         .arg(dir, kDeck));
    return false;
  }
  // The stopping the experiment chose, its table read as the engine will.
  if (const QString refused = readRunPhysics(kPhysicsFileName, runPhysics); !refused.isEmpty()) {
    prompt().warning(this, kCaption, refused);
    return false;
  }

  // Every spectrum is read before anything changes: a missing one, or a
  // pipe or a device (which would block the window), stops Go with the plots,
  // the status file and the working directory as they were.
  std::vector<std::unique_ptr<LvDataSet>> spectra;
  for (int i = 0; i < deck.elements.size(); ++i) {
    const ScannedElement& e = deck.elements.at(i);
    const QFileInfo spectrum(resolveFileCase(dir + e.spectrumFile));
    if (spectrum.exists() && !spectrum.isFile()) {
      prompt().warning(this, kCaption,
                       QStringLiteral("Can't open file %1: it is not a regular file.")
                           .arg(dir + e.spectrumFile));
      return false;
    }
    if (!spectrum.exists()) {
      prompt().warning(this, kCaption, missingSpectrumMessage(dir + e.spectrumFile));
      return false;
    }
    std::unique_ptr<LvDataSet> set = elementDataSet(e.label, i);
    if (!set->readColumns(spectrum.filePath(), 1, 2)) {
      prompt().warning(this, kCaption, QStringLiteral("Can't open file ") + dir + e.spectrumFile);
      return false;
    }
    spectra.push_back(std::move(set));
  }

  const QString tables = stoppingTablesMessage(here);
  if (!tables.isEmpty()) {
    prompt().warning(this, kCaption, tables);
    return false;
  }

  // A folder another run uses (a Tarvex started by hand, another window) is
  // left to it: its status file and profiles stay as that run has them. The
  // engine would refuse it all the same, with status 2.
  for (const QString& folder : {here, dir}) {
    if (!erd::folderInUse(QFile::encodeName(folder).toStdString())) continue;
    prompt().warning(this, kCaption,
                     QStringLiteral("Another run is using %1.\nThe conversion is not started.")
                         .arg(folder == here ? QDir::toNativeSeparators(here) : folder));
    return false;
  }

  // The status file of an earlier run must not pass for this run's: it goes
  // first, and a folder where it cannot go (or the engine could not write
  // it) is no place to run.
  if (QFileInfo::exists(kProgress) && !QFile::remove(kProgress)) {
    prompt().warning(this, kCaption,
                     QStringLiteral("Can't remove the status file %1 of an earlier run from %2.\n"
                                    "The conversion is not started.")
                         .arg(kProgress, QDir::toNativeSeparators(here)));
    return false;
  }
  // Nor may the surface energies of an earlier run pass for this run's.
  if (QFileInfo::exists(kSurfaceEnergies) && !QFile::remove(kSurfaceEnergies)) {
    prompt().warning(
        this, kCaption,
        QStringLiteral("Can't remove the surface energies %1 of an earlier run from %2.\n"
                       "The conversion is not started.")
            .arg(kSurfaceEnergies, QDir::toNativeSeparators(here)));
    return false;
  }
  if (!QFileInfo(here).isWritable()) {
    prompt().warning(
        this, kCaption,
        QStringLiteral("The folder %1 is not writable: Tarvex could not write its status "
                       "file %2 there.\nThe conversion is not started.")
            .arg(QDir::toNativeSeparators(here), kProgress));
    return false;
  }

  QString program = engineProgram;
  if (program.isEmpty()) {
    const EngineLookup found = findEngine(QCoreApplication::applicationDirPath());
    if (found.program.isEmpty()) {
      prompt().warning(this, kCaption,
                       QStringLiteral("Can't start Tarvex: the program was looked for as\n%1")
                           .arg(found.looked.join(QStringLiteral("\n"))));
      return false;
    }
    program = found.program;
  }

  applyDefaultTitles(spectrumGraph, profileGraph, deck.atomUnits);
  if (spectrumGraph->dataSetCount() != 0 &&
      prompt().question(this, kCaption, QStringLiteral("Clear energy spectrum graph?")))
    spectrumGraph->clear();
  markPreviousRun(spectrumGraph);
  // Kept curves: the new ones get colours of their own, the same for an
  // element's spectrum, profile and simulated spectrum of this run.
  const int spectraKept = spectrumGraph->dataSetCount();
  runColourBase = spectraKept;
  std::vector<quint64> spectrumSets;
  for (int i = 0; i < int(spectra.size()); ++i) {
    std::unique_ptr<LvDataSet>& set = spectra[i];
    set->setName(spectrumGraph->uniqueName(deck.elements.at(i).label));
    set->setLinePen(QPen(dataSetColor(spectraKept + i), 1, Qt::SolidLine));
    spectrumSets.push_back(spectrumGraph->addDataSet(std::move(set))->serial());
  }
  spectrumGraph->unZoom();        // onto the channels with counts
  spectrumGraph->clearHistory();  // undo covers the edits made in the plot since the run

  // A copy of the deck and the parameter table in the working directory,
  // unless the working directory is the current one (the deck is there).
  if (!sameFile(dir + kDeck, deckFile)) {
    ExperimentModel model;
    const AtomTable atoms = loadAtoms();
    readParFile(atoms, model);
    readDeckText(QString::fromLocal8Bit(deckBytes), atoms, model);
    model.physics = runPhysics;
    QString failed;
    if (!saveParameterFiles(model, dir, deckBytes, &failed))
      prompt().warning(this, kCaption, QStringLiteral("Can't write file ") + failed);
  }

  // Nothing in the profile plot, nor among the residuals of the last check,
  // may pass for this run's result.
  markPreviousRun(profileGraph);
  if (residualGraph) markPreviousRun(residualGraph);
  // The views (depth unit, at.%, band) show this run's results once it has
  // them, never the earlier run's as new curves; the marked ones stay.
  runResults.clear();
  viewSets.clear();

  setRunning(true);
  runProgram = program;
  runDir = dir;
  runElements.clear();
  for (int i = 0; i < deck.elements.size(); ++i)
    runElements.append({deck.elements.at(i).label, deck.elements.at(i).spectrumFile,
                        i < int(spectrumSets.size()) ? spectrumSets[std::size_t(i)] : 0});
  runMode = deck.mode;
  trackRunSpectra(deck.elements, deck.alphaSlope);
  if (view.spectraInEnergy) showSpectraAxis(true);  // a table's energies come with the run
  // The log as it stands before the run: on failure, a log the engine did
  // not write is not shown as this run's.
  const QFileInfo logBefore(resolveFileCase(logFile));
  logBeforeRun = logBefore.isFile() ? logBefore.lastModified() : QDateTime();
  auto* run = new EngineRun(this);
  engine = run;
  connect(run, &EngineRun::finished, this, [this, run]() { finishRun(run); });
  // --csv: the results table beside every profile file (uncertainties, depths
  // in other units, the check of the run); then the experiment's stopping.
  run->start(program, deckBytes, here, kProgress,
             QStringList{QStringLiteral("--csv")} + runPhysics.engineArguments());
  return true;
}

void OmbrelWindow::finishRun(EngineRun* run) {
  run->deleteLater();
  engine = nullptr;
  const bool ok = loadRunResults(run);
  if (view.spectraInEnergy) showSpectraAxis(!ok);  // with the run's surface energies
  // The check of a successful run ends it in its turn (finishCheck).
  if (ok && startCheck(resolveFileCase(kDeck))) return;
  setRunning(false);
  emit runFinished(ok);
}

bool OmbrelWindow::loadRunResults(EngineRun* run) {
  switch (run->outcome()) {
    case EngineRun::Outcome::Cancelled:
      prompt().warning(this, kCaption, QStringLiteral("The Tarvex run was stopped."));
      return false;
    case EngineRun::Outcome::NotStarted:
      prompt().warning(
          this, kCaption,
          QStringLiteral("Can't start Tarvex (%1): %2").arg(runProgram, run->startError()));
      return false;
    default:
      break;
  }

  // Success is the status 101 of a process that ended by itself with status
  // 0; anything else is a failure, whatever files it left.
  RunFailure failure;
  int progress = 0;
  if (run->outcome() == EngineRun::Outcome::Crashed)
    failure.reason = QStringLiteral("it crashed");
  else if (run->exitCode() != 0)
    failure.reason = QStringLiteral("it ended with exit status %1").arg(run->exitCode());
  else if (!QFileInfo(kProgress).isFile())
    failure.reason = QStringLiteral("it left no status file %1").arg(kProgress);
  else if (!readProgressFile(kProgress, progress))
    failure.reason = QStringLiteral("its status file %1 cannot be read").arg(kProgress);
  else if (progress != kProgressFinished)
    failure.reason = QStringLiteral("its status file %1 holds %2, not %3")
                         .arg(kProgress)
                         .arg(progress)
                         .arg(kProgressFinished);
  if (!failure.reason.isEmpty()) {
    failure.errorTail = run->errorTail();
    failure.screenTail = run->screenTail();
    failure.logFile = logFile;
    const QFileInfo log(resolveFileCase(logFile));
    failure.logStale = !logFile.isEmpty() && log.isFile() && logBeforeRun.isValid() &&
                       log.lastModified() == logBeforeRun;
    if (!logFile.isEmpty() && !failure.logStale) failure.logText = readLogText(log.filePath());
    // The button would only open an earlier run's log.
    if (failure.logStale)
      prompt().warning(this, kCaption, runFailureMessage(failure));
    else if (prompt().warningWithAction(this, kCaption, runFailureMessage(failure),
                                        QStringLiteral("Show log")))
      showERDoutput();
    return false;
  }

  if (profileGraph->dataSetCount() != 0 &&
      prompt().question(this, kCaption, QStringLiteral("Clear profile graph?")))
    profileGraph->clear();

  const QString prefix = finalProfilePrefix(runMode);
  runResults.clear();
  viewSets.clear();
  for (int i = 0; i < runElements.size(); ++i) {
    const RunElement& e = runElements.at(i);
    const QString name = profileFileName(prefix, e.spectrumFile);
    const QString file = resolveFileCase(runDir + name);
    LvDataSet columns(e.label, QPen(), 0, 1, QPen());
    if (!QFileInfo(file).isFile() || !columns.readColumns(file, 1, 2)) {
      prompt().warning(this, kCaption, QStringLiteral("Can't open file ") + runDir + name);
      continue;
    }
    // The curves in the chosen view (showProfiles): concentrations are the
    // profile file's, the engine's atomic fractions times 10000.
    ResultElement r;
    r.colour = runColourBase + i;
    r.spectrumFile = resolveFileCase(runDir + e.spectrumFile);
    r.spectrumSet = e.spectrumSet;
    r.results.label = e.label;
    r.results.depth = columns.xValues();
    r.results.value = columns.yValues();
    r.results.haveTable =
        readResultsTable(resolveFileCase(file + QStringLiteral(".csv")), r.results.table);
    runResults.push_back(std::move(r));
  }
  showProfiles();
  profileGraph->unZoom();  // onto the depths where a profile is non-zero
  profileGraph->clearHistory();
  updateLayers();
  return true;
}
