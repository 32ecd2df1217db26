// The run sequence go(): from the deck in the current directory through the
// engine to the spectra and the final profiles in the plots. The example runs
// start the real tarvex; stand-in engines (small shell scripts started as
// programs) cover the outcomes the real one gives only with effort: missing
// profiles, a long run that is cancelled, stale status files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>
#include <cerrno>
#include <cmath>

#include "DataSetColor.h"
#include "DeckScan.h"
#include "EngineRun.h"
#include "ExperimentalSetupImpl.h"
#include "LvAxis.h"
#include "OmbrelWindow.h"
#include "Prompt.h"
#include "RunCheck.h"
#include "ShellTestSupport.h"
#include "folderlock.h"

#ifndef OMBREL_TARVEX
#define OMBREL_TARVEX ""
#endif

namespace {

const QString kTarvex = QStringLiteral(OMBREL_TARVEX);

// A small deck in the dialog's layout; %1 is the working directory line, %2
// the element count, %3 the element records, %4 the mode line.
QByteArray smallDeck(
    const QString& dir, int n, const QString& elements, const QString& mode,
    const QString& monitor = QStringLiteral("SI 28 14 45 1 AL 0 7.5 120 0.1 ERD 100 200 SI.SPE")) {
  return QStringLiteral("%1\nrun.log\nsample\nCL 35 17 15 30 1 10 5.2 1\n%5\n%2\n%3%4\n")
      .arg(dir)
      .arg(n)
      .arg(elements, mode, monitor)
      .toLatin1();
}

const QString kThreeElements = QStringLiteral(
    "HX 1 1 45 1 AL 0 7.5 120 0.1 ERD H.SPE\n"
    "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD O.SPE\n"
    "SI 28 14 45 1 AL 0 7.5 120 0.1 ERD SI.SPE\n");

// The 1024 lines the engine reads, counts in the first three channels.
const QByteArray kSpectrum = [] {
  QByteArray b = "1 10\n2 20\n3 30\n";
  for (int k = 4; k <= 1024; ++k) b += QByteArray::number(k) + " 0\n";
  return b;
}();
const QByteArray kProfile = "-50. 0\n-40. 5000\n-30. 10000\n";

// Go looks for the stopping tables the engine reads; an engine that reads
// none gets stand-ins (erdsim cannot use them).
void writeStandInTables(const ScratchDir& s) {
  for (const char* t : {"SCOEF.95A", "SCOEF.95B"})
    if (!QFile::exists(s.file(QString::fromLatin1(t))))
      writeTextFile(s.file(QString::fromLatin1(t)), "stand-in\n");
}

// A stand-in engine: reads the deck, marks the start, runs body, and ends
// with the status finalStatus (nothing written when empty).
QString fakeEngine(const ScratchDir& s, const QString& body,
                   const QString& finalStatus = QStringLiteral("101")) {
  QString script = QStringLiteral("#!/bin/sh\ncat > deck.seen\nprintf ' 0\\n' > PROGRESS.ERD\n") +
                   body + QLatin1Char('\n');
  if (!finalStatus.isEmpty())
    script += QStringLiteral("printf ' %1\\n' > PROGRESS.ERD\n").arg(finalStatus);
  const QString name = s.file(QStringLiteral("fake-tarvex"));
  writeTextFile(name, script.toLatin1());
  writeStandInTables(s);
  QFile::setPermissions(name, QFile::permissions(name) | QFileDevice::ExeOwner);
  return name;
}

void writeSmallSpectra(const ScratchDir& s) {
  for (const char* f : {"wd/H.SPE", "wd/O.SPE", "wd/SI.SPE"})
    writeTextFile(s.file(QString::fromLatin1(f)), kSpectrum);
}

void checkPens(const QList<LvDataSet*>& sets, const QList<int>& colourIndex) {
  QCOMPARE(sets.size(), colourIndex.size());
  for (int i = 0; i < sets.size(); ++i) {
    QCOMPARE(sets[i]->linePen().color(), dataSetColor(colourIndex[i]));
    QCOMPARE(sets[i]->linePen().width(), 1);
    QCOMPARE(sets[i]->linePen().style(), Qt::SolidLine);
    QCOMPARE(sets[i]->symbolKind(), 0);
    QCOMPARE(sets[i]->symbolSize(), 5.0);
  }
}

// The data set holds the file's two columns, y divided by yDivisor.
void checkHoldsFile(const LvDataSet* d, const QString& file, double yDivisor) {
  const Columns c = readTwoColumns(file);
  QVERIFY2(!c.x.isEmpty(), qPrintable(file));
  QCOMPARE(d->count(), int(c.x.size()));
  for (int i = 0; i < d->count(); ++i) {
    QCOMPARE(d->x(i), c.x[i]);
    QCOMPARE(d->y(i), c.y[i] / yDivisor);
  }
}

}  // namespace

class TestRunSequence : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void exampleRunShowsSpectraAndFinalProfiles();
  void bundledExampleRun();
  void matrixPassLoadsTheMatrixProfiles();
  void twentyElementRunPicture();
  void engineErrorGivesOneMessage();
  void missingSpectrumStopsBeforeTheEngine();
  void missingDeckDoesNothing();
  void malformedDeckIsReported();
  void tooManyIterationsAreRefused();
  void missingProfileKeepsTheOtherColours();
  void anySpectrumNameWorks();
  void failedCheckIsReportedAndTheRunStillEnds();
  void zeroElementsAreRefusedAsByTheEngine();
  void refusalQuotesTheEngine_data();
  void refusalQuotesTheEngine();
  void staleStatusFileDoesNotPassForSuccess();
  void deckInTheCurrentDirectoryIsNotRewritten();
  void progressIsShownAndCancelStopsTheRun();
  void engineThatCannotStartIsReported();
  void engineWordsShownOnFailure_data();
  void engineWordsShownOnFailure();
  void failureWhateverTheFilesSay_data();
  void failureWhateverTheFilesSay();
  void refusedBeforeTheEngine_data();
  void refusedBeforeTheEngine();
  void archiveIsTheDeckTheEngineRead();
  void roadFromSetupToResults();
  void windowClosedDuringARunEndsTheEngine();
  void cancelLeavesNoTemporaryFiles();
  void engineDeafToTheStopIsKilled();
  void enterDoesNotPressCancel_data();
  void enterDoesNotPressCancel();
  void closingDuringARunAsksFirst();
  void quitDuringTheCheck_data();
  void quitDuringTheCheck();
  void simPlaceThatIsNoFileIsRefused_data();
  void simPlaceThatIsNoFileIsRefused();
  void residualPlotFollowsTheSpectrumZoom();
  void residualsFollowTheSpectraIntoEnergy();
  void physicsChoiceGoesToTheEngine();
  void physicsRefusedBeforeTheEngine_data();
  void physicsRefusedBeforeTheEngine();
  void checkGetsTheRunsStopping();

 private:
  RecordingPrompt fake;
};

void TestRunSequence::init() {
  fake.calls.clear();
  fake.questionAnswers.clear();
  fake.choiceAnswers.clear();
  fake.fileAnswers.clear();
}

void TestRunSequence::exampleRunShowsSpectraAndFinalProfiles() {
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  ScratchDir s;
  QVERIFY(copyGoldenExperiment(QStringLiteral("realistic_cl_sio2_h_example"), s.path()));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(kTarvex);
  w.resize(1200, 800);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));

  QVERIFY(runToEnd(w));
  QCOMPARE(fake.messages(), QStringList());
  QCOMPARE(w.lastLogFile(), QStringLiteral("wd/run12.log"));
  QCOMPARE(readTextFile(s.file("PROGRESS.ERD")), QByteArray(" 101\n"));
  // The hidden setup dialog left a copy of the deck in the working directory.
  QVERIFY(QFile::exists(s.file("wd/Ombrel.exp")));

  const QStringList elements = {"HX", "OX", "SI"};
  const QStringList spectra = {"H.SPE", "O.SPE", "SI.SPE"};
  // The measured spectra, then the spectra the final profiles predict (the
  // check of the run; H's profile is empty, so it has no compared channels).
  QCOMPARE(namesOf(w.spectrumPlot()).mid(0, 3), elements);
  QCOMPARE(namesOf(w.spectrumPlot()).size(), 6);
  QCOMPARE(namesOf(w.spectrumPlot())[3], QStringLiteral("HX simulated, chi2/N -"));
  QList<LvDataSet*> sets = dataSetsOf(w.spectrumPlot()).mid(0, 3);
  checkPens(sets, {0, 1, 2});
  for (int i = 0; i < 3; ++i) {
    QCOMPARE(sets[i]->count(), 1024);
    checkHoldsFile(sets[i], s.file("wd/" + spectra[i]), 1.0);
  }
  // Three iterations: the final profiles are 3H.PRO, 3O.PRO, 3SI.PRO.
  QCOMPARE(namesOf(w.profilePlot()), elements);
  sets = dataSetsOf(w.profilePlot());
  checkPens(sets, {0, 1, 2});
  const QStringList profiles = {"3H.PRO", "3O.PRO", "3SI.PRO"};
  for (int i = 0; i < 3; ++i) {
    QCOMPARE(sets[i]->count(), 1024);
    QCOMPARE(sets[i]->x(0), -50.0);
    checkHoldsFile(sets[i], s.file("wd/" + profiles[i]), 10000.0);
  }

  // A second run: keep the spectra, clear the profiles. Each button says
  // what it does; Enter (the first) and Esc both keep the curves.
  fake.choiceAnswers = {0, 1};
  QVERIFY(runToEnd(w));
  QCOMPARE(fake.messages(), QStringList({"Clear energy spectrum graph?", "Clear profile graph?"}));
  for (const RecordingPrompt::Call& c : fake.calls) {
    QCOMPARE(c.caption, QStringLiteral("Ombrel"));
    QCOMPARE(c.objectName, QStringLiteral("&Keep the curves beside the new ones|&Clear the graph"));
    QCOMPARE(c.dir, QStringLiteral("0"));  // the escape
  }
  // The spectra kept from the first run (with the first check's simulated
  // spectra) say so in the legend; the new ones take the next colours.
  const QStringList previous = {"HX (previous run)", "OX (previous run)", "SI (previous run)"};
  const QStringList names = namesOf(w.spectrumPlot());
  QCOMPARE(names.size(), 12);
  QCOMPARE(names.mid(0, 3), previous);
  QCOMPARE(names.mid(6, 3), elements);
  const QList<LvDataSet*> all = dataSetsOf(w.spectrumPlot());
  checkPens(all.mid(0, 3) + all.mid(6, 3), {0, 1, 2, 6, 7, 8});
  // An element keeps one colour through the run: its profile takes its spectrum's.
  QCOMPARE(namesOf(w.profilePlot()), elements);
  checkPens(dataSetsOf(w.profilePlot()), {6, 7, 8});
  // A third run keeping everything: no two curves share a name, and the new
  // measured spectra and profiles take the colours after the kept curves.
  fake.choiceAnswers = {0, 0};
  QVERIFY(runToEnd(w));
  for (LvGraph* g : {w.spectrumPlot(), w.profilePlot()}) {
    const QStringList n = namesOf(g);
    QCOMPARE(QSet<QString>(n.begin(), n.end()).size(), n.size());
  }
  QCOMPARE(namesOf(w.spectrumPlot()).mid(12, 3), elements);
  checkPens(dataSetsOf(w.spectrumPlot()).mid(12, 3), {12, 13, 14});
  QCOMPARE(namesOf(w.profilePlot()), previous + elements);
  checkPens(dataSetsOf(w.profilePlot()).mid(3, 3), {12, 13, 14});
}

