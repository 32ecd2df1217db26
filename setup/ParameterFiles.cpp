/*
 * Writes an experiment as three files, in the order deck, parameter table, physics file. One
 * function serves the dialog and reports through prompt(); the other shows no boxes and names the
 * first file that failed. Both run updateParams() before the table is written. In the dialog's
 * function a deck failure ends the save, while a table or physics failure only warns and the
 * result is still true.
 */
#include "ParameterFiles.h"

#include <QFile>
#include <QFileInfo>

#include "DeckFile.h"
#include "DeckText.h"
#include "ParFile.h"
#include "Prompt.h"

const QString kMonitorNotFound =
    QStringLiteral("Monitor not found in selected masses...\ncannot generate parameter file");
const QString kDeckWriteError = QStringLiteral("Error writing input deck ");
const QString kPhysicsWriteError = QStringLiteral("Error writing physics file ");

QString rbsMessage(const ExperimentModel& model) {
  // Reads the table row of the beam's Z, not a page, so in a save it must follow updateParams().
  const ElementParam& beam = model.paramsByZ(model.beam.Z);
  return QStringLiteral("Beam parameters are used for RBS spectra.\n") +
         QStringLiteral("slope = ") + formatG(beam.slope) + QStringLiteral(", zero = ") +
         formatG(beam.zero) + QStringLiteral(", Arho = ") + formatG(beam.Arho);
}

bool saveExperiment(ExperimentModel& model, const QString& deckFileName, const QString& parFileName,
                    QWidget* parent) {
  const QString caption = QStringLiteral("Ombrel");
  const int monitorPage = model.monitorPage();
  if (monitorPage < 0) {
    prompt().warning(parent, QStringLiteral("OmbrelToF"), kMonitorNotFound);
    return false;
  }
  model.updateParams();

  // Only a null name gets the default; an empty but non-null one is passed on as it is.
  const QString deckName = deckFileName.isNull() ? QStringLiteral("Ombrel.exp") : deckFileName;
  // A deck that cannot be written leaves the dialog open with the user's
  // values, and the parameter table as it was.
  if (!writeDeck(deckName, model, monitorPage)) {
    prompt().warning(parent, caption, kDeckWriteError + deckName);
    return false;
  }

  bool anyRbs = false;
  for (const ElementParam& p : model.pages) anyRbs = anyRbs || p.isRbs();
  if (anyRbs) prompt().information(parent, caption, rbsMessage(model));

  if (!writeParFile(parFileName, model)) prompt().warning(parent, caption, kParWriteError);
  // path() gives "." for a bare name, so ombrel.par leads to ombrel.physics, while
  // /data/a/ombrel.par leads to /data/a/ombrel.physics.
  const QString parDir = QFileInfo(parFileName).path();
  const QString physicsName = parDir == QLatin1String(".")
                                  ? kPhysicsFileName
                                  : parDir + QLatin1Char('/') + kPhysicsFileName;
  if (!writePhysicsFile(physicsName, model.physics))
    prompt().warning(parent, caption, kPhysicsWriteError + physicsName);
  return true;
}

bool saveParameterFiles(ExperimentModel& model, const QString& folder, const QByteArray& deck,
                        QString* error) {
  // An empty folder stays empty, since a "/" put after it would name the root directory.
  QString prefix = folder;
  if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/'))) prefix += QLatin1Char('/');
  const QString deckName = prefix + QStringLiteral("Ombrel.exp");
  const QString parName = prefix + QStringLiteral("ombrel.par");
  QFile out(deckName);  // the exact name
  // QFile buffers its output, so flush() is needed for a late write error to count here.
  const bool deckWritten = out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                           out.write(deck) == deck.size() && out.flush();
  out.close();
  if (!deckWritten) {
    if (error) *error = deckName;
    return false;
  }
  model.updateParams();
  if (!writeParFile(parName, model)) {
    if (error) *error = parName;
    return false;
  }
  const QString physicsName = prefix + kPhysicsFileName;
  if (!writePhysicsFile(physicsName, model.physics)) {
    if (error) *error = physicsName;
    return false;
  }
  return true;
}
