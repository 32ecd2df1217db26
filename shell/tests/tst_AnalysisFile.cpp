// An analysis saved after a real run (the nm view, a logarithmic axis, a
// fit and an arithmetic result made by the plot's own code, two layers),
// reopened in a fresh window, handed on as a bundle and rerun elsewhere; a
// key of a later version kept; the files it refuses.
#include <QtTest>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>

#include <functional>

#include "AnalysisFormat.h"
#include "LayerTableWindow.h"
#include "LvAxis.h"
#include "LvFitDialog.h"
#include "LvGraph.h"
#include "LvLineEditDouble.h"
#include "LvOpDialog.h"
#include "LvPrompt.h"
#include "OmbrelWindow.h"
#include "Prompt.h"
#include "RecentAnalyses.h"
#include "ShellTestSupport.h"

#ifndef OMBREL_TARVEX
// An empty path stands for an engine that was not built. The file still compiles then, and the
// test that needs a real run skips itself.
#define OMBREL_TARVEX ""
#endif

namespace {
const QString kTarvex = QStringLiteral(OMBREL_TARVEX);

// One curve as plain values. Equality compares name and points exactly, with no tolerance, so a
// number that loses a digit in the saved file fails the test. The origin is carried along but not
// compared; the tests check origins by their text.
struct CurveView {
  QString name, origin;
  std::vector<double> x, y;
  bool operator==(const CurveView& o) const { return name == o.name && x == o.x && y == o.y; }
};
// The plot library's dialogs filled by the test and accepted.
class DialogPrompt : public LvPrompt {
 public:
  // What install() hands back is kept and installed again by the destructor, so two of these must
  // end in the reverse order of their making.
  DialogPrompt() { previous = LvPrompt::install(this); }
  ~DialogPrompt() override { LvPrompt::install(previous); }
  std::function<void(LvModalDialog*)> fill;
  // No event loop runs here: fill sets the dialog's fields first, then accept() closes it with
  // those values. With no fill set, the dialog is accepted as it opened.
  int execDialog(LvModalDialog* d) override {
    if (fill) fill(d);
    d->accept();
    return d->result();
  }

 private:
  LvPrompt* previous = nullptr;
};

// What a plot shows apart from its curves: titles and ranges.
struct PlotView {
  QString title, xTitle, yTitle;
  bool xLog = false, yLog = false;
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  // Exact comparison again: titles, axis kinds and ranges have to survive the trip through the
  // file unchanged.
  bool operator==(const PlotView& o) const {
    return title == o.title && xTitle == o.xTitle && yTitle == o.yTitle && xLog == o.xLog &&
           yLog == o.yLog && xMin == o.xMin && xMax == o.xMax && yMin == o.yMin && yMax == o.yMax;
  }
};
// The values are listed in the order of PlotView's members. Two swapped ones of the same type,
// such as a minimum and a maximum, would still compile.
PlotView viewOf(const LvGraph* g) {
  return {g->title(),
          g->xAxis()->title(),
          g->yAxis()->title(),
          g->xAxis()->isLogarithmic(),
          g->yAxis()->isLogarithmic(),
          g->xAxis()->min(),
          g->xAxis()->max(),
          g->yAxis()->min(),
          g->yAxis()->max()};
}
// QCOMPARE finds this overload through its argument's type and prints the result when two views
// differ. Qt Test frees the text with delete[], hence qstrdup. Each arg() fills the lowest
// numbered place still open, so the calls have to follow the numbering: yTitle goes to %6 after
// the four x values.
char* toString(const PlotView& v) {
  return qstrdup(QStringLiteral("%1 | %2 %3 %4..%5 | %6 %7 %8..%9")
                     .arg(v.title, v.xTitle)
                     .arg(v.xLog)
                     .arg(v.xMin)
                     .arg(v.xMax)
                     .arg(v.yTitle)
                     .arg(v.yLog)
                     .arg(v.yMin)
                     .arg(v.yMax)
                     .toUtf8()
                     .constData());
}

// A click on d's legend entry.
void select(LvGraph* g, LvDataSet* d) {
  // repaint() paints at once, where update() would only queue a paint, so the legend rectangle
  // read for the click is the one after painting.
  g->repaint();
  QTest::mouseClick(g, Qt::LeftButton, Qt::NoModifier, d->legendRect().center());
  // A failed QCOMPARE returns from this helper only: the failure is recorded, but the calling test
  // carries on with its next line.
  QCOMPARE(g->selectedDataSet(), d);
}

// The layer table's CSV without its export time.
QString layerCsv(const LayerTableWindow* layers) {
  QStringList lines = layers->csv().split(QLatin1Char('\n'));
  // Two exports of the same table differ in this line because they are made at different times;
  // the rest of the text is compared as it stands.
  lines.removeIf([](const QString& l) { return l.startsWith(QLatin1String("# exported ")); });
  return lines.join(QLatin1Char('\n'));
}

// The curves are copied out of the plot, so the list stays usable after the window that owned them
// is gone.
QList<CurveView> curvesOf(const LvGraph* g) {
  QList<CurveView> out;
  for (int k = 0; k < g->dataSetCount(); ++k)
    out << CurveView{g->dataSet(k)->name(), g->dataSet(k)->origin(), g->dataSet(k)->xValues(),
                     g->dataSet(k)->yValues()};
  return out;
}
}  // namespace