void TestRunSequence::bundledExampleRun() {
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  const QDir examples(QStringLiteral(OMBREL_SOURCE_DIR "/examples"));
  if (!examples.exists(QStringLiteral("Ombrel.exp"))) QSKIP("no bundled example");
  ScratchDir s;
  QVERIFY(QDir(s.path()).mkpath(QStringLiteral("wd")));
  QVERIFY(copyWritable(examples.filePath(QStringLiteral("Ombrel.exp")), s.file("Ombrel.exp")));
  for (const QString& f : QDir(examples.filePath(QStringLiteral("wd"))).entryList(QDir::Files))
    QVERIFY(copyWritable(examples.filePath(QStringLiteral("wd/") + f), s.file("wd/" + f)));
  for (const char* t : {"SCOEF.95A", "SCOEF.95B"})
    QVERIFY(copyWritable(sharedData(QString::fromLatin1(t)), s.file(QString::fromLatin1(t))));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(kTarvex);
  w.resize(1200, 760);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(runToEnd(w));
  QCOMPARE(fake.messages(), QStringList());
  QCOMPARE(namesOf(w.spectrumPlot()).mid(0, 3), QStringList({"HX", "OX", "SI"}));
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"HX", "OX", "SI"}));
  const QList<LvDataSet*> sets = dataSetsOf(w.profilePlot());
  for (int i = 0; i < 3; ++i) QCOMPARE(sets[i]->count(), 1024);
  checkHoldsFile(sets[2], s.file("wd/3SI.PRO"), 10000.0);

  // Titles with the deck's units, and both plots shown where the data are.
  QCOMPARE(w.spectrumPlot()->xAxis()->title(), QStringLiteral("Energy (channel)"));
  QCOMPARE(w.spectrumPlot()->yAxis()->title(), QStringLiteral("Counts"));
  QCOMPARE(w.profilePlot()->xAxis()->title(), QStringLiteral("Depth (E16 at/cm2)"));
  QCOMPARE(w.profilePlot()->yAxis()->title(), QStringLiteral("Concentration (at. fraction)"));
  for (LvGraph* g : {w.spectrumPlot(), w.profilePlot()}) {
    QVERIFY(!g->isZoomed());
    double lo = 0, hi = 0, first = 1e300, last = -1e300;
    bool any = false;
    for (const LvDataSet* d : dataSetsOf(g))
      for (int i = 0; i < d->count(); ++i) {
        first = std::min(first, d->x(i));
        last = std::max(last, d->x(i));
        if (d->y(i) != 0) {
          lo = any ? std::min(lo, d->x(i)) : d->x(i);
          hi = any ? std::max(hi, d->x(i)) : d->x(i);
          any = true;
        }
      }
    QVERIFY(any);
    g->autoscale();
    QCOMPARE(g->xAxis()->min(), std::max(first, lo - 0.05 * (hi - lo)));
    QCOMPARE(g->xAxis()->max(), std::min(last, hi + 0.05 * (hi - lo)));
  }

  // The check: the simulated spectra dashed over the measured ones, chi2/N of
  // each in its name, and the residuals of the compared channels below.
  const QList<LvDataSet*> spectra = dataSetsOf(w.spectrumPlot());
  QCOMPARE(spectra.size(), 6);
  const QRegularExpression simulated(
      QStringLiteral("^(HX|OX|SI) simulated, chi2/N ([0-9.]+) over ([0-9]+) channels$"));
  QVERIFY(w.residualPlot());
  QCOMPARE(w.residualPlot()->xAxis()->title(), QStringLiteral("Energy (channel)"));
  QCOMPARE(w.residualPlot()->yAxis()->title(), QStringLiteral("Residual (\u03c3)"));
  const QList<LvDataSet*> residuals = dataSetsOf(w.residualPlot());
  QCOMPARE(residuals.size(), 3);
  for (int i = 0; i < 3; ++i) {
    const QRegularExpressionMatch m = simulated.match(spectra[3 + i]->name());
    QVERIFY2(m.hasMatch(), qPrintable(spectra[3 + i]->name()));
    QCOMPARE(m.captured(1), namesOf(w.spectrumPlot())[i]);
    QVERIFY2(m.captured(2).toDouble() < 2.0, qPrintable(spectra[3 + i]->name()));
    QCOMPARE(spectra[3 + i]->linePen().style(), Qt::DashLine);
    QCOMPARE(spectra[3 + i]->linePen().color(), dataSetColor(i));
    QVERIFY(spectra[3 + i]->count() > 100);
    QCOMPARE(residuals[i]->name(), spectra[i]->name() + QStringLiteral(" chi2/N ") + m.captured(2) +
                                       QStringLiteral(" over ") + m.captured(3) +
                                       QStringLiteral(" channels"));
    // One residual for each channel chi2/N is taken over.
    QCOMPARE(residuals[i]->count(), m.captured(3).toInt());
    QVERIFY(residuals[i]->count() > 150);
    // Drawn in the entry of its measured spectrum, over compared channels
    // only (those with residuals): no partly simulated channel at the ends.
    const LvDataSet* sim = spectra[3 + i];
    QCOMPARE(sim->legendSharedWith(), spectra[i]->serial());
    QVERIFY(sim->x(0) >= residuals[i]->x(0));
    QVERIFY(sim->x(sim->count() - 1) <= residuals[i]->x(residuals[i]->count() - 1));
    // Residuals as the check computes them, from the plotted spectra (the
    // simulated one starts where it holds counts).
    const int first = static_cast<int>(sim->x(0)) - 1;
    const int j = residuals[i]->count() / 2;
    const int k = static_cast<int>(residuals[i]->x(j)) - 1;
    // Outside the simulated data set the simulation holds no counts.
    const bool inside = k >= first && k - first < sim->count();
    if (inside) QCOMPARE(sim->x(k - first), double(k + 1));
    const double meas = spectra[i]->y(k), expected = inside ? sim->y(k - first) : 0.0;
    QVERIFY(qAbs(residuals[i]->y(j) - (meas - expected) / std::sqrt(std::max(expected, 1.0))) <
            1e-6);
  }

  // One legend entry per element, solid and dashed.
  w.spectrumPlot()->grab();
  QCOMPARE(w.spectrumPlot()->legend().entryCount(), 3);

  // The views of the profiles: uncertainty band, at.%, depth in ug/cm2.
  w.setUncertaintyShown(true);
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"HX", "OX", "SI", "HX-sigma", "HX+sigma",
                                                  "OX-sigma", "OX+sigma", "SI-sigma", "SI+sigma"}));
  {
    const QList<LvDataSet*> p = dataSetsOf(w.profilePlot());
    const int k = 30;  // in the substrate
    QVERIFY(p[7]->y(k) < p[2]->y(k) && p[2]->y(k) < p[8]->y(k));
    QCOMPARE(p[7]->linePen().style(), Qt::DotLine);
    // The band is drawn in its profile's legend entry, which finds a
    // corner of the plot.
    w.profilePlot()->grab();
    QCOMPARE(w.profilePlot()->legend().entryCount(), 3);
    const QRect box = w.profilePlot()->legend().box(), plot = w.profilePlot()->plotRect();
    const int slack = box.width() / 2;
    QVERIFY(box.left() - plot.left() < slack || plot.right() - box.right() < slack);
    QVERIFY(box.top() - plot.top() < slack || plot.bottom() - box.bottom() < slack);
  }
  // The band goes into the plot's multi-column export, two columns per element.
  fake.fileAnswers << s.file("profiles.txt");
  w.writeDepthProfilesMultiColumn();
  {
    const QList<QByteArray> lines = readTextFile(s.file("profiles.txt")).split('\n');
    QVERIFY(lines.size() > 1024);
    QCOMPARE(lines[0],
             QByteArray("depth HX OX SI HX-sigma HX+sigma OX-sigma OX+sigma SI-sigma SI+sigma"));
  }
  w.setUncertaintyShown(false);
  w.setAtomicPercent(true);
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"HX (at.%)", "OX (at.%)", "SI (at.%)"}));
  QCOMPARE(w.profilePlot()->yAxis()->title(), QStringLiteral("Concentration (at.%)"));
  {
    const QList<LvDataSet*> p = dataSetsOf(w.profilePlot());
    for (int k : {8, 20, 40}) QVERIFY(qAbs(p[0]->y(k) + p[1]->y(k) + p[2]->y(k) - 100) < 1e-9);
    // The silicon substrate at 100 at.% lies below the top of the axis.
    double most = 0;
    for (int k = 0; k < p[2]->count(); ++k) most = std::max(most, p[2]->y(k));
    QCOMPARE(most, 100.0);
    w.profilePlot()->grab();
    QVERIFY(w.profilePlot()->yAxis()->tickEnd() > 100.0);
  }
  w.setAtomicPercent(false);
  QCOMPARE(w.profilePlot()->yAxis()->title(), QStringLiteral("Concentration (at. fraction)"));
  w.setDepthUnit(DepthUnit::UgCm2);
  {
    const QList<LvDataSet*> p = dataSetsOf(w.profilePlot());
    QCOMPARE(p[0]->x(5), 0.0);
    // The first step of 10E16 at/cm2 in the matrix of the last pass (SiO2 with H).
    QVERIFY(p[0]->x(6) > 10 * 15 * 0.0166 && p[0]->x(6) < 10 * 28.1 * 0.0166);
    QCOMPARE(p[1]->x(6), p[0]->x(6));
    QCOMPARE(w.profilePlot()->xAxis()->title(), QStringLiteral("Depth (ug/cm2)"));
  }
  QCOMPARE(readTextFile(s.file("ombrel.view")),
           QByteArray("depth ug\nat-percent 0\nuncertainty 0\ndensity 0\nspectra channel\n"));
  fake.calls.clear();
  w.setDepthUnit(DepthUnit::Nm);  // no density given
  QCOMPARE(fake.messages(), QStringList({"A depth in nm needs the density of the sample."}));
  QCOMPARE(w.profileView().unit, DepthUnit::UgCm2);
  // The density typed in the View menu gives nm: 1 ug/cm2 at 2.5 g/cm3 is 4 nm.
  const double ug6 = dataSetsOf(w.profilePlot())[0]->x(6);
  auto* density = w.findChild<QLineEdit*>(QStringLiteral("SampleDensityEdit"));
  QVERIFY(density);
  density->setText(QStringLiteral("2.5"));
  emit density->editingFinished();
  QCOMPARE(w.profileView().density, 2.5);
  w.setDepthUnit(DepthUnit::Nm);
  QCOMPARE(w.profileView().unit, DepthUnit::Nm);
  QVERIFY(qAbs(dataSetsOf(w.profilePlot())[0]->x(6) - ug6 * 4) < 1e-9);
  QCOMPARE(w.profilePlot()->xAxis()->title(), QStringLiteral("Depth (nm)"));
  QCOMPARE(readTextFile(s.file("ombrel.view")),
           QByteArray("depth nm\nat-percent 0\nuncertainty 0\ndensity 2.5\nspectra channel\n"));
  // The CSV of that view in at.% with its uncertainty: each unit once, one
  // sigma column per element (the band's curves are left out), and the
  // density and the normalisation in the comment block.
  w.setAtomicPercent(true);
  w.setUncertaintyShown(true);
  QVERIFY(dataSetsOf(w.profilePlot())[0]->hasYSigma());
  fake.fileAnswers << s.file("profiles.csv");
  w.writeDepthProfilesCsv();
  {
    const QList<QByteArray> lines = readTextFile(s.file("profiles.csv")).split('\n');
    const int header = int(std::find_if(lines.begin(), lines.end(),
                                        [](const QByteArray& l) { return !l.startsWith('#'); }) -
                           lines.begin());
    QCOMPARE(lines[header], QByteArray("Depth (nm),HX (at.%),HX sigma (at.%),OX (at.%),"
                                       "OX sigma (at.%),SI (at.%),SI sigma (at.%)"));
    QCOMPARE(lines[header - 3],
             QByteArray("# depth in nm from the ug/cm2 of the results tables with the sample "
                        "density 2.5 g/cm3 (one density for the whole sample)"));
    QCOMPARE(lines[header - 2], QByteArray("# concentration normalised to 100 at.% of the "
                                           "detected elements at each depth"));
    QCOMPARE(lines[header - 1],
             QByteArray("# sigma the counting uncertainty of the concentration, one standard "
                        "deviation, in the concentration's unit"));
    // A row in the substrate: the sigma is the one of the plotted curve.
    const QList<QByteArray> row = lines[header + 31].split(',');
    QCOMPARE(row.size(), 7);
    const LvDataSet* si = dataSetsOf(w.profilePlot())[2];
    QCOMPARE(row[0].toDouble(), si->x(30));
    QCOMPARE(row[5].toDouble(), si->y(30));
    QCOMPARE(row[6].toDouble(), si->ySigma()[30]);
    QVERIFY(si->ySigma()[30] > 0);
  }
  w.setUncertaintyShown(false);
  w.setAtomicPercent(false);
  // The density typed in the setup dialog, which shows the one in use, is
  // the same value: after OK the nm axis uses it (1 ug/cm2 at 5 g/cm3 is
  // 2 nm); emptied, there is none and the depth goes back to the deck's unit.
  const auto typeDensityAndOk = [&](const QString& typed) {
    QString shown;
    QTimer::singleShot(0, &w, [&]() {
      auto* d = qobject_cast<ExperimentalSetupImpl*>(QApplication::activeModalWidget());
      QVERIFY(d);
      auto* edit = d->findChild<QLineEdit*>(QStringLiteral("SampleDensityEdit"));
      QVERIFY(edit);
      shown = edit->text();
      edit->setText(typed);
      d->findChild<QPushButton*>(QStringLiteral("buttonOk"))->click();
    });
    w.experimentalSetup();
    return shown;
  };
  QCOMPARE(typeDensityAndOk(QStringLiteral("5")), QStringLiteral("2.5"));
  QCOMPARE(fake.messages(), QStringList({"A depth in nm needs the density of the sample."}));
  QCOMPARE(w.profileView().density, 5.0);
  QCOMPARE(w.profileView().unit, DepthUnit::Nm);
  QVERIFY(qAbs(dataSetsOf(w.profilePlot())[0]->x(6) - ug6 * 2) < 1e-9);
  QCOMPARE(density->text(), QStringLiteral("5"));
  QCOMPARE(readTextFile(s.file("ombrel.view")),
           QByteArray("depth nm\nat-percent 0\nuncertainty 0\ndensity 5\nspectra channel\n"));
  QCOMPARE(typeDensityAndOk(QString()), QStringLiteral("5"));
  QCOMPARE(w.profileView().density, 0.0);
  QCOMPARE(w.profileView().unit, DepthUnit::Deck);
  QCOMPARE(density->text(), QString());
  QCOMPARE(fake.messages(), QStringList({"A depth in nm needs the density of the sample."}));
  w.setSampleDensity(2.5);
  w.setDepthUnit(DepthUnit::Nm);
  // A title of the user's own stays through a change of the view.
  w.profilePlot()->xAxis()->setTitle(QStringLiteral("z (nm)"));
  w.setDepthUnit(DepthUnit::Deck);
  QCOMPARE(w.profilePlot()->xAxis()->title(), QStringLiteral("z (nm)"));
  w.profilePlot()->xAxis()->setTitle(QStringLiteral("Depth (nm)"));
  w.setDepthUnit(DepthUnit::Deck);
  QCOMPARE(w.profilePlot()->xAxis()->title(), QStringLiteral("Depth (E16 at/cm2)"));
  // A deletion in the plot taken back by Undo: the view still knows its curves.
  w.profilePlot()->deleteSelectedDataSet();
  QCOMPARE(w.profilePlot()->dataSetCount(), 2);
  w.profilePlot()->undo();
  w.setAtomicPercent(true);
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"HX (at.%)", "OX (at.%)", "SI (at.%)"}));
  w.setAtomicPercent(false);
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"HX", "OX", "SI"}));

  // A picture of the window after the run, for the documentation.
  const QByteArray shot = qgetenv("OMBREL_SCREENSHOT");
  if (!shot.isEmpty()) {
    QVERIFY(w.spectrumPlot()->yAxis()->isLogarithmic());  // as a first start shows the counts
    QTest::qWait(200);
    QVERIFY(w.grab().save(QString::fromLocal8Bit(shot)));
  }

  // The engine's own profile file read back: the same curve as the run's.
  fake.fileAnswers << s.file("wd/3O.PRO");
  QVERIFY(w.readDepthProfiles());
  const QList<LvDataSet*> all = dataSetsOf(w.profilePlot());
  QCOMPARE(all.size(), 4);
  QCOMPARE(all[3]->name(), QStringLiteral("3O.PRO (E16 at/cm2)"));  // read in the deck's unit
  QCOMPARE(all[3]->count(), all[1]->count());
  for (int i = 0; i < all[1]->count(); ++i) {
    QCOMPARE(all[3]->x(i), all[1]->x(i));
    QCOMPARE(all[3]->y(i), all[1]->y(i));
  }
  // In another depth unit it goes on the run's scale with the run's curves,
  // and back.
  fake.clear();
  for (DepthUnit unit : {DepthUnit::UgCm2, DepthUnit::E15AtCm2, DepthUnit::Deck}) {
    w.setDepthUnit(unit);
    const QList<LvDataSet*> now = dataSetsOf(w.profilePlot());
    const LvDataSet* o = nullptr;
    const LvDataSet* read = nullptr;
    for (const LvDataSet* d : now) {
      if (d->name() == QStringLiteral("OX")) o = d;
      if (d->name() == QStringLiteral("3O.PRO (E16 at/cm2)")) read = d;
    }
    QVERIFY(o && read);
    QCOMPARE(read->count(), o->count());
    for (int i = 0; i < o->count(); ++i) QVERIFY(qAbs(read->x(i) - o->x(i)) < 1e-9);
  }
  QCOMPARE(fake.messages(), QStringList());

  // A run that fails: the residuals of the last check say they are the
  // previous run's, like every other curve.
  const QStringList checked = namesOf(w.residualPlot());
  QVERIFY(writeTextFile(s.file("SCOEF.95A"), ""));
  fake.clear();
  fake.choiceAnswers = {1};  // clear the spectra
  QVERIFY(!runToEnd(w));
  QStringList previous;
  for (const QString& n : checked) previous << n + QStringLiteral(" (previous run)");
  QCOMPARE(namesOf(w.residualPlot()), previous);
  // Nor does another view bring the earlier run's profiles back as new ones.
  const QStringList profilesBefore = namesOf(w.profilePlot());
  for (const QString& n : profilesBefore) QVERIFY2(n.endsWith(" (previous run)"), qPrintable(n));
  w.setAtomicPercent(true);
  w.setUncertaintyShown(true);
  QCOMPARE(namesOf(w.profilePlot()), profilesBefore);
}

