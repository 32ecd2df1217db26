// The run sequence go(): from the deck in the current directory through the
// engine to the spectra and the final profiles in the plots. The example runs
// start the real tarvex; stand-in engines (small shell scripts started as
// programs) cover the outcomes the real one gives only with effort: missing
// profiles, a long run that is cancelled, stale status files.
#include <QElapsedTimer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "DataSetColor.h"
#include "LvAxis.h"
#include "OmbrelWindow.h"
#include "Prompt.h"
#include "ShellTestSupport.h"

#ifndef OMBREL_TARVEX
#define OMBREL_TARVEX ""
#endif

namespace {

const QString kTarvex = QStringLiteral(OMBREL_TARVEX);

// A small deck in the dialog's layout; %1 is the working directory line, %2
// the element count, %3 the element records, %4 the mode line.
QByteArray smallDeck(const QString& dir, int n, const QString& elements, const QString& mode,
                     const QString& monitor = QStringLiteral("SI 28 14 45 1 AL 0 7.5 120 0.1 ERD 100 200 SI.SPE")) {
  return QStringLiteral("%1\nrun.log\nsample\nCL 35 17 15 30 1 10 5.2 1\n%5\n%2\n%3%4\n")
      .arg(dir)
      .arg(n)
      .arg(elements, mode, monitor)
      .toLatin1();
}

// What the hidden setup dialog says when no page holds the monitor.
const QString kMonitorNotFound =
    QStringLiteral("Monitor not found in selected masses...\ncannot generate parameter file");

const QString kThreeElements = QStringLiteral(
    "HX 1 1 45 1 AL 0 7.5 120 0.1 ERD H.SPE\n"
    "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD O.SPE\n"
    "SI 28 14 45 1 AL 0 7.5 120 0.1 ERD SI.SPE\n");

const QByteArray kSpectrum = "1 10\n2 20\n3 30\n";
const QByteArray kProfile = "-50. 0\n-40. 5000\n-30. 10000\n";

// A stand-in engine: reads the deck, marks the start, runs body, and ends
// with the status finalStatus (nothing written when empty).
QString fakeEngine(const ScratchDir& s, const QString& body, const QString& finalStatus = QStringLiteral("101")) {
  QString script = QStringLiteral("#!/bin/sh\ncat > deck.seen\nprintf ' 0\\n' > PROGRESS.ERD\n") + body + QLatin1Char('\n');
  if (!finalStatus.isEmpty()) script += QStringLiteral("printf ' %1\\n' > PROGRESS.ERD\n").arg(finalStatus);
  const QString name = s.file(QStringLiteral("fake-tarvex"));
  writeTextFile(name, script.toLatin1());
  QFile::setPermissions(name, QFile::permissions(name) | QFileDevice::ExeOwner);
  return name;
}

void writeSmallSpectra(const ScratchDir& s) {
  for (const char* f : {"wd/H.SPE", "wd/O.SPE", "wd/SI.SPE"}) writeTextFile(s.file(QString::fromLatin1(f)), kSpectrum);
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
  void zeroElementsStillRunTheEngine();
  void staleStatusFileDoesNotPassForSuccess();
  void deckInTheCurrentDirectoryIsNotRewritten();
  void progressIsShownAndCancelStopsTheRun();
  void engineThatCannotStartIsReported();

 private:
  RecordingPrompt fake;
};

void TestRunSequence::init() {
  fake.calls.clear();
  fake.questionAnswers.clear();
  fake.fileAnswers.clear();
}

void TestRunSequence::exampleRunShowsSpectraAndFinalProfiles() {
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  ScratchDir s;
  QVERIFY(copyGoldenExperiment(QStringLiteral("realistic_part22_example"), s.path()));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(kTarvex);
  w.resize(1200, 800);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));

  QVERIFY(w.go());
  QCOMPARE(fake.messages(), QStringList());
  QCOMPARE(w.lastLogFile(), QStringLiteral("wd/run12.log"));
  QCOMPARE(readTextFile(s.file("PROGRESS.ERD")), QByteArray(" 101\n"));
  // The hidden setup dialog left a copy of the deck in the working directory.
  QVERIFY(QFile::exists(s.file("wd/Ombrel.exp")));

  const QStringList elements = {"HX", "OX", "SI"};
  const QStringList spectra = {"H.SPE", "O.SPE", "SI.SPE"};
  QCOMPARE(namesOf(w.spectrumPlot()), elements);
  QList<LvDataSet*> sets = dataSetsOf(w.spectrumPlot());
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

  // A second run: keep the spectra (No), clear the profiles (Yes).
  fake.questionAnswers = {false, true};
  QVERIFY(w.go());
  QCOMPARE(fake.messages(), QStringList({"Clear energy spectrum graph?", "Clear profile graph?"}));
  for (const RecordingPrompt::Call& c : fake.calls) QCOMPARE(c.caption, QStringLiteral("Ombrel"));
  // The kept spectra and the new ones differ in name and colour.
  QCOMPARE(namesOf(w.spectrumPlot()), elements + QStringList({"HX (2)", "OX (2)", "SI (2)"}));
  checkPens(dataSetsOf(w.spectrumPlot()), {0, 1, 2, 3, 4, 5});
  QCOMPARE(namesOf(w.profilePlot()), elements);
  checkPens(dataSetsOf(w.profilePlot()), {0, 1, 2});
  // A third run keeping everything numbers on.
  fake.questionAnswers = {false, false};
  QVERIFY(w.go());
  QCOMPARE(namesOf(w.spectrumPlot()).mid(6), QStringList({"HX (3)", "OX (3)", "SI (3)"}));
  QCOMPARE(namesOf(w.profilePlot()), elements + QStringList({"HX (2)", "OX (2)", "SI (2)"}));
  checkPens(dataSetsOf(w.profilePlot()), {0, 1, 2, 3, 4, 5});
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
  QVERIFY(w.go());
  QCOMPARE(fake.messages(), QStringList());
  QCOMPARE(namesOf(w.spectrumPlot()), QStringList({"HX", "OX", "SI"}));
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"HX", "OX", "SI"}));
  const QList<LvDataSet*> sets = dataSetsOf(w.profilePlot());
  for (int i = 0; i < 3; ++i) QCOMPARE(sets[i]->count(), 1024);
  checkHoldsFile(sets[2], s.file("wd/3SI.PRO"), 10000.0);

  // Titles with the deck's units, and both plots shown where the data are.
  QCOMPARE(w.spectrumPlot()->xAxis()->title(), QStringLiteral("Energy (channel)"));
  QCOMPARE(w.spectrumPlot()->yAxis()->title(), QStringLiteral("Counts"));
  QCOMPARE(w.profilePlot()->xAxis()->title(), QStringLiteral("Depth (10^{16} at/cm^{2})"));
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

  // A picture of the window after the run, for the documentation: as the
  // first Go leaves it, with the counts on a logarithmic scale (key Y).
  const QByteArray shot = qgetenv("OMBREL_SCREENSHOT");
  if (!shot.isEmpty()) {
    QTest::keyClick(w.spectrumPlot(), Qt::Key_Y);
    QTest::qWait(200);
    QVERIFY(w.grab().save(QString::fromLocal8Bit(shot)));
  }

  // The engine's own profile file read back: the same curve as the run's.
  fake.fileAnswers << s.file("wd/3O.PRO");
  QVERIFY(w.readDepthProfiles());
  const QList<LvDataSet*> all = dataSetsOf(w.profilePlot());
  QCOMPARE(all.size(), 4);
  QCOMPARE(all[3]->name(), QStringLiteral("3O.PRO"));
  QCOMPARE(all[3]->count(), all[1]->count());
  for (int i = 0; i < all[1]->count(); ++i) {
    QCOMPARE(all[3]->x(i), all[1]->x(i));
    QCOMPARE(all[3]->y(i), all[1]->y(i));
  }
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
  p.start(QStringLiteral("python3"), {QStringLiteral(OMBREL_SOURCE_DIR "/bench/make_deck.py"), s.path(),
                                      QStringLiteral("--step"), QStringLiteral("3"), QStringLiteral("--iterations"),
                                      QStringLiteral("1")});
  QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
  QVERIFY(QDir(s.path()).mkpath(QStringLiteral("wd")));
  for (const char* t : {"SCOEF.95A", "SCOEF.95B"})
    QVERIFY(copyWritable(sharedData(QString::fromLatin1(t)), s.file(QString::fromLatin1(t))));
  p.start(erdsim, {QStringLiteral("--quiet"), QStringLiteral("--noise"), QStringLiteral("--seed"), QStringLiteral("7"),
                   QStringLiteral("--fwhm"), QStringLiteral("30"), QStringLiteral("bench.exp"),
                   QStringLiteral("sample.txt")});
  QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
  QVERIFY(QFile::rename(s.file("bench.exp"), s.file("Ombrel.exp")));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(kTarvex);
  w.resize(1200, 760);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(w.go());
  QCOMPARE(w.profilePlot()->dataSetCount(), 20);
  QTest::keyClick(w.spectrumPlot(), Qt::Key_Y);
  QTest::qWait(200);
  for (LvGraph* g : {w.spectrumPlot(), w.profilePlot()}) QVERIFY(g->plotRect().contains(g->legendBox()));
  QVERIFY(w.grab().save(QString::fromLocal8Bit(shot)));
}

