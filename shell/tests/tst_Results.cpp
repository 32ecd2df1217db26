// Results outside a run: the multi-column exports of the two plots, the
// spectrum saved as integers, a single-column profile read into the profile
// plot, the log viewer, and the calibration view. Files and messages are
// compared to the character.
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QtTest>
#include <functional>

#include "CalibView.h"
#include "DataSetColor.h"
#include "DeckScan.h"
#include "DefaultFiles.h"
#include "LvAxis.h"
#include "LvPrompt.h"
#include "OmbrelWindow.h"
#include "Prompt.h"
#include "ShellTestSupport.h"

namespace {

// Builds a data set point by point from two lists. The loop runs over x and indexes y with the
// same i, so y must be at least as long; extra y values would be ignored.
std::unique_ptr<LvDataSet> dataSet(const char* name, const QVector<double>& x,
                                   const QVector<double>& y) {
  auto d = std::make_unique<LvDataSet>(QString::fromLatin1(name), QPen(Qt::red), 0, 5, QPen());
  for (int i = 0; i < x.size(); ++i) d->append(x[i], y[i]);
  return d;
}

// First line of SURFENER.ERD. Tests append rows of element, atomic number and energy, such as " OX
// 8  1000."; the heading alone is a valid file with no rows.
const QByteArray kSurfEnerHead = " detected_atom  z  surface_energy (after absorber)\n";

}  // namespace

// The slots share one RecordingPrompt, which replaces the dialogs: a test queues the answers it
// wants given, calls a window action, then compares the recorded messages and the written files. A
// file chooser that finds no queued answer counts as cancelled, so the number of answers queued is
// part of each test.
class TestResults : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void exportOfAnEmptyPlot();
  void exportWritesAllDataSets();
  void exportOfSpectraReadFromFiles();
  void exportThatCannotBeWrittenIsReported();
  void exportsAskBeforeOverwriting();
  void csvExportNamesUnitsAndProvenance();
  void printToPdfStartsInTheWorkingFolder();
  void readTwoColumnProfile();
  void saveSpectrumAsIntegers();
  void saveAsIntegersWithoutSelectionOrFile();
  void readSingleColumnProfile();
  void logViewer();
  void calibViewComputesKeVPerChannel();
  void calibViewRowLimits();
  void calibViewWithZeroOffsetWritesTheSlope();
  void calibViewWithoutFile();
  void calibViewShowsTheLatestRun();

 private:
  RecordingPrompt fake;
};

// Qt Test calls this before each test slot. Since the recorder outlives the slots, calls and
// unused answers of one test, for instance one that failed halfway, would otherwise reach the
// next.
void TestResults::init() {
  fake.calls.clear();
  fake.questionAnswers.clear();
  fake.fileAnswers.clear();
}

void TestResults::exportOfAnEmptyPlot() {
  ScratchDir s;
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.writeEnergySpectraMultiColumn();
  w.writeDepthProfilesMultiColumn();
  // One message for each export and no chooser: the plot is checked for data before the user is
  // asked for a file name.
  QCOMPARE(fake.messages(), QStringList({"Graph contains no data.", "Graph contains no data."}));
  QCOMPARE(fake.callsOf(RecordingPrompt::Kind::SaveFile).size(), 0);
  QCOMPARE(fake.calls[0].caption, QStringLiteral("Ombrel"));
}

void TestResults::exportWritesAllDataSets() {
  ScratchDir s;
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  // Both profiles have the depths -50, 0 and 10, which is why the file below has a single depth
  // column for the two.
  w.profilePlot()->addDataSet(dataSet("3HX.PRO", {-50, 0, 10}, {0, 0.3456, 1e-05}));
  std::unique_ptr<LvDataSet> copy = dataSet("OX", {-50, 0, 10}, {0.5, 1234567, -0.25});
  copy->setModified(true);  // as a copy made in the plot is
  w.profilePlot()->addDataSet(std::move(copy));
  fake.fileAnswers << s.file("depth.txt");
  w.writeDepthProfilesMultiColumn();
  QCOMPARE(fake.messages(), QStringList());
  // Numbers have at most six significant digits, so 1234567 becomes 1.23457e+06, and a modified
  // set is marked by "*" before its name.
  QCOMPARE(readTextFile(s.file("depth.txt")), QByteArray("depth 3HX.PRO *OX\n"
                                                         "-50 0 0.5\n"
                                                         "0 0.3456 1.23457e+06\n"
                                                         "10 1e-05 -0.25\n"));
  // The save chooser has no caption, directory or filter of its own.
  const RecordingPrompt::Call chooser = fake.callsOf(RecordingPrompt::Kind::SaveFile).value(0);
  QCOMPARE(chooser.caption, QString());
  QCOMPARE(chooser.dir, QString());
  QCOMPARE(chooser.filter, QString());

  // One data set: the header word, a blank, its name; two numbers a line.
  w.spectrumPlot()->addDataSet(dataSet("SI", {1, 2}, {17, 2.5}));
  fake.fileAnswers << s.file("energy.txt");
  w.writeEnergySpectraMultiColumn();
  QCOMPARE(readTextFile(s.file("energy.txt")), QByteArray("energy SI\n1 17\n2 2.5\n"));

  // A cancelled chooser writes nothing.
  w.writeEnergySpectraMultiColumn();
  // The queue of file answers was empty for the last export. Cancelling is not a failure, so it
  // brings up no message either.
  QCOMPARE(fake.messages(), QStringList());
}