// The benchmark's 20-element experiment (spectra simulated by erdsim), as the
// first Go shows it: a picture for the documentation when
// OMBREL_SCREENSHOT_20 names the file.
void TestRunSequence::twentyElementRunPicture() {
  const QByteArray shot = qgetenv("OMBREL_SCREENSHOT_20");
  if (shot.isEmpty()) QSKIP("set OMBREL_SCREENSHOT_20 to write the picture of a 20-element run");
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  const QString erdsim = QFileInfo(kTarvex).dir().filePath(QStringLiteral("erdsim"));
  ScratchDir s;
  QProcess p;
  p.setWorkingDirectory(s.path());
  p.start(QStringLiteral("python3"), {QStringLiteral(OMBREL_SOURCE_DIR "/bench/make_deck.py"),
                                      s.path(), QStringLiteral("--step"), QStringLiteral("3"),
                                      QStringLiteral("--iterations"), QStringLiteral("1")});
  QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
  QVERIFY(QDir(s.path()).mkpath(QStringLiteral("wd")));
  for (const char* t : {"SCOEF.95A", "SCOEF.95B"})
    QVERIFY(copyWritable(sharedData(QString::fromLatin1(t)), s.file(QString::fromLatin1(t))));
  p.start(erdsim, {QStringLiteral("--quiet"), QStringLiteral("--noise"), QStringLiteral("--seed"),
                   QStringLiteral("7"), QStringLiteral("--fwhm"), QStringLiteral("30"),
                   QStringLiteral("bench.exp"), QStringLiteral("sample.txt")});
  QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
  QVERIFY(QFile::rename(s.file("bench.exp"), s.file("Ombrel.exp")));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(kTarvex);
  w.resize(1200, 760);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(runToEnd(w));
  QCOMPARE(w.profilePlot()->dataSetCount(), 20);
  QVERIFY(w.spectrumPlot()->yAxis()->isLogarithmic());  // as a first start shows the counts
  QTest::qWait(200);
  for (LvGraph* g : {w.spectrumPlot(), w.profilePlot()})
    QVERIFY(g->plotRect().contains(g->legend().box()));
  QVERIFY(w.grab().save(QString::fromLocal8Bit(shot)));
}

void TestRunSequence::matrixPassLoadsTheMatrixProfiles() {
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  ScratchDir s;
  QVERIFY(copyGoldenExperiment(QStringLiteral("realistic_cl_sio2_h_example"), s.path()));
  // A deck written by hand for one pass over a matrix of uniform composition.
  QByteArray deck = readTextFile(s.file("Ombrel.exp"));
  deck.replace("3 XXXXX   0   0\n", "-2 SIO2 2 0\n0.333 16 OX\n0.667 28 SI\n");
  QVERIFY(writeTextFile(s.file("Ombrel.exp"), deck));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(kTarvex);
  QVERIFY(runToEnd(w));
  QCOMPARE(fake.messages(), QStringList());
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"HX", "OX", "SI"}));
  const QList<LvDataSet*> sets = dataSetsOf(w.profilePlot());
  checkHoldsFile(sets[1], s.file("wd/CO.PRO"), 10000.0);
  checkHoldsFile(sets[2], s.file("wd/CSI.PRO"), 10000.0);
  // The dialog cannot write a matrix deck: the copy is the deck itself.
  QCOMPARE(readTextFile(s.file("wd/Ombrel.exp")), deck);
}

