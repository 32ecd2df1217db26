// The main window's start-up and shutdown: caption, icons, menus, tool bar,
// the two plots in the workspace, ombrel.ini and the first-start defaults.
#include <QAction>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QtTest>

#include <memory>

#include "ExperimentalSetupImpl.h"
#include "LvAxis.h"
#include "LvGraph.h"
#include "OmbrelWindow.h"
#include "Prompt.h"
#include "ShellTestSupport.h"

// Checks the main window from outside: each test builds an OmbrelWindow, reads its widgets or
// files, and compares them with literal expectations. The window is given no path, so it works
// with the files in the ScratchDir, which is always created before it; destroying the window is
// itself a step, since ombrel.ini and the plots' settings are written then. Tests of stored state
// therefore end one window's life before reading the files or starting the next. A failing
// QCOMPARE or QVERIFY leaves the slot at once, so size checks guard the indexing that follows
// them.
class TestOmbrelWindow : public QObject {
  Q_OBJECT
 private slots:
  void captionAndIcons();
  void menus();
  void toolBar();
  void plotsTiledInTheWorkspace();
  void firstStartFillsTheDesktopAndWritesIni();
  void geometryAndDirectoryComeBack();
  void unreadableGeometryLineFallsBack_data();
  void unreadableGeometryLineFallsBack();
  void firstStartInstallsDefaults();
  void setupDialogIsAModalChildForOneUse();
  void undoInTheEditMenuAndQuitWithEdits();
  void plotsKeepTheirOwnAxisTitles();
};

// virtualGeometry() spans all screens of the virtual desktop: two 1920 x 1080 screens side by side
// give 3840 x 1080, not the size of the primary one. It needs the application object, so it may be
// called from the slots but not while globals are initialised.
static QSize desktopSize() { return QGuiApplication::primaryScreen()->virtualGeometry().size(); }

void TestOmbrelWindow::captionAndIcons() {
  ScratchDir scratch;
  OmbrelWindow w;
  QCOMPARE(w.windowTitle(), QStringLiteral("Ombrel"));
  // The icon may offer further sizes; this asks just that the 32 x 31 picture is among them.
  QVERIFY(w.windowIcon().availableSizes().contains(QSize(32, 31)));
}

