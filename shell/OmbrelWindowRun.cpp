// The run sequence of the main window: from the input deck in the current
// directory to the spectra and the final depth profiles in the two plots.
// go() asks the pre-flight (RunPreflight) and shows its refusal, or puts the
// run's spectra into the plot and starts a run session; the session's end
// arrives by signal (finishRun()), so the window goes on with its events.
#include <QAction>
#include <QCoreApplication>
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
#include "LvDataSet.h"
#include "LvGraph.h"
#include "OmbrelWindow.h"
#include "ParFile.h"
#include "ParameterFiles.h"
#include "PlotTitles.h"
#include "Prompt.h"
#include "RunFailure.h"
#include "RunPreflight.h"
#include "RunSession.h"
#include "SpectraPreflight.h"

namespace {

const QString kCaption = QStringLiteral("Ombrel");
const QString kDeck = QStringLiteral("Ombrel.exp");
const QString kProgress = QStringLiteral("PROGRESS.ERD");
const QString kPreviousRun = QStringLiteral(" (previous run)");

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

// Whether the user clears a plot that holds curves before a run adds its
// own: each button says what it does, and Enter and Esc both keep them
// (clearing cannot be undone).
bool clearChosen(QWidget* parent, const QString& question) {
  return prompt().choice(parent, kCaption, question,
                         {QStringLiteral("&Keep the curves beside the new ones"),
                          QStringLiteral("&Clear the graph")},
                         0) == 1;
}

}  // namespace

void OmbrelWindow::setRunning(bool on) {
  if (goAction) goAction->setEnabled(!on);
  if (goButton) goButton->setEnabled(!on);
}

bool OmbrelWindow::go() {
  // One run at a time: Go is refused while one is going.
  if (runInProgress()) return false;

  const RunPreflight preflight(engineProgram, QCoreApplication::applicationDirPath(),
                               [this](const QString& deckFile, QByteArray& deckBytes) {
                                 return checkSpectraBeforeGo(this, deckFile, deckBytes);
                               });
  PreflightOutcome outcome = preflight.check();
  if (outcome.logFile) logFile = *outcome.logFile;
  if (!outcome.ready) {
    if (!outcome.refusal.isEmpty()) prompt().warning(this, kCaption, outcome.refusal);
    return false;
  }
  startSession(std::move(outcome.plan));
  return true;
}

void OmbrelWindow::startSession(RunPlan plan) {
  const DeckScan& deck = plan.deck;
  applyDefaultTitles(spectrumGraph, profileGraph, deck.atomUnits);
  if (spectrumGraph->dataSetCount() != 0 &&
      clearChosen(this, QStringLiteral("Clear energy spectrum graph?")))
    spectrumGraph->clear();
  markPreviousRun(spectrumGraph);
  // Kept curves: the new ones get colours of their own, the same for an
  // element's spectrum, profile and simulated spectrum of this run.
  const int spectraKept = spectrumGraph->dataSetCount();
  std::vector<quint64> spectrumSets;
  for (int i = 0; i < int(plan.spectra.size()); ++i) {
    std::unique_ptr<LvDataSet>& set = plan.spectra[i];
    set->setName(spectrumGraph->uniqueName(deck.elements.at(i).label));
    set->setLinePen(QPen(dataSetColor(spectraKept + i), 1, Qt::SolidLine));
    spectrumSets.push_back(spectrumGraph->addDataSet(std::move(set))->serial());
  }
  spectrumGraph->unZoom();        // onto the channels with counts
  spectrumGraph->clearHistory();  // undo covers the edits made in the plot since the run

  // A copy of the deck and the parameter table in the working directory,
  // unless the working directory is the current one (the deck is there).
  if (!sameFile(plan.workingDir + kDeck, plan.deckFile)) {
    ExperimentModel model;
    const AtomTable atoms = loadAtoms();
    readParFile(atoms, model);
    readDeckText(QString::fromLocal8Bit(plan.deckBytes), atoms, model);
    model.physics = plan.physics;
    QString failed;
    if (!saveParameterFiles(model, plan.workingDir, plan.deckBytes, &failed))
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

  RunSessionSetup setup;
  setup.program = plan.program;
  setup.workingDir = plan.workingDir;
  for (int i = 0; i < deck.elements.size(); ++i)
    setup.elements.append({deck.elements.at(i).label, deck.elements.at(i).spectrumFile,
                           i < int(spectrumSets.size()) ? spectrumSets[std::size_t(i)] : 0});
  setup.mode = deck.mode;
  setup.physics = plan.physics;
  setup.colourBase = spectraKept;
  setup.logFile = logFile;
  session = new RunSession(this, std::move(setup));
  setRunning(true);
  trackRunSpectra(deck.elements, deck.alphaSlope);
  if (view.spectraInEnergy) showSpectraAxis(true);  // a table's energies come with the run
  connect(session, &RunSession::engineEnded, this, &OmbrelWindow::finishRun);
  connect(session, &RunSession::checkEnded, this, &OmbrelWindow::finishCheck);
  session->startEngine(plan.deckBytes, plan.folder, kProgress);
}

void OmbrelWindow::finishRun() {
  const bool ok = loadRunResults(session->engine());
  if (view.spectraInEnergy) showSpectraAxis(!ok);  // with the run's surface energies
  // The check of a successful run ends it in its turn (finishCheck).
  if (ok && startCheck(resolveFileCase(kDeck))) return;
  endSession(ok);
}

void OmbrelWindow::endSession(bool succeeded) {
  if (session) session->deleteLater();
  session = nullptr;
  setRunning(false);
  emit runFinished(succeeded);
}

bool OmbrelWindow::loadRunResults(EngineRun* run) {
  switch (run->outcome()) {
    case EngineRun::Outcome::Cancelled:
      prompt().warning(this, kCaption, QStringLiteral("The Tarvex run was stopped."));
      return false;
    case EngineRun::Outcome::NotStarted:
      prompt().warning(this, kCaption,
                       QStringLiteral("Can't start Tarvex (%1): %2")
                           .arg(session->setup().program, run->startError()));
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
    const QDateTime before = session->logBeforeRun();
    failure.logStale =
        !logFile.isEmpty() && log.isFile() && before.isValid() && log.lastModified() == before;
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
      clearChosen(this, QStringLiteral("Clear profile graph?")))
    profileGraph->clear();

  const RunSessionSetup& setup = session->setup();
  const QString& runDir = setup.workingDir;
  const QString prefix = finalProfilePrefix(setup.mode);
  runResults.clear();
  viewSets.clear();
  for (int i = 0; i < setup.elements.size(); ++i) {
    const RunElement& e = setup.elements.at(i);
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
    r.colour = setup.colourBase + i;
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
  updateLayers(setup.physics);
  return true;
}