// Qt Test runs each private slot as a test, except that refusedFiles_data is called first to
// supply the rows of refusedFiles; the two are tied by that name. The tests each make their own
// folder and prompt, so none relies on another having run.
class TestAnalysisFile : public QObject {
  Q_OBJECT
 private slots:
  void savedRunReopensAsItWas();
  void clearAsksBeforeChangesAreLost();
  void startOffersTheLastAnalysis();
  void refusedFiles_data();
  void refusedFiles();
};

// The curves, views and layer table noted before the first window closes are the expected values
// for the later windows. The windows live in separate blocks so that nothing can come from one
// still open. The last part edits the saved file on disk, so it has to follow the comparisons made
// with it.
void TestAnalysisFile::savedRunReopensAsItWas() {
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  ScratchDir s;
  QVERIFY(copyGoldenExperiment(QStringLiteral("realistic_cl_sio2_h_example"), s.path()));
  RecordingPrompt fake;
  ScopedPrompt use(&fake);
  const QString file = s.file("day1.ombrel");
  QList<CurveView> spectra, profiles;
  PlotView spectrumView, profileView;
  QString layerTable;
  {
    OmbrelWindow w;
    w.setEngineProgram(kTarvex);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(runToEnd(w));
    // The nm view of a 2.2 g/cm3 sample, a logarithmic concentration axis
    // and a linear count axis (the first start is logarithmic).
    w.setSampleDensity(2.2);
    w.setDepthUnit(DepthUnit::Nm);
    LvGraph* p = w.profilePlot();
    p->toggleYAxis();
    QVERIFY(p->yAxis()->isLogarithmic());
    w.spectrumPlot()->toggleYAxis();
    QVERIFY(!w.spectrumPlot()->yAxis()->isLogarithmic());
    // A polynomial fit of the oxygen profile by the plot's own fit, then
    // doubled by its arithmetic.
    DialogPrompt dialogs;
    // One callback serves both dialogs that follow, the fit and the arithmetic; the casts tell
    // which one has been opened.
    dialogs.fill = [](LvModalDialog* d) {
      if (auto* f = qobject_cast<LvFitDialog*>(d)) {
        f->polynomialButton()->click();
        f->orderEdit()->setText(QStringLiteral("3"));
      } else if (auto* o = qobject_cast<LvOpDialog*>(d)) {
        o->constantButton()->click();
        o->constantEdit()->setText(QStringLiteral("2"));
      }
    };
    p->unZoom();
    select(p, p->dataSet(1));
    const QString ox = p->dataSet(1)->name();
    // The fit's curve is appended, so the count before it is its index afterwards: with 3 curves
    // at 0 to 2, the new one is at 3.
    const int before = p->dataSetCount();
    p->fit();
    QCOMPARE(p->dataSetCount(), before + 1);
    LvDataSet* fitted = p->dataSet(before);
    select(p, fitted);
    // The arithmetic changes the selected curve in place. The pointer stays good, and the origin
    // keeps the fit's text with the new step added after it.
    p->operation(LvArithmetic::Multiply, LvOperand::Constant);
    QVERIFY2(fitted->origin().startsWith(QStringLiteral("poly 3 fit of %1 over").arg(ox)),
             qPrintable(fitted->origin()));
    QVERIFY2(fitted->origin().contains(QStringLiteral("; then y * 2 on ")),
             qPrintable(fitted->origin()));
    // Two layers: the surface, one interface, the end.
    LayerTableWindow* layers = w.layerWindow();
    QVERIFY(layers && layers->hasRun());
    const std::vector<double> b = layers->stack().boundaries();
    // n boundaries enclose n - 1 layers. At least three are needed for b[1] to be an interface;
    // with two it would be the end, and the list set next would hold it twice.
    QVERIFY(b.size() >= 3);
    QVERIFY(layers->stack().setBoundaries({b.front(), b[1], b.back()}));
    layers->refresh();
    QCOMPARE(int(layers->rows().size()), 2);
    layerTable = layerCsv(layers);
    p->zoomTo(10, 200, 1e-3, 1);
    QVERIFY(w.analysisChanged());
    // Answers are queued before the call that asks for them; this one goes to the save's file
    // chooser.
    fake.fileAnswers << file;
    QVERIFY(w.saveAnalysis());
    QVERIFY(!w.analysisChanged());
    p->zoomTo(20, 100, 1e-3, 1);  // a zoom is saved but asks nothing
    QVERIFY(!w.analysisChanged());
    // Back to the range that was saved. The view noted below is compared with the reopened one,
    // which would otherwise be held against 20 to 100 while the file says 10 to 200.
    p->zoomTo(10, 200, 1e-3, 1);
    spectra = curvesOf(w.spectrumPlot());
    profiles = curvesOf(p);
    spectrumView = viewOf(w.spectrumPlot());
    profileView = viewOf(p);
    QVERIFY(w.close());
  }
  QVERIFY(profiles.last().origin.startsWith(QStringLiteral("poly 3 fit of ")));
  fake.calls.clear();
  {
    // This window is given no engine and makes no run, so what it shows comes from the file.
    OmbrelWindow w;
    w.show();
    QVERIFY(w.openAnalysis(file));
    QCOMPARE(fake.messages(), QStringList());
    QCOMPARE(curvesOf(w.spectrumPlot()), spectra);
    QCOMPARE(curvesOf(w.profilePlot()), profiles);
    // The run's curves say how they were made.
    QVERIFY(w.profilePlot()->dataSet(0)->origin().startsWith(
        QStringLiteral("final profile of the run")));
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The views are compared after a paint, so a paint that altered a title or a range would show
    // up here.
    w.spectrumPlot()->repaint();
    w.profilePlot()->repaint();
    QCOMPARE(viewOf(w.spectrumPlot()), spectrumView);
    QCOMPARE(viewOf(w.profilePlot()), profileView);
    QVERIFY(w.profilePlot()->xAxis()->title().contains(QStringLiteral("nm")));
    QVERIFY(w.profilePlot()->isZoomed());
    QVERIFY(w.layerWindow());
    QCOMPARE(layerCsv(w.layerWindow()), layerTable);
    QVERIFY(!w.analysisChanged());

    // Handed on: the bundle unpacked elsewhere runs to the same profiles.
    const QString bundle = s.file("day1.zip");
    // The bundle is made from the reopened analysis, not from the window that made the run.
    QVERIFY(w.exportAnalysisBundle(bundle));
    QVERIFY(w.close());
  }
  QTemporaryDir elsewhere;
  fake.calls.clear();
  fake.fileAnswers << elsewhere.path();
  fake.choiceAnswers << 0;  // take the analysis file's experiment
  {
    OmbrelWindow w;
    QVERIFY(w.openAnalysis(s.file("day1.zip")));
    QCOMPARE(curvesOf(w.profilePlot()), profiles);
    QVERIFY(!w.analysisChanged());
  }
  const QDir e(elsewhere.path());
  // The unpacked deck has to begin with the new folder's wd/. If it still named the first folder,
  // the rerun would work there and the comparison would say nothing about the bundle.
  QVERIFY(readTextFile(e.filePath("Ombrel.exp")).startsWith(e.filePath("wd/").toLocal8Bit()));
  for (const char* t : {"SCOEF.95A", "SCOEF.95B"})
    QVERIFY(copyWritable(sharedData(QString::fromLatin1(t)), e.filePath(QString::fromLatin1(t))));
  // The final profiles the bundle carries, removed before the rerun.
  const QStringList finals =
      QDir(e.filePath("wd")).entryList({QStringLiteral("*.PRO")}, QDir::Files, QDir::Name);
  // The exact count also keeps the loops over this list from passing on an empty one.
  QCOMPARE(finals.size(), 3);
  // With the carried copies gone, the files compared below must have been written by the rerun.
  for (const QString& p : finals) QFile::remove(e.filePath("wd/" + p));
  QProcess run;
  run.setWorkingDirectory(e.path());
  // The engine takes the deck on its standard input. It gets 120000 ms, two minutes, before the
  // wait fails.
  run.setStandardInputFile(e.filePath("Ombrel.exp"));
  run.start(kTarvex, {QStringLiteral("--csv")});
  QVERIFY(run.waitForFinished(120000));
  QCOMPARE(run.exitCode(), 0);
  for (const QString& p : finals)
    QCOMPARE(readTextFile(e.filePath("wd/" + p)), readTextFile(s.file("wd/" + p)));

  // A key of a later Ombrel is read past and written back.
  QJsonObject later = QJsonDocument::fromJson(readTextFile(file)).object();
  later[QStringLiteral("annotations")] =
      QJsonObject{{QStringLiteral("note"), QStringLiteral("kept")}};
  QVERIFY(writeTextFile(file, QJsonDocument(later).toJson()));
  // A spectrum touched since is named and its curves are stale.
  QVERIFY(writeTextFile(s.file("wd/O.SPE"), readTextFile(s.file("wd/O.SPE")) + "\n"));
  fake.calls.clear();
  fake.choiceAnswers << 0;
  OmbrelWindow w;
  QVERIFY(w.openAnalysis(file));
  QCOMPARE(fake.callsOf(RecordingPrompt::Kind::Warning).size(), 1);
  QCOMPARE(fake.callsOf(RecordingPrompt::Kind::Warning).first().text,
           QStringLiteral("Spectra changed since the analysis was saved: wd/O.SPE (changed).\n"
                          "The curves made from them are marked \"(stale)\" until the next Go."));
  QVERIFY(namesOf(w.spectrumPlot()).contains(QStringLiteral("OX (stale)")));
  // O.SPE alone was touched, so staleness is marked curve by curve and not for the whole plot.
  QVERIFY(!namesOf(w.spectrumPlot()).contains(QStringLiteral("HX (stale)")));
  // No file answer is queued: the analysis is saved to the file it was opened from, which is then
  // read back from disk.
  QVERIFY(w.saveAnalysis());
  QCOMPARE(QJsonDocument::fromJson(readTextFile(file))
               .object()[QStringLiteral("annotations")]
               .toObject()[QStringLiteral("note")]
               .toString(),
           QStringLiteral("kept"));
}