void TestRunSequence::engineErrorGivesOneMessage() {
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  ScratchDir s;
  QVERIFY(copyGoldenExperiment(QStringLiteral("fail_monitor_missing"), s.path()));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(kTarvex);
  w.profilePlot()->addDataSet(
      std::make_unique<LvDataSet>(QStringLiteral("OX"), QPen(), 0, 1, QPen()));
  fake.actionAnswers = {true};  // "Show log"
  QVERIFY(!runToEnd(w));
  const QStringList m = fake.messages();
  QCOMPARE(m.size(), 1);
  QCOMPARE(fake.calls[0].caption, QStringLiteral("Ombrel"));
  QCOMPARE(fake.calls[0].objectName, QStringLiteral("Show log"));
  // The reason, the end of the screen output and the log's last block.
  QVERIFY2(m[0].startsWith(
               "An error occurred in Tarvex: its status file PROGRESS.ERD holds -1, not 101.\n\n"
               "Screen output:\n"),
           qPrintable(m[0]));
  QVERIFY2(m[0].contains("\n   RUN STOPPED\n"), qPrintable(m[0]));
  // The reason of the stop comes before the engine's closing records.
  QVERIFY2(m[0].contains("\nEnd of the log wd/run.log:\n"), qPrintable(m[0]));
  QVERIFY2(m[0].endsWith("\n   --------------\n   FILE\n   wd/MONITOR.SPE\n    DOES NOT EXIST\n  \n"
                         "            FILE MONITOR.SPE            DOES NOT EXIST\n  \n"
                         "            MONITOR UNAVAILABLE; EXITING"),
           qPrintable(m[0]));
  QCOMPARE(readTextFile(s.file("PROGRESS.ERD")), QByteArray(" -1\n"));
  QCOMPARE(namesOf(w.spectrumPlot()), QStringList({"OX", "SI"}));
  // No earlier curve passes for this run's result.
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"OX (previous run)"}));
  // The button opened the whole log.
  QTextBrowser* log = w.lastLogViewer();
  QVERIFY(log);
  QCOMPARE(log->toPlainText(), QString::fromLocal8Bit(readTextFile(s.file("wd/run.log"))));
  delete log;
}

void TestRunSequence::missingSpectrumStopsBeforeTheEngine() {
  ScratchDir s;
  writeSmallSpectra(s);
  QFile::remove(s.file("wd/SI.SPE"));
  QVERIFY(
      writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 3, kThreeElements, "3 XXXXX   0   0")));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  QVERIFY(!runToEnd(w));
  QCOMPARE(fake.messages(), QStringList({"The spectrum file wd/SI.SPE does not exist.\n"
                                         "The conversion is not started."}));
  QCOMPARE(namesOf(w.spectrumPlot()), QStringList());  // no spectrum of a run that did not start
  QVERIFY(!QFile::exists(s.file("deck.seen")));        // the engine did not run
  QCOMPARE(w.lastLogFile(), QStringLiteral("wd/run.log"));
}

void TestRunSequence::missingDeckDoesNothing() {
  ScratchDir s;
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  QVERIFY(!runToEnd(w));
  QCOMPARE(fake.messages(),
           QStringList({"There is no input deck Ombrel.exp in " +
                        QDir::toNativeSeparators(QDir::currentPath()) +
                        ".\nWrite one with Conversion > Experimental parameters (OK)."}));
  QVERIFY(!QFile::exists(s.file("deck.seen")));
  QCOMPARE(w.lastLogFile(), QString());
}

void TestRunSequence::malformedDeckIsReported() {
  ScratchDir s;
  writeSmallSpectra(s);
  QVERIFY(writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 3, kThreeElements.left(39), "")));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  QVERIFY(!runToEnd(w));
  QCOMPARE(
      fake.messages(),
      QStringList(
          {"Tarvex cannot read the input deck Ombrel.exp:\n"
           "  tarvex: input deck record 7 (detected element 2), item 1 (recdet): the deck ends "
           "before this item\n"
           "In the experimental parameters:\n"
           "  \"item 1 (recdet)\" is the element on page 2 of the Elements page\n"
           "The conversion is not started."}));
  QCOMPARE(w.spectrumPlot()->dataSetCount(), 0);
  QVERIFY(!QFile::exists(s.file("deck.seen")));
}

void TestRunSequence::tooManyIterationsAreRefused() {
  ScratchDir s;
  writeSmallSpectra(s);
  QVERIFY(
      writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 3, kThreeElements, "10 XXXXX   0   0")));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  QVERIFY(!runToEnd(w));
  QCOMPARE(fake.messages(), QStringList({"Tarvex rejects the input deck Ombrel.exp:\n"
                                         "  MODE NIT= 10: AT MOST 9 ITERATIONS\n"
                                         "  DECK REJECTED\n"
                                         "In the experimental parameters:\n"
                                         "  \"NIT= 10\" is the iterations on the "
                                         "Beam/Conversion page\n"
                                         "The conversion is not started."}));
  QCOMPARE(w.spectrumPlot()->dataSetCount(), 0);
  QVERIFY(!QFile::exists(s.file("deck.seen")));
}

void TestRunSequence::missingProfileKeepsTheOtherColours() {
  ScratchDir s;
  writeSmallSpectra(s);
  QVERIFY(
      writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 3, kThreeElements, "3 XXXXX   0   0")));
  QVERIFY(writeTextFile(s.file("wd/3O.PRO"), kProfile));
  QVERIFY(writeTextFile(s.file("wd/3SI.PRO"), kProfile));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  QVERIFY(runToEnd(w));
  QCOMPARE(fake.messages(), QStringList({"Can't open file wd/3H.PRO"}));
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"OX", "SI"}));
  const QList<LvDataSet*> sets = dataSetsOf(w.profilePlot());
  checkPens(sets, {1, 2});
  QCOMPARE(sets[0]->count(), 3);
  QCOMPARE(sets[0]->x(1), -40.0);
  QCOMPARE(sets[0]->y(1), 0.5);
  QCOMPARE(sets[0]->y(2), 1.0);
  // The engine read the deck of the current directory on its standard input.
  QCOMPARE(readTextFile(s.file("deck.seen")), readTextFile(s.file("Ombrel.exp")));
  QCOMPARE(w.lastLogFile(), QStringLiteral("wd/run.log"));
}

void TestRunSequence::anySpectrumNameWorks() {
  ScratchDir s;
  // Profile names drop the spectrum name's last four characters, whatever
  // they are: h.spectrum -> 0h.spec.PRO, oxygen -> 0ox.PRO. Found also when
  // the engine's files differ in case from the names.
  QVERIFY(writeTextFile(s.file("wd/h.spectrum"), kSpectrum));
  QVERIFY(writeTextFile(s.file("wd/oxygen"), kSpectrum));
  QVERIFY(
      writeTextFile(s.file("Ombrel.exp"),
                    smallDeck("wd/", 2,
                              "HX 1 1 45 1 AL 0 7.5 120 0.1 ERD h.spectrum\n"
                              "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD oxygen\n",
                              "0 XXXXX   0   0", "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD 1 2 oxygen")));
  QVERIFY(writeTextFile(s.file("wd/0h.spec.PRO"), kProfile));
  QVERIFY(writeTextFile(s.file("wd/0OX.pro"), kProfile));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  QVERIFY(runToEnd(w));
  QCOMPARE(fake.messages(), QStringList());
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"HX", "OX"}));
}

void TestRunSequence::failedCheckIsReportedAndTheRunStillEnds() {
  ScratchDir s;
  writeSmallSpectra(s);
  QVERIFY(
      writeTextFile(s.file("Ombrel.exp"),
                    smallDeck("wd/", 1, "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD O.SPE\n",
                              "0 XXXXX   0   0", "SI 28 14 45 1 AL 0 7.5 120 0.1 ERD 1 2 SI.SPE")));
  QVERIFY(writeTextFile(s.file("wd/0O.PRO"), kProfile));
  // A results table makes the run one to check; the folder has no stopping
  // tables, so erdsim cannot simulate it.
  QVERIFY(writeTextFile(s.file("wd/0O.PRO.csv"), "depth [ug/cm2],a,b,c,d,e\n-50,,,0,0,0.1\n"));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  QVERIFY(runToEnd(w));
  QCOMPARE(fake.messages().size(), 1);
  QVERIFY2(fake.messages()[0].startsWith("The check of the run with erdsim failed: erdsim: "),
           qPrintable(fake.messages()[0]));
  QVERIFY2(fake.messages()[0].contains("SCOEF.95A"), qPrintable(fake.messages()[0]));
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"OX"}));
  QCOMPARE(namesOf(w.spectrumPlot()), QStringList({"OX"}));
  QVERIFY(!w.residualPlot());
  QVERIFY(!w.runInProgress());
}

void TestRunSequence::zeroElementsAreRefusedAsByTheEngine() {
  ScratchDir s;
  QVERIFY(QDir(s.path()).mkdir("wd"));
  QVERIFY(writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 0, QString(), "0 XXXXX   0   0")));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  w.profilePlot()->addDataSet(
      std::make_unique<LvDataSet>(QStringLiteral("old"), QPen(), 0, 1, QPen()));
  QVERIFY(!runToEnd(w));
  QCOMPARE(fake.messages(),
           QStringList({"Tarvex rejects the input deck Ombrel.exp:\n"
                        "  NUMBER OF DETECTED ELEMENTS NELE= 0 IS OUTSIDE 1 TO 30\n"
                        "  DECK REJECTED\n"
                        "In the experimental parameters:\n"
                        "  \"NELE= 0\" is the number of element pages on the Elements page\n"
                        "The conversion is not started."}));
  QVERIFY(!QFile::exists(s.file("deck.seen")));
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"old"}));  // nothing of this run, nothing marked
}

// The check before Go refuses what the engine itself refuses, in the words
// the engine gives: its diagnostic on the error stream for a deck it cannot
// read, the lines of its log and screen for a deck it rejects.
void TestRunSequence::refusalQuotesTheEngine_data() {
  QTest::addColumn<QByteArray>("from");
  QTest::addColumn<QByteArray>("to");
  QTest::addColumn<bool>("malformed");
  QTest::newRow("beam energy not a number")
      << QByteArray("CL 35 17 15 30 ") << QByteArray("CL 35 17 15 abc ") << true;
  QTest::newRow("deck cut in the mode record")
      << QByteArray("\n3 XXXXX   0   0\n") << QByteArray("\n3\n") << true;
  QTest::newRow("ten iterations") << QByteArray("\n3 XXXXX   0   0\n")
                                  << QByteArray("\n10 XXXXX   0   0\n") << false;
  QTest::newRow("no element") << QByteArray("\n3\nHX") << QByteArray("\n0\nHX") << false;
  QTest::newRow("incident angle of 90 degrees")
      << QByteArray("CL 35 17 15 30 ") << QByteArray("CL 35 17 90 30 ") << false;
}

void TestRunSequence::refusalQuotesTheEngine() {
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  QFETCH(QByteArray, from);
  QFETCH(QByteArray, to);
  QFETCH(bool, malformed);
  ScratchDir s;
  QVERIFY(copyGoldenExperiment(QStringLiteral("realistic_cl_sio2_h_example"), s.path()));
  QByteArray deck = readTextFile(s.file("Ombrel.exp"));
  QVERIFY2(deck.contains(from), from.constData());
  deck.replace(from, to);
  QVERIFY(writeTextFile(s.file("Ombrel.exp"), deck));

  // The engine on its own, the deck on its standard input.
  QProcess engine;
  engine.setWorkingDirectory(s.path());
  engine.start(kTarvex, QStringList());
  QVERIFY(engine.waitForStarted());
  engine.write(deck);
  engine.closeWriteChannel();
  QVERIFY(engine.waitForFinished(30000));
  QVERIFY(engine.exitCode() != 0 || malformed == false);
  const QString out = QString::fromLocal8Bit(engine.readAllStandardOutput());
  const QString err = QString::fromLocal8Bit(engine.readAllStandardError());

  const DeckScan scan = scanDeckBytes(deck);
  QCOMPARE(scan.status, malformed ? DeckScan::Status::Malformed : DeckScan::Status::Rejected);
  if (malformed)
    QCOMPARE(err.section(QLatin1Char('\n'), 0, 0), scan.error);
  else
    QVERIFY2(out.contains(scan.error + " RUN STOPPED\n"), qPrintable(out));

  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  QVERIFY(!runToEnd(w));
  QCOMPARE(fake.messages(), QStringList({deckRefusal(scan, QStringLiteral("Ombrel.exp"))}));
  QVERIFY(!QFile::exists(s.file("deck.seen")));
}

