// The checks before a run, one after the other, each refusing in its own
// words before anything of the run changes.
#include "RunPreflight.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

#include "DataSetColor.h"
#include "EngineFiles.h"
#include "ExperimentModel.h"
#include "FileLookup.h"
#include "GoChecks.h"
#include "RunPhysics.h"
#include "folderlock.h"

namespace {

const QString kDeck = QStringLiteral("Ombrel.exp");
const QString kProgress = QStringLiteral("PROGRESS.ERD");
const QString kSurfaceEnergies = QStringLiteral("SURFENER.ERD");

// The deck in the current directory, read into plan.deckBytes.
QString readDeckFile(RunPlan& plan) {
  plan.deckFile = resolveFileCase(kDeck);
  const QFileInfo deckInfo(plan.deckFile);
  if (!deckInfo.exists())
    return QStringLiteral(
               "There is no input deck %1 in %2.\n"
               "Write one with Conversion > Experimental parameters (OK).")
        .arg(kDeck, QDir::toNativeSeparators(plan.folder));
  QFile in(plan.deckFile);
  if (!deckInfo.isFile() || !in.open(QIODevice::ReadOnly))
    return QStringLiteral("Can't read the input deck %1 in %2: it is not a readable file.")
        .arg(deckInfo.fileName(), QDir::toNativeSeparators(plan.folder));
  // The bytes read here are what the engine gets and what the working
  // directory keeps.
  plan.deckBytes = in.readAll();
  return QString();
}

// The scanned deck: what the engine would stop at, and what it would run
// but nothing could be shown of.
QString scanRefusal(const RunPlan& plan) {
  const DeckScan& deck = plan.deck;
  if (deck.status != DeckScan::Status::Ok) return deckRefusal(deck, kDeck);
  // The engine appends file names to the working directory as they stand:
  // "wd" would make it write "wdexample.log" beside the folder.
  const QString dirLine =
      QString::fromLocal8Bit(plan.deckBytes).section(QLatin1Char('\n'), 0, 0).trimmed();
  if (!dirLine.isEmpty() && !dirLine.endsWith(QLatin1Char('/')) &&
      !dirLine.endsWith(QDir::separator()))
    return QStringLiteral(
               "The working directory \"%1\" on line 1 of %2 does not end with \"/\": "
               "Tarvex would write its files beside it, as \"%1%3\".\n"
               "The conversion is not started.")
        .arg(dirLine, kDeck, deck.logName);
  // The engine runs a mode below the matrix modes as a first conversion
  // only, and names its profiles by no mode: nothing of it could be shown.
  if (deck.mode < -3)
    return QStringLiteral(
               "The input deck asks for analysis mode %1; Tarvex knows 0 (conversion only), "
               "1 to %2 iterations and the matrix modes -1, -2 and -3.\n"
               "The conversion is not started.")
        .arg(deck.mode)
        .arg(ExperimentSettings::kMaxIterations);
  // The engine writes its log and profiles there: a folder that is not there
  // would only make it fail.
  if (!plan.workingDir.isEmpty() && !QFileInfo(plan.workingDir).isDir())
    return QStringLiteral(
               "The working directory %1 named in %2 does not exist.\n"
               "The conversion is not started.")
        .arg(plan.workingDir, kDeck);
  return QString();
}

// Every spectrum is read before anything changes: a missing one, or a pipe
// or a device (which would block the window), stops Go with the plots, the
// status file and the working directory as they were.
QString readSpectra(RunPlan& plan) {
  const QString& dir = plan.workingDir;
  for (int i = 0; i < plan.deck.elements.size(); ++i) {
    const ScannedElement& e = plan.deck.elements.at(i);
    const QFileInfo spectrum(resolveFileCase(dir + e.spectrumFile));
    if (spectrum.exists() && !spectrum.isFile())
      return QStringLiteral("Can't open file %1: it is not a regular file.")
          .arg(dir + e.spectrumFile);
    if (!spectrum.exists()) return missingSpectrumMessage(dir + e.spectrumFile);
    auto set =
        std::make_unique<LvDataSet>(e.label, QPen(dataSetColor(i), 1, Qt::SolidLine), 0, 5, QPen());
    if (!set->readColumns(spectrum.filePath(), 1, 2))
      return QStringLiteral("Can't open file ") + dir + e.spectrumFile;
    plan.spectra.push_back(std::move(set));
  }
  return QString();
}

// The folders the run writes in: held by no other run, rid of an earlier
// run's status files, writable.
QString folderRefusal(const QString& here, const QString& dir) {
  // A folder another run uses (a Tarvex started by hand, another window) is
  // left to it: its status file and profiles stay as that run has them. The
  // engine would refuse it all the same, with status 2.
  for (const QString& folder : {here, dir})
    if (erd::folderInUse(QFile::encodeName(folder).toStdString()))
      return QStringLiteral("Another run is using %1.\nThe conversion is not started.")
          .arg(folder == here ? QDir::toNativeSeparators(here) : folder);
  // The status file of an earlier run must not pass for this run's: it goes
  // first, and a folder where it cannot go (or the engine could not write
  // it) is no place to run.
  if (QFileInfo::exists(kProgress) && !QFile::remove(kProgress))
    return QStringLiteral(
               "Can't remove the status file %1 of an earlier run from %2.\n"
               "The conversion is not started.")
        .arg(kProgress, QDir::toNativeSeparators(here));
  // Nor may the surface energies of an earlier run pass for this run's.
  if (QFileInfo::exists(kSurfaceEnergies) && !QFile::remove(kSurfaceEnergies))
    return QStringLiteral(
               "Can't remove the surface energies %1 of an earlier run from %2.\n"
               "The conversion is not started.")
        .arg(kSurfaceEnergies, QDir::toNativeSeparators(here));
  if (!QFileInfo(here).isWritable())
    return QStringLiteral(
               "The folder %1 is not writable: Tarvex could not write its status "
               "file %2 there.\nThe conversion is not started.")
        .arg(QDir::toNativeSeparators(here), kProgress);
  return QString();
}

}  // namespace