namespace {
// A curve that needs no run, for a cheap unsaved change. The plot takes ownership of it.
void addLoadedCurve(OmbrelWindow& w) {
  auto d = std::make_unique<LvDataSet>(QStringLiteral("loaded"), QPen(Qt::blue), 0, 0, QPen());
  d->assign({1, 2, 3}, {4, 5, 6});
  w.spectrumPlot()->addDataSet(std::move(d));
}
const QString kSaveChanges =
    QStringLiteral("The analysis has changes that are not saved.\nSave them?");
}  // namespace

// The answers are button positions: 0 Save, 1 Discard, 2 Cancel. One window goes through the cases
// in turn, and each step starts from what the one before left on the plot.
void TestAnalysisFile::clearAsksBeforeChangesAreLost() {
  ScratchDir s;
  RecordingPrompt fake;
  ScopedPrompt use(&fake);
  const QString file = s.file("a.ombrel");
  OmbrelWindow w;
  addLoadedCurve(w);
  QVERIFY(w.analysisChanged());
  // Cancel keeps everything.
  fake.choiceAnswers << 2;
  QVERIFY(!w.clearAnalysis());
  QCOMPARE(w.spectrumPlot()->dataSetCount(), 1);
  QCOMPARE(fake.callsOf(RecordingPrompt::Kind::Choice).size(), 1);
  QCOMPARE(fake.callsOf(RecordingPrompt::Kind::Choice).first().text, kSaveChanges);
  QCOMPARE(fake.callsOf(RecordingPrompt::Kind::Choice).first().objectName,
           QStringLiteral("Save|Discard|Cancel"));
  // Discard drops them unsaved.
  fake.choiceAnswers << 1;
  QVERIFY(w.clearAnalysis());
  QCOMPARE(w.spectrumPlot()->dataSetCount(), 0);
  QVERIFY(!QFileInfo::exists(file));
  // Save asks for a file, writes it, then clears.
  addLoadedCurve(w);
  fake.choiceAnswers << 0;
  fake.fileAnswers << file;
  QVERIFY(w.clearAnalysis());
  QCOMPARE(w.spectrumPlot()->dataSetCount(), 0);
  QVERIFY(readTextFile(file).contains("\"loaded\""));
  // Clearing also forgets the file, which is why the next Save has to ask for one again.
  QCOMPARE(w.analysisFile(), QString());
  // A cancelled save chooser clears nothing.
  addLoadedCurve(w);
  // Save is chosen but no file answer is queued, which the chooser takes as cancelled.
  fake.choiceAnswers << 0;
  QVERIFY(!w.clearAnalysis());
  QCOMPARE(w.spectrumPlot()->dataSetCount(), 1);
  // Nothing to lose: no question.
  fake.choiceAnswers << 1;
  // This first call discards the curve left by the cancelled save; the second, after the recorded
  // calls are cleared, is the one that must ask nothing.
  QVERIFY(w.clearAnalysis());
  fake.clear();
  QVERIFY(w.clearAnalysis());
  QCOMPARE(fake.callsOf(RecordingPrompt::Kind::Choice).size(), 0);
  QCOMPARE(fake.messages(), QStringList());
}