void TestRunSequence::staleStatusFileDoesNotPassForSuccess() {
  ScratchDir s;
  writeSmallSpectra(s);
  QVERIFY(
      writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 3, kThreeElements, "3 XXXXX   0   0")));
  QVERIFY(writeTextFile(s.file("PROGRESS.ERD"), " 101\n"));  // from an earlier run
  // An engine that ends before writing its status (a crash at the start).
  const QString engine = s.file("crashing-tarvex");
  QVERIFY(writeTextFile(engine, "#!/bin/sh\nexit 3\n"));
  writeStandInTables(s);
  QFile::setPermissions(engine, QFile::permissions(engine) | QFileDevice::ExeOwner);
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(engine);
  QVERIFY(!runToEnd(w));
  QCOMPARE(fake.messages(),
           QStringList({"An error occurred in Tarvex: it ended with exit status 3.\n"
                        "\n"
                        "The log wd/run.log cannot be read."}));
  QCOMPARE(w.profilePlot()->dataSetCount(), 0);
  QVERIFY(!QFile::exists(s.file("PROGRESS.ERD")));  // the stale one went before the run
}

void TestRunSequence::deckInTheCurrentDirectoryIsNotRewritten() {
  ScratchDir s;
  QVERIFY(writeTextFile(s.file("SI.SPE"), kSpectrum));
  // Working directory = current directory; a hand-written layout (commas,
  // a record over two lines) that the dialog would write differently.
  const QByteArray deck =
      "./\nrun.log\nsample\nCL,35,17,15,30,1,10,5.2,1\nSI 28.086 14 45 1 AL 0 7.5 120 0.1\n ERD "
      "100 200 SI.SPE\n"
      "1\nSI 28 14 45 1 AL 0 7.5 120 0.1 ERD SI.SPE\n2 XXXXX 0 0\n";
  QVERIFY(writeTextFile(s.file("Ombrel.exp"), deck));
  QVERIFY(writeTextFile(s.file("2SI.PRO"), kProfile));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  QVERIFY(runToEnd(w));
  QCOMPARE(readTextFile(s.file("Ombrel.exp")), deck);
  QCOMPARE(readTextFile(s.file("deck.seen")), deck);
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"SI"}));
}

void TestRunSequence::progressIsShownAndCancelStopsTheRun() {
  ScratchDir s;
  writeSmallSpectra(s);
  QVERIFY(
      writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 3, kThreeElements, "3 XXXXX   0   0")));
  // An engine that reaches 40 percent and then takes its time.
  const QString engine =
      fakeEngine(s, QStringLiteral("printf ' 40\\n' > PROGRESS.ERD\nexec sleep 60"), QString());
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(engine);
  int seen = -1;
  bool secondRunRefused = false;
  QTimer watch;
  watch.setInterval(50);
  connect(&watch, &QTimer::timeout, &w, [&]() {
    QProgressDialog* p = w.findChild<QProgressDialog*>();
    if (!p || !p->isVisible()) return;
    seen = qMax(seen, p->value());
    if (seen >= 40) {
      secondRunRefused = !w.go() && w.runInProgress();
      QPushButton* cancel = p->findChild<QPushButton*>();
      QVERIFY(cancel);
      QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
      cancel->click();
    }
  });
  watch.start();
  QElapsedTimer clock;
  clock.start();
  QSignalSpy done(&w, &OmbrelWindow::runFinished);
  QVERIFY(w.go());  // returns at once; the run goes on by signals
  QVERIFY(w.runInProgress());
  QVERIFY(done.wait(30000));
  QCOMPARE(done.first().first().toBool(), false);
  watch.stop();
  QVERIFY2(clock.elapsed() < 20000, "the run ended at the cancel, not with the engine's sleep");
  QCOMPARE(seen, 40);
  QVERIFY(secondRunRefused);
  QCOMPARE(fake.messages(), QStringList({"The Tarvex run was stopped."}));
  QCOMPARE(w.profilePlot()->dataSetCount(), 0);
  QVERIFY(!w.runInProgress());
}

void TestRunSequence::engineThatCannotStartIsReported() {
  ScratchDir s;
  writeSmallSpectra(s);
  QVERIFY(
      writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 3, kThreeElements, "3 XXXXX   0   0")));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(s.file("no-such-tarvex"));
  writeStandInTables(s);
  QVERIFY(!runToEnd(w));
  const QStringList m = fake.messages();
  QCOMPARE(m.size(), 1);
  QVERIFY2(m[0].startsWith(QStringLiteral("Can't start Tarvex (") + s.file("no-such-tarvex") +
                           QStringLiteral("): ")),
           qPrintable(m[0]));
}

// The real engine stopped by a mistake of the experiment: the message gives
// the reason and the engine's own words, no profile is loaded, and the
// curves of the earlier run are marked as such.
void TestRunSequence::engineWordsShownOnFailure_data() {
  QTest::addColumn<QByteArray>("from");
  QTest::addColumn<QByteArray>("to");
  QTest::addColumn<bool>("withTables");
  QTest::addColumn<QString>("reason");
  QTest::addColumn<QString>("words");
  QTest::addColumn<bool>("earlierLog");
  QTest::newRow("stopping table empty")
      << QByteArray() << QByteArray() << false << "it ended with exit status 2"
      << "end of file in the header of SCOEF.95A" << false;
  // The engine stops before it writes its log: the earlier run's log is not
  // quoted as this run's.
  QTest::newRow("stopping table empty, log of an earlier run")
      << QByteArray() << QByteArray() << false << "it ended with exit status 2"
      << "end of file in the header of SCOEF.95A" << true;
  // An empty spectrum: the reason comes in the log before the engine's
  // closing records.
  QTest::newRow("spectrum empty") << QByteArray("empty") << QByteArray() << true
                                  << "its status file PROGRESS.ERD holds -1, not 101"
                                  << "IS INCOMPLETE OR EMPTY" << false;
}

void TestRunSequence::engineWordsShownOnFailure() {
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  QFETCH(QByteArray, from);
  QFETCH(QByteArray, to);
  QFETCH(bool, withTables);
  QFETCH(QString, reason);
  QFETCH(QString, words);
  QFETCH(bool, earlierLog);
  ScratchDir s;
  QVERIFY(copyGoldenExperiment(QStringLiteral("realistic_cl_sio2_h_example"), s.path()));
  if (!withTables) QVERIFY(writeTextFile(s.file("SCOEF.95A"), ""));
  QByteArray deck = readTextFile(s.file("Ombrel.exp"));
  const DeckScan scan = scanDeckText(QString::fromLatin1(deck));
  if (earlierLog) {
    const QString log = s.file(scan.workingDir + scan.logName);
    QVERIFY(writeTextFile(log, "          ITERATED PROFILE SPECTRUM 3SI.PRO HAS BEEN WRITTEN\n"));
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                          QFileDevice::FileModificationTime));
  }
  if (from == "empty") {
    QVERIFY(writeTextFile(s.file(scan.workingDir + scan.elements.at(0).spectrumFile), ""));
  } else if (!from.isEmpty()) {
    QVERIFY(deck.contains(from));
    deck.replace(from, to);
    QVERIFY(writeTextFile(s.file("Ombrel.exp"), deck));
  }
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(kTarvex);
  w.profilePlot()->addDataSet(
      std::make_unique<LvDataSet>(QStringLiteral("SI"), QPen(), 0, 1, QPen()));
  // An empty spectrum is named before Go; going on, the engine says it too.
  if (from == "empty") fake.questionAnswers << true;
  QVERIFY(!runToEnd(w));
  QStringList m = fake.messages();
  if (from == "empty") {
    QCOMPARE(m.value(0), QStringLiteral("The spectrum H.SPE has 0 lines: Tarvex reads 1024, "
                                        "channels 1 to 1024 stay empty.\n\n"
                                        "Go on with the conversion?"));
    m.removeFirst();
  }
  QCOMPARE(m.size(), 1);
  QVERIFY2(m[0].startsWith("An error occurred in Tarvex: " + reason + ".\n"), qPrintable(m[0]));
  if (from == "empty")
    QVERIFY2(m[0].contains(words + "\n"), qPrintable(m[0]));
  else
    QVERIFY2(m[0].contains("\n  " + words + "\n") || m[0].endsWith("\n  " + words),
             qPrintable(m[0]));
  if (earlierLog) {
    QVERIFY2(m[0].endsWith(" is not from this run: Tarvex did not write it."), qPrintable(m[0]));
    QVERIFY(!m[0].contains("HAS BEEN WRITTEN"));
    QCOMPARE(fake.calls[0].objectName, QString());  // no button to an earlier run's log
  } else {
    QCOMPARE(fake.calls.last().objectName, QStringLiteral("Show log"));
  }
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"SI (previous run)"}));
  QVERIFY(w.lastLogViewer() == nullptr);  // the log only on the button
}

// Success is status 0 and 101 in PROGRESS.ERD; any other end is a failure,
// told with the reason and the engine's last words.
void TestRunSequence::failureWhateverTheFilesSay_data() {
  QTest::addColumn<QString>("body");
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("message");
  QTest::newRow("status -1")
      << "echo ' RUN STOPPED'"
      << "-1"
      << "An error occurred in Tarvex: its status file PROGRESS.ERD holds -1, not 101.\n\n"
         "Screen output:\n   RUN STOPPED\n\nThe log wd/run.log cannot be read.";
  QTest::newRow("101 but exit status 1")
      << "echo 'tarvex: write error on wd/3H.PRO' >&2\nprintf ' 101\\n' > PROGRESS.ERD\nexit 1"
      << ""
      << "An error occurred in Tarvex: it ended with exit status 1.\n\n"
         "Error output:\n  tarvex: write error on wd/3H.PRO\n\nThe log wd/run.log cannot be read.";
  QTest::newRow("status file gone")
      << "rm PROGRESS.ERD\nprintf 'end of run\\n\\n' > wd/run.log"
      << ""
      << "An error occurred in Tarvex: it left no status file PROGRESS.ERD.\n\n"
         "End of the log wd/run.log:\n  end of run";
  QTest::newRow("another run in the folder: exit status 2")
      << "echo 'tarvex: another run is using wd/' >&2\nexit 2"
      << ""
      << "An error occurred in Tarvex: it ended with exit status 2.\n\n"
         "Error output:\n  tarvex: another run is using wd/\n\nThe log wd/run.log cannot be read.";
  QTest::newRow("status not a number")
      << ""
      << "x"
      << "An error occurred in Tarvex: its status file PROGRESS.ERD cannot be "
         "read.\n\nThe log wd/run.log cannot be read.";
  QTest::newRow("crash")
      << "printf ' 101\\n' > PROGRESS.ERD\nkill -9 $$"
      << ""
      << "An error occurred in Tarvex: it crashed.\n\nThe log wd/run.log cannot be read.";
}

void TestRunSequence::failureWhateverTheFilesSay() {
  QFETCH(QString, body);
  QFETCH(QString, status);
  QFETCH(QString, message);
  ScratchDir s;
  writeSmallSpectra(s);
  QVERIFY(
      writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 3, kThreeElements, "3 XXXXX   0   0")));
  for (const char* f : {"wd/3H.PRO", "wd/3O.PRO", "wd/3SI.PRO"})
    writeTextFile(s.file(QString::fromLatin1(f)), kProfile);
  QVERIFY(writeTextFile(s.file("SURFENER.ERD"), " 1 HX 12000.\n"));  // an earlier run's
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, body, status));
  QVERIFY(!runToEnd(w));
  QCOMPARE(fake.messages(), QStringList({message}));
  QCOMPARE(w.profilePlot()->dataSetCount(), 0);
  // The surface-energy view has nothing of an earlier run to show as this one's.
  QVERIFY(!QFileInfo::exists(s.file("SURFENER.ERD")));
  QVERIFY(!w.runInProgress());
}