void TestResults::exportOfSpectraReadFromFiles() {
  ScratchDir s;
  QByteArray a, b, half;
  for (int ch = 1; ch <= 1024; ++ch) {
    // Counts that repeat with period 7 next to counts of ten times the channel make a swapped
    // column or shifted line visible: channel 1024 gives 1024 % 7 = 2 and 10240.
    a += QByteArray::number(ch) + ' ' + QByteArray::number(ch % 7) + '\n';
    b += QByteArray::number(ch) + ' ' + QByteArray::number(ch * 10) + '\n';
    // Half the length of the other two, so its channels cannot share their column.
    if (ch <= 512) half += QByteArray::number(ch) + " 1\n";
  }
  QVERIFY(writeTextFile(s.file("a.spe"), a));
  QVERIFY(writeTextFile(s.file("b.spe"), b));
  QVERIFY(writeTextFile(s.file("half.spe"), half));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  for (const char* f : {"a.spe", "b.spe"}) {
    auto d = std::make_unique<LvDataSet>(QString::fromLatin1(f), QPen(), 0, 5, QPen());
    // Columns count from 1: the first holds the channel, the second the counts.
    QVERIFY(d->readColumns(s.file(QString::fromLatin1(f)), 1, 2));
    w.spectrumPlot()->addDataSet(std::move(d));
  }
  fake.fileAnswers << s.file("two.txt");
  w.writeEnergySpectraMultiColumn();
  const QList<QByteArray> lines = readTextFile(s.file("two.txt")).split('\n');
  QCOMPARE(lines.size(), 1026);  // header, 1024 points, the empty rest after the last line feed
  QCOMPARE(lines[0], QByteArray("energy a.spe b.spe"));
  // The channels of the two files are the same, so they are written once, followed by one column
  // of counts for each spectrum.
  QCOMPARE(lines[1], QByteArray("1 1 10"));
  QCOMPARE(lines[1024], QByteArray("1024 2 10240"));
  QCOMPARE(lines[1025], QByteArray());

  auto d = std::make_unique<LvDataSet>(QStringLiteral("half.spe"), QPen(), 0, 5, QPen());
  QVERIFY(d->readColumns(s.file("half.spe"), 1, 2));
  w.spectrumPlot()->addDataSet(std::move(d));
  fake.fileAnswers << s.file("three.txt");
  w.writeEnergySpectraMultiColumn();
  // The shorter spectrum gets its own channel column.
  QCOMPARE(fake.messages(), QStringList());
  const QList<QByteArray> three = readTextFile(s.file("three.txt")).split('\n');
  QCOMPARE(three.size(), 1026);
  QCOMPARE(three[0], QByteArray("energy a.spe b.spe energy half.spe"));
  QCOMPARE(three[1], QByteArray("1 1 10 1 1"));
  // Channel 513 is the first one past the end of the short spectrum. Its two columns are filled
  // with nan, so the line keeps its five fields.
  QCOMPARE(three[513], QByteArray("513 2 5130 nan nan"));
  // One chooser for each of the two exports, none for the reading.
  QCOMPARE(fake.callsOf(RecordingPrompt::Kind::SaveFile).size(), 2);
}

void TestResults::exportsAskBeforeOverwriting() {
  ScratchDir s;
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.spectrumPlot()->addDataSet(dataSet("SI", {1, 2}, {7, 8}));
  w.profilePlot()->addDataSet(dataSet("SI", {0, 5}, {1, 0.5}));
  const QString old = s.file("old.txt");
  // The name is used just for the failure text, as all the actions run through the same checks.
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  // The first action also rounds and renames the selected spectrum in the plot. That does not
  // disturb the later ones, because the test compares the file with "keep me" and not with the
  // exported data.
  const Case cases[] = {
      {"spectrum as integers", [&w] { w.saveEnergySpectrumAsInt(); }},
      {"spectra in one file", [&w] { w.writeEnergySpectraMultiColumn(); }},
      {"profiles in one file", [&w] { w.writeDepthProfilesMultiColumn(); }},
      {"spectra as CSV", [&w] { w.writeEnergySpectraCsv(); }},
      {"profiles as CSV", [&w] { w.writeDepthProfilesCsv(); }},
  };
  for (const Case& c : cases) {
    // Written anew for each action, since the one before ended by replacing the file.
    QVERIFY(writeTextFile(old, "keep me\n"));
    fake.clear();
    fake.fileAnswers << old;
    fake.questionAnswers << false;  // No: the file stays
    c.run();
    // The question is the whole record: after a No there is no additional error message.
    QCOMPARE(fake.messages(), QStringList({"The file " + old + " already exists.\nOverwrite it?"}));
    QCOMPARE(fake.calls.last().caption, QStringLiteral("Ombrel"));
    QVERIFY2(readTextFile(old) == "keep me\n", c.name);
    // A new answer is needed for the chooser as well, because the first attempt used up the queued
    // one.
    fake.fileAnswers << old;
    fake.questionAnswers << true;  // Yes: replaced
    c.run();
    QVERIFY2(readTextFile(old) != "keep me\n", c.name);
  }
  // A new file is written without a question.
  fake.clear();
  fake.fileAnswers << s.file("new.csv");
  w.writeDepthProfilesCsv();
  QCOMPARE(fake.messages(), QStringList());
  QVERIFY(QFile::exists(s.file("new.csv")));
}

