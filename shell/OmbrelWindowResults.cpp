// Results outside a run: a depth profile file read into the profile plot, the
// multi-column and CSV exports of both plots, the selected spectrum saved
// with integer values, the engine log in a text window, the calibration view.
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "CalibView.h"
#include "DataSetColor.h"
#include "DeckScan.h"
#include "EngineFiles.h"
#include "ExportProvenance.h"
#include "FileLookup.h"
#include "LvDataSet.h"
#include "LvGraph.h"
#include "MultiColumnExport.h"
#include "OmbrelWindow.h"
#include "OverwriteCheck.h"
#include "PlotTitles.h"
#include "ProfileFile.h"
#include "Prompt.h"
#include "WindowSettings.h"

namespace {

const QString kCaption = QStringLiteral("Ombrel");

// The data sets' columns; those whose serial is in skipped are left out.
QList<ExportColumn> columnsOf(const LvGraph* graph, const std::vector<quint64>& skipped = {}) {
  QList<ExportColumn> cols;
  for (int k = 0; k < graph->dataSetCount(); ++k) {
    const LvDataSet* d = graph->dataSet(k);
    if (std::find(skipped.begin(), skipped.end(), d->serial()) != skipped.end()) continue;
    ExportColumn c;
    c.name = d->displayName();
    c.x.reserve(d->count());
    c.y.reserve(d->count());
    for (int i = 0; i < d->count(); ++i) {
      c.x.append(d->x(i));
      c.y.append(d->y(i));
    }
    if (d->hasYSigma()) c.sigma = QVector<double>(d->ySigma().begin(), d->ySigma().end());
    cols.append(c);
  }
  return cols;
}

// Truncate empties an existing file as soon as it is opened, so a write that fails later doesn't
// bring the old contents back. The text goes out in the local 8-bit encoding.
bool writeText(const QString& fileName, const QString& text) {
  QFile f(fileName);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray bytes = text.toLocal8Bit();
  // The flush hands Qt's buffer to the system here, so that an error at that point, such as a full
  // disk, still reaches the caller as false instead of passing unnoticed when the file closes.
  return f.write(bytes) == bytes.size() && f.flush();
}

// Every character as wide as any other (told by the glyphs, not by the
// font's own flag, which some fixed-pitch fonts do not set).
bool isMonospaced(const QFont& font) {
  const QFontMetrics fm(font);
  return fm.horizontalAdvance(QLatin1Char('i')) == fm.horizontalAdvance(QLatin1Char('M')) &&
         fm.horizontalAdvance(QLatin1Char('.')) == fm.horizontalAdvance(QLatin1Char('W'));
}

}  // namespace

// False means either a cancelled dialog or a file that couldn't be read; no message is shown here
// for either. The count of curves already in the plot serves as the colour index: with three
// curves present (0 to 2), the new one gets index 3.
bool OmbrelWindow::readDepthProfiles() {
  const QString file = prompt().openFileName(nullptr, QString(), QString(), QString());
  if (file.isEmpty()) return false;
  return readDepthProfiles(file, QPen(dataSetColor(profileGraph->dataSetCount()), 1, Qt::SolidLine),
                           1.0);
}

bool OmbrelWindow::readDepthProfiles(const QString& fileName, const QPen& pen, double depthFactor) {
  const QString file = resolveFileCase(fileName);
  if (!QFileInfo(file).isFile()) return false;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const ProfilePoints points = parseProfileText(QString::fromLocal8Bit(f.readAll()), depthFactor);
  // A profile file holds its depths in the deck's unit, the engine's; the
  // curve says so and is put on the view's depth scale as the run's own
  // curves are, or not read when the view's unit cannot be made.
  ImportedProfile imported;
  imported.deckDepth.assign(points.depth.begin(), points.depth.end());
  std::vector<double> x = imported.deckDepth;
  if (view.unit != DepthUnit::Deck && !convertImported(x)) {
    prompt().warning(this, kCaption,
                     QStringLiteral("The profile %1 holds depths in the deck's unit; %2")
                         .arg(QFileInfo(fileName).fileName(), importedProfileRefusal()));
    return false;
  }
  // Named after the file without its directory (3si.PRO), with the unit its
  // depths are read in when the deck tells it.
  const QString unit = deckDepthUnit();
  const QString name = QFileInfo(fileName).fileName() +
                       (unit.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(unit));
  auto profile = std::make_unique<LvDataSet>(profileGraph->uniqueName(name), pen, 0, 1, QPen());
  profile->assign(std::move(x),
                  std::vector<double>(points.concentration.begin(), points.concentration.end()));
  profileGraph->recordEdit(
      QStringLiteral("Read profile"));  // undoable like a file loaded in the plot
  imported.serial = profileGraph->addDataSet(std::move(profile))->serial();
  importedProfiles.push_back(std::move(imported));
  profileGraph->redraw();
  return true;
}