void TestAnalysisFile::startOffersTheLastAnalysis() {
  ScratchDir s;
  RecordingPrompt fake;
  ScopedPrompt use(&fake);
  const QString file = s.file("a.ombrel");
  {
    OmbrelWindow w;
    addLoadedCurve(w);
    fake.fileAnswers << file;
    QVERIFY(w.saveAnalysis());
  }
  // Saving alone puts the file on the recent list, and the starts below take their offer from
  // there.
  QVERIFY(readRecentAnalyses(s.file("ombrel.recent")).paths == QStringList(file));
  const QString offer = QStringLiteral("Open the last analysis, %1?").arg(file);
  const struct {
    int answer;  // Open, Always open, Not now
    bool opened, reopenLast;
  } cases[] = {{2, false, false}, {0, true, false}, {1, true, true}};
  // The windows share one ombrel.recent, so the order counts: "Always open" comes last because it
  // is remembered, and a start after it would no longer ask.
  for (const auto& c : cases) {
    fake.clear();
    fake.choiceAnswers << c.answer;
    OmbrelWindow w;
    w.offerLastAnalysis();
    const QList<RecordingPrompt::Call> asked = fake.callsOf(RecordingPrompt::Kind::Choice);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().text, offer);
    QCOMPARE(asked.first().objectName, QStringLiteral("Open|Always open|Not now"));
    QCOMPARE(w.analysisFile(), c.opened ? file : QString());
    QCOMPARE(w.spectrumPlot()->dataSetCount(), c.opened ? 1 : 0);
    QCOMPARE(readRecentAnalyses(s.file("ombrel.recent")).reopenLast, c.reopenLast);
  }
  // Remembered: the next start opens it without a question.
  fake.clear();
  OmbrelWindow w;
  w.offerLastAnalysis();
  QCOMPARE(fake.callsOf(RecordingPrompt::Kind::Choice).size(), 0);
  QCOMPARE(w.analysisFile(), file);
  QCOMPARE(namesOf(w.spectrumPlot()), QStringList(QStringLiteral("loaded")));
  // Gone since: nothing offered.
  QVERIFY(QFile::remove(file));
  fake.clear();
  // reopenLast is still set here, yet the missing file is passed over in silence: no prompt of any
  // kind, not merely no question.
  OmbrelWindow later;
  later.offerLastAnalysis();
  QCOMPARE(fake.calls.size(), 0);
  QCOMPARE(later.analysisFile(), QString());
}