void TestResults::csvExportNamesUnitsAndProvenance() {
  ScratchDir s;
  // Written before the window is created, because the depth axis takes its unit from the deck. The
  // deck names two spectra, O.SPE and SI.SPE, and just the first is created, so the export has one
  // to describe and one to call missing.
  QVERIFY(writeTextFile(
      s.file("Ombrel.exp"),
      "wd/\nrun.log\nsample\nCL 35 17 15 30 1 10 5.2 1\n"
      "SI 28.086 14 30 1 AL 0 16 120 0 ERD 300 500 SI.SPE\n2\n"
      "OX 16 8 30 1 AL 0 15 120 0 ERD O.SPE\nSI 28 14 30 1 AL 0 16 120 0 ERD SI.SPE\n0\n"));
  // Three lines of four bytes each, the "3 lines, 12 bytes" expected in the heading.
  QVERIFY(writeTextFile(s.file("wd/O.SPE"), "1 5\n2 6\n3 7\n"));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  QCOMPARE(w.profilePlot()->xAxis()->title(), QStringLiteral("Depth (E16 at/cm2)"));
  // One third has no short decimal form. The CSV keeps 16 digits of it, where the multi-column
  // text export would stop at six.
  w.profilePlot()->addDataSet(dataSet("OX", {-5, 0, 5}, {0, 0.6, 1.0 / 3.0}));
  fake.fileAnswers << s.file("p.csv");
  w.writeDepthProfilesCsv();
  QCOMPARE(fake.messages(), QStringList());
  QCOMPARE(fake.callsOf(RecordingPrompt::Kind::SaveFile).value(0).filter,
           QStringLiteral("CSV files (*.csv);;All files (*)"));
  const QList<QByteArray> lines = readTextFile(s.file("p.csv")).split('\n');
  // Ten heading lines, the column names, three points and the empty rest after the last line feed
  // make 15.
  QCOMPARE(lines.size(), 15);
  QCOMPARE(lines[0], QByteArray("# Ombrel 1.0, depth profiles"));
  // The time of the export differs from run to run, so just the fixed words and the start of the
  // year are compared.
  QVERIFY(lines[1].startsWith("# exported 20"));
  QCOMPARE(lines[2], "# deck " + QFileInfo(s.file("Ombrel.exp")).absoluteFilePath().toLocal8Bit());
  QCOMPARE(lines[3],
           "# working directory " + QFileInfo(s.file("wd")).absoluteFilePath().toLocal8Bit());
  // Read back from the file, since its time is not known beforehand. Setting the UTC offset
  // explicitly makes Qt::ISODate write it out, as in +02:00.
  const QByteArray modified =
      QFileInfo(s.file("wd/O.SPE"))
          .lastModified()
          .toOffsetFromUtc(QFileInfo(s.file("wd/O.SPE")).lastModified().offsetFromUtc())
          .toString(Qt::ISODate)
          .toLatin1();
  // No physics choice: the default, in the words of the engine's log.
  QCOMPARE(lines[4], QByteArray("# electronic stopping: SRIM-95 coefficients"));
  QCOMPARE(lines[5], QByteArray("# nuclear stopping: off"));
  QCOMPARE(lines[6], "# spectrum O.SPE, 3 lines, 12 bytes, modified " + modified);
  QCOMPARE(lines[7], QByteArray("# spectrum SI.SPE, missing"));
  // How the view made the numbers.
  QCOMPARE(lines[8], QByteArray("# depth in the deck's unit, as the engine writes it"));
  QCOMPARE(lines[9], QByteArray("# concentration relative to the monitor element (atomic "
                                "fraction), as the engine writes it"));
  QCOMPARE(lines[10], QByteArray("Depth (E16 at/cm2),OX (at. fraction)"));
  QCOMPARE(lines[11], QByteArray("-5,0"));
  QCOMPARE(lines[12], QByteArray("0,0.6"));
  QCOMPARE(lines[13], QByteArray("5,0.3333333333333333"));

  w.spectrumPlot()->addDataSet(dataSet("OX", {1, 2}, {5, 6}));
  fake.fileAnswers << s.file("e.csv");
  w.writeEnergySpectraCsv();
  const QList<QByteArray> e = readTextFile(s.file("e.csv")).split('\n');
  QCOMPARE(e[0], QByteArray("# Ombrel 1.0, energy spectra"));
  // The column names come at index 8 and not 10, because the two lines on depth and concentration
  // apply to profiles alone.
  QCOMPARE(e[8], QByteArray("Energy (channel),OX (counts)"));
  QCOMPARE(e[9], QByteArray("1,5"));

  // The experiment's choice, its table's source= as the engine quotes it.
  const QString table = sharedData(QStringLiteral("SRIM2013.gsto"));
  // Written while the window is already open: the next export must read the choice when it is made
  // and not keep what held at start-up.
  QVERIFY(writeTextFile(s.file("ombrel.physics"),
                        "stopping-table=" + table.toUtf8() + "\nnuclear-stopping=on\n"));
  fake.fileAnswers << s.file("p2.csv");
  w.writeDepthProfilesCsv();
  const QList<QByteArray> p = readTextFile(s.file("p2.csv")).split('\n');
  QCOMPARE(p[4], "# electronic stopping: table " + table.toUtf8() +
                     ", source=SRIM-2013 (SR_module tables compiled by libdedx)");
  QCOMPARE(p[5], QByteArray("# nuclear stopping: on (universal potential)"));
}