// Mistakes found before the engine starts: one message, the engine not
// run, no file removed.
void TestRunSequence::refusedBeforeTheEngine_data() {
  QTest::addColumn<QString>("mistake");
  QTest::addColumn<QString>("message");
  const QString here = QStringLiteral("%HERE%");
  QTest::newRow("status file that cannot be removed")
      << "progress"
      << "Can't remove the status file PROGRESS.ERD of an earlier run from " + here +
             ".\nThe conversion is not started.";
  QTest::newRow("surface energies that cannot be removed")
      << "surfener"
      << "Can't remove the surface energies SURFENER.ERD of an earlier run from " + here +
             ".\nThe conversion is not started.";
  QTest::newRow("spectrum that is a pipe")
      << "fifo"
      << "Can't open file wd/SI.SPE: it is not a regular file.";
  QTest::newRow("deck that is a pipe")
      << "deck fifo"
      << "Can't read the input deck Ombrel.exp in " + here + ": it is not a readable file.";
  QTest::newRow("current folder in use by another run")
      << "here in use"
      << "Another run is using " + here + ".\nThe conversion is not started.";
  QTest::newRow("working directory in use by another run")
      << "wd in use"
      << "Another run is using wd/.\nThe conversion is not started.";
  QTest::newRow("working directory missing")
      << "no wd"
      << "The working directory nowhere/ named in Ombrel.exp does not exist.\nThe conversion is "
         "not started.";
  QTest::newRow("spectrum missing")
      << "no spectrum"
      << "The spectrum file wd/O.SPE does not exist.\nThe conversion is not started.";
  QTest::newRow("stopping table missing")
      << "no scoef"
      << "The stopping coefficient file SCOEF.95B does not exist in " + here +
             ", the folder Tarvex runs in.\nCopy SCOEF.95A and SCOEF.95B there.\nThe conversion "
             "is not started.";
  QTest::newRow("working directory without its slash")
      << "wd"
      << "The working directory \"wd\" on line 1 of Ombrel.exp does not end with \"/\": Tarvex "
         "would "
         "write its files beside it, as \"wdrun.log\".\nThe conversion is not started.";
  QTest::newRow("mode below the matrix modes")
      << "mode -5"
      << "The input deck asks for analysis mode -5; Tarvex knows 0 (conversion only), 1 to 9 "
         "iterations and the matrix modes -1, -2 and -3.\nThe conversion is not started.";
}

void TestRunSequence::refusedBeforeTheEngine() {
  QFETCH(QString, mistake);
  QFETCH(QString, message);
  ScratchDir s;
  writeSmallSpectra(s);
  const QString dir = mistake == "no wd" ? "nowhere/" : mistake == "wd" ? "wd" : "wd/";
  QVERIFY(writeTextFile(s.file("Ombrel.exp"),
                        smallDeck(dir, 3, kThreeElements,
                                  mistake == "mode -5" ? "-5 XXXXX   0   0" : "3 XXXXX   0   0")));
  if (mistake == "progress") {
    // A status file that stays whatever one does (even as the super-user).
    QVERIFY(QDir(s.path()).mkpath("PROGRESS.ERD/kept"));
  } else if (mistake == "surfener") {
    QVERIFY(QDir(s.path()).mkpath("SURFENER.ERD/kept"));
  } else {
    QVERIFY(writeTextFile(s.file("PROGRESS.ERD"), " 101\n"));  // an earlier run's, kept
  }
  if (mistake == "no spectrum") QVERIFY(QFile::remove(s.file("wd/O.SPE")));
  if (mistake == "fifo") {
    QVERIFY(QFile::remove(s.file("wd/SI.SPE")));
    QCOMPARE(::mkfifo(QFile::encodeName(s.file("wd/SI.SPE")).constData(), 0600), 0);
  }
  if (mistake == "deck fifo") {
    QVERIFY(QFile::remove(s.file("Ombrel.exp")));
    QCOMPARE(::mkfifo(QFile::encodeName(s.file("Ombrel.exp")).constData(), 0600), 0);
  }
  // Another run (a tarvex started by hand) holds the folder.
  erd::FolderLock otherRun;
  if (mistake == "here in use") QVERIFY(otherRun.hold(QFile::encodeName(s.path()).toStdString()));
  if (mistake == "wd in use") QVERIFY(otherRun.hold(QFile::encodeName(s.file("wd")).toStdString()));
  message.replace("%HERE%", QDir::toNativeSeparators(QDir::currentPath()));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  if (mistake == "no scoef") QVERIFY(QFile::remove(s.file("SCOEF.95B")));
  w.spectrumPlot()->addDataSet(
      std::make_unique<LvDataSet>(QStringLiteral("kept"), QPen(), 0, 1, QPen()));
  QElapsedTimer clock;
  clock.start();
  QVERIFY(!w.go());
  QVERIFY(clock.elapsed() < 5000);                    // nothing blocked
  QCOMPARE(fake.messages(), QStringList({message}));  // no question: the plots stay as they were
  QCOMPARE(namesOf(w.spectrumPlot()), QStringList({"kept"}));
  QVERIFY(!QFile::exists(s.file("deck.seen")));
  QVERIFY(!QFile::exists(s.file("wd/Ombrel.exp")));
  if (mistake == "progress")
    QVERIFY(QFileInfo::exists(s.file("PROGRESS.ERD/kept")));
  else if (mistake == "surfener")
    QVERIFY(QFileInfo::exists(s.file("SURFENER.ERD/kept")));
  else
    QCOMPARE(readTextFile(s.file("PROGRESS.ERD")), QByteArray(" 101\n"));
  QVERIFY(!w.runInProgress());
}

// The working directory keeps exactly the deck the engine read, whatever its
// layout and mode, and the user's files of other cases stay as they were.
void TestRunSequence::archiveIsTheDeckTheEngineRead() {
  ScratchDir s;
  writeSmallSpectra(s);
  const QByteArray deck =
      "wd/\r\nrun.log\nsample, with commas\nCL,35,17,15,30,1,10,5.2,1\nSI 28.086 14 45 1 AL 0 7.5 "
      "120 0.1\n"
      " ERD 100 200 SI.SPE\n1\nSI 28 14 45 1 AL 0 7.5 120 0.1 ERD SI.SPE\n-2 SIO2 2 0\n0.333 16 "
      "OX\n0.667 28 SI\n";
  QVERIFY(writeTextFile(s.file("Ombrel.exp"), deck));
  QVERIFY(writeTextFile(s.file("wd/ombrel.exp"), "the user's own notes"));
  QVERIFY(writeTextFile(s.file("wd/OMBREL.PAR"), "the user's own table"));
  QVERIFY(writeTextFile(s.file("wd/CSI.PRO"), kProfile));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  QVERIFY(runToEnd(w));
  QCOMPARE(fake.messages(), QStringList());
  QCOMPARE(readTextFile(s.file("deck.seen")), deck);
  QCOMPARE(readTextFile(s.file("wd/Ombrel.exp")), deck);
  QCOMPARE(readTextFile(s.file("wd/ombrel.exp")), QByteArray("the user's own notes"));
  QCOMPARE(readTextFile(s.file("wd/OMBREL.PAR")), QByteArray("the user's own table"));
  QVERIFY(readTextFile(s.file("wd/ombrel.par")).startsWith("Z angle ratio"));
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"SI"}));
}

// The road a user takes: the setup dialog refuses a mistake and writes
// nothing, the corrected experiment is written back as it was read, Go runs
// it and archives the very deck the engine read.
void TestRunSequence::roadFromSetupToResults() {
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  ScratchDir s;
  QVERIFY(copyGoldenExperiment(QStringLiteral("realistic_cl_sio2_h_example"), s.path()));
  const QByteArray deck = readTextFile(s.file("Ombrel.exp"));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(kTarvex);
  QByteArray deckAtMistake;
  bool stayedOpen = false;
  QTimer drive;
  drive.setInterval(20);
  connect(&drive, &QTimer::timeout, &w, [&]() {
    auto* d = qobject_cast<ExperimentalSetupImpl*>(QApplication::activeModalWidget());
    if (!d) return;
    drive.stop();
    auto* lower = d->findChild<QLineEdit*>("LowerChannelEdit");
    auto* ok = d->findChild<QPushButton*>("buttonOk");
    const QString typed = lower->text();
    lower->setText("500");
    d->findChild<QLineEdit*>("UpperChannelEdit")->setText("300");
    ok->click();
    stayedOpen = d->isVisible();
    deckAtMistake = readTextFile(s.file("Ombrel.exp"));
    lower->setText(typed);
    d->findChild<QLineEdit*>("UpperChannelEdit")->setText("200");
    ok->click();
  });
  drive.start();
  w.experimentalSetup();
  QVERIFY(stayedOpen);
  QCOMPARE(deckAtMistake, deck);
  QCOMPARE(fake.messages().size(), 1);
  QVERIFY2(
      fake.messages()[0].startsWith("These values cannot be used:\nConversion parameters, lower "
                                    "normalization channel: \"500\""),
      qPrintable(fake.messages()[0]));
  QCOMPARE(readTextFile(s.file("Ombrel.exp")), deck);  // OK writes back the numbers it read

  fake.clear();
  QVERIFY(runToEnd(w));
  QCOMPARE(fake.messages(), QStringList());
  QCOMPARE(readTextFile(s.file("wd/Ombrel.exp")), deck);
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"HX", "OX", "SI"}));
}

// The engine lives no longer than the window that started it.
void TestRunSequence::windowClosedDuringARunEndsTheEngine() {
  ScratchDir s;
  writeSmallSpectra(s);
  QVERIFY(
      writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 3, kThreeElements, "3 XXXXX   0   0")));
  const QString engine =
      fakeEngine(s, QStringLiteral("echo $$ > engine.pid\nexec sleep 60"), QString());
  ScopedPrompt use(&fake);
  QElapsedTimer clock;
  clock.start();
  {
    OmbrelWindow w;
    w.setEngineProgram(engine);
    QVERIFY(w.go());
    QTRY_VERIFY(QFile::exists(s.file("engine.pid")));
  }
  QVERIFY(clock.elapsed() < 20000);
  const QByteArray pid = readTextFile(s.file("engine.pid")).trimmed();
  QVERIFY(
      !QFile::exists(QStringLiteral("/proc/") + QString::fromLatin1(pid) + "/cmdline") ||
      readTextFile(QStringLiteral("/proc/") + QString::fromLatin1(pid) + "/stat").contains(" Z "));
  QCOMPARE(fake.messages(), QStringList());
}

namespace {

// A process that is gone (or a zombie waiting for its parent).
bool processGone(const QByteArray& pid) {
  const QString proc = QStringLiteral("/proc/") + QString::fromLatin1(pid);
  return !QFileInfo::exists(proc + "/cmdline") || readTextFile(proc + "/stat").contains(" Z ");
}

// The temporary files the engine writes beside its outputs (<name>.<pid>.tmp).
QStringList temporaryFiles(const ScratchDir& s) {
  QStringList found;
  for (const QString& dir : {QStringLiteral("."), QStringLiteral("wd")})
    for (const QString& f : QDir(s.file(dir)).entryList({QStringLiteral("*.tmp")}, QDir::Files))
      found << dir + QLatin1Char('/') + f;
  return found;
}

// The erdsim processes running in folder, by their pids.
QList<QByteArray> simulatorsIn(const QString& folder) {
  QList<QByteArray> pids;
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    if (pid.toInt() <= 0) continue;
    const QString proc = QStringLiteral("/proc/") + pid;
    if (readTextFile(proc + "/comm").trimmed() == "erdsim" && !processGone(pid.toLatin1()) &&
        QFileInfo(proc + "/cwd").canonicalFilePath() == canonical)
      pids << pid.toLatin1();
  }
  return pids;
}