RunPreflight::RunPreflight(QString engineProgram, QString applicationDir, SpectraCheck spectraCheck)
    : engineProgram_(std::move(engineProgram)),
      applicationDir_(std::move(applicationDir)),
      spectraCheck_(std::move(spectraCheck)) {}

PreflightOutcome RunPreflight::check() const {
  PreflightOutcome out;
  out.refusal = checkInto(out);
  out.ready = out.refusal.isNull();
  if (!out.ready) out.plan = RunPlan();
  return out;
}

QString RunPreflight::checkInto(PreflightOutcome& out) const {
  RunPlan& plan = out.plan;
  plan.folder = QDir::currentPath();
  if (QString why = readDeckFile(plan); !why.isEmpty()) return why;
  // Spectra the engine would read without a word (too long, too short, no
  // channel column): said here, a long one offered to be rebinned.
  if (spectraCheck_ && !spectraCheck_(plan.deckFile, plan.deckBytes))
    return QStringLiteral("");  // stopped by the user: nothing more to say
  // Read as the engine will read them: a deck it would stop at is refused
  // here, in its words, before anything changes.
  plan.deck = scanDeckBytes(plan.deckBytes);
  plan.workingDir = plan.deck.workingDir;
  if (plan.deck.logNameRead) out.logFile = plan.workingDir + plan.deck.logName;
  if (QString why = scanRefusal(plan); !why.isEmpty()) return why;
  // The stopping the experiment chose, its table read as the engine will.
  if (QString why = readRunPhysics(kPhysicsFileName, plan.physics); !why.isEmpty()) return why;
  if (QString why = readSpectra(plan); !why.isEmpty()) return why;
  if (QString why = stoppingTablesMessage(plan.folder); !why.isEmpty()) return why;
  if (QString why = folderRefusal(plan.folder, plan.workingDir); !why.isEmpty()) return why;
  plan.program = engineProgram_;
  if (plan.program.isEmpty()) {
    const EngineLookup found = findEngine(applicationDir_);
    if (found.program.isEmpty())
      return QStringLiteral("Can't start Tarvex: the program was looked for as\n%1")
          .arg(found.looked.join(QStringLiteral("\n")));
    plan.program = found.program;
  }
  return QString();
}