QString OmbrelWindow::deckDepthUnit() const {
  for (const ResultElement& r : runResults)
    if (r.results.haveTable && !r.results.table.depthUnit.isEmpty())
      return r.results.table.depthUnit;
  const DeckScan deck = scanDeckFile(resolveFileCase(QStringLiteral("Ombrel.exp")));
  if (!deck.unitRead) return QString();
  return deck.atomUnits ? QStringLiteral("E16 at/cm2") : QStringLiteral("ug/cm2");
}

bool OmbrelWindow::convertImported(std::vector<double>& depths) const {
  if (view.unit == DepthUnit::Deck) return true;
  std::vector<ElementResults> elements;
  for (const ResultElement& r : runResults) elements.push_back(r.results);
  return convertDeckDepths(profileDepths(elements, view), depths);
}

QString OmbrelWindow::importedProfileRefusal() const {
  return QStringLiteral(
      "they are converted into the view's unit with the depth scale of the last run "
      "(Tarvex with --csv), which is not there. Choose View > Depth in the deck's unit.");
}

bool OmbrelWindow::showImportedProfiles() {
  std::vector<std::pair<LvDataSet*, std::vector<double>>> moved;
  for (auto it = importedProfiles.begin(); it != importedProfiles.end();) {
    LvDataSet* d = nullptr;
    for (int i = 0; i < profileGraph->dataSetCount() && !d; ++i)
      if (profileGraph->dataSet(i)->serial() == it->serial) d = profileGraph->dataSet(i);
    if (!d || d->count() != int(it->deckDepth.size())) {  // deleted or changed in the plot
      it = importedProfiles.erase(it);
      continue;
    }
    std::vector<double> x = it->deckDepth;
    if (!convertImported(x)) return false;
    moved.emplace_back(d, std::move(x));
    ++it;
  }
  for (auto& [d, x] : moved) d->assign(std::move(x), d->yValues());
  profileGraph->redraw();
  return true;
}

// Warns by itself, so a caller that gets false just returns.
bool OmbrelWindow::checkHasData(LvGraph* graph) {
  if (graph->dataSetCount() > 0) return true;
  prompt().warning(this, kCaption, QStringLiteral("Graph contains no data."));
  return false;
}

// An empty result means that the dialog was cancelled or that overwriting was declined; callers
// then stop without a message.
QString OmbrelWindow::chooseExportFile(const QString& filter) {
  const QString file = prompt().saveFileName(nullptr, QString(), QString(), filter);
  if (file.isEmpty() || !confirmOverwrite(this, kCaption, file)) return QString();
  return file;
}

// The data check comes before the file dialog, so nobody picks a name for an empty plot. The graph
// is marked as saved only after the whole text was written.
void OmbrelWindow::writeMultiColumn(LvGraph* graph, const QString& headerWord) {
  if (!checkHasData(graph)) return;
  const QString file = chooseExportFile(QString());
  if (file.isEmpty()) return;
  if (!writeText(file, formatMultiColumn(headerWord, columnsOf(graph))))
    prompt().warning(this, kCaption, QStringLiteral("Can't write file ") + file);
  else
    graph->markSaved();
}

void OmbrelWindow::writeEnergySpectraMultiColumn() {
  writeMultiColumn(spectrumGraph, QStringLiteral("energy"));
}

void OmbrelWindow::writeDepthProfilesMultiColumn() {
  writeMultiColumn(profileGraph, QStringLiteral("depth"));
}

void OmbrelWindow::writeCsv(LvGraph* graph, const QString& what, const QString& xHeader,
                            const QString& yUnit, const QStringList& view,
                            const QList<ExportColumn>* given) {
  if (!checkHasData(graph)) return;
  const QString file = chooseExportFile(QStringLiteral("CSV files (*.csv);;All files (*)"));
  if (file.isEmpty()) return;
  QStringList comments =
      exportProvenance(what, QStringLiteral("Ombrel.exp"), QDateTime::currentDateTime());
  comments += view;
  // The band's curves are y -+ sigma: the sigma column says it once.
  const QList<ExportColumn> columns =
      given ? *given : columnsOf(graph, graph == profileGraph ? bandSets : std::vector<quint64>());
  if (!writeText(file, formatCsv(xHeader, yUnit, columns, comments)))
    prompt().warning(this, kCaption, QStringLiteral("Can't write file ") + file);
  else
    graph->markSaved();
}

