// The layers of a real run of the bundled example in the window: proposed
// from the final profiles and drawn on the profile plot, a boundary dragged
// with the table following, the table and the budget the same as erdlayers'
// (apart from the export's own provenance lines), a budget cancelled.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>
#include <sstream>

#include "LayerTableWindow.h"
#include "LvAxis.h"
#include "LvVerticalMarkers.h"
#include "OmbrelWindow.h"
#include "Prompt.h"
#include "ShellTestSupport.h"
#include "layerscommand.h"

namespace {

const QString kTarvex = QStringLiteral(OMBREL_TARVEX);

// erdlayers run in this process on the deck of the current folder.
QString erdlayers(QStringList args) {
  args.prepend(QStringLiteral("erdlayers"));
  args.append(QStringLiteral("Ombrel.exp"));
  std::vector<std::string> s;
  for (const QString& a : args) s.push_back(a.toStdString());
  std::vector<char*> argv;
  for (std::string& a : s) argv.push_back(a.data());
  std::ostringstream out, err;
  const int status = erd::layers::erdlayersMain(int(argv.size()), argv.data(), out, err);
  return status == 0 ? QString::fromStdString(out.str())
                     : QStringLiteral("failed: ") + QString::fromStdString(err.str());
}

// The window's CSV without the lines only the application's export writes
// (its provenance: program, time, deck, folder, stopping, spectra); fails
// the test when any other line differs from the command's.
void compareWithCommand(const QString& window, const QString& command) {
  const QStringList w = window.split(QLatin1Char('\n'));
  const QStringList c = command.split(QLatin1Char('\n'));
  QStringList kept;
  for (const QString& l : w) {
    const bool exportLine = l.startsWith(QLatin1String("# Ombrel ")) ||
                            l.startsWith(QLatin1String("# exported ")) ||
                            l.startsWith(QLatin1String("# deck ")) ||
                            l.startsWith(QLatin1String("# working directory ")) ||
                            l.startsWith(QLatin1String("# electronic stopping")) ||
                            l.startsWith(QLatin1String("# nuclear stopping")) ||
                            l.startsWith(QLatin1String("# spectrum "));
    if (!exportLine) kept << l;
  }
  QCOMPARE(kept, c);
  QVERIFY(w.size() > c.size());
}

// The bundled example with the shared stopping tables, in s.
bool copyBundledExample(const ScratchDir& s) {
  const QDir examples(QStringLiteral(OMBREL_SOURCE_DIR "/examples"));
  bool ok = QDir(s.path()).mkpath(QStringLiteral("wd")) &&
            copyWritable(examples.filePath(QStringLiteral("Ombrel.exp")), s.file("Ombrel.exp"));
  for (const QString& f : QDir(examples.filePath(QStringLiteral("wd"))).entryList(QDir::Files))
    ok = ok && copyWritable(examples.filePath(QStringLiteral("wd/") + f), s.file("wd/" + f));
  for (const char* t : {"SCOEF.95A", "SCOEF.95B"})
    ok = ok && copyWritable(sharedData(QString::fromLatin1(t)), s.file(QString::fromLatin1(t)));
  return ok;
}

// The layer table's CSV without its export time.
QString csvWithoutTime(const LayerTableWindow* layers) {
  QStringList lines = layers->csv().split(QLatin1Char('\n'));
  lines.removeIf([](const QString& l) { return l.startsWith(QLatin1String("# exported ")); });
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

class TestLayers : public QObject {
  Q_OBJECT
 private slots:
  void layersOfTheBundledExample();
  void layersAreSavedWithTheAnalysis();

 private:
  RecordingPrompt fake;
};

void TestLayers::layersOfTheBundledExample() {
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  const QDir examples(QStringLiteral(OMBREL_SOURCE_DIR "/examples"));
  ScratchDir s;
  QVERIFY(copyBundledExample(s));
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.setEngineProgram(kTarvex);
  w.resize(1200, 760);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(runToEnd(w));
  QCOMPARE(fake.messages(), QStringList());

  // Proposed: the surface, the two interfaces near 20 and 200 E16 at/cm2,
  // the end of the converted depth; drawn on the profile plot (deck's unit).
  LayerTableWindow* layers = w.layerWindow();
  QVERIFY(layers && layers->hasRun());
  const std::vector<double> b = layers->stack().boundaries();
  QCOMPARE(int(b.size()), 4);
  QCOMPARE(b[0], 0.0);
  QVERIFY2(std::abs(b[1] - 20) < 3, qPrintable(QString::number(b[1])));
  QVERIFY2(std::abs(b[2] - 200) < 5, qPrintable(QString::number(b[2])));
  LvGraph* plot = w.profilePlot();
  QCOMPARE(plot->verticalMarkers()->positions(), b);
  QCOMPARE(int(layers->rows().size()), 3);

  // The same table as the command's.
  compareWithCommand(layers->csv(), erdlayers({}));
  // A sample description instead, and a density for every layer.
  QVERIFY(layers->loadSample(examples.filePath(QStringLiteral("sample.txt"))));
  QCOMPARE(std::vector<double>(layers->stack().boundaries().begin(),
                               layers->stack().boundaries().begin() + 3),
           (std::vector<double>{0, 20, 200}));
  for (int k = 0; k < layers->stack().layerCount(); ++k)
    QVERIFY(layers->stack().setDensity(k, 2.2));
  layers->refresh();
  compareWithCommand(layers->csv(),
                     erdlayers({"--sample", examples.filePath("sample.txt"), "--density", "2.2"}));
  layers->propose();

  // A drag of the first interface moves it, and the table follows.
  plot->unZoom();
  QTest::qWait(50);
  const int from = plot->xAxis()->toPixel(b[1]);
  const int y = plot->plotRect().center().y();
  QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, QPoint(from, y));
  QTest::mouseMove(plot, QPoint(from + 40, y));
  QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, QPoint(from + 40, y));
  const double moved = layers->stack().boundaries()[1];
  QVERIFY2(moved > b[1] + 5, qPrintable(QString::number(moved)));
  QCOMPARE(moved, plot->xAxis()->fromPixel(from + 40));
  QVERIFY(!plot->isZoomed());  // the drag moved the line, it zoomed nothing
  QCOMPARE(layers->rows()[0].layer.bottom, moved);
  QCOMPARE(layers->rows()[1].layer.top, moved);
  QCOMPARE(layers->rows()[0].thickness, moved);
  QVERIFY(!layers->stack().proposed());
  // A double click adds a boundary, another on it removes it again.
  const int at = plot->xAxis()->toPixel(100);
  QTest::mouseDClick(plot, Qt::LeftButton, Qt::NoModifier, QPoint(at, y));
  QCOMPARE(int(layers->rows().size()), 4);
  QTest::mouseDClick(plot, Qt::LeftButton, Qt::NoModifier, QPoint(at, y));
  QCOMPARE(int(layers->rows().size()), 3);