void TestRunSequence::matrixPassLoadsTheMatrixProfiles() {
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  ScratchDir s;
  QVERIFY(copyGoldenExperiment(QStringLiteral("realistic_part22_example"), s.path()));
  // A deck written by hand for one pass over a matrix of uniform composition.
  QByteArray deck = readTextFile(s.file("Ombrel.exp"));
  deck.replace("3 XXXXX   0   0\n", "-2 SIO2 2 0\n0.333 16 OX\n0.667 28 SI\n");
  QVERIFY(writeTextFile(s.file("Ombrel.exp"), deck));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(kTarvex);
  QVERIFY(w.go());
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
  w.profilePlot()->addDataSet(std::make_unique<LvDataSet>(QStringLiteral("old"), QPen(), 0, 1, QPen()));
  QVERIFY(!w.go());
  QCOMPARE(fake.messages(), QStringList({"An error occured in Tarvex"}));
  QCOMPARE(fake.calls[0].caption, QStringLiteral("Ombrel"));
  QCOMPARE(readTextFile(s.file("PROGRESS.ERD")), QByteArray(" -1\n"));
  QCOMPARE(namesOf(w.spectrumPlot()), QStringList({"OX", "SI"}));
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"old"}));
}

void TestRunSequence::missingSpectrumStopsBeforeTheEngine() {
  ScratchDir s;
  writeSmallSpectra(s);
  QFile::remove(s.file("wd/SI.SPE"));
  QVERIFY(writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 3, kThreeElements, "3 XXXXX   0   0")));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  QVERIFY(!w.go());
  QCOMPARE(fake.messages(), QStringList({"Can't open file wd/SI.SPE"}));
  QCOMPARE(namesOf(w.spectrumPlot()), QStringList({"HX", "OX"}));
  QVERIFY(!QFile::exists(s.file("deck.seen")));  // the engine did not run
  QCOMPARE(w.lastLogFile(), QStringLiteral("wd/run.log"));
}

