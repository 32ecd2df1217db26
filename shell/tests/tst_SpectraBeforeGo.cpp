// Go and the spectra the engine would read without a word: counts beyond
// channel 1024 (rebinned into a new file on request, the deck then reading
// it with the calibration and the monitor window carried over; refused for a
// pulse-height-defect calibration), a spectrum shorter than 1024 lines, a
// first column that decreases or repeats.
#include <QFile>
#include <QSignalSpy>
#include <QtTest>
#include <sstream>

#include "OmbrelWindow.h"
#include "Prompt.h"
#include "ShellTestSupport.h"
#include "deck.h"
#include "runinput.h"
#include "textio.h"

namespace {

// Monitor SI on its own spectrum, window 100 to 200, linear calibration
// unless arho is given; HX and SI detected.
QByteArray deck(const QString& arho) {
  return QStringLiteral(
             "wd/\nrun.log\nsample\nCL 35 17 15 30 1 10 5.2 1\n"
             "SI 28 14 45 1 AL 0 7.5 120 %1 ERD 100 200 SI.SPE\n2\n"
             "HX 1 1 45 1 AL 0 7.5 120 0 ERD H.SPE\n"
             "SI 28 14 45 1 AL 0 7.5 120 %1 ERD SI.SPE\n0 XXXXX   0   0\n")
      .arg(arho)
      .toLatin1();
}

QByteArray spectrum(int lines, bool reversed = false, bool sevens = false) {
  QByteArray b;
  for (int k = 1; k <= lines; ++k) {
    const int channel = sevens ? 7 : reversed ? lines + 1 - k : k;
    b += QByteArray::number(channel) + ' ' + QByteArray::number(k % 3) + '\n';
  }
  return b;
}

// An engine that only keeps the deck it was given (with the stopping tables
// Go looks for, stand-ins it does not read).
QString fakeEngine(const ScratchDir& s) {
  for (const char* t : {"SCOEF.95A", "SCOEF.95B"})
    writeTextFile(s.file(QString::fromLatin1(t)), "stand-in\n");
  const QString name = s.file(QStringLiteral("fake-tarvex"));
  writeTextFile(name, "#!/bin/sh\ncat > deck.seen\nprintf ' 101\\n' > PROGRESS.ERD\n");
  QFile::setPermissions(name, QFile::permissions(name) | QFileDevice::ExeOwner);
  return name;
}

erd::RunInput readRunInput(const QByteArray& bytes) {
  std::istringstream in(bytes.toStdString());
  erd::FreeReader rd(in);
  erd::RunInput input;
  erd::readDeck(input, rd);
  return input;
}

const QString kGoOn = QStringLiteral("\n\nGo on with the conversion?");
const QString kBeyond = QStringLiteral(
    "The spectrum SI.SPE has counts beyond channel 1024 (2048 lines, 1025 counts after line "
    "1024): Tarvex reads the first 1024 lines only.");

}  // namespace

class TestSpectraBeforeGo : public QObject {
  Q_OBJECT
 private slots:
  void spectraNamedBeforeGo_data();
  void spectraNamedBeforeGo();
  void longSpectrumRebinned();

 private:
  RecordingPrompt fake;
};

void TestSpectraBeforeGo::spectraNamedBeforeGo_data() {
  QTest::addColumn<QByteArray>("h");
  QTest::addColumn<QByteArray>("si");
  QTest::addColumn<QString>("arho");
  QTest::addColumn<QList<bool>>("answers");
  QTest::addColumn<QStringList>("messages");
  QTest::addColumn<bool>("started");
  QTest::newRow("as the engine reads them")
      << spectrum(1024) << spectrum(1024) << "0" << QList<bool>() << QStringList() << true;
  QTest::newRow("reversed, gone on")
      << spectrum(1024, true) << spectrum(1024) << "0" << QList<bool>{true}
      << QStringList{"The first column of the spectrum H.SPE decreases at line 2 (1023 after "
                     "1024): it is no channel number. Tarvex ignores that column and takes the "
                     "lines in their order as channels 1 to 1024." +
                     kGoOn}
      << true;
  QTest::newRow("channels all 7, stopped")
      << spectrum(1024, false, true) << spectrum(1024) << "0" << QList<bool>{false}
      << QStringList{"The first column of the spectrum H.SPE repeats at line 2 (7 after 7): it "
                     "is no channel number. Tarvex ignores that column and takes the lines in "
                     "their order as channels 1 to 1024." +
                     kGoOn}
      << false;
  QTest::newRow("short")
      << spectrum(1000) << spectrum(1024) << "0" << QList<bool>{true}
      << QStringList{"The spectrum H.SPE has 1000 lines: Tarvex reads 1024, channels 1001 to "
                     "1024 stay empty." +
                     kGoOn}
      << true;
  QTest::newRow("long, not rebinned")
      << spectrum(1024) << spectrum(2048) << "0" << QList<bool>{false, false}
      << QStringList{kBeyond +
                         "\nRebin it into 1024 channels (sums of 2 neighbours) into the new file "
                         "SI-rebin2.SPE beside it, and let Ombrel.exp read that one?",
                     kBeyond + kGoOn}
      << false;
  QTest::newRow("long, pulse-height defect")
      << spectrum(1024) << spectrum(2048) << "0.1" << QList<bool>{false}
      << QStringList{kBeyond +
                     " It cannot be rebinned into 1024 channels: it is read with a "
                     "pulse-height-defect calibration (the monitor SI, SI), whose table follows "
                     "the detector's response channel by channel from the surface edge; a sum "
                     "of channels does not keep it." +
                     kGoOn}
      << false;
}