  // The budget of the proposed layers, as the command makes it.
  layers->propose();
  QSignalSpy ended(layers, &LayerTableWindow::budgetFinished);
  QVERIFY(layers->runBudget());
  QVERIFY(ended.wait(60000));
  QCOMPARE(ended.takeFirst().first().toBool(), true);
  QVERIFY(layers->budget() && layers->budget()->ok());
  QVERIFY(writeTextFile(s.file("budget.options"),
                        QByteArray::fromStdString(layers->state().budgetSettings)));
  compareWithCommand(layers->csv(), erdlayers({"--budget", s.file("budget.csv"), "--budget-options",
                                               s.file("budget.options")}));
  QVERIFY(layers->tableText(4).header.contains(QStringLiteral("OX areal total sigma [at/cm2]")));

  // Cancelled at once: the budget ends without a table of totals.
  layers->propose();
  QVERIFY(layers->runBudget());
  layers->cancelBudget();
  QVERIFY(ended.count() == 1 || ended.wait(60000));
  QCOMPARE(ended.takeFirst().first().toBool(), false);
  QVERIFY(!layers->budget());
  QCOMPARE(fake.messages(), QStringList());

  // The picture of the analysis: the plot with the table beside it.
  QVERIFY(layers->exportPicture(s.file("analysis.png")));
  QImage picture(s.file("analysis.png"));
  QCOMPARE(picture.size(), QSize(plot->width() * 2, plot->height()));
}