void OmbrelWindow::writeEnergySpectraCsv() {
  // Over channels whatever the view, each run spectrum with its energies.
  const QList<ExportColumn> spectra = spectrumColumns();
  writeCsv(spectrumGraph, QStringLiteral("energy spectra"), QStringLiteral("Energy (channel)"),
           QStringLiteral("counts"), {}, &spectra);
}

void OmbrelWindow::writeDepthProfilesCsv() {
  // The units of the profile plot's current view.
  QString depth;
  switch (view.unit) {
    case DepthUnit::Deck: {
      const DeckScan deck = scanDeckFile(resolveFileCase(QStringLiteral("Ombrel.exp")));
      depth = profileDepthTitle(deck.unitRead && deck.atomUnits);
      break;
    }
    case DepthUnit::E15AtCm2:
      depth = QStringLiteral("Depth (1E15 at/cm2)");
      break;
    case DepthUnit::UgCm2:
      depth = QStringLiteral("Depth (ug/cm2)");
      break;
    case DepthUnit::Nm:
      depth = QStringLiteral("Depth (nm)");
      break;
  }
  bool withSigma = false;
  for (int k = 0; k < profileGraph->dataSetCount(); ++k)
    withSigma = withSigma || profileGraph->dataSet(k)->hasYSigma();
  writeCsv(profileGraph, QStringLiteral("depth profiles"), depth,
           view.atomicPercent ? QStringLiteral("at.%") : QStringLiteral("at. fraction"),
           profileViewProvenance(view, withSigma));
}

void OmbrelWindow::saveEnergySpectrumAsInt() {
  LvDataSet* spectrum = spectrumGraph->selectedDataSet();
  if (!spectrum) return;
  const QString file = chooseExportFile(QString());
  if (file.isEmpty()) return;
  // Rounding changes the values: an edit that can be undone.
  LvGraphState before = spectrumGraph->state(QStringLiteral("Save as integer"));
  // Writing with this flag also rounds the values held in the data set, which is why the state was
  // taken beforehand. It enters the undo history only if the write succeeds.
  if (!spectrum->writeFile(file, true))
    prompt().warning(this, kCaption, QStringLiteral("Can't write file ") + file);
  else
    spectrumGraph->recordEdit(std::move(before));
  spectrumGraph->redraw();
}

void OmbrelWindow::showERDoutput() {
  const QString text = readLogText(logFile.isEmpty() ? logFile : resolveFileCase(logFile));
  auto* viewer = new QTextBrowser(nullptr);
  viewer->setAttribute(Qt::WA_DeleteOnClose);
  // The program ends with the main window, not with the last log viewer.
  viewer->setAttribute(Qt::WA_QuitOnClose, false);
  const QString name = logFile.isEmpty() ? QStringLiteral("no log") : QFileInfo(logFile).fileName();
  viewer->setWindowTitle(QStringLiteral("Ombrel \u2014 ") + name);
  // The log's tables line up only in a fixed-pitch font and unwrapped lines;
  // wide and tall enough for a stopping-table dump of 80 columns.
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (!isMonospaced(mono)) {
    mono = QFont(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
  }
  viewer->setFont(mono);
  viewer->setLineWrapMode(QTextEdit::NoWrap);
  viewer->setWordWrapMode(QTextOption::NoWrap);
  const QFontMetrics fm(mono);
  viewer->resize(fm.horizontalAdvance(QLatin1Char('M')) * 124 + 40, fm.lineSpacing() * 50 + 20);
  // No larger than the screen it opens on.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    viewer->setGeometry(
        fitIntoScreen(QRect(viewer->pos(), viewer->size()), screen->availableGeometry()));
  viewer->setPlainText(text);
  // An empty viewer says why it is empty.
  viewer->setPlaceholderText(
      logFile.isEmpty() ? QStringLiteral("No log yet: the engine writes its log during a run "
                                         "(Conversion > Go).")
                        : QStringLiteral("The log file ") + logFile +
                              QStringLiteral(" does not exist, cannot be read or is empty."));
  viewer->show();
  logViewer = viewer;
  logViewers.append(viewer);
}

void OmbrelWindow::calibView() {
  CalibView view(this, nullptr);
  // A view that isn't valid after construction is never shown; otherwise exec() holds this call
  // until the view is closed.
  if (view.isValid()) view.exec();
}