void TestSpectraBeforeGo::spectraNamedBeforeGo() {
  QFETCH(QByteArray, h);
  QFETCH(QByteArray, si);
  QFETCH(QString, arho);
  QFETCH(QList<bool>, answers);
  QFETCH(QStringList, messages);
  QFETCH(bool, started);
  ScratchDir s;
  QVERIFY(writeTextFile(s.file("wd/H.SPE"), h));
  QVERIFY(writeTextFile(s.file("wd/SI.SPE"), si));
  QVERIFY(writeTextFile(s.file("Ombrel.exp"), deck(arho)));
  fake.clear();
  fake.questionAnswers = answers;
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s));
  QSignalSpy done(&w, &OmbrelWindow::runFinished);
  QCOMPARE(w.go(), started);
  QCOMPARE(fake.messages().mid(0, messages.size()), messages);
  if (started) QVERIFY(done.wait(20000));
  QCOMPARE(QFile::exists(s.file("deck.seen")), started);
  // Nothing rebinned: the deck and the spectra stay as they were.
  QCOMPARE(readTextFile(s.file("Ombrel.exp")), deck(arho));
  QCOMPARE(readTextFile(s.file("wd/SI.SPE")), si);
  QVERIFY(!QFile::exists(s.file("wd/SI-rebin2.SPE")));
}

void TestSpectraBeforeGo::longSpectrumRebinned() {
  ScratchDir s;
  QVERIFY(writeTextFile(s.file("wd/H.SPE"), spectrum(1024)));
  const QByteArray original = spectrum(2048);
  QVERIFY(writeTextFile(s.file("wd/SI.SPE"), original));
  QVERIFY(writeTextFile(s.file("Ombrel.exp"), deck("0")));
  fake.clear();
  fake.questionAnswers = {true};
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(fakeEngine(s));
  QSignalSpy done(&w, &OmbrelWindow::runFinished);
  QVERIFY(w.go());
  QVERIFY(done.wait(20000));
  QCOMPARE(
      fake.messages().mid(0, 2),
      QStringList({kBeyond + "\nRebin it into 1024 channels (sums of 2 neighbours) into the new "
                             "file SI-rebin2.SPE beside it, and let Ombrel.exp read that one?",
                   "Rebinned SI.SPE into SI-rebin2.SPE (2 channels summed into each of "
                   "1024); SI: slope 15 keV/channel, zero 123.75 keV; monitor window "
                   "channels 50 to 100 (were 100 to 200).\nOmbrel.exp now reads the new "
                   "files."}));
  // The original stays; the new file holds the sums of neighbours.
  QCOMPARE(readTextFile(s.file("wd/SI.SPE")), original);
  QByteArray sums;
  for (int j = 1; j <= 1024; ++j)
    sums += QByteArray::number(j) + ' ' + QByteArray::number((2 * j - 1) % 3 + (2 * j) % 3) + '\n';
  QCOMPARE(readTextFile(s.file("wd/SI-rebin2.SPE")), sums);
  // The deck the engine got reads it (written as the setup writes names, in
  // upper case; the engine finds files case-blind), with the calibration and
  // the window carried to the same energies; the other element stays as it was.
  const QByteArray seen = readTextFile(s.file("deck.seen"));
  QCOMPARE(seen, readTextFile(s.file("Ombrel.exp")));
  const erd::RunInput in = readRunInput(seen);
  QCOMPARE(erd::rtrim(in.monitor.specm), std::string("SI-REBIN2.SPE"));
  QCOMPARE(in.monitor.slopem, 15.0);
  QCOMPARE(in.monitor.zerom, 123.75);
  QCOMPARE(in.monitor.binf, 50);
  QCOMPARE(in.monitor.bsup, 100);
  QCOMPARE(erd::rtrim(in.element[2].ider), std::string("SI-REBIN2.SPE"));
  QCOMPARE(in.element[2].slope, 15.0);
  QCOMPARE(in.element[2].zero, 123.75);
  QCOMPARE(erd::rtrim(in.element[1].ider), std::string("H.SPE"));
  QCOMPARE(in.element[1].slope, 7.5);
  QCOMPARE(in.element[1].zero, 120.0);
  // The spectrum plot shows what the engine read.
  QCOMPARE(w.spectrumPlot()->dataSet(1)->count(), 1024);
}

QTEST_MAIN(TestSpectraBeforeGo)
#include "tst_SpectraBeforeGo.moc"