// The print dialog as the user leaves it: printing to the file it offers.
class PrintToOfferedFile : public LvPrompt {
 public:
  // install() hands back the prompt that was active, which is kept so that the destructor can
  // restore it.
  PrintToOfferedFile() { previous = LvPrompt::install(this); }
  // Restores the earlier prompt. Should that be this object itself, nullptr is installed, so that
  // no pointer to a destroyed object stays behind.
  ~PrintToOfferedFile() override { LvPrompt::install(previous == this ? nullptr : previous); }
  // Notes what the plot has prepared and accepts without changing the printer, so the PDF goes to
  // the name offered. The values are copied because the printer belongs to the caller.
  bool printSetup(QPrinter* printer, QWidget*) override {
    offered = printer->outputFileName();
    docName = printer->docName();
    return true;
  }
  QString offered, docName;

 private:
  // Not owned, just remembered until the destructor.
  LvPrompt* previous = nullptr;
};

void TestResults::printToPdfStartsInTheWorkingFolder() {
  ScratchDir s;
  // The sample line has blanks at both ends and the characters : and /, which cannot simply be
  // carried over into a file name.
  QVERIFY(writeTextFile(s.file("Ombrel.exp"),
                        "wd/\nrun.log\n  SiO2:H/Si  \nCL 35 17 15 30 1 10 5.2 1\n"
                        "SI 28.086 14 30 1 AL 0 16 120 0 ERD 300 500 SI.SPE\n1\n"
                        "SI 28 14 30 1 AL 0 16 120 0 ERD SI.SPE\n0\n"));
  // The PDF is offered in the deck's working directory, so that folder has to exist before
  // printing.
  QVERIFY(QDir(s.path()).mkdir(QStringLiteral("wd")));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.profilePlot()->addDataSet(dataSet("SI", {0, 5}, {1, 0.5}));
  // Constructed last and so destroyed first, which gives the plots' prompt back before the window
  // and the recorder go.
  PrintToOfferedFile printDialog;
  w.profilePlot()->print();
  // In the file name ":" and "/" have become underscores and the dash a plain hyphen, while the
  // document name checked below keeps them. The outer blanks are gone from both.
  const QString pdf = QDir(s.file("wd")).filePath(QStringLiteral("Depth profiles - SiO2_H_Si.pdf"));
  QCOMPARE(printDialog.offered, QFileInfo(pdf).absoluteFilePath());
  QCOMPARE(printDialog.docName, QString::fromUtf8("Depth profiles \u2014 SiO2:H/Si"));
  // A file of some size shows that a page was really drawn, even where the text check below has to
  // be skipped.
  QVERIFY(QFileInfo(pdf).size() > 1000);
  // The heading above the plot.
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
    QSKIP("poppler-utils not installed");
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  // pdftotext writes to standard output because of the "-" argument; the wait ends after 20
  // seconds if it hangs.
  QVERIFY(p.waitForFinished(20000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  QVERIFY2(text.contains(QString::fromUtf8("Depth profiles \u2014 SiO2:H/Si")), qPrintable(text));
}

void TestResults::exportThatCannotBeWrittenIsReported() {
  ScratchDir s;
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.profilePlot()->addDataSet(dataSet("SI", {0}, {1}));
  // The folders are never created, so opening the file must fail after the chooser has been
  // answered.
  const QString bad = s.file("no/such/folder/depth.txt");
  fake.fileAnswers << bad;
  w.writeDepthProfilesMultiColumn();
  QCOMPARE(fake.messages(), QStringList({"Can't write file " + bad}));
}

void TestResults::saveSpectrumAsIntegers() {
  ScratchDir s;
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  // The values are picked for the rounding: 1.4 goes to 1, 2.5 up to 3 and 3.49 down to 3, so both
  // counts end as 3.
  w.spectrumPlot()->addDataSet(dataSet("SI", {1.4, 2}, {2.5, 3.49}));
  std::unique_ptr<LvDataSet> made = dataSet("SI_0", {1, 2}, {7, 8});
  made->setModified(true);
  // The plot owns the set after the move; the pointer returned is kept just to compare it with the
  // selection.
  const LvDataSet* copy = w.spectrumPlot()->addDataSet(std::move(made));
  QVERIFY(w.spectrumPlot()->selectedDataSet() != copy);  // the first one stays selected
  fake.fileAnswers << s.file("si_int.spe");
  w.saveEnergySpectrumAsInt();
  QCOMPARE(fake.messages(), QStringList());
  QCOMPARE(readTextFile(s.file("si_int.spe")), QByteArray("1 3\n2 3\n"));
  // Saving changes the selected set in the plot too: it takes the rounded values and the name of
  // the file, so plot and file agree.
  const LvDataSet* saved = w.spectrumPlot()->selectedDataSet();
  QCOMPARE(saved->name(), QStringLiteral("si_int.spe"));
  QCOMPARE(saved->x(0), 1.0);
  QCOMPARE(saved->y(0), 3.0);
  QCOMPARE(saved->y(1), 3.0);
  // The export lists the saved set under its new name, the copy with "*".
  fake.fileAnswers << s.file("all.txt");
  w.writeEnergySpectraMultiColumn();
  // Both sets have the channels 1 and 2 now. Before the rounding the first one began at 1.4.
  QCOMPARE(readTextFile(s.file("all.txt")), QByteArray("energy si_int.spe *SI_0\n1 3 7\n2 3 8\n"));
}

// Goes through the three ways of not saving. In the last two the count must stay 2.5, so the set
// may be rounded and renamed only once the file has been written.
void TestResults::saveAsIntegersWithoutSelectionOrFile() {
  ScratchDir s;
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.saveEnergySpectrumAsInt();  // no spectrum: no chooser, nothing shown
  // Not one call of any kind: without a selected spectrum the action ends before it reaches the
  // chooser.
  QCOMPARE(fake.calls.size(), 0);
  w.spectrumPlot()->addDataSet(dataSet("SI", {1}, {2.5}));
  w.saveEnergySpectrumAsInt();  // chooser cancelled
  QCOMPARE(w.spectrumPlot()->selectedDataSet()->y(0), 2.5);
  const QString bad = s.file("no/such/folder/si.spe");
  fake.fileAnswers << bad;
  w.saveEnergySpectrumAsInt();
  QCOMPARE(fake.messages(), QStringList({"Can't write file " + bad}));
  QCOMPARE(w.spectrumPlot()->selectedDataSet()->y(0), 2.5);
  QCOMPARE(w.spectrumPlot()->selectedDataSet()->name(), QStringLiteral("SI"));
}

void TestResults::readSingleColumnProfile() {
  ScratchDir s;
  // Line breaks, the blank line and leading blanks merely separate numbers. The values stand for
  // concentration times 10000, so 10 is read as 0.001 and 20000 as 2.
  QVERIFY(
      writeTextFile(s.file("3si.PRO"),
                    "0 0 0 0 10\n20000 5000\n\n  10000 1 2"));  // 10 numbers, no final line feed
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  // The last argument is the depth step from one value to the next.
  QVERIFY(w.readDepthProfiles(s.file("3si.PRO"), QPen(Qt::green), 10.0));
  QCOMPARE(w.profilePlot()->dataSetCount(), 1);
  const LvDataSet* d = w.profilePlot()->firstDataSet();
  QCOMPARE(d->name(), QStringLiteral("3si.PRO"));
  QCOMPARE(d->linePen().color(), QColor(Qt::green));
  QCOMPARE(d->symbolKind(), 0);
  QCOMPARE(d->symbolSize(), 1.0);
  QCOMPARE(d->count(), 10);
  const double y[10] = {0, 0, 0, 0, 0.001, 2, 0.5, 1, 0.0001, 0.0002};
  for (int k = 0; k < 10; ++k) {
    // Depth zero belongs to the seventh value, k = 6. With a step of 10 the ten values run from
    // -60 to 30.
    QCOMPARE(d->x(k), (k - 6) * 10.0);
    QCOMPARE(d->y(k), y[k]);
  }
  // A short name keeps no part of its folder.
  QVERIFY(writeTextFile(s.file("0H.PRO"), "1\n"));
  QVERIFY(w.readDepthProfiles(s.file("0H.PRO"), QPen(), 1.0));
  QCOMPARE(dataSetsOf(w.profilePlot()).value(1)->name(), QStringLiteral("0H.PRO"));

  // A missing file gives false and leaves the plot as it was. It brings up no message, as the
  // empty record at the end confirms.
  QVERIFY(!w.readDepthProfiles(s.file("none.PRO"), QPen(), 1.0));
  QCOMPARE(w.profilePlot()->dataSetCount(), 2);

  // From the menu: the chooser's file in the next colour of the palette with
  // depth factor 1, named apart from the one already shown.
  fake.fileAnswers << s.file("3si.PRO");
  QVERIFY(w.readDepthProfiles());
  const LvDataSet* m = dataSetsOf(w.profilePlot()).value(2);
  QCOMPARE(m->name(), QStringLiteral("3si.PRO (2)"));
  // Two profiles were in the plot already, so the new one takes index 2, the third colour when
  // counting from zero.
  QCOMPARE(m->linePen().color(), dataSetColor(2));
  QCOMPARE(m->linePen().width(), 1);
  // The same file with step 1: the first value is at -6 and the tenth at 3.
  QCOMPARE(m->x(0), -6.0);
  QCOMPARE(m->x(9), 3.0);
  QVERIFY(!w.readDepthProfiles());  // cancelled
  QCOMPARE(fake.messages(), QStringList());
}

void TestResults::readTwoColumnProfile() {
  ScratchDir s;
  // As the engine writes them: depth in the deck's unit, concentration times 10000.
  QByteArray pro;
  // Here k starts at 1, so the depths run from -25 in steps of 5. The values are non-zero from k =
  // 6, depth 0, to k = 59, depth 265, and the numbers end in a bare point, which the reader has to
  // accept.
  for (int k = 1; k <= 1024; ++k)
    pro += " " + QByteArray::number((k - 6) * 5) + ". " +
           QByteArray::number(k > 5 && k < 60 ? 6000 + k : 0) + ".\n";
  QVERIFY(writeTextFile(s.file("3O.PRO"), pro));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  fake.fileAnswers << s.file("3O.PRO");
  QVERIFY(w.readDepthProfiles());
  const LvDataSet* d = w.profilePlot()->firstDataSet();
  QCOMPARE(d->count(), 1024);
  for (int k = 1; k <= 1024; ++k) {
    // The depths are those of the file and not counted from the line number, and just the
    // concentration is divided by 10000: k = 6 gives depth 0 and 0.6006.
    QCOMPARE(d->x(k - 1), (k - 6) * 5.0);
    QCOMPARE(d->y(k - 1), (k > 5 && k < 60 ? 6000 + k : 0) / 10000.0);
  }
  // Shown over the depths where it is non-zero.
  w.profilePlot()->autoscale();
  // 5% of 265 is 13.25, hence -13.25 and 278.25. The zeros further on, up to depth 5090, do not
  // widen the axis.
  QCOMPARE(w.profilePlot()->xAxis()->min(), -13.25);  // 0 .. 265 and 5% on each side
  QCOMPARE(w.profilePlot()->xAxis()->max(), 278.25);
  QCOMPARE(fake.messages(), QStringList());
}

void TestResults::logViewer() {
  ScratchDir s;
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  // Before any run: an empty viewer.
  w.showERDoutput();
  QTextBrowser* first = w.lastLogViewer();
  QVERIFY(first);
  QCOMPARE(first->windowTitle(), QStringLiteral("Ombrel \u2014 no log"));
  // A fixed-pitch font, no wrapping, room for the 80-column records and the
  // wide stopping-table lines of a log.
  const QFontMetrics fm(first->font());
  // Comparing the narrowest letters with the widest proves a fixed pitch whichever font the system
  // has picked.
  QCOMPARE(fm.horizontalAdvance(QLatin1Char('i')), fm.horizontalAdvance(QLatin1Char('M')));
  QCOMPARE(fm.horizontalAdvance(QLatin1Char('.')), fm.horizontalAdvance(QLatin1Char('W')));
  QCOMPARE(first->lineWrapMode(), QTextEdit::NoWrap);
  // As wide and high as that, unless the screen is smaller: then it fills
  // the screen and does not reach beyond it.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Room for 120 characters: at 8 pixels each that is 960 pixels, or the screen's width where this
  // is smaller. The height follows the same rule with 40 lines.
  QVERIFY(first->width() >=
          std::min(fm.horizontalAdvance(QString(120, QLatin1Char('M'))), screen.width()));
  QVERIFY(first->height() >= std::min(fm.lineSpacing() * 40, screen.height()));
  QVERIFY(first->width() <= screen.width());
  QVERIFY(first->height() <= screen.height());
  QVERIFY(first->isVisible());
  // Without a parent the viewer is a window of its own, which the main window neither keeps in
  // front nor destroys.
  QVERIFY(!first->parent());
  QCOMPARE(first->toPlainText(), QString());
  QCOMPARE(first->placeholderText(),
           QStringLiteral("No log yet: the engine writes its log during a run (Conversion > Go)."));

  // A run names the log (here one that stops at a missing spectrum).
  QVERIFY(writeTextFile(
      s.file("Ombrel.exp"),
      "wd/\nrun.log\ns\nCL 35 17 15 30 1 10 5.2 1\nSI 28 14 45 1 AL 0 7.5 120 0.1 ERD 1 2 SI.SPE\n"
      "1\nSI 28 14 45 1 AL 0 7.5 120 0.1 ERD SI.SPE\n0 XXXXX 0 0\n"));
  // The log is prepared by hand. Its <log> would vanish if the viewer took the text for HTML, and
  // its line breaks and leading blanks must survive as well.
  QVERIFY(writeTextFile(s.file("wd/run.log"), " Tarvex <log>\n\n ITERATION  1\n"));
  // The run fails because SI.SPE does not exist, yet it has made run.log the current log for the
  // viewer.
  QVERIFY(!w.go());
  w.showERDoutput();
  QTextBrowser* second = w.lastLogViewer();
  // Each call opens a further viewer, so logs of different runs can stand side by side.
  QVERIFY(second && second != first);
  QVERIFY(first->isVisible());  // earlier viewers stay
  QCOMPARE(second->toPlainText(), QStringLiteral(" Tarvex <log>\n\n ITERATION  1\n"));
  QCOMPARE(second->windowTitle(), QStringLiteral("Ombrel \u2014 run.log"));
  // A log that has gone since says so.
  QVERIFY(QFile::remove(s.file("wd/run.log")));
  w.showERDoutput();
  QTextBrowser* third = w.lastLogViewer();
  QCOMPARE(third->toPlainText(), QString());
  // The same empty viewer as before the first run, but with another hint: a log is now named, and
  // the hint gives its path with the working directory.
  QCOMPARE(third->placeholderText(),
           QStringLiteral("The log file wd/run.log does not exist, cannot be read or is empty."));
  third->close();
  second->close();
  // Closing destroys a viewer from the event loop, so the check is repeated until it holds. The
  // first viewer is still open here: lastLogViewer() follows the newest one and does not fall back
  // to an older.
  QTRY_VERIFY(!w.lastLogViewer());  // closed viewers go
  // Has no parent that would clean it up, so it is closed by hand.
  first->close();
}

void TestResults::calibViewComputesKeVPerChannel() {
  ScratchDir s;
  // 810.185185 has more digits than the view shows; its label must read 810.185.
  QVERIFY(writeTextFile(s.file("SURFENER.ERD"),
                        kSurfEnerHead + " SI  14  10240.\n OX  8  1000.\n HX  1  810.185185\n"));
  ScopedPrompt use(&fake);
  CalibView v;
  QVERIFY(v.isValid());
  QCOMPARE(v.rowCount(), 3);
  QCOMPARE(v.windowTitle(), QString());
  // Labels of the rows: element, Z, energy (%g).
  QStringList texts;
  // The labels are collected without regard to place, so the test fixes the wording and number
  // format but not the layout.
  for (const QLabel* l : v.findChildren<QLabel*>()) texts << l->text();
  for (const char* t :
       {"Surface energies from last ERD run", "Z", "E (keV)", "channel", "calib (keV/ch)", "SI",
        "14", "10240", "OX", "8", "1000", "HX", "1", "810.185"})
    QVERIFY2(texts.contains(QString::fromLatin1(t)), t);
  for (int r = 0; r < 3; ++r) {
    // A channel of 0 stands for not entered yet, and its calibration is shown as 0 too.
    QCOMPARE(v.channelEntry(r)->text(), QStringLiteral("0"));
    QCOMPARE(v.channelEntry(r)->width(), 60);
    QCOMPARE(v.calibrationLabel(r)->text(), QStringLiteral("0"));
  }
  // Setting the text is enough to recompute the row: 10240 keV / 512 = 20 keV per channel.
  v.channelEntry(0)->setText(QStringLiteral("512"));
  QCOMPARE(v.calibrationLabel(0)->text(), QStringLiteral("20"));
  v.channelEntry(1)->setText(QStringLiteral("3"));
  QCOMPARE(v.calibrationLabel(1)->text(), QStringLiteral("333.333"));
  // Typing in one row must leave the results of the others alone.
  QCOMPARE(v.calibrationLabel(0)->text(), QStringLiteral("20"));
  v.channelEntry(0)->clear();
  // An empty entry gives 0 again and not a division by zero.
  QCOMPARE(v.calibrationLabel(0)->text(), QStringLiteral("0"));
  // The entries take integers only.
  v.channelEntry(2)->clear();
  // Typed key by key, because setText() goes past the validator. The x and the point are refused,
  // which leaves 815.
  QTest::keyClicks(v.channelEntry(2), QStringLiteral("8x1.5"));
  QCOMPARE(v.channelEntry(2)->text(), QStringLiteral("815"));
  QCOMPARE(fake.calls.size(), 0);
}

void TestResults::calibViewWithZeroOffsetWritesTheSlope() {
  ScratchDir s;
  // Provides the ombrel.par that "Set slope" changes along with the deck. The example deck is
  // copied too, so that writing the slopes leaves the source tree alone.
  installDefaultFiles(QCoreApplication::applicationDirPath(), s.path());
  QVERIFY(
      copyWritable(QStringLiteral(OMBREL_SOURCE_DIR "/examples/Ombrel.exp"), s.file("Ombrel.exp")));
  // The rows keep the order of this file, so index 1 is OX and index 2 is SI throughout the test.
  QVERIFY(writeTextFile(s.file("SURFENER.ERD"),
                        kSurfEnerHead + " HX  1  810.\n OX  8  6120.\n SI  14  10240.\n"));
  ScopedPrompt use(&fake);
  CalibView v;
  QVERIFY(v.isValid());
  QStringList texts;
  for (const QLabel* l : v.findChildren<QLabel*>()) texts << l->text();
  for (const QString& t : {QStringLiteral("zero (keV)"), QString::fromUtf8("(E \u2212 zero)/ch"),
                           QStringLiteral("120")})
    QVERIFY2(texts.contains(t), qPrintable(t));
  // Without a channel there is no slope to write, so the button stays off until one is entered.
  QVERIFY(!v.writeButton(1)->isEnabled());  // no channel yet
  v.channelEntry(1)->setText(QStringLiteral("400"));
  QCOMPARE(v.calibrationLabel(1)->text(), QStringLiteral("15.3"));    // 6120 / 400
  QCOMPARE(v.zeroCalibrationLabel(1)->text(), QStringLiteral("15"));  // (6120 - 120) / 400
  QVERIFY(v.writeButton(1)->isEnabled());
  // The reading with the zero offset is the default, so the first click writes 15 and not 15.3.
  QVERIFY(v.withZeroButton()->isChecked());
  // A picture for the documentation when OMBREL_CALIB_SCREENSHOT names the file.
  const QByteArray shot = qgetenv("OMBREL_CALIB_SCREENSHOT");
  // The further channels are there to fill the picture. The test sets row 2 again before using it.
  if (!shot.isEmpty()) {
    v.channelEntry(0)->setText(QStringLiteral("50"));
    v.channelEntry(2)->setText(QStringLiteral("632"));
    v.show();
    QTest::qWait(50);
    QVERIFY(v.grab().save(QString::fromLocal8Bit(shot)));
    v.hide();
  }

  // Set slope: the oxygen page of the deck and its row of the table take 15.
  v.writeButton(1)->click();
  QCOMPARE(
      fake.messages(),
      QStringList({"Calibration slope of OX set to 15 keV/channel in Ombrel.exp and ombrel.par."}));
  // Read from disk again, so this checks what was written. Just the OX page may change: the slopes
  // 2 and 16 are those the example had.
  DeckScan deck = scanDeckFile(s.file("Ombrel.exp"));
  QCOMPARE(deck.status, DeckScan::Status::Ok);
  QCOMPARE(deck.elements.size(), 3);
  QCOMPARE(deck.elements[0].slope, 2.0);
  QCOMPARE(deck.elements[1].slope, 15.0);
  QCOMPARE(deck.elements[1].zero, 120.0);
  QCOMPARE(deck.elements[2].slope, 16.0);
  const QList<QByteArray> par = readTextFile(s.file("ombrel.par")).split('\n');
  // value() returns an empty array if the table is too short, so the test fails with a message
  // instead of stopping on a bad index.
  QVERIFY2(par.value(8).startsWith("8 30 1 AL 0 15 120 0 ERD O.SPE"), par.value(8).constData());

  // The reading without the zero offset, for silicon (a page after the monitor's).
  fake.clear();
  v.withoutZeroButton()->click();
  // 10240 / 640 = 16, the slope the deck has already, so this click is judged by its message.
  v.channelEntry(2)->setText(QStringLiteral("640"));
  v.writeButton(2)->click();
  QCOMPARE(
      fake.messages(),
      QStringList({"Calibration slope of SI set to 16 keV/channel in Ombrel.exp and ombrel.par."}));
  v.channelEntry(2)->setText(QStringLiteral("512"));
  v.writeButton(2)->click();
  deck = scanDeckFile(s.file("Ombrel.exp"));
  // 10240 / 512 = 20 differs from the stored 16, which proves that the reading without the offset
  // reaches the deck.
  QCOMPARE(deck.elements[2].slope, 20.0);

  // An element the experiment has no page for.
  fake.clear();
  // A second view is needed, because a view keeps the rows it read when it was created.
  QVERIFY(writeTextFile(s.file("SURFENER.ERD"), kSurfEnerHead + " CX  6  900.\n"));
  CalibView other;
  other.channelEntry(0)->setText(QStringLiteral("90"));
  other.writeButton(0)->click();
  QCOMPARE(fake.messages(), QStringList({"The experiment has no ERD page of CX."}));
}

// Tries both ends of the range: no rows and 50 rows are accepted, the 51st makes the whole view
// invalid instead of being cut off.
void TestResults::calibViewRowLimits() {
  ScratchDir s;
  ScopedPrompt use(&fake);
  {
    QVERIFY(writeTextFile(s.file("SURFENER.ERD"), kSurfEnerHead));
    CalibView v;
    QVERIFY(v.isValid());
    QCOMPARE(v.rowCount(), 0);
  }
  QByteArray fifty = kSurfEnerHead;
  for (int i = 1; i <= 50; ++i) fifty += " SI  14  " + QByteArray::number(i * 100) + ".\n";
  {
    QVERIFY(writeTextFile(s.file("SURFENER.ERD"), fifty));
    CalibView v;
    QVERIFY(v.isValid());
    QCOMPARE(v.rowCount(), 50);
  }
  // Neither an empty table nor a full one brings up a message.
  QCOMPARE(fake.calls.size(), 0);
  {
    QVERIFY(writeTextFile(s.file("SURFENER.ERD"), fifty + " OX  8  1.\n"));
    CalibView v;
    QVERIFY(!v.isValid());
  }
  QCOMPARE(fake.messages(), QStringList({"Too many atoms in SURFENER.ERD"}));
  QCOMPARE(fake.calls[0].caption, QStringLiteral("Ombrel"));
}

void TestResults::calibViewWithoutFile() {
  ScratchDir s;
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.calibView();  // not shown, returns at once
  // No timer is set to close a dialog, so the test would hang if the view were shown despite the
  // missing file.
  QCOMPARE(fake.messages(), QStringList({"Can't open file SURFENER.ERD"}));
  QCOMPARE(fake.calls[0].caption, QStringLiteral("Ombrel"));
}

void TestResults::calibViewShowsTheLatestRun() {
  ScratchDir s;
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  QStringList shown;
  // Two runs in a row with the same window: the second call must show the new file and not a view
  // kept from the first.
  for (const char* energy : {"7407.4074", "8123.45678"}) {
    QVERIFY(writeTextFile(s.file("SURFENER.ERD"), kSurfEnerHead + " SI  14  " + energy + "\n"));
    // calibView() blocks while the view is open, so the labels are read from the view's own event
    // loop. The captured locals stay alive because the call returns after accept().
    QTimer::singleShot(0, &w, [&]() {
      CalibView* v = w.findChild<CalibView*>();
      QVERIFY(v && v->isVisible());
      for (const QLabel* l : v->findChildren<QLabel*>()) shown << l->text();
      v->accept();
    });
    w.calibView();
  }
  // Six significant digits: 7407.4074 is shown as 7407.41 and 8123.45678 as 8123.46.
  QVERIFY(shown.contains(QStringLiteral("7407.41")));
  QVERIFY(shown.contains(QStringLiteral("8123.46")));
  QCOMPARE(fake.calls.size(), 0);
}

QTEST_MAIN(TestResults)
#include "tst_Results.moc"
