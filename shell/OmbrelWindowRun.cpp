// The run sequence of the main window: from the input deck in the current
// directory to the spectra and the final depth profiles in the two plots.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <utility>
#include <vector>

#include "DataSetColor.h"
#include "DeckScan.h"
#include "EngineFiles.h"
#include "EngineRun.h"
#include "ExperimentalSetupImpl.h"
#include "FileLookup.h"
#include "LvDataSet.h"
#include "LvGraph.h"
#include "OmbrelWindow.h"
#include "PlotTitles.h"
#include "Prompt.h"

namespace {

const QString kCaption = QStringLiteral("Ombrel");
const QString kDeck = QStringLiteral("Ombrel.exp");
const QString kProgress = QStringLiteral("PROGRESS.ERD");

// Highest pass the engine can name: its profile prefix is one character.
constexpr int kMaxIterations = 9;

std::unique_ptr<LvDataSet> elementDataSet(const QString& label, int index) {
  return std::make_unique<LvDataSet>(label, QPen(dataSetColor(index), 1, Qt::SolidLine), 0, 5, QPen());
}

// The same file? Compared by canonical paths, so "./" and the full path of
// the current directory agree.
bool sameFile(const QString& a, const QString& b) {
  const QString ca = QFileInfo(a).canonicalFilePath();
  return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Sets and clears the window's run flag and the Go actions.
class RunGuard {
 public:
  RunGuard(bool& flag, QAction* a, QAction* b) : flag_(flag), a_(a), b_(b) {
    flag_ = true;
    enable(false);
  }
  ~RunGuard() {
    flag_ = false;
    enable(true);
  }

 private:
  void enable(bool on) {
    if (a_) a_->setEnabled(on);
    if (b_) b_->setEnabled(on);
  }
  bool& flag_;
  QAction* a_;
  QAction* b_;
};

}  // namespace

bool OmbrelWindow::go() {
  // A run that is already going (this slot processes events while spectra
  // load and while the engine runs) is not started twice.
  if (running) return false;
  RunGuard guard(running, goAction, goButton);

  const QString deckFile = resolveFileCase(kDeck);
  const DeckScan deck = scanDeckFile(deckFile);
  if (deck.status == DeckScan::Status::CannotOpen) return false;
  const QString dir = deck.workingDir;
  if (deck.logNameRead) logFile = dir + deck.logName;
  if (deck.status == DeckScan::Status::Malformed) {
    prompt().warning(this, kCaption,
                     QStringLiteral("Can't read the input deck %1: %2 is missing or not readable.")
                         .arg(kDeck, deck.error));
    return false;
  }
  if (deck.mode > kMaxIterations) {
    prompt().warning(this, kCaption,
                     QStringLiteral("The input deck asks for %1 iterations; Tarvex can do at most %2.\n"
                                    "The conversion is not started.")
                         .arg(deck.mode)
                         .arg(kMaxIterations));
    return false;
  }

  applyDefaultTitles(spectrumGraph, profileGraph, deck.atomUnits);
  if (spectrumGraph->dataSetCount() != 0 &&
      prompt().question(this, kCaption, QStringLiteral("Clear energy spectrum graph?")))
    spectrumGraph->clear();

  // Kept curves: the new ones get names and colours of their own.
  const int spectraKept = spectrumGraph->dataSetCount();
  for (int i = 0; i < deck.elements.size(); ++i) {
    const ScannedElement& e = deck.elements.at(i);
    std::unique_ptr<LvDataSet> spectrum = elementDataSet(spectrumGraph->uniqueName(e.label), spectraKept + i);
    if (!spectrum->readColumns(resolveFileCase(dir + e.spectrumFile), 1, 2)) {
      prompt().warning(this, kCaption, QStringLiteral("Can't open file ") + dir + e.spectrumFile);
      return false;
    }
    spectrumGraph->addDataSet(std::move(spectrum));
    QCoreApplication::processEvents();  // show each spectrum as it is read
  }
  spectrumGraph->unZoom();  // onto the channels with counts
  spectrumGraph->clearHistory();  // undo covers the edits made in the plot since the run

  // A copy of the deck and the parameter table in the working directory. When
  // the working directory is the current directory the deck is already
  // there, and rewriting it from the dialog would replace what the engine is
  // about to read.
  const QString deckCopy = dir + kDeck;
  if (!sameFile(deckCopy, deckFile)) {
    {
      ExperimentalSetupImpl setup(this, nullptr);
      setup.saveParameterFiles(deckCopy);
    }
    // The dialog knows only plain conversions and iterations; a deck written
    // by hand for a matrix pass is copied as it stands.
    if (deck.mode < 0) {
      QFile::remove(resolveFileCase(deckCopy));
      QFile::copy(deckFile, deckCopy);
    }
  }

  if (!runEngine(deckFile)) return false;

  int progress = 0;
  if (!readProgressFile(kProgress, progress) || progress != kProgressFinished) {
    prompt().warning(this, kCaption, QStringLiteral("An error occured in Tarvex"));
    return false;
  }

  if (profileGraph->dataSetCount() != 0 &&
      prompt().question(this, kCaption, QStringLiteral("Clear profile graph?")))
    profileGraph->clear();

  const QString prefix = finalProfilePrefix(deck.mode);
  const int profilesKept = profileGraph->dataSetCount();
  for (int i = 0; i < deck.elements.size(); ++i) {
    const ScannedElement& e = deck.elements.at(i);
    const QString name = profileFileName(prefix, e.spectrumFile);
    std::unique_ptr<LvDataSet> profile = elementDataSet(profileGraph->uniqueName(e.label), profilesKept + i);
    if (!profile->readColumns(resolveFileCase(dir + name), 1, 2)) {
      prompt().warning(this, kCaption, QStringLiteral("Can't open file ") + dir + name);
      continue;
    }
    // The engine writes concentrations as atomic fractions times 10000.
    std::vector<double> y = profile->yValues();
    for (double& v : y) v /= 10000.0;
    profile->assign(profile->xValues(), std::move(y));
    profileGraph->addDataSet(std::move(profile));
  }
  profileGraph->unZoom();  // onto the depths where a profile is non-zero
  profileGraph->clearHistory();
  return true;
}

bool OmbrelWindow::runEngine(const QString& deckFile) {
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

  // A status file left by an earlier run must not pass for this run's.
  QFile::remove(kProgress);
  EngineRun run(this);
  switch (run.run(program, QFileInfo(deckFile).absoluteFilePath(), QDir::currentPath(), kProgress)) {
    case EngineRun::Outcome::Ended:
      return true;
    case EngineRun::Outcome::Cancelled:
      prompt().warning(this, kCaption, QStringLiteral("The Tarvex run was stopped."));
      return false;
    case EngineRun::Outcome::NotStarted:
      prompt().warning(this, kCaption, QStringLiteral("Can't start Tarvex (%1): %2").arg(program, run.startError()));
      return false;
  }
  return false;
}