void TestRunSequence::missingDeckDoesNothing() {
  ScratchDir s;
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  QVERIFY(!w.go());
  QCOMPARE(fake.calls.size(), 0);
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
  QVERIFY(!w.go());
  QCOMPARE(fake.messages(),
           QStringList({"Can't read the input deck Ombrel.exp: the record of detected element 2 is missing or "
                        "not readable."}));
  QCOMPARE(w.spectrumPlot()->dataSetCount(), 0);
  QVERIFY(!QFile::exists(s.file("deck.seen")));
}

void TestRunSequence::tooManyIterationsAreRefused() {
  ScratchDir s;
  writeSmallSpectra(s);
  QVERIFY(writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 3, kThreeElements, "10 XXXXX   0   0")));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  QVERIFY(!w.go());
  QCOMPARE(fake.messages(), QStringList({"The input deck asks for 10 iterations; Tarvex can do at most 9.\n"
                                         "The conversion is not started."}));
  QCOMPARE(w.spectrumPlot()->dataSetCount(), 0);
  QVERIFY(!QFile::exists(s.file("deck.seen")));
}

void TestRunSequence::missingProfileKeepsTheOtherColours() {
  ScratchDir s;
  writeSmallSpectra(s);
  // The directory line without its "/" names the same files.
  QVERIFY(writeTextFile(s.file("Ombrel.exp"), smallDeck("wd", 3, kThreeElements, "3 XXXXX   0   0")));
  QVERIFY(writeTextFile(s.file("wd/3O.PRO"), kProfile));
  QVERIFY(writeTextFile(s.file("wd/3SI.PRO"), kProfile));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  QVERIFY(w.go());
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
  QVERIFY(writeTextFile(s.file("Ombrel.exp"),
                        smallDeck("wd/", 2,
                                  "HX 1 1 45 1 AL 0 7.5 120 0.1 ERD h.spectrum\n"
                                  "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD oxygen\n",
                                  "0 XXXXX   0   0", "OX 16 8 45 1 AL 0 7.5 120 0.1 ERD 1 2 oxygen")));
  QVERIFY(writeTextFile(s.file("wd/0h.spec.PRO"), kProfile));
  QVERIFY(writeTextFile(s.file("wd/0OX.pro"), kProfile));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  QVERIFY(w.go());
  QCOMPARE(fake.messages(), QStringList());
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"HX", "OX"}));
}