// Compares the whole menu bar, position by position, with a literal table. Adding, moving or
// rewording an item means changing the table at the same place.
void TestOmbrelWindow::menus() {
  ScratchDir scratch;
  OmbrelWindow w;
  // An empty text stands for a separator, and the shortcut of such an entry is not looked at.
  struct Item {
    const char* text;
    QKeySequence shortcut;
  };
  // An empty shortcut is an expectation too: the item must have none, because an empty
  // QKeySequence equals only another empty one.
  const QList<QPair<QString, QList<Item>>> expected = {
      {"&File",
       {{"Open &list-mode events...", {}},
        {"", {}},
        {"Save selected &energy spectrum as integer", {}},
        {"Write energy &spectra in a single file", {}},
        {"&Read ERD depth profile", {}},
        {"&Write depth profiles in a single file", {}},
        {"Write energy spectra as &CSV", {}},
        {"Write &depth profiles as CSV", {}},
        {"", {}},  // separator
        {"Export spectra plo&t...", {}},
        {"Export pro&files plot...", {}},
        {"&Print spectra plot...", {}},
        {"Pri&nt profiles plot...", {}},
        {"", {}},
        {"&Open analysis...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"Recent anal&yses", {}},
        {"Sa&ve analysis", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"Save analysis &as...", {}},
        {"Export analysis &bundle...", {}},
        {"Clear analys&is", {}},
        {"", {}},
        {"E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"Abo&ut", {}}}},
      {"&Edit",
       {{"&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"&Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}}},
      {"&Conversion",
       {{"&Experimental parameters", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"&Go", QKeySequence(Qt::CTRL | Qt::Key_G)},
        {"&Show ERD output", {}},
        {"Sur&face energies", {}},
        {"&Layers", {}}}},
      {"&View",
       {{"Depth in the deck's &unit", {}},
        {"Depth in 1E15 &at/cm2", {}},
        {"Depth in u&g/cm2", {}},
        {"Depth in &nm (with the sample's density)", {}},
        {"Sample &density (g/cm3)", {}},
        {"", {}},
        {"Concentrations in a&t.% of the detected elements", {}},
        {"Uncertainty &band", {}},
        {"", {}},
        {"&Logarithmic counts", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {"&Energy (keV)", {}},
        {"Un&zoom both plots", {}}}},
      {"&Window",
       {{"&Tile", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)},
        {"&Cascade", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}}},
  };
  const QList<QAction*> menus = w.menuBar()->actions();
  // Checked before the loop, so that menus[m] and expected[m] both exist for each m; the item
  // counts are checked the same way below.
  QCOMPARE(menus.size(), expected.size());
  for (int m = 0; m < menus.size(); ++m) {
    QCOMPARE(menus[m]->text(), expected[m].first);
    QMenu* menu = menus[m]->menu();
    QVERIFY(menu);
    const QList<QAction*> items = menu->actions();
    QCOMPARE(items.size(), expected[m].second.size());
    for (int i = 0; i < items.size(); ++i) {
      const Item& e = expected[m].second[i];
      if (QString::fromLatin1(e.text).isEmpty()) {
        QVERIFY(items[i]->isSeparator());
        continue;
      }
      QCOMPARE(items[i]->text(), QString::fromLatin1(e.text));
      QCOMPARE(items[i]->shortcut(), e.shortcut);
    }
  }
  // Every menu of the bar, and every item of each menu, has a key of its own
  // after Alt (Alt+F, then P prints, T exports the spectra plot).
  auto ownKeys = [](const QList<QAction*>& actions) {
    // Keys are stored in lower case, since Alt shortcuts ignore case: "&Read" and "E&rase" would
    // both claim r.
    QSet<QChar> keys;
    for (QAction* a : actions) {
      if (a->isSeparator()) continue;
      const qsizetype amp = a->text().indexOf(QLatin1Char('&'));
      // Catches a text without a mark as well as one whose mark is the last character, where
      // reading amp + 1 would run past the end.
      if (amp < 0 || amp + 1 >= a->text().size()) return QStringLiteral("no key: ") + a->text();
      const QChar key = a->text().at(amp + 1).toLower();
      // In the File menu "&Exit" would be refused here, because "Save selected &energy spectrum as
      // integer" has already taken e.
      if (keys.contains(key)) return QStringLiteral("key taken: ") + a->text();
      keys.insert(key);
    }
    // An empty string means no clash. The lambda returns text and leaves the comparing to its
    // caller, because QCOMPARE contains a bare return that does not fit a function returning
    // QString, and this way the failure shows the offending item.
    return QString();
  };
  QCOMPARE(ownKeys(menus), QString());
  for (QAction* m : menus) QCOMPARE(ownKeys(m->menu()->actions()), QString());
}

void TestOmbrelWindow::toolBar() {
  ScratchDir scratch;
  OmbrelWindow w;
  // The search goes through all descendants, so a tool bar added inside a plot or a sub-window
  // would also break the count of one.
  const QList<QToolBar*> bars = w.findChildren<QToolBar*>();
  QCOMPARE(bars.size(), 1);
  QToolBar* bar = bars.first();
  QCOMPARE(bar->windowTitle(), QStringLiteral("toolbar"));
  QCOMPARE(w.toolBarArea(bar), Qt::TopToolBarArea);
  const QList<QAction*> buttons = bar->actions();
  // The buttons have wordings of their own, "Start conversion" where the menu says "&Go", and one
  // text serves as label, tool tip and status tip.
  const QList<QPair<QString, QSize>> expected = {
      {"Write depth profiles in single file", QSize(14, 14)},
      {"Experimental parameters", QSize(32, 32)},
      {"Start conversion", QSize(32, 32)}};
  QCOMPARE(buttons.size(), expected.size());
  for (int i = 0; i < buttons.size(); ++i) {
    QCOMPARE(buttons[i]->text(), expected[i].first);
    QCOMPARE(buttons[i]->toolTip(), expected[i].first);
    QCOMPARE(buttons[i]->statusTip(), expected[i].first);
    // The whole list is compared, so each button's icon must offer exactly one size.
    QCOMPARE(buttons[i]->icon().availableSizes(), QList<QSize>{expected[i].second});
  }
}

void TestOmbrelWindow::plotsTiledInTheWorkspace() {
  ScratchDir scratch;
  OmbrelWindow w;
  // Replaces the desktop-filling size of a first start, so that the tiling is tested at the same
  // size on any screen.
  w.resize(1000, 700);
  w.show();
  // Tiled as the window is shown, before any event is processed.
  {
    // subWindowList() returns the windows in creation order by default, so index 0 stays the
    // spectra whichever plot is active.
    const QList<QMdiSubWindow*> shown = w.workspace()->subWindowList();
    QCOMPARE(shown.size(), 2);
    QVERIFY(!shown[0]->geometry().intersects(shown[1]->geometry()));
    QVERIFY(shown[0]->x() < shown[1]->x());
  }
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  // Lets pending resize and layout events run, so the second round of checks sees the settled
  // arrangement and not the one made during show().
  QTest::qWait(50);
  QCOMPARE(w.centralWidget(), static_cast<QWidget*>(w.workspace()));
  const QList<QMdiSubWindow*> subs = w.workspace()->subWindowList();
  QCOMPARE(subs.size(), 2);
  QCOMPARE(subs[0]->widget(), static_cast<QWidget*>(w.spectrumPlot()));
  QCOMPARE(subs[1]->widget(), static_cast<QWidget*>(w.profilePlot()));
  QCOMPARE(w.spectrumPlot()->title(), QStringLiteral("Mass separated energy spectra"));
  QCOMPARE(w.profilePlot()->title(), QStringLiteral("Depth profiles"));
  QCOMPARE(subs[0]->windowTitle(), QStringLiteral("Mass separated energy spectra"));
  QCOMPARE(subs[1]->windowTitle(), QStringLiteral("Depth profiles"));
  // Tiled: side by side, sharing the workspace.
  QVERIFY(!subs[0]->geometry().intersects(subs[1]->geometry()));
  QVERIFY(subs[0]->x() < subs[1]->x());  // the spectra left
  // The viewport is the area inside the workspace's frame. For 1000 x 600 pixels the area is
  // 600000, and the plots must cover more than 540000 together; as they were found not to overlap,
  // adding their sizes counts no pixel twice.
  const int area = w.workspace()->viewport()->width() * w.workspace()->viewport()->height();
  const int used = subs[0]->width() * subs[0]->height() + subs[1]->width() * subs[1]->height();
  QVERIFY2(used > area * 9 / 10, "the two plots fill the workspace");
  // The plots cannot be closed away: they hold the run's results.
  QVERIFY(!subs[0]->close());
  // A refused close() must also leave the sub-window in the workspace.
  QCOMPARE(w.workspace()->subWindowList().size(), 2);
}

void TestOmbrelWindow::firstStartFillsTheDesktopAndWritesIni() {
  ScratchDir scratch;
  // Created on the heap so that the test decides when the destructor runs; the files are compared
  // after the delete.
  auto* w = new OmbrelWindow();
  QCOMPARE(w->size(), desktopSize());
  QCOMPARE(w->pos(), QPoint(0, 0));
  QCOMPARE(w->settingsDir(), QDir::currentPath());
  delete w;
  // The first line is the settings directory in the local 8-bit encoding, the second width,
  // height, x and y: "1920 1080 0 0" on a desktop of that size.
  QCOMPARE(
      QString::fromLocal8Bit(readTextFile(scratch.file("ombrel.ini"))),
      QDir::currentPath() +
          QStringLiteral("\n%1 %2 0 0\n").arg(desktopSize().width()).arg(desktopSize().height()));
  // The plots write their settings files when they go.
  QVERIFY(QFile::exists(scratch.file("ener_spec.agr")));
  QVERIFY(QFile::exists(scratch.file("depth_profiles.agr")));
}

void TestOmbrelWindow::geometryAndDirectoryComeBack() {
  ScratchDir scratch;
  // The directory contains a blank, which shows that the first line is taken whole and not split
  // into words.
  QVERIFY(writeTextFile(scratch.file("ombrel.ini"), "/home/physicist/run 12\n640 480 30 40\n"));
  auto* w = new OmbrelWindow();
  QCOMPARE(w->size(), QSize(640, 480));
  QCOMPARE(w->pos(), QPoint(30, 40));
  QCOMPARE(w->settingsDir(), QStringLiteral("/home/physicist/run 12"));
  // The window is never shown, so no window manager can adjust the size or position before the
  // destructor stores them.
  w->resize(700, 500);
  w->move(5, 6);
  delete w;
  QCOMPARE(readTextFile(scratch.file("ombrel.ini")),
           QByteArray("/home/physicist/run 12\n700 500 5 6\n"));
}

// Qt Test runs unreadableGeometryLineFallsBack() once for each row added here.
void TestOmbrelWindow::unreadableGeometryLineFallsBack_data() {
  QTest::addColumn<QByteArray>("ini");
  QTest::newRow("no second line") << QByteArray("/data\n");
  QTest::newRow("not numeric") << QByteArray("/data\nwide high 0 0\n");
  // The size is readable but the position is incomplete. The line counts as a whole, so 640 x 480
  // is dropped as well.
  QTest::newRow("three numbers") << QByteArray("/data\n640 480 3\n");
  // Four proper numbers with an unusable size: the position 10, 10 is not kept either.
  QTest::newRow("zero size") << QByteArray("/data\n0 0 10 10\n");
}

// The two lines of ombrel.ini are judged separately: a bad geometry line costs the stored
// geometry, while the directory of the first line is still used and written back.
void TestOmbrelWindow::unreadableGeometryLineFallsBack() {
  QFETCH(QByteArray, ini);
  ScratchDir scratch;
  QVERIFY(writeTextFile(scratch.file("ombrel.ini"), ini));
  auto* w = new OmbrelWindow();
  QCOMPARE(w->size(), desktopSize());
  QCOMPARE(w->pos(), QPoint(0, 0));
  QCOMPARE(w->settingsDir(), QStringLiteral("/data"));
  delete w;
  QVERIFY(readTextFile(scratch.file("ombrel.ini")).startsWith("/data\n"));
}

void TestOmbrelWindow::firstStartInstallsDefaults() {
  // The build puts ombrel.ion and ombrel.par beside the programs, this test
  // program included.
  const QDir app(QCoreApplication::applicationDirPath());
  // Without the installed file there is nothing to compare the copy with, so the test is skipped,
  // not failed.
  if (!app.exists(QStringLiteral("ombrel.par")))
    QSKIP("no installed ombrel.par beside the program");
  ScratchDir scratch;
  // One of the two files exists already and the other does not: the user's own must survive byte
  // for byte, the absent one must arrive as an exact copy.
  QVERIFY(writeTextFile(scratch.file("ombrel.ion"), "my atoms\n"));
  { OmbrelWindow w; }
  QCOMPARE(readTextFile(scratch.file("ombrel.ion")), QByteArray("my atoms\n"));
  QCOMPARE(readTextFile(scratch.file("ombrel.par")),
           readTextFile(app.filePath(QStringLiteral("ombrel.par"))));
}

void TestOmbrelWindow::setupDialogIsAModalChildForOneUse() {
  ScratchDir scratch;
  RecordingPrompt fake;
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  bool seen = false;
  // experimentalSetup() returns after the dialog has closed, so the checks are queued beforehand
  // and run from the dialog's own event loop.
  QTimer::singleShot(0, &w, [&]() {
    auto* d = w.findChild<ExperimentalSetupImpl*>();
    QVERIFY(d);
    seen = d->isVisible() && d->isModal() && d->parentWidget() == &w;
    // Ends the dialog's loop; without it experimentalSetup() would not return.
    d->reject();
  });
  w.experimentalSetup();
  // A QVERIFY inside the lambda leaves just the lambda, so the result is carried out in seen and
  // checked here.
  QVERIFY(seen);
  QVERIFY(!w.findChild<ExperimentalSetupImpl*>());      // destroyed when it closed
  QVERIFY(!QFile::exists(scratch.file("Ombrel.exp")));  // Cancel saves nothing
  QCOMPARE(fake.messages(), QStringList());
}

void TestOmbrelWindow::undoInTheEditMenuAndQuitWithEdits() {
  ScratchDir scratch;
  RecordingPrompt fake;
  ScopedPrompt use(&fake);
  OmbrelWindow w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  auto set = std::make_unique<LvDataSet>(QStringLiteral("OX"), QPen(Qt::red), 0, 5, QPen());
  set->assign({1, 2, 3}, {4, 5, 6});
  // The plot takes ownership; set is empty from here on.
  w.profilePlot()->addDataSet(std::move(set));
  // Nothing edited: the window closes without a question.
  QVERIFY(!w.profilePlot()->hasUnsavedEdits());
  // Delete the profile in the plot, then take it back from the Edit menu.
  w.profilePlot()->deleteSelectedDataSet();
  QCOMPARE(w.profilePlot()->dataSetCount(), 0);
  // Edit is reached by its place in the bar, and the title check below notices if the menus are
  // reordered.
  QMenu* edit = w.menuBar()->actions().at(1)->menu();
  QCOMPARE(edit->title(), QStringLiteral("&Edit"));
  // Stands in for the user opening the menu. The plain "&Undo" of a new window is expected to name
  // the operation afterwards.
  emit edit->aboutToShow();
  QCOMPARE(edit->actions().at(0)->text(), QStringLiteral("&Undo Delete"));
  QVERIFY(!edit->actions().at(1)->isEnabled());
  edit->actions().at(0)->trigger();
  QCOMPARE(w.profilePlot()->dataSetCount(), 1);
  QCOMPARE(w.profilePlot()->firstDataSet()->name(), QStringLiteral("OX"));
  // Sent again because the undo has moved the deletion to the redo side.
  emit edit->aboutToShow();
  QCOMPARE(edit->actions().at(1)->text(), QStringLiteral("&Redo Delete"));

  // Quit with the curves in no saved analysis asks Save / Discard / Cancel;
  // Cancel keeps the window.
  fake.choiceAnswers << 2;
  QVERIFY(!w.close());
  QCOMPARE(fake.messages(),
           QStringList({"The analysis has changes that are not saved.\nSave them?"}));
  // The recorder keeps the button labels here, joined by bars. The queued answer 2 counts from
  // zero, so it picks the third, Cancel.
  QCOMPARE(fake.calls.first().objectName, QStringLiteral("Save|Discard|Cancel"));
  QVERIFY(w.isVisible());
  // Saved as an analysis, the window closes without a question.
  fake.clear();
  // Answers the file chooser that saveAnalysis() opens. As the record was just cleared, a question
  // from the later close() would show in messages().
  fake.fileAnswers << scratch.file("all.ombrel");
  QVERIFY(w.saveAnalysis());
  QVERIFY(!w.profilePlot()->hasUnsavedEdits());
  QVERIFY(w.close());
  QCOMPARE(fake.messages(), QStringList());
}

// The two plots are created from their settings files and titled: a first
// start shows titles with units (the depth in the default unit when there is
// no deck), the counts logarithmic and the legends where they hide the least
// data, a later start the ones the user stored.
void TestOmbrelWindow::plotsKeepTheirOwnAxisTitles() {
  RecordingPrompt quiet;
  ScopedPrompt use(&quiet);
  ScratchDir scratch;
  {
    // The inner block ends this window, and so stores its settings, before the second one is
    // created and reads them.
    OmbrelWindow first;
    QCOMPARE(first.spectrumPlot()->xAxis()->title(), QStringLiteral("Energy (channel)"));
    QCOMPARE(first.spectrumPlot()->yAxis()->title(), QStringLiteral("Counts"));
    QCOMPARE(first.profilePlot()->xAxis()->title(), QStringLiteral("Depth (ug/cm2)"));
    QCOMPARE(first.profilePlot()->yAxis()->title(), QStringLiteral("Concentration (at. fraction)"));
    // Counts start logarithmic, concentrations linear.
    QVERIFY(first.spectrumPlot()->yAxis()->isLogarithmic());
    QVERIFY(!first.profilePlot()->yAxis()->isLogarithmic());
    // The legends go where they hide the least data.
    for (LvGraph* g : {first.spectrumPlot(), first.profilePlot()})
      QCOMPARE(int(g->legend().position()), int(LvLegend::InsideBest));
    // Some settings are changed and others left alone, so the second window shows both that
    // changes return and that untouched defaults survive the round trip.
    first.spectrumPlot()->legend().setPosition(LvLegend::InsideLeft);
    first.spectrumPlot()->toggleYAxis();
    first.spectrumPlot()->xAxis()->setTitle(QStringLiteral("channel"));
    first.profilePlot()->yAxis()->setTitle(QStringLiteral("c (at.%)"));
  }
  OmbrelWindow second;
  QCOMPARE(second.spectrumPlot()->xAxis()->title(), QStringLiteral("channel"));
  QCOMPARE(second.spectrumPlot()->yAxis()->title(), QStringLiteral("Counts"));
  QVERIFY(!second.spectrumPlot()->yAxis()->isLogarithmic());  // the stored linear scale
  QCOMPARE(int(second.spectrumPlot()->legend().position()), int(LvLegend::InsideLeft));
  QCOMPARE(int(second.profilePlot()->legend().position()), int(LvLegend::InsideBest));
  QCOMPARE(second.profilePlot()->xAxis()->title(), QStringLiteral("Depth (ug/cm2)"));
  QCOMPARE(second.profilePlot()->yAxis()->title(), QStringLiteral("c (at.%)"));
  QCOMPARE(second.spectrumPlot()->title(), QStringLiteral("Mass separated energy spectra"));
  QCOMPARE(second.profilePlot()->title(), QStringLiteral("Depth profiles"));
  // Neither reading nor writing the settings files may bring up a message.
  QCOMPARE(quiet.messages(), QStringList());
}

QTEST_MAIN(TestOmbrelWindow)
#include "tst_OmbrelWindow.moc"
