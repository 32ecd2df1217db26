// The main window's analysis file: File > Save analysis, Save analysis as,
// Open analysis (a file or a bundle), the recent analyses, Export analysis
// bundle and Clear; the question before unsaved changes are dropped; the
// start's offer of the last analysis. The format and its rules live in
// AnalysisFormat, AnalysisModel, SpectrumStamp and AnalysisBundle.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>

#include "AnalysisBundle.h"
#include "AnalysisFormat.h"
#include "AnalysisModel.h"
#include "DataSetColor.h"
#include "DeckScan.h"
#include "FileLookup.h"
#include "LayerTableWindow.h"
#include "LvAxis.h"
#include "LvDataSet.h"
#include "LvGraph.h"
#include "OmbrelWindow.h"
#include "OverwriteCheck.h"
#include "ProfileFile.h"
#include "Prompt.h"
#include "RecentAnalyses.h"
#include "RunPhysics.h"

#ifndef OMBREL_VERSION
// This stands in when the build defines no version. It must stay a string literal, because
// captureAnalysis() joins it to "Ombrel " at compile time.
#define OMBREL_VERSION "unknown"
#endif

namespace {

const QString kCaption = QStringLiteral("Ombrel");
const QString kFilter =
    QStringLiteral("Ombrel analyses (*.ombrel);;Analysis bundles (*.zip);;All files (*)");
// The leading space belongs to the mark. restoreAnalysis() appends it to a curve's name and
// captureAnalysis() chops it off again, so that the file holds the plain name and a flag, and
// repeated saving and opening does not pile up marks.
const QString kStale = QStringLiteral(" (stale)");
// The experiment's files as Ombrel keeps them in the folder it runs in.
const QStringList kExperimentFiles = {QStringLiteral("Ombrel.exp"), QStringLiteral("ombrel.par"),
                                      QStringLiteral("ombrel.physics")};

// An unreadable file gives the same empty text as an empty one, so captureAnalysis() checks
// isFile() first. The text is decoded as local 8-bit, and restoreAnalysis() writes it back with
// toLocal8Bit(); the two must stay a pair.
QString readAll(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

// QSaveFile writes to a temporary file and replaces the target only in commit(). It remembers a
// failed write and then makes commit() return false, so the result of write() needs no check of
// its own and the old file survives a failure.
bool writeAll(const QString& file, const QByteArray& bytes) {
  QSaveFile f(file);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(bytes);
  return f.commit();
}

QString recentFile() { return QDir::current().absoluteFilePath(QStringLiteral("ombrel.recent")); }

// The element label a curve's name starts with ("OX poly 5", "OX-sigma"),
// the longest one of labels; empty when none.
QString labelOf(const QString& name, const QStringList& labels) {
  // The character after the label must be a separator. With the labels "O" and "OX", the name "OX
  // poly 5" is refused for "O" because "X" follows, and accepted for "OX". A name equal to the
  // label counts as followed by a space. Labels no longer than the best so far are skipped, so
  // their order does not matter unless two are equal.
  QString best;
  for (const QString& l : labels) {
    if (l.isEmpty() || !name.startsWith(l) || l.size() <= best.size()) continue;
    const QChar next = name.size() > l.size() ? name.at(l.size()) : QLatin1Char(' ');
    if (next == QLatin1Char(' ') || next == QLatin1Char('-') || next == QLatin1Char('+') ||
        next == QLatin1Char('_'))
      best = l;
  }
  return best;
}

AnalysisAxis axisOf(const LvAxis* a) {
  return {a->title(), a->isLogarithmic(), a->min(), a->max()};
}

}  // namespace

void OmbrelWindow::buildAnalysisMenu(QMenu* file) {
  // The lambda calls openAnalysis() without a file, which brings up the chooser; the action's own
  // checked argument never reaches it.
  file->addAction(QStringLiteral("&Open analysis..."), this, [this]() { openAnalysis(); })
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  recentMenu = file->addMenu(QStringLiteral("Recent anal&yses"));
  file->addAction(QStringLiteral("Sa&ve analysis"), this, &OmbrelWindow::saveAnalysis)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  file->addAction(QStringLiteral("Save analysis &as..."), this, &OmbrelWindow::saveAnalysisAs);
  file->addAction(QStringLiteral("Export analysis &bundle..."), this,
                  [this]() { exportAnalysisBundle(); });
  file->addAction(QStringLiteral("Clear analys&is"), this, &OmbrelWindow::clearAnalysis);
  // This has to follow the creation of recentMenu, since refreshRecentMenu() does nothing while
  // the pointer is null.
  refreshRecentMenu();
}

void OmbrelWindow::refreshRecentMenu() {
  if (!recentMenu) return;
  recentMenu->clear();
  const RecentAnalyses recent = readRecentAnalyses(recentFile());
  // Each action keeps its own copy of the path, because the list read here is gone by the time the
  // item is chosen.
  for (const QString& p : recent.paths)
    recentMenu->addAction(p, this, [this, p]() { openAnalysis(p); });
  recentMenu->setEnabled(!recent.paths.isEmpty());
}

void OmbrelWindow::rememberAnalysis(const QString& file) {
  // The list is read afresh before the file is added, so that the user's "Always open" choice
  // stored with it is written back too.
  RecentAnalyses recent = readRecentAnalyses(recentFile());
  recent.add(file);
  writeRecentAnalyses(recentFile(), recent);
  refreshRecentMenu();
}

// Collects the state of the window and the folder without changing either. It serves for saving,
// for the comparison in analysisChanged() and for the reference digest after opening or clearing.
// The experiment, spectra stamps and run outputs come from disk on every call, so edits made there
// outside the window are seen as well. forFile only anchors the stored spectrum paths; nothing is
// written to it.
Analysis OmbrelWindow::captureAnalysis(const QString& forFile) const {
  Analysis a;
  a.program = QStringLiteral("Ombrel " OMBREL_VERSION);
  a.saved = QDateTime::currentDateTime().toString(Qt::ISODate);
  for (const QString& name : kExperimentFiles) {
    const QString f = resolveFileCase(name);
    // A file that does not exist is left out rather than stored empty, so restoreAnalysis() does
    // not ask about it. The entry carries the fixed name from the list, whatever case the file has
    // on disk.
    if (QFileInfo(f).isFile()) a.experiment.append({name, readAll(f)});
  }
  // Without a file the paths are anchored to a made-up name in the current folder. Only its place
  // matters; no such file has to exist.
  const QString anchor =
      forFile.isEmpty() ? QDir::current().absoluteFilePath(QStringLiteral("x")) : forFile;
  const DeckScan deck = scanDeckFile(resolveFileCase(QStringLiteral("Ombrel.exp")));
  QStringList labels;
  QMap<QString, QString> sourceOf;  // label -> spectrum file as the deck names it
  for (const ScannedElement& e : deck.elements) {
    const QString path = resolveFileCase(deck.workingDir + e.spectrumFile);
    SpectrumStamp s = stampFile(QFileInfo(path).absoluteFilePath());
    // The stamp is taken from the absolute path, and only then is the path replaced by its stored
    // form, which restoreAnalysis() turns back with resolvedPath().
    s.path = storedPath(anchor, path);
    a.spectra.append(s);
    labels << e.label;
    sourceOf[e.label] = deck.workingDir + e.spectrumFile;
  }
  // The run's outputs, when the plots show a run.
  if (!runResults.empty() && deck.elementsRead) {
    // The outputs are kept as text under names built from the deck's mode and the spectrum file.
    // restoreAnalysis() builds the same names to find the element of each profile, so both places
    // must change together.
    const QString prefix = finalProfilePrefix(deck.mode);
    for (const ScannedElement& e : deck.elements) {
      const QString name = profileFileName(prefix, e.spectrumFile);
      const QString pro = resolveFileCase(deck.workingDir + name);
      if (QFileInfo(pro).isFile()) a.profiles.append({name, readAll(pro)});
      const QString csv = resolveFileCase(pro + QStringLiteral(".csv"));
      if (QFileInfo(csv).isFile()) a.tables.append({name + QStringLiteral(".csv"), readAll(csv)});
      const QString sim =
          resolveFileCase(deck.workingDir + e.spectrumFile + QStringLiteral(".sim"));
      if (QFileInfo(sim).isFile())
        a.check.append({e.spectrumFile + QStringLiteral(".sim"), readAll(sim)});
    }
    if (!logFile.isEmpty()) {
      a.logName = QFileInfo(logFile).fileName();
      a.logText = readAll(resolveFileCase(logFile));
    }
  }
  a.view = view;
  // pos() and size() match the move() and resize() in restoreAnalysis(). pos() includes the window
  // frame while geometry() does not, so mixing them would shift the window by the frame with every
  // save and opening.
  a.window = QRect(pos(), size());
  const QList<QMdiSubWindow*> subs = mdi->subWindowList(QMdiArea::CreationOrder);
  const std::pair<const char*, LvGraph*> graphs[] = {
      {"spectra", spectrumGraph}, {"profiles", profileGraph}, {"residuals", residualGraph}};
  // The ids are the keys by which restoreAnalysis() finds each plot again. The residual plot is
  // null before the first check and is then simply absent from the file.
  for (const auto& [id, g] : graphs) {
    if (!g) continue;
    AnalysisPlot p;
    p.id = QLatin1String(id);
    p.title = g->title();
    p.x = axisOf(g->xAxis());
    p.y = axisOf(g->yAxis());
    p.zoomed = g->isZoomed();
    p.legendPosition = g->legend().position();
    p.legendShift = g->legend().shift();
    for (QMdiSubWindow* sub : subs)
      if (sub->widget() == g) p.geometry = sub->geometry();
    for (int k = 0; k < g->dataSetCount(); ++k) {
      const LvDataSet* d = g->dataSet(k);
      AnalysisCurve c;
      // Staleness is decided by the curve's serial, not by its name. A stale curve shown as "OX
      // poly 5 (stale)" is stored as "OX poly 5" with the flag set.
      const bool stale = std::count(staleSets.begin(), staleSets.end(), d->serial()) > 0;
      c.name = stale && d->name().endsWith(kStale) ? d->name().chopped(kStale.size()) : d->name();
      c.stale = stale;
      c.origin = d->origin();
      // The start of the name is the only link from a curve to its spectrum. A curve whose name
      // begins with no label of the deck gets no source, and so is not marked stale when a
      // spectrum changes.
      const QString label = labelOf(c.name, labels);
      if (!label.isEmpty()) c.source = sourceOf.value(label);
      // An origin the curve already has is kept, so one read from a file survives the next save.
      // The tests run in order and the first that fits wins. restoreAnalysis() compares the text
      // for final profiles word for word to recognise the view's curves; changing it here alone
      // would break that.
      if (c.origin.isEmpty()) {
        // The curves the run drew say where they come from.
        if (d->legendSharedWith())
          c.origin = QStringLiteral("simulated by erdsim --profiles from the run's final profiles");
        else if (std::count(viewSets.begin(), viewSets.end(), d->serial()))
          c.origin = QStringLiteral("final profile of the run, in the view");
        else if (g == residualGraph)
          c.origin =
              QStringLiteral("residuals (measured - simulated)/sqrt(simulated) of the check");
        else if (g == spectrumGraph && !label.isEmpty())
          c.origin = QStringLiteral("measured spectrum %1").arg(c.source);
      }
      c.x = d->xValues();
      c.y = d->yValues();
      if (d->hasYSigma()) c.sigma = d->ySigma();
      c.colour = d->linePen().color().name();
      c.lineWidth = d->linePen().widthF();
      c.lineStyle = int(d->linePen().style());
      c.symbol = d->symbolKind();
      c.symbolSize = d->symbolSize();
      c.symbolColour = d->symbolPen().color().name();
      c.scalesAxes = d->scalesAxes();
      c.modified = d->isModified();
      // Serials are handed out anew when curves are restored, so the link is stored as the
      // partner's position in this plot. If the partner with serial 57 is the second curve, the
      // stored value is 1.
      if (d->legendSharedWith())
        for (int j = 0; j < g->dataSetCount(); ++j)
          if (g->dataSet(j)->serial() == d->legendSharedWith()) c.legendSharedWith = j;
      p.curves.append(c);
    }
    a.plots.append(p);
  }
  // The layer table's, or those of the file opened where there was no run
  // to show them on.
  if (layers && layers->hasRun()) {
    a.hasLayers = layers->stack().layerCount() > 0;
    a.layers = layers->state();
  } else if (!analysisKept.isEmpty()) {
    // Saving in a folder that holds no run would otherwise capture no layers. They are taken again
    // from the document last read; if that cannot be interpreted, the fields keep their defaults.
    Analysis opened;
    if (analysisFromJson(analysisKept, opened, nullptr)) {
      a.hasLayers = opened.hasLayers;
      a.layers = opened.layers;
    }
  }
  return a;
}

bool OmbrelWindow::analysisChanged() const {
  bool curves = false;
  for (LvGraph* g : {spectrumGraph, profileGraph, residualGraph})
    curves = curves || (g && g->dataSetCount() > 0);
  // An open analysis is still compared when all plots are empty, because removing its curves is a
  // change too.
  if (!curves && analysisPath.isEmpty()) return false;  // nothing that would be lost
  return analysisContentDigest(captureAnalysis(analysisPath)) != savedDigest;
}

bool OmbrelWindow::keepOrDiscardAnalysis() {
  if (!analysisChanged()) return true;
  const QString name =
      analysisPath.isEmpty() ? QStringLiteral("The analysis") : QFileInfo(analysisPath).fileName();
  const int answer = prompt().choice(
      this, kCaption, QStringLiteral("%1 has changes that are not saved.\nSave them?").arg(name),
      {QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")});
  // True tells the caller that it may drop the present state. A cancelled chooser or a failed
  // write makes saveAnalysis() return false, which stops the caller just as Cancel does.
  if (answer == 0) return saveAnalysis();
  return answer == 1;
}

bool OmbrelWindow::writeAnalysis(const QString& file) {
  const Analysis a = captureAnalysis(file);
  const QJsonObject root = analysisDocumentFor(a, analysisKept);
  if (!writeAll(file, formatAnalysisDocument(root))) {
    prompt().warning(this, kCaption, QStringLiteral("Can't write file ") + file);
    return false;
  }
  // The path, document and digest change only after the file is written, so after a failure the
  // analysis still counts as unsaved. The digest comes from the same capture that was written, not
  // from a new one.
  analysisKept = root;
  analysisPath = QFileInfo(file).absoluteFilePath();
  savedDigest = analysisContentDigest(a);
  for (LvGraph* g : {spectrumGraph, profileGraph, residualGraph})
    if (g) g->markSaved();
  rememberAnalysis(analysisPath);
  return true;
}

bool OmbrelWindow::saveAnalysis() {
  // An analysis that already has a file is written over it without a question; only
  // saveAnalysisAs() asks before replacing one.
  if (analysisPath.isEmpty()) return saveAnalysisAs();
  return writeAnalysis(analysisPath);
}

bool OmbrelWindow::saveAnalysisAs() {
  QString file = prompt().saveFileName(this, QStringLiteral("Save analysis"),
                                       QStringLiteral("analysis.ombrel"), kFilter);
  if (file.isEmpty()) return false;
  // The suffix is added before the overwrite question, so that the question is about the name
  // really written: "sample" becomes "sample.ombrel", while "sample.7" already has a suffix and
  // stays.
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".ombrel");
  if (!confirmOverwrite(this, kCaption, file)) return false;
  return writeAnalysis(file);
}

bool OmbrelWindow::clearAnalysis() {
  if (runInProgress() || !keepOrDiscardAnalysis()) return false;
  for (LvGraph* g : {spectrumGraph, profileGraph, residualGraph})
    if (g) g->clear();
  // These lists refer to curves by serial or hold data behind them, so they must go together with
  // the curves just cleared.
  channelSets.clear();
  simulatedChannels.clear();
  importedProfiles.clear();
  runResults.clear();
  viewSets.clear();
  bandSets.clear();
  staleSets.clear();
  delete layers.data();  // its boundaries leave the profile plot
  analysisPath.clear();
  analysisKept = QJsonObject();
  // Taken last, because captureAnalysis() reads the layer table and analysisKept. Emptying both
  // first makes the digest describe the cleared window, and analysisChanged() then starts from
  // there.
  savedDigest = analysisContentDigest(captureAnalysis(QString()));
  return true;
}

bool OmbrelWindow::openAnalysis(const QString& given) {
  if (runInProgress()) {
    prompt().warning(this, kCaption, QStringLiteral("A run is in progress."));
    return false;
  }
  // The question about unsaved changes comes before the chooser and before any reading, so Cancel
  // leaves everything as it is.
  if (!keepOrDiscardAnalysis()) return false;
  const QString file =
      given.isEmpty()
          ? prompt().openFileName(this, QStringLiteral("Open analysis"), QString(), kFilter)
          : given;
  if (file.isEmpty()) return false;
  if (looksLikeBundle(file)) return openBundle(file);
  return openAnalysisFile(file);
}

bool OmbrelWindow::openAnalysisFile(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    prompt().warning(this, kCaption,
                     QStringLiteral("The analysis file %1 cannot be read.").arg(file));
    return false;
  }
  const AnalysisDocument doc = parseAnalysisDocument(f.readAll());
  Analysis a;
  // This starts with the parser's error and may be replaced by the reason from analysisFromJson().
  // It is cleared only when both steps succeed, so any text left here means the file is refused.
  QString why = doc.error;
  if (doc.ok && analysisFromJson(doc.root, a, &why)) why.clear();
  if (!why.isEmpty()) {
    prompt().warning(this, kCaption,
                     QStringLiteral("The analysis file %1 is not opened: %2.").arg(file, why));
    return false;
  }
  analysisKept = doc.root;
  return restoreAnalysis(a, QFileInfo(file).absoluteFilePath());
}

// Puts a read analysis into the window. The experiment is settled first, since the deck scanned
// afterwards decides which spectra and profiles match. The method can only return false in that
// first part, before any plot is emptied; changed spectra lead to marks and a warning, not to a
// refusal.
bool OmbrelWindow::restoreAnalysis(Analysis& a, const QString& file) {
  // The experiment: the analysis file's, unless the user keeps the folder's.
  QStringList differing;
  for (const AnalysisText& t : a.experiment) {
    const QString here = resolveFileCase(t.name);
    // A file missing from the folder counts as differing. Files the folder has but the analysis
    // does not are not compared.
    if (!QFileInfo(here).isFile() || readAll(here) != t.text) differing << t.name;
  }
  if (!differing.isEmpty()) {
    const int answer = prompt().choice(
        this, kCaption,
        QStringLiteral("The experiment in this folder differs from the analysis file's (%1).\n"
                       "Take the experiment of the analysis file, or keep the folder's?")
            .arg(differing.join(QStringLiteral(", "))),
        {QStringLiteral("Take the analysis file's"), QStringLiteral("Keep the folder's"),
         QStringLiteral("Cancel")});
    if (answer == 2) return false;
    // Only the differing files are written. Answer 1 writes nothing and goes on with the folder's
    // experiment.
    if (answer == 0)
      for (const AnalysisText& t : a.experiment)
        if (differing.contains(t.name) && !writeAll(t.name, t.text.toLocal8Bit())) {
          prompt().warning(this, kCaption, QStringLiteral("Can't write file ") + t.name);
          return false;
        }
  }

  // The spectra as they are now, against the stamps.
  QStringList changed;
  QStringList staleSources;
  // The scan has to follow the writing above, or it would describe the experiment just replaced.
  const DeckScan deck = scanDeckFile(resolveFileCase(QStringLiteral("Ombrel.exp")));
  for (const SpectrumStamp& s : a.spectra) {
    const QString path = resolvedPath(file, s.path);
    const SpectrumState state = compareStamp(s, stampFile(path));
    if (state == SpectrumState::Unchanged) continue;
    changed << QStringLiteral("%1 (%2)").arg(s.path, state == SpectrumState::Missing
                                                         ? QStringLiteral("missing")
                                                         : QStringLiteral("changed"));
    // A spectrum matches by its full path or by file name alone, so one stored from another folder
    // still finds its element. The source is noted as working directory plus deck name, the form
    // captureAnalysis() gives a curve's source, because the two are compared as text below.
    for (const ScannedElement& e : deck.elements)
      if (QFileInfo(resolveFileCase(deck.workingDir + e.spectrumFile)).absoluteFilePath() == path ||
          QFileInfo(deck.workingDir + e.spectrumFile).fileName() == QFileInfo(path).fileName())
        staleSources << deck.workingDir + e.spectrumFile;
  }

  // The plots as saved: nothing is recomputed.
  for (LvGraph* g : {spectrumGraph, profileGraph, residualGraph})
    if (g) g->clear();
  channelSets.clear();
  simulatedChannels.clear();
  importedProfiles.clear();
  runResults.clear();
  viewSets.clear();
  bandSets.clear();
  staleSets.clear();
  view = a.view;
  // The view is also written to its settings file, so the opened analysis's view becomes the
  // remembered one.
  writeProfileView(viewPath, view);
  syncViewActions();
  // This has to come before the lists below, which copy the sub windows and plot pointers as they
  // are at that moment. A residual plot made later would not be filled.
  if (a.plot(QStringLiteral("residuals")) && !residualGraph) showCheck();
  const QList<QMdiSubWindow*> subs = mdi->subWindowList(QMdiArea::CreationOrder);
  const std::pair<const char*, LvGraph*> graphs[] = {
      {"spectra", spectrumGraph}, {"profiles", profileGraph}, {"residuals", residualGraph}};
  for (const auto& [id, g] : graphs) {
    AnalysisPlot* p = a.plot(QLatin1String(id));
    if (!g || !p) continue;
    g->xAxis()->setTitle(p->x.title);
    g->yAxis()->setTitle(p->y.title);
    g->xAxis()->setLogarithmic(p->x.logarithmic);
    g->yAxis()->setLogarithmic(p->y.logarithmic);
    std::vector<quint64> serials;
    for (const AnalysisCurve& c : p->curves) {
      QPen pen(QColor(c.colour), c.lineWidth, Qt::PenStyle(c.lineStyle));
      // A curve is stale if it was saved so or if its spectrum has changed since. The mark goes
      // into the shown name, and the serial into staleSets, where dropStaleMarks() and the next
      // save look for it.
      const bool stale = c.stale || (!c.source.isEmpty() && staleSources.contains(c.source));
      auto d = std::make_unique<LvDataSet>(stale ? c.name + kStale : c.name, pen, c.symbol,
                                           c.symbolSize, QPen(QColor(c.symbolColour)));
      d->assign(c.x, c.y);
      if (!c.sigma.empty()) d->setYSigma(c.sigma);
      d->setOrigin(c.origin);
      d->setScalesAxes(c.scalesAxes);
      d->setModified(c.modified);
      // Here serials holds only the curves already added, so only links to earlier ones can be
      // set: curve 2 sharing with curve 0 is linked now, while curve 0 sharing with curve 2 has to
      // wait.
      if (c.legendSharedWith >= 0 && c.legendSharedWith < int(serials.size()))
        d->setLegendSharedWith(serials[size_t(c.legendSharedWith)]);
      const quint64 serial = g->addDataSet(std::move(d))->serial();
      serials.push_back(serial);
      if (stale) staleSets.push_back(serial);
    }
    // Shared entries may point forward in the list: a second pass.
    for (int k = 0; k < p->curves.size(); ++k) {
      const int shared = p->curves.at(k).legendSharedWith;
      // Takes just the links the first pass could not, those pointing forward, and ignores an
      // index beyond the list. Using k as the position in the plot relies on the plot having been
      // emptied before the curves were added in order.
      if (shared > k && shared < int(serials.size()))
        g->dataSet(k)->setLegendSharedWith(serials[size_t(shared)]);
    }
    g->legend().setPosition(LvLegend::Position(p->legendPosition));
    g->legend().setShift(p->legendShift);
    // The stored limits are applied only to a zoomed plot; otherwise they are ignored and the plot
    // finds its own range from the restored curves.
    if (p->zoomed)
      g->zoomTo(p->x.min, p->x.max, p->y.min, p->y.max);
    else
      g->unZoom();
    // The history is cleared once the plot is complete, so that Undo cannot step back to before
    // the opened state.
    g->clearHistory();
    g->markSaved();
    for (QMdiSubWindow* sub : subs)
      if (sub->widget() == g && p->geometry.isValid()) sub->setGeometry(p->geometry);
  }

  // The run's results behind the profile curves, so that the view can
  // change their unit again, read from the saved outputs.
  for (const AnalysisText& pro : a.profiles) {
    ElementResults r;
    for (const ScannedElement& e : deck.elements)
      if (profileFileName(finalProfilePrefix(deck.mode), e.spectrumFile) == pro.name)
        r.label = e.label;
    // A profile that no element of the present deck accounts for is left out. This can happen when
    // the user kept the folder's experiment and its mode or spectrum names differ.
    if (r.label.isEmpty()) continue;
    // The factor 1.0 leaves the depths as the file has them. The concentrations are then
    // multiplied by 10000, so 0.25 is held as 2500.
    const ProfilePoints points = parseProfileText(pro.text, 1.0);
    r.depth.assign(points.depth.begin(), points.depth.end());
    for (double c : points.concentration) r.value.push_back(c * 10000);
    for (const AnalysisText& t : a.tables)
      if (t.name == pro.name + QStringLiteral(".csv")) {
        // readResultsTable() takes a file name, so the saved text goes through a temporary file.
        // It must be flushed before the reader opens it by name, and it is removed when the
        // variable leaves scope, after the reading.
        QTemporaryFile table;
        if (table.open() && table.write(t.text.toLocal8Bit()) >= 0 && table.flush())
          r.haveTable = readResultsTable(table.fileName(), r.table);
      }
    ResultElement element;
    element.colour = int(runResults.size());
    element.results = std::move(r);
    runResults.push_back(std::move(element));
  }
  if (!runResults.empty())
    for (int k = 0; k < profileGraph->dataSetCount(); ++k) {
      const LvDataSet* d = profileGraph->dataSet(k);
      // Only curves with this origin return to the view's list, which lets a later change of unit
      // replace them instead of drawing beside them. Profiles the user imported have another
      // origin and are left alone.
      if (d->origin() != QLatin1String("final profile of the run, in the view")) continue;
      viewSets.push_back(d->serial());
      // Band curves are known only by "sigma" in their name, as in "OX-sigma". Their serials stand
      // in both lists.
      if (d->name().contains(QLatin1String("sigma"))) bandSets.push_back(d->serial());
    }
  // The analysis holds the log's bare name, so the directory comes from the deck in use now.
  if (!a.logName.isEmpty()) logFile = deck.workingDir + a.logName;

  // The layers on the run the folder holds (proposed from it when the file
  // has none); where it holds no run, they stay in the file's document and
  // are written back as read.
  delete layers.data();
  if (!runResults.empty()) {
    // The budget's reruns take the folder's physics, as a run would.
    PhysicsChoice physics;
    readRunPhysics(QStringLiteral("ombrel.physics"), physics);
    updateLayers(physics);
    // updateLayers() has to create the window, since the pointer is null after the delete above.
    // Its proposed layers are then replaced by the saved ones. If there is no run or the saved
    // layers do not fit, the table is removed, and captureAnalysis() falls back on the layers in
    // the document.
    if (!layers->hasRun() || (a.hasLayers && !layers->restore(a.layers))) delete layers.data();
  }

  if (a.window.isValid()) {
    resize(a.window.size());
    move(a.window.topLeft());
  }
  analysisPath = file;
  // Captured once the curves, view, layers and window are in place, so that an analysis just
  // opened does not count as changed.
  savedDigest = analysisContentDigest(captureAnalysis(file));
  rememberAnalysis(file);
  // The message comes last, with the restored and marked curves already in the plots. The opening
  // still counts as successful.
  if (!changed.isEmpty())
    prompt().warning(
        this, kCaption,
        QStringLiteral("Spectra changed since the analysis was saved: %1.\n"
                       "The curves made from them are marked \"(stale)\" until the next Go.")
            .arg(changed.join(QStringLiteral(", "))));
  return true;
}

void OmbrelWindow::dropStaleMarks() {
  for (LvGraph* g : {spectrumGraph, profileGraph, residualGraph}) {
    if (!g) continue;
    for (int k = 0; k < g->dataSetCount(); ++k) {
      LvDataSet* d = g->dataSet(k);
      // Both the serial and the text must match, so a curve the user named "(stale)" keeps its
      // name unless it was marked here.
      if (std::count(staleSets.begin(), staleSets.end(), d->serial()) && d->name().contains(kStale))
        d->setName(QString(d->name()).remove(kStale));
    }
    g->redraw();
  }
  // The serials are needed for all three plots and are dropped only after the loop.
  staleSets.clear();
}

void OmbrelWindow::offerLastAnalysis() {
  RecentAnalyses recent = readRecentAnalyses(recentFile());
  // Without a last analysis, or when its file is gone, the start goes on without a question. The
  // test for an empty list must come first, as first() needs an entry.
  if (recent.paths.isEmpty() || !QFileInfo(recent.paths.first()).isFile()) return;
  const QString last = recent.paths.first();
  if (recent.reopenLast) {
    openAnalysis(last);
    return;
  }
  const int answer = prompt().choice(
      this, kCaption, QStringLiteral("Open the last analysis, %1?").arg(last),
      {QStringLiteral("Open"), QStringLiteral("Always open"), QStringLiteral("Not now")});
  if (answer == 1) {
    // The choice is stored before the analysis is opened, because rememberAnalysis() reads the
    // list again; writing this copy afterwards would undo its update. "Not now" stores nothing, so
    // the question returns at the next start.
    recent.reopenLast = true;
    writeRecentAnalyses(recentFile(), recent);
  }
  if (answer == 0 || answer == 1) openAnalysis(last);
}