// The message column holds the reason alone; refusedFiles puts the sentence with the file's path
// around it and adds the full stop.
void TestAnalysisFile::refusedFiles_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("message");
  QTest::newRow("newer version")
      << QByteArray(R"({"format": "ombrel-analysis", "version": 3})")
      << QStringLiteral(
             "it was written in format version 3 by a newer Ombrel; this version "
             "reads format versions 1 to 2");
  QTest::newRow("damaged") << QByteArray("{\n\"format\": \"ombrel-analysis\",\n\"version\": 2,,\n}")
                           << QStringLiteral("line 3, column 15: unterminated object");
  // Valid JSON in a version that can be read, so it gets past what stops the other two rows and
  // fails on its missing content.
  QTest::newRow("incomplete") << QByteArray(R"({"format": "ombrel-analysis", "version": 2})")
                              << QStringLiteral("\"program\" is missing");
}

void TestAnalysisFile::refusedFiles() {
  QFETCH(QByteArray, text);
  QFETCH(QString, message);
  ScratchDir s;
  RecordingPrompt fake;
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  QVERIFY(writeTextFile(s.file("a.ombrel"), text));
  QVERIFY(!w.openAnalysis(s.file("a.ombrel")));
  // The whole list is compared, so a second message for the same file would fail too.
  QCOMPARE(fake.messages(), QStringList(QStringLiteral("The analysis file %1 is not opened: %2.")
                                            .arg(s.file("a.ombrel"), message)));
  // A refused file does not become the window's current analysis file.
  QCOMPARE(w.analysisFile(), QString());
}

// Supplies main() with the application object that the widgets need. The .moc is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestAnalysisFile)
#include "tst_AnalysisFile.moc"