void TestRunSequence::zeroElementsStillRunTheEngine() {
  ScratchDir s;
  QVERIFY(writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 0, QString(), "0 XXXXX   0   0")));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  w.profilePlot()->addDataSet(std::make_unique<LvDataSet>(QStringLiteral("old"), QPen(), 0, 1, QPen()));
  fake.questionAnswers = {false};
  QVERIFY(w.go());
  QVERIFY(QFile::exists(s.file("deck.seen")));
  // With no element page the hidden dialog cannot write the copy and says so.
  QCOMPARE(fake.messages(), QStringList({kMonitorNotFound, "Clear profile graph?"}));
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"old"}));
}

void TestRunSequence::staleStatusFileDoesNotPassForSuccess() {
  ScratchDir s;
  writeSmallSpectra(s);
  QVERIFY(writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 3, kThreeElements, "3 XXXXX   0   0")));
  QVERIFY(writeTextFile(s.file("PROGRESS.ERD"), " 101\n"));  // from an earlier run
  // An engine that ends before writing its status (a crash at the start).
  const QString engine = s.file("crashing-tarvex");
  QVERIFY(writeTextFile(engine, "#!/bin/sh\nexit 3\n"));
  QFile::setPermissions(engine, QFile::permissions(engine) | QFileDevice::ExeOwner);
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(engine);
  QVERIFY(!w.go());
  QCOMPARE(fake.messages(), QStringList({"An error occured in Tarvex"}));
  QCOMPARE(w.profilePlot()->dataSetCount(), 0);
}

void TestRunSequence::deckInTheCurrentDirectoryIsNotRewritten() {
  ScratchDir s;
  QVERIFY(writeTextFile(s.file("SI.SPE"), kSpectrum));
  // Working directory = current directory; a hand-written layout (commas,
  // a record over two lines) that the dialog would write differently.
  const QByteArray deck =
      "./\nrun.log\nsample\nCL,35,17,15,30,1,10,5.2,1\nSI 28.086 14 45 1 AL 0 7.5 120 0.1\n ERD 100 200 SI.SPE\n"
      "1\nSI 28 14 45 1 AL 0 7.5 120 0.1 ERD SI.SPE\n2 XXXXX 0 0\n";
  QVERIFY(writeTextFile(s.file("Ombrel.exp"), deck));
  QVERIFY(writeTextFile(s.file("2SI.PRO"), kProfile));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s, QString()));
  QVERIFY(w.go());
  QCOMPARE(readTextFile(s.file("Ombrel.exp")), deck);
  QCOMPARE(readTextFile(s.file("deck.seen")), deck);
  QCOMPARE(namesOf(w.profilePlot()), QStringList({"SI"}));
}

void TestRunSequence::progressIsShownAndCancelStopsTheRun() {
  ScratchDir s;
  writeSmallSpectra(s);
  QVERIFY(writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 3, kThreeElements, "3 XXXXX   0   0")));
  // An engine that reaches 40 percent and then takes its time.
  const QString engine = fakeEngine(s, QStringLiteral("printf ' 40\\n' > PROGRESS.ERD\nexec sleep 60"), QString());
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
  QVERIFY(!w.go());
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
  QVERIFY(writeTextFile(s.file("Ombrel.exp"), smallDeck("wd/", 3, kThreeElements, "3 XXXXX   0   0")));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(s.file("no-such-tarvex"));
  QVERIFY(!w.go());
  const QStringList m = fake.messages();
  QCOMPARE(m.size(), 1);
  QVERIFY2(m[0].startsWith(QStringLiteral("Can't start Tarvex (") + s.file("no-such-tarvex") + QStringLiteral("): ")),
           qPrintable(m[0]));
}

QTEST_MAIN(TestRunSequence)
#include "tst_RunSequence.moc"