// The visible progress dialog of the window, if any.
QProgressDialog* shownProgress(const QWidget& w) {
  for (QProgressDialog* p : w.findChildren<QProgressDialog*>())
    if (p->isVisible()) return p;
  return nullptr;
}

// Sets an environment variable while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    qputenv(name, value);
  }
  ~ScopedEnv() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

// A window that notes when its destruction begins: nothing of a run may
// reach it from then on.
class DyingWindow : public OmbrelWindow {
 public:
  ~DyingWindow() override { *dying_ = true; }
  void watch(bool* dying) { dying_ = dying; }

 private:
  bool* dying_ = nullptr;
};

}  // namespace

// Cancel during a real run: the engine is asked to stop, removes its
// temporary files (the log it is writing among them) and ends.
void TestRunSequence::cancelLeavesNoTemporaryFiles() {
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  ScratchDir s;
  QVERIFY(copyGoldenExperiment(QStringLiteral("realistic_cl_sio2_h_example"), s.path()));
  // Nine iterations over a fine depth step on one thread: seconds of work.
  QByteArray deck = readTextFile(s.file("Ombrel.exp"));
  QVERIFY(deck.contains("\nCL 35 17 15 30 1 10 5.2 1\n") && deck.contains("\n3 XXXXX"));
  deck.replace("\nCL 35 17 15 30 1 10 5.2 1\n", "\nCL 35 17 15 30 1 0.8 5.2 1\n");
  deck.replace("\n3 XXXXX", "\n9 XXXXX");
  QVERIFY(writeTextFile(s.file("Ombrel.exp"), deck));
  const ScopedEnv oneThread("TARVEX_THREADS", "1");
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(kTarvex);
  QStringList whileRunning;
  QTimer watch;
  watch.setInterval(10);
  connect(&watch, &QTimer::timeout, &w, [&]() {
    QProgressDialog* p = shownProgress(w);
    whileRunning = temporaryFiles(s);
    if (!p || whileRunning.isEmpty()) return;
    watch.stop();
    p->findChild<QPushButton*>()->click();
  });
  watch.start();
  QSignalSpy done(&w, &OmbrelWindow::runFinished);
  QVERIFY(w.go());
  QVERIFY(done.wait(60000));
  watch.stop();
  QCOMPARE(fake.messages(), QStringList({"The Tarvex run was stopped."}));
  // The log was being written when Cancel was pressed...
  QVERIFY2(whileRunning.filter(QRegularExpression("^wd/run12\\.log\\.[0-9]+\\.tmp$")).size() == 1,
           qPrintable(whileRunning.join(' ')));
  // ...and nothing of it is left.
  QCOMPARE(temporaryFiles(s), QStringList());
  QVERIFY(!QFileInfo::exists(s.file("wd/run12.log")));
  QVERIFY(!w.runInProgress());
}

// An engine that does not end when asked is killed after the grace period.
void TestRunSequence::engineDeafToTheStopIsKilled() {
  ScratchDir s;
  writeSmallSpectra(s);
  QVERIFY(
      writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 3, kThreeElements, "3 XXXXX   0   0")));
  const QString engine =
      fakeEngine(s, QStringLiteral("trap '' TERM\necho $$ > engine.pid\nexec sleep 60"), QString());
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(engine);
  QSignalSpy done(&w, &OmbrelWindow::runFinished);
  QVERIFY(w.go());
  QTRY_VERIFY(QFile::exists(s.file("engine.pid")) && shownProgress(w));
  shownProgress(w)->findChild<QPushButton*>()->click();
  QVERIFY(done.wait(30000));
  QCOMPARE(fake.messages(), QStringList({"The Tarvex run was stopped."}));
  QVERIFY(processGone(readTextFile(s.file("engine.pid")).trimmed()));
}

// Enter, meant for another question, does not stop the run: neither the
// engine's progress dialog nor the check's presses Cancel for it; Cancel
// itself still does.
void TestRunSequence::enterDoesNotPressCancel_data() {
  QTest::addColumn<bool>("duringCheck");
  QTest::newRow("engine") << false;
  QTest::newRow("check") << true;
}

void TestRunSequence::enterDoesNotPressCancel() {
  QFETCH(bool, duringCheck);
  if (duringCheck && kTarvex.isEmpty()) QSKIP("tarvex is not built");
  ScratchDir s;
  if (duringCheck) {
    QVERIFY(copyGoldenExperiment(QStringLiteral("realistic_cl_sio2_h_example"), s.path()));
  } else {
    writeSmallSpectra(s);
    QVERIFY(writeTextFile(s.file("Ombrel.exp"),
                          smallDeck("wd/", 3, kThreeElements, "3 XXXXX   0   0")));
  }
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(duringCheck ? kTarvex : fakeEngine(s, QStringLiteral("exec sleep 60"), {}));
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  bool pressed = false, keptOn = false, cancelled = false;
  QString label;
  auto enterThenCancel = [&]() {
    QProgressDialog* p = shownProgress(w);
    if (!p) return;
    label = p->labelText();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      QTest::keyClick(p, key);
      if (QWidget* focus = QApplication::focusWidget()) QTest::keyClick(focus, key);
    }
    pressed = true;
    keptOn = p->isVisible() && !p->wasCanceled() && w.runInProgress();
    QPushButton* cancel = p->findChild<QPushButton*>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    cancel->click();
    cancelled = !p->isVisible();
  };
  QSignalSpy done(&w, &OmbrelWindow::runFinished);
  QTimer watch;
  if (duringCheck) {
    QVERIFY(w.go());
    // The check starts as the engine's end is handled; its dialog is then up.
    EngineRun* run = w.findChild<EngineRun*>();
    QVERIFY(run);
    connect(run, &EngineRun::finished, &w, enterThenCancel);
  } else {
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, &w, [&]() {
      if (!pressed && shownProgress(w)) enterThenCancel();
    });
    watch.start();
    QVERIFY(w.go());
  }
  QVERIFY(done.wait(60000));
  QVERIFY(pressed);
  QVERIFY(keptOn);
  QVERIFY(cancelled);
  if (duringCheck) {
    QCOMPARE(label, QStringLiteral("Checking the run: erdsim simulates the final profiles..."));
    QCOMPARE(done.first().first().toBool(),
             true);  // the run succeeded; only its check was cancelled
    QCOMPARE(fake.messages(), QStringList());
    QCOMPARE(w.statusBar()->currentMessage(),
             QStringLiteral("The check of the run was cancelled."));
    QVERIFY(!w.residualPlot());
    QCOMPARE(namesOf(w.profilePlot()), QStringList({"HX", "OX", "SI"}));
  } else {
    QCOMPARE(label, QStringLiteral("Tarvex is converting the spectra..."));
    QCOMPARE(fake.messages(), QStringList({"The Tarvex run was stopped."}));
  }
  QVERIFY(!w.runInProgress());
}

// Closing the window during a run asks first: No keeps the window and the
// run, Yes stops the engine (asked to end, not killed) before the window
// goes.
void TestRunSequence::closingDuringARunAsksFirst() {
  ScratchDir s;
  writeSmallSpectra(s);
  QVERIFY(
      writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 3, kThreeElements, "3 XXXXX   0   0")));
  const QString engine = fakeEngine(s,
                                    QStringLiteral("trap 'echo stopped > engine.term; exit 143' "
                                                   "TERM\necho $$ > engine.pid\n"
                                                   "while :; do sleep 0.05; done"),
                                    QString());
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(engine);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QSignalSpy done(&w, &OmbrelWindow::runFinished);
  QVERIFY(w.go());
  QTRY_VERIFY(QFile::exists(s.file("engine.pid")));
  const QByteArray pid = readTextFile(s.file("engine.pid")).trimmed();
  const QString asked = QStringLiteral("A run is in progress.\nStop it and quit?");

  fake.questionAnswers = {false};
  QVERIFY(!w.close());
  QCOMPARE(fake.messages(), QStringList({asked}));
  QCOMPARE(fake.callsOf(RecordingPrompt::Kind::Question).size(), 1);
  QVERIFY(w.isVisible());
  QVERIFY(w.runInProgress());
  QTest::qWait(200);
  QVERIFY(!processGone(pid));
  QVERIFY(!QFile::exists(s.file("engine.term")));
  QVERIFY(shownProgress(w));

  // Yes quits: the engine is stopped at once, not only when the window is
  // destroyed, and a log viewer open meanwhile does not keep the program going.
  w.showERDoutput();
  QVERIFY(w.lastLogViewer() && w.lastLogViewer()->isVisible());
  fake.clear();
  fake.questionAnswers = {true};
  QVERIFY(w.close());
  QCOMPARE(fake.messages(), QStringList({asked}));
  QVERIFY(!w.lastLogViewer()->isVisible());
  QVERIFY(!shownProgress(w));
  QVERIFY(processGone(pid));
  QCOMPARE(readTextFile(s.file("engine.term")), QByteArray("stopped\n"));
  QTest::qWait(100);
  QCOMPARE(done.size(), 0);  // nothing of the stopped run reaches the window
  QCOMPARE(fake.messages(), QStringList({asked}));
}

// Quitting while erdsim checks the run: the check is stopped and nothing of
// its end reaches the window being destroyed.
void TestRunSequence::quitDuringTheCheck_data() {
  QTest::addColumn<bool>("closedFirst");
  QTest::newRow("window closed, then destroyed") << true;
  QTest::newRow("window destroyed") << false;
}

void TestRunSequence::quitDuringTheCheck() {
  QFETCH(bool, closedFirst);
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  ScratchDir s;
  QVERIFY(copyGoldenExperiment(QStringLiteral("realistic_cl_sio2_h_example"), s.path()));
  ScopedPrompt use(&fake);
  fake.questionAnswers = {true};
  bool dying = false, reachedDyingWindow = false, closed = false;
  int callsBefore = -1;
  QList<QByteArray> checking;
  QObject outside;
  auto* w = new DyingWindow;
  w->watch(&dying);
  w->setEngineProgram(kTarvex);
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w));
  connect(w, &OmbrelWindow::runFinished, &outside, [&]() { reachedDyingWindow = dying; });
  connect(w->statusBar(), &QStatusBar::messageChanged, &outside,
          [&]() { reachedDyingWindow = reachedDyingWindow || dying; });
  QVERIFY(w->go());
  EngineRun* run = w->findChild<EngineRun*>();
  QVERIFY(run);
  connect(run, &EngineRun::finished, &outside, [&]() {
    // The check has just started: the window goes while erdsim runs.
    QTimer::singleShot(0, &outside, [&]() {
      checking = simulatorsIn(s.path());
      QVERIFY(w->runInProgress());
      QVERIFY(shownProgress(*w));
      if (closedFirst) closed = w->close();
      callsBefore = fake.calls.size();
      delete w;
      w = nullptr;
    });
  });
  QTRY_VERIFY_WITH_TIMEOUT(!w, 60000);
  QCOMPARE(checking.size(), 1);  // erdsim was running when the window went
  if (closedFirst) {
    QVERIFY(closed);
    QCOMPARE(fake.messages(), QStringList({"A run is in progress.\nStop it and quit?"}));
  }
  QCOMPARE(callsBefore, int(fake.calls.size()));
  QTest::qWait(300);  // any late signal of the check would arrive now
  QVERIFY(!reachedDyingWindow);
  QCOMPARE(callsBefore, int(fake.calls.size()));
  QVERIFY(processGone(checking.value(0)));
  QCOMPARE(simulatorsIn(s.path()), QList<QByteArray>());
}

