// An analysis saved after a real run, reopened in a fresh window, handed on
// as a bundle and rerun elsewhere; the files it refuses.
#include <QtTest>

#include "AnalysisFormat.h"
#include "LvAxis.h"
#include "LvFit.h"
#include "LvGraph.h"
#include "OmbrelWindow.h"
#include "Prompt.h"
#include "ShellTestSupport.h"

#ifndef OMBREL_TARVEX
#define OMBREL_TARVEX ""
#endif

namespace {
const QString kTarvex = QStringLiteral(OMBREL_TARVEX);

struct CurveView {
  QString name, origin;
  std::vector<double> x, y;
  bool operator==(const CurveView& o) const {
    return name == o.name && x == o.x && y == o.y;
  }
};
QList<CurveView> curvesOf(const LvGraph* g) {
  QList<CurveView> out;
  for (int k = 0; k < g->dataSetCount(); ++k)
    out << CurveView{g->dataSet(k)->name(), g->dataSet(k)->origin(), g->dataSet(k)->xValues(),
                     g->dataSet(k)->yValues()};
  return out;
}
}  // namespace

class TestAnalysisFile : public QObject {
  Q_OBJECT
 private slots:
  void savedRunReopensAsItWas();
  void refusedFiles_data();
  void refusedFiles();
};

void TestAnalysisFile::savedRunReopensAsItWas() {
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  ScratchDir s;
  QVERIFY(copyGoldenExperiment(QStringLiteral("realistic_cl_sio2_h_example"), s.path()));
  RecordingPrompt fake;
  ScopedPrompt use(&fake);
  const QString file = s.file("day1.ombrel");
  QList<CurveView> spectra, profiles;
  QString xTitle;
  double xMin = 0, xMax = 0;
  {
    OmbrelWindow w;
    w.setEngineProgram(kTarvex);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(runToEnd(w));
    // A fit of the oxygen profile as the fit dialog makes it, and a linear
    // count axis (the first start is logarithmic).
    LvGraph* p = w.profilePlot();
    LvDataSet* ox = p->dataSet(1);
    auto fit = std::make_unique<LvDataSet>(p->uniqueName(lvFitName(ox->name(), LvFitPolynomial, 3)),
                                           QPen(Qt::red, 1, Qt::DashLine), 0, 5, QPen());
    fit->assign(ox->xValues(), ox->yValues());
    fit->setOrigin(lvFitOrigin(ox->name(), LvFitPolynomial, 3, ox->count(), false, false));
    p->recordEdit(QStringLiteral("Fit"));
    p->addDataSet(std::move(fit));
    w.spectrumPlot()->toggleYAxis();
    p->zoomTo(10, 200, 0, 1);
    QVERIFY(w.analysisChanged());
    fake.fileAnswers << file;
    QVERIFY(w.saveAnalysis());
    QVERIFY(!w.analysisChanged());
    p->zoomTo(20, 100, 0, 1);  // a zoom is saved but asks nothing
    QVERIFY(!w.analysisChanged());
    p->zoomTo(10, 200, 0, 1);
    spectra = curvesOf(w.spectrumPlot());
    profiles = curvesOf(p);
    xTitle = p->xAxis()->title();
    xMin = p->xAxis()->min();
    xMax = p->xAxis()->max();
    QVERIFY(w.close());
  }
  QVERIFY(profiles.last().origin.startsWith(QStringLiteral("poly 3 fit of OX over")));
  fake.calls.clear();
  {
    OmbrelWindow w;
    w.show();
    QVERIFY(w.openAnalysis(file));
    QCOMPARE(fake.messages(), QStringList());
    QCOMPARE(curvesOf(w.spectrumPlot()), spectra);
    QCOMPARE(curvesOf(w.profilePlot()), profiles);
    // The run's curves say how they were made.
    QVERIFY(w.profilePlot()->dataSet(0)->origin().startsWith(QStringLiteral("final profile of the run")));
    QVERIFY(!w.spectrumPlot()->yAxis()->isLogarithmic());
    QCOMPARE(w.profilePlot()->xAxis()->title(), xTitle);
    QVERIFY(w.profilePlot()->isZoomed());
    QCOMPARE(w.profilePlot()->xAxis()->min(), xMin);
    QCOMPARE(w.profilePlot()->xAxis()->max(), xMax);
    QVERIFY(!w.analysisChanged());

    // Handed on: the bundle unpacked elsewhere runs to the same profiles.
    const QString bundle = s.file("day1.zip");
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
  QVERIFY(readTextFile(e.filePath("Ombrel.exp")).startsWith(e.filePath("wd/").toLocal8Bit()));
  for (const char* t : {"SCOEF.95A", "SCOEF.95B"})
    QVERIFY(copyWritable(sharedData(QString::fromLatin1(t)), e.filePath(QString::fromLatin1(t))));
  // The final profiles the bundle carries, removed before the rerun.
  const QStringList finals =
      QDir(e.filePath("wd")).entryList({QStringLiteral("*.PRO")}, QDir::Files, QDir::Name);
  QCOMPARE(finals.size(), 3);
  for (const QString& p : finals) QFile::remove(e.filePath("wd/" + p));
  QProcess run;
  run.setWorkingDirectory(e.path());
  run.setStandardInputFile(e.filePath("Ombrel.exp"));
  run.start(kTarvex, {QStringLiteral("--csv")});
  QVERIFY(run.waitForFinished(120000));
  QCOMPARE(run.exitCode(), 0);
  for (const QString& p : finals)
    QCOMPARE(readTextFile(e.filePath("wd/" + p)), readTextFile(s.file("wd/" + p)));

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
  QVERIFY(!namesOf(w.spectrumPlot()).contains(QStringLiteral("HX (stale)")));
}

void TestAnalysisFile::refusedFiles_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("message");
  QTest::newRow("newer version")
      << QByteArray(R"({"format": "ombrel-analysis", "version": 3})")
      << QStringLiteral("it was written in format version 3 by a newer Ombrel; this version "
                        "reads format versions 1 to 2");
  QTest::newRow("damaged") << QByteArray("{\n\"format\": \"ombrel-analysis\",\n\"version\": 2,,\n}")
                           << QStringLiteral("line 3, column 15: unterminated object");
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
  QCOMPARE(fake.messages(),
           QStringList(QStringLiteral("The analysis file %1 is not opened: %2.")
                           .arg(s.file("a.ombrel"), message)));
  QCOMPARE(w.analysisFile(), QString());
}

QTEST_MAIN(TestAnalysisFile)
#include "tst_AnalysisFile.moc"