void TestLayers::layersAreSavedWithTheAnalysis() {
  if (kTarvex.isEmpty()) QSKIP("tarvex is not built");
  ScratchDir s;
  QVERIFY(copyBundledExample(s));
  RecordingPrompt prompt;
  ScopedPrompt use(&prompt);
  const QString file = s.file("layers.ombrel");
  QString table;
  std::string settings;
  {
    OmbrelWindow w;
    w.setEngineProgram(kTarvex);
    w.resize(1200, 760);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(runToEnd(w));
    LayerTableWindow* layers = w.layerWindow();
    QVERIFY(layers && layers->hasRun());

    // The first interface dragged on the plot.
    LvGraph* plot = w.profilePlot();
    plot->unZoom();
    QTest::qWait(50);
    const double before = layers->stack().boundaries()[1];
    const int from = plot->xAxis()->toPixel(before);
    const int y = plot->plotRect().center().y();
    QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, QPoint(from, y));
    QTest::mouseMove(plot, QPoint(from + 30, y));
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, QPoint(from + 30, y));
    QVERIFY(layers->stack().boundaries()[1] > before);
    QVERIFY(w.analysisChanged());

    // A density typed into the second layer's cell.
    layers->show();
    QVERIFY(QTest::qWaitForWindowExposed(layers));
    auto* cells = layers->findChild<QTableWidget*>(QStringLiteral("layers"));
    QVERIFY(cells);
    int densityColumn = -1;
    for (int c = 0; c < cells->columnCount(); ++c)
      if (cells->horizontalHeaderItem(c)->text() == QLatin1String("density [g/cm3]"))
        densityColumn = c;
    QVERIFY(densityColumn >= 0);
    // As the cell's editor commits it.
    cells->item(1, densityColumn)->setText(QStringLiteral("2.65"));
    QCOMPARE(layers->stack().densities()[1], 2.65);

    // The budget's stopping uncertainty typed.
    auto* budget = layers->findChild<QPlainTextEdit*>(QStringLiteral("budgetSettings"));
    QVERIFY(budget);
    budget->setPlainText(budget->toPlainText().replace(QStringLiteral("stopping-percent=5"),
                                                       QStringLiteral("stopping-percent=3.5")));
    settings = layers->state().budgetSettings;
    QVERIFY(settings.find("stopping-percent=3.5\n") != std::string::npos);

    table = csvWithoutTime(layers);
    prompt.fileAnswers << file;
    QVERIFY(w.saveAnalysis());
    QVERIFY(!w.analysisChanged());
    QVERIFY(w.close());
  }
  QCOMPARE(prompt.messages(), QStringList());

  OmbrelWindow w;
  w.resize(1200, 760);
  w.show();
  QVERIFY(w.openAnalysis(file));
  QCOMPARE(prompt.messages(), QStringList());
  LayerTableWindow* layers = w.layerWindow();
  QVERIFY(layers && layers->hasRun());
  QCOMPARE(csvWithoutTime(layers), table);
  QCOMPARE(layers->stack().densities()[1], 2.65);
  QVERIFY(!layers->stack().proposed());
  QCOMPARE(layers->state().budgetSettings, settings);
  QCOMPARE(w.profilePlot()->verticalMarkers()->positions(), layers->stack().boundaries());
  QVERIFY(!w.analysisChanged());
}

QTEST_MAIN(TestLayers)
#include "tst_Layers.moc"