// A FIFO or a folder where erdsim would write a simulated spectrum would
// keep the check, and Go with it, waiting: the check is refused with a
// message, the run ends and Go can start the next one.
void TestRunSequence::simPlaceThatIsNoFileIsRefused_data() {
  QTest::addColumn<bool>("fifo");
  QTest::newRow("FIFO") << true;
  QTest::newRow("folder") << false;
}

void TestRunSequence::simPlaceThatIsNoFileIsRefused() {
  QFETCH(bool, fifo);
  ScratchDir s;
  writeSmallSpectra(s);
  QVERIFY(
      writeTextFile(s.file("Ombrel.exp"),
                    smallDeck("wd/", 1, "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD O.SPE\n",
                              "0 XXXXX   0   0", "SI 28 14 45 1 AL 0 7.5 120 0.1 ERD 1 2 SI.SPE")));
  QVERIFY(writeTextFile(s.file("wd/0O.PRO"), kProfile));
  // A results table makes the run one to check.
  QVERIFY(writeTextFile(s.file("wd/0O.PRO.csv"), "depth [ug/cm2],a,b,c,d,e\n-50,,,0,0,0.1\n"));
  if (fifo)
    QCOMPARE(::mkfifo(QFile::encodeName(s.file("wd/O.SPE.sim")).constData(), 0600), 0);
  else
    QVERIFY(QDir(s.path()).mkpath("wd/O.SPE.sim"));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  QElapsedTimer clock;
  clock.start();
  QVERIFY(runToEnd(w, 20000));
  QVERIFY(clock.elapsed() < 20000);  // nothing waited on the FIFO
  QCOMPARE(fake.messages(),
           QStringList({"The run is not checked: wd/O.SPE.sim, where erdsim writes the simulated "
                        "spectrum, is not a regular file."}));
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"OX"}));
  QVERIFY(!w.runInProgress());
  QVERIFY(!w.residualPlot());
  int goActions = 0;
  for (QAction* a : w.findChildren<QAction*>())
    if (a->text() == QLatin1String("&Go") || a->text() == QLatin1String("Start conversion")) {
      QVERIFY2(a->isEnabled(), qPrintable(a->text()));
      ++goActions;
    }
  QCOMPARE(goActions, 2);
  // Go starts the next run.
  fake.clear();
  fake.choiceAnswers = {0, 0};  // keep the plots
  QVERIFY(runToEnd(w, 20000));
  QCOMPARE(fake.callsOf(RecordingPrompt::Kind::Warning).size(), 1);
}

// The residuals below the spectra show the channels the spectrum plot
// shows: its range after the run, after a zoom, after Unzoom.
void TestRunSequence::residualPlotFollowsTheSpectrumZoom() {
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  ScratchDir s;
  QVERIFY(copyGoldenExperiment(QStringLiteral("realistic_cl_sio2_h_example"), s.path()));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(kTarvex);
  w.resize(1200, 760);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(runToEnd(w));
  QCOMPARE(fake.messages(), QStringList());
  LvGraph* spectra = w.spectrumPlot();
  LvGraph* residuals = w.residualPlot();
  QVERIFY(residuals);
  struct Range {
    double lo, hi;
  };
  // Drawn as the screen draws them: the spectra, then the residuals.
  auto drawn = [&]() {
    spectra->grab();
    residuals->grab();
    return std::pair<Range, Range>{{spectra->xAxis()->tickStart(), spectra->xAxis()->tickEnd()},
                                   {residuals->xAxis()->min(), residuals->xAxis()->max()}};
  };
  auto [full, fullResiduals] = drawn();
  QCOMPARE(fullResiduals.lo, full.lo);
  QCOMPARE(fullResiduals.hi, full.hi);

  const QRect area = spectra->rect();
  const QPoint from(area.width() * 4 / 10, area.height() / 4),
      to(area.width() * 6 / 10, area.height() * 3 / 4);
  QTest::mousePress(spectra, Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(spectra, to);
  QTest::mouseRelease(spectra, Qt::LeftButton, Qt::NoModifier, to);
  QVERIFY(spectra->isZoomed());
  auto [zoomed, zoomedResiduals] = drawn();
  QVERIFY(zoomed.lo > full.lo && zoomed.hi < full.hi);
  QCOMPARE(zoomedResiduals.lo, zoomed.lo);
  QCOMPARE(zoomedResiduals.hi, zoomed.hi);

  QTest::keyClick(spectra, Qt::Key_U);
  QVERIFY(!spectra->isZoomed());
  auto [unzoomed, unzoomedResiduals] = drawn();
  QCOMPARE(unzoomed.lo, full.lo);
  QCOMPARE(unzoomed.hi, full.hi);
  QCOMPARE(unzoomedResiduals.lo, full.lo);
  QCOMPARE(unzoomedResiduals.hi, full.hi);
}

// View > Energy (keV) puts the residuals on the energies of their spectra
// too: the residual plot shares the spectrum plot's x range, so residuals
// left over channels would sit in the first sixteenth of a keV axis.
void TestRunSequence::residualsFollowTheSpectraIntoEnergy() {
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  ScratchDir s;
  QVERIFY(copyGoldenExperiment(QStringLiteral("realistic_cl_sio2_h_example"), s.path()));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(kTarvex);
  w.resize(1200, 760);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(runToEnd(w));
  QVERIFY(w.residualPlot());
  const QList<LvDataSet*> spectra = dataSetsOf(w.spectrumPlot()).mid(0, 3);
  const QList<LvDataSet*> residuals = dataSetsOf(w.residualPlot());
  QCOMPARE(residuals.size(), 3);
  std::vector<std::vector<double>> channels;
  for (const LvDataSet* r : residuals) channels.push_back(r->xValues());

  w.setSpectraInEnergy(true);
  QCOMPARE(fake.messages(), QStringList());
  QCOMPARE(w.residualPlot()->xAxis()->title(), QStringLiteral("Energy (keV)"));
  int compared = 0;  // H's final profile is empty: no compared channels
  for (int i = 0; i < residuals.size(); ++i) {
    if (residuals[i]->count() == 0) continue;
    ++compared;
    // The residual of channel k at the energy of the spectrum's line k.
    for (int j : {0, residuals[i]->count() / 2, residuals[i]->count() - 1}) {
      const int line = static_cast<int>(channels[std::size_t(i)][std::size_t(j)]) - 1;
      QCOMPARE(residuals[i]->x(j), spectra[i]->x(line));
    }
    QVERIFY(residuals[i]->xValues() != channels[std::size_t(i)]);  // keV, not channels
  }
  QCOMPARE(compared, 2);

  w.setSpectraInEnergy(false);
  QCOMPARE(w.residualPlot()->xAxis()->title(), QStringLiteral("Energy (channel)"));
  for (int i = 0; i < residuals.size(); ++i)
    QCOMPARE(residuals[i]->xValues(), channels[std::size_t(i)]);
}

// The experiment's stopping (ombrel.physics beside the deck) reaches the
// engine as its options and the working directory with the deck.
void TestRunSequence::physicsChoiceGoesToTheEngine() {
  ScratchDir s;
  writeSmallSpectra(s);
  QVERIFY(
      writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 3, kThreeElements, "0 XXXXX   0   0")));
  const QString table = sharedData(QStringLiteral("SRIM2013.gsto"));
  const QByteArray physics = "stopping-table=" + table.toUtf8() + "\nnuclear-stopping=on\n";
  QVERIFY(writeTextFile(s.file("ombrel.physics"), physics));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QStringLiteral("printf '%s\\n' \"$@\" > args.seen")));
  QVERIFY(runToEnd(w));
  QCOMPARE(readTextFile(s.file("args.seen")),
           "--csv\n--stopping\n" + table.toUtf8() + "\n--nuclear\n");
  QCOMPARE(readTextFile(s.file("wd/ombrel.physics")),
           "# Ombrel physics of the experiment\nstopping-table=" + table.toUtf8() +
               "\nnuclear-stopping=on\n");

  // Without a choice, the engine's options are those of always.
  QVERIFY(QFile::remove(s.file("ombrel.physics")));
  fake.clear();
  QVERIFY(runToEnd(w));
  QCOMPARE(readTextFile(s.file("args.seen")), QByteArray("--csv\n"));
}

void TestRunSequence::physicsRefusedBeforeTheEngine_data() {
  QTest::addColumn<QByteArray>("physics");
  QTest::addColumn<QString>("message");
  QTest::newRow("table missing")
      << QByteArray("stopping-table=gone.gsto\n")
      << "The stopping table cannot be used: cannot open stopping table gone.gsto.\n"
         "The conversion is not started.";
  QTest::newRow("no table") << QByteArray("stopping-table=Ombrel.exp\n")
                            << "The stopping table cannot be used: line 1 of stopping table "
                               "Ombrel.exp is no key=value line of a GSTO header: not a "
                               "stopping table.\nThe conversion is not started.";
  QTest::newRow("choice unreadable")
      << QByteArray("nuclear=on\n")
      << "The physics choice of the experiment cannot be read: line 1 of ombrel.physics has the "
         "unknown key \"nuclear\".\nThe conversion is not started.";
}

void TestRunSequence::physicsRefusedBeforeTheEngine() {
  QFETCH(QByteArray, physics);
  QFETCH(QString, message);
  ScratchDir s;
  writeSmallSpectra(s);
  QVERIFY(
      writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 3, kThreeElements, "0 XXXXX   0   0")));
  QVERIFY(writeTextFile(s.file("ombrel.physics"), physics));
  QVERIFY(writeTextFile(s.file("PROGRESS.ERD"), " 101\n"));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  QVERIFY(!w.go());
  QCOMPARE(fake.messages(), QStringList({message}));
  QCOMPARE(w.spectrumPlot()->dataSetCount(), 0);
  QVERIFY(!QFile::exists(s.file("deck.seen")));
  QCOMPARE(readTextFile(s.file("PROGRESS.ERD")), QByteArray(" 101\n"));  // nothing changed
  QVERIFY(!QFile::exists(s.file("wd/Ombrel.exp")));
}

// The check of a run simulates with the run's stopping.
void TestRunSequence::checkGetsTheRunsStopping() {
  ScratchDir s;
  const QString program = s.file(QStringLiteral("fake-erdsim"));
  QVERIFY(writeTextFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.seen\n"));
  QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
  SimulatorCheck check(nullptr);
  QSignalSpy done(&check, &SimulatorCheck::finished);
  PhysicsChoice physics;
  physics.stoppingTable = QStringLiteral("/data/SRIM2013.gsto");
  physics.nuclear = true;
  check.start(program, s.file("Ombrel.exp"), s.path(), physics.engineArguments());
  QVERIFY(done.wait(20000));
  QCOMPARE(done.first().first().toBool(), true);
  QCOMPARE(readTextFile(s.file("args.seen")),
           "--profiles\n--quiet\n--stopping\n/data/SRIM2013.gsto\n--nuclear\n" +
               s.file("Ombrel.exp").toUtf8() + "\n");
}

QTEST_MAIN(TestRunSequence)
#include "tst_RunSequence.moc"
