// A graph worked on as a user would: legend clicks, context menus answered by
// the fake prompt, rubber-band zoom, Control-drag spots, Shift-click markers,
// the keys, and the slots with their dialogs filled and accepted.

#include "LvEditAxis.h"
#include "LvEditLegend.h"
#include "LvFitDialog.h"
#include "LvGraph.h"
#include "LvLineEditDouble.h"
#include "LvOpDialog.h"
#include "LvPenEdit.h"
#include "tst_interaction_prompt.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The length of x drives the loop, so y must hold at least as many values; a shorter y would be
// read past its end. The caller owns the set until it moves it into a graph with addDataSet.
std::unique_ptr<LvDataSet> makeSet(const QString& name, const std::vector<double>& x,
                                   const std::vector<double>& y) {
  auto d = std::make_unique<LvDataSet>(name, QPen(Qt::black, 1), 0, 5, QPen());
  for (size_t i = 0; i < x.size(); ++i) d->append(x[i], y[i]);
  return d;
}

// Both helpers return vectors by value, so a result taken before an edit keeps the old numbers.
std::vector<double> ysOf(const LvDataSet* d) { return d->yValues(); }
std::vector<double> xsOf(const LvDataSet* d) { return d->xValues(); }

// Finds the button by its object name, so a dialog used with this helper needs a child called
// buttonOk; otherwise findChild gives null and the click crashes. The click runs the dialog's
// handlers before it returns, and the dialog's result is handed back as the answer that onDialog
// expects.
int pressOk(LvModalDialog* dialog) {
  dialog->findChild<QPushButton*>(QStringLiteral("buttonOk"))->click();
  return dialog->result();
}

// A shown 600 x 600 graph (scale 20) with three data sets a, b, c, painted once.
struct Graph {
  // The single paint at the end matters: legend rectangles and the axes' pixel maps are read by
  // the helpers below, and they come from drawing. Set a is added first and is the selected one
  // when a test starts.
  Graph() {
    g.resize(600, 600);
    g.addDataSet(makeSet("a", {0, 1, 2, 3, 4}, {0, 10, 20, 30, 40}));
    g.addDataSet(makeSet("b", {0, 2, 4}, {5, 5, 5}));
    g.addDataSet(makeSet("c", {1, 3}, {1, 3}));
    g.show();
    paint();
  }
  // Grabbing renders the widget at once instead of waiting for a paint event. Tests call it after
  // a change to the axes or the legend, before they read ranges or positions that drawing settles.
  void paint() { g.grab(); }
  // The pointer stays owned by the graph and must not be used after that set is deleted.
  LvDataSet* set(int i) const { return g.dataSet(i); }
  // Holds the place where the entry was last drawn, so a paint has to come first.
  QPoint legendCentre(int i) const { return set(i)->legendRect().center(); }
  QPoint inside() const { return g.plotRect().center(); }
  // Sends a left-button press, one move and a release in widget coordinates. The modifiers go with
  // the press and the release but not with the move.
  void drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mousePress(&g, Qt::LeftButton, mods, from);
    QTest::mouseMove(&g, to);
    QTest::mouseRelease(&g, Qt::LeftButton, mods, to);
  }
  // A press without a release is enough, because the graph opens its menu on the press. The prompt
  // has recorded and answered the menu by the time this returns.
  void rightClick(const QPoint& at) { QTest::mousePress(&g, Qt::RightButton, Qt::NoModifier, at); }

  // Declared before the graph so that it is constructed first and destroyed last; the graph never
  // outlives the prompt that answers its menus and dialogs.
  FakePrompt prompt;
  LvGraph g;
};

}  // namespace

// Qt Test calls the private slots one by one, and each test builds its own prompt and graph, so no
// state passes from one to the next. The exception is keys_data(), which is no test but supplies
// the rows that keys() runs over. The usual pattern is to set the prompt's answer, trigger the
// action by mouse, key or slot, repaint where the axes are read, and then check the graph and what
// the prompt recorded.
class TestInteraction : public QObject {
  Q_OBJECT
 private slots:
  void legendClickSelects();
  void dataSetMenu();
  void axisMenus();
  void graphMenuEnabledStates();
  void zoomNeedsMoreThanFivePixels();
  void zoomStopsAtTheResolutionOfDoubles();
  void rubberBandShownWhileDragging();
  void spotOnLogarithmicAxisHoldsDataValues();
  void shiftClickPlacesMarkers();
  void keys_data();
  void keys();
  void arithmeticKeysOpenTheOperation();
  void readOnlyKeys();
  void upAndDown();
  void deleting();
  void loadAndSave();
  void axisDialogZooms();
  void typedLimitsKeptExactly();
  void unzoomShowsTheSignal();
  void axisDialogShowsTheDataRangeBeforeAnyPaint();
  void legendDialogAppliesToAxes();
  void fitPolynomialWithSpot();
  void fitWithoutSpotsTakesTheShownRange();
  void fitErrors();
  void boxcarMakesASmoothedCopy();
  void fitDialogShowsCoefficientsAndChiSquare();
  void emptyOrderIsRefused();
  void operationWithConstant();
  void operationWithDataSetsAndMessage();
  void picture();
};

// Compares the selection after a left click, a right click and a right click on a hidden legend.
// Sets c and b are used in turn so that each step has to change the selection to pass.
void TestInteraction::legendClickSelects() {
  Graph t;
  QCOMPARE(t.g.selectedDataSet(), t.set(0));
  // Guards the click below: a null rectangle has a centre too, but no entry would lie there.
  QVERIFY(!t.set(2)->legendRect().isNull());
  QTest::mouseClick(&t.g, Qt::LeftButton, Qt::NoModifier, t.legendCentre(2));
  QCOMPARE(t.g.selectedDataSet(), t.set(2));
  QVERIFY(!t.g.isZoomed());  // a legend click starts no zoom
  // Right-clicking a legend entry selects it before its menu opens.
  t.rightClick(t.legendCentre(1));
  QCOMPARE(t.g.selectedDataSet(), t.set(1));
  // One menu in total, so the earlier left click opened none.
  QCOMPARE(t.prompt.menusShown, 1);
  QCOMPARE(t.prompt.lastMenu[0].text, QStringLiteral("b"));
  // A hidden legend has no entries to hit, even where they were last drawn.
  t.g.legend().setPosition(LvLegend::None);
  // The legend has to be painted in its hidden state before the old position of c is tried.
  t.g.redraw();
  t.paint();
  t.rightClick(t.legendCentre(2));
  // Still b, although the click landed where c used to be. The menu that opened is the graph's
  // own, with "Show le&gend" in place of "&Hide legend".
  QCOMPARE(t.g.selectedDataSet(), t.set(1));
  QCOMPARE(t.prompt.menuTexts(),
           (QStringList{"&Undo", "&Redo", "&Load file", "&Unzoom", "Clear &markers", "Edit &legend",
                        "Show le&gend", "Logarithmic &Y axis", "E&xport image...", "&Print..."}));
}

// With no menuChoice set the menu is recorded and nothing is carried out, so the entries can be
// checked first and one of them chosen on a second click.
void TestInteraction::dataSetMenu() {
  Graph t;
  t.rightClick(t.legendCentre(0));
  QCOMPARE(t.prompt.menuTexts(), (QStringList{"a", "---", "&Save", "&Copy", "&Delete", "&Edit",
                                              "Sor&t", "S&wap", "&Operation", "&Fit"}));
  // The first entry is the data set's name, shown as a disabled heading.
  QVERIFY(!t.prompt.menuItemEnabled("a"));
  QVERIFY(t.prompt.menuItemEnabled("&Fit"));
  t.prompt.menuChoice = QStringLiteral("&Copy");
  t.rightClick(t.legendCentre(0));
  QCOMPARE(t.g.dataSetCount(), 4);
  // The copy goes to the end, index 3 after a, b and c, and takes the name of its source with "_0"
  // added.
  QCOMPARE(t.set(3)->name(), QStringLiteral("a_0"));
  t.g.setReadOnly(true);
  t.rightClick(t.legendCentre(0));
  // Read-only replaces the whole menu by one disabled line, so even "&Copy", which is still the
  // chosen answer here, is no longer offered.
  QCOMPARE(t.prompt.menuTexts(), QStringList{"(Read-Only graph, no data modification allowed)"});
  QVERIFY(!t.prompt.menuItemEnabled("(Read-Only graph, no data modification allowed)"));
}

// The strips beside and below the frame belong to the axes; 15 pixels outside the frame is close
// enough to hit them.
void TestInteraction::axisMenus() {
  Graph t;
  const QRect plot = t.g.plotRect();
  const QPoint leftOfPlot(plot.left() - 15, plot.center().y());
  const QPoint belowPlot(plot.center().x(), plot.bottom() + 15);
  t.rightClick(leftOfPlot);
  QCOMPARE(t.prompt.menuTexts(), (QStringList{"Logarithmic &Y axis", "&Edit axis"}));
  t.prompt.menuChoice = QStringLiteral("Logarithmic &Y axis");
  t.rightClick(leftOfPlot);
  QVERIFY(t.g.yAxis()->isLogarithmic());
  // Tick labels differ between linear and logarithmic scales, so the frame may move. The next
  // click therefore asks for plotRect() again after this paint instead of reusing leftOfPlot.
  t.paint();
  // Without this the next right click would switch the axis back to linear.
  t.prompt.menuChoice.clear();
  t.rightClick(QPoint(t.g.plotRect().left() - 15, t.g.plotRect().center().y()));
  QCOMPARE(t.prompt.menuTexts(), (QStringList{"Linear &Y axis", "&Edit axis"}));
  t.rightClick(belowPlot);
  QCOMPARE(t.prompt.menuTexts(), (QStringList{"Logarithmic &X axis", "&Edit axis"}));
  // "&Edit axis" opens the axis dialog of that axis.
  t.prompt.menuChoice = QStringLiteral("&Edit axis");
  t.rightClick(belowPlot);
  QCOMPARE(t.prompt.dialogs, QStringList{"LvEditAxis"});
}

// Goes through the entries that depend on state: "&Unzoom" needs a zoom, "Clear &markers" needs
// something to clear, and read-only disables the entries that load data or edit the legend.
void TestInteraction::graphMenuEnabledStates() {
  Graph t;
  t.rightClick(t.inside());
  QCOMPARE(t.prompt.menuTexts(),
           (QStringList{"&Undo", "&Redo", "&Load file", "&Unzoom", "Clear &markers", "Edit &legend",
                        "&Hide legend", "Logarithmic &Y axis", "E&xport image...", "&Print..."}));
  QVERIFY(t.prompt.menuItemEnabled("&Load file"));
  // Nothing is zoomed or marked yet, so these two entries have nothing to act on.
  QVERIFY(!t.prompt.menuItemEnabled("&Unzoom"));
  QVERIFY(!t.prompt.menuItemEnabled("Clear &markers"));
  QVERIFY(t.prompt.menuItemEnabled("Edit &legend"));
  // A spot alone is enough to enable "Clear &markers", and that entry removes spots, as the count
  // of 0 below shows.
  t.g.addSpot(1, 1, 2, 2);
  // 40 pixels each way is well over the smallest drag that zooms.
  t.drag(t.inside(), t.inside() + QPoint(40, 40));
  QVERIFY(t.g.isZoomed());
  t.paint();
  t.rightClick(t.inside());
  QVERIFY(t.prompt.menuItemEnabled("&Unzoom"));
  QVERIFY(t.prompt.menuItemEnabled("Clear &markers"));
  t.prompt.menuChoice = QStringLiteral("Clear &markers");
  t.rightClick(t.inside());
  QCOMPARE(t.g.spotCount(), 0);
  QVERIFY(t.g.spots().empty());
  t.prompt.menuChoice = QStringLiteral("&Unzoom");
  t.rightClick(t.inside());
  QVERIFY(!t.g.isZoomed());

  t.g.setReadOnly(true);
  // Clears the last answer, "&Unzoom", so that the read-only menu is merely listed.
  t.prompt.menuChoice.clear();
  t.rightClick(t.inside());
  QCOMPARE(t.prompt.menuTexts(),
           (QStringList{"(Read-Only graph, no modification to data allowed...)", "&Undo", "&Redo",
                        "&Load file", "&Unzoom", "Clear &markers", "Edit &legend", "&Hide legend",
                        "Logarithmic &Y axis", "E&xport image...", "&Print..."}));
  // The view entries stay in the list; loading a file and editing the legend are the ones checked
  // as disabled.
  QVERIFY(!t.prompt.menuItemEnabled("&Load file"));
  QVERIFY(!t.prompt.menuItemEnabled("Edit &legend"));
}

void TestInteraction::zoomNeedsMoreThanFivePixels() {
  Graph t;
  const QPoint start = t.inside();
  // Both directions have to be long enough: 100 pixels down do not make up for 4 across.
  t.drag(start, start + QPoint(4, 100));
  QVERIFY(!t.g.isZoomed());
  // Exactly five is still too short, since the limit itself does not count as a zoom.
  t.drag(start, start + QPoint(5, 5));
  QVERIFY(!t.g.isZoomed());
  // Expected extremes from the pixel map in use while dragging.
  const QPoint end = start + QPoint(-6, 6);  // dragged to the lower left
  // Dragging left puts the smaller x at the end point. These values must be read before the drag,
  // because the zoom replaces the ranges that fromPixel() works with.
  const double xMin = t.g.xAxis()->fromPixel(end.x(), true),
               xMax = t.g.xAxis()->fromPixel(start.x(), true);
  // Pixel rows grow downwards, so the lower end point gives the smaller y.
  const double yMin = t.g.yAxis()->fromPixel(end.y(), true),
               yMax = t.g.yAxis()->fromPixel(start.y(), true);
  t.drag(start, end);
  QVERIFY(t.g.isZoomed());
  // The axis takes the dragged values themselves, not values rounded outwards to ticks.
  QCOMPARE(t.g.xAxis()->min(), xMin);
  QCOMPARE(t.g.xAxis()->max(), xMax);
  QCOMPARE(t.g.yAxis()->min(), yMin);
  QCOMPARE(t.g.yAxis()->max(), yMax);
  QVERIFY(xMin < xMax && yMin < yMax);
  // The zoom survives repaints (no autoscale) until U.
  t.paint();
  QCOMPARE(t.g.xAxis()->min(), xMin);
  QTest::keyClick(&t.g, Qt::Key_U);
  QVERIFY(!t.g.isZoomed());
  t.paint();
  // Back to the x range of the data, 0 to 4, once the paint after the unzoom has autoscaled.
  QCOMPARE(t.g.xAxis()->min(), 0.0);
  QCOMPARE(t.g.xAxis()->max(), 4.0);
}

void TestInteraction::zoomStopsAtTheResolutionOfDoubles() {
  Graph t;
  // Zoom again and again on a quarter of the plot: the range shrinks, then stops
  // once the tick range reaches about 1e-10 of its magnitude.
  double lastSpan = 1e300;
  int zooms = 0;
  // Each drag keeps a quarter of the range. From a span of 4 around values near 2.7 it takes about
  // 17 such steps to come down to 1e-10 of the magnitude, so 80 rounds leave plenty in which
  // zooming must already have stopped.
  for (int i = 0; i < 80; ++i) {
    // Read anew in each round, because longer tick labels at a deeper zoom can change the frame.
    const QRect plot = t.g.plotRect();
    const double before = t.g.xAxis()->max() - t.g.xAxis()->min();
    t.drag(plot.center(), plot.center() + QPoint(plot.width() / 4, plot.height() / 4));
    t.paint();
    const double after = t.g.xAxis()->max() - t.g.xAxis()->min();
    // A refused zoom leaves the range as it was and is not counted.
    if (after < before) ++zooms;
    lastSpan = after;
  }
  // More than 5 shows that zooming works at all; fewer than 80 shows that it was refused at some
  // point.
  QVERIFY(zooms > 5);
  QVERIFY(zooms < 80);
  const double magnitude = std::fabs(t.g.xAxis()->tickStart()) + std::fabs(t.g.xAxis()->tickEnd());
  // The range must never collapse to a single value, which would leave nothing to map to pixels.
  QVERIFY(lastSpan > 0);
  // Ten times the limit named above, which leaves room for where the last accepted step happens to
  // land.
  QVERIFY((t.g.xAxis()->tickEnd() - t.g.xAxis()->tickStart()) / magnitude < 1e-9);
}

// Uses a drag that is long but too flat to zoom. The band is drawn while the button is down, yet
// the release leaves the axes alone, so the picture before and after can be compared pixel by
// pixel.
void TestInteraction::rubberBandShownWhileDragging() {
  Graph t;
  const QImage before = t.g.grab().toImage();
  const QPoint start = t.inside() + QPoint(-60, 30);
  const QPoint end = start + QPoint(120, 4);  // too flat to zoom
  QTest::mousePress(&t.g, Qt::LeftButton, Qt::NoModifier, start);
  // Built by hand so that the event states that the left button is held during the move.
  QMouseEvent move(QEvent::MouseMove, QPointF(end), QPointF(t.g.mapToGlobal(end)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  // Delivered at once, which lets the band be examined before the button is released.
  QApplication::sendEvent(&t.g, &move);
  QVERIFY(t.g.isDragging());
  const QImage during = t.g.grab().toImage();
  int changed = 0;
  // The start lies above the end, so its row is the top edge of the band. With both ends included,
  // 121 pixels are compared.
  for (int x = start.x(); x <= end.x(); ++x)
    changed += during.pixel(x, start.y()) != before.pixel(x, start.y());
  // A dotted line leaves gaps, hence a threshold of 30 and not the full 121.
  QVERIFY(changed > 30);  // a dotted line along the top edge
  QTest::mouseRelease(&t.g, Qt::LeftButton, Qt::NoModifier, end);
  QVERIFY(!t.g.isDragging());
  QVERIFY(!t.g.isZoomed());
  QCOMPARE(t.g.grab().toImage(), before);  // the band is gone
}

// On a logarithmic axis a spot must store the data values under the mouse, not their exponents.
void TestInteraction::spotOnLogarithmicAxisHoldsDataValues() {
  FakePrompt prompt;
  LvGraph g;
  g.resize(600, 600);
  g.addDataSet(makeSet("s", {1, 10, 100, 1000}, {1, 2, 3, 4}));
  g.show();
  // Switched before the grab so that the frame and the pixel map used below are those of the
  // logarithmic axis.
  g.toggleXAxis();
  g.grab();
  const QRect plot = g.plotRect();
  const QPoint from(plot.left() + plot.width() / 3, plot.top() + 20);
  const QPoint to(plot.left() + 2 * plot.width() / 3, plot.bottom() - 20);
  // The expected values come from the same pixel map that is in use during the drag.
  const double x1 = g.xAxis()->fromPixel(from.x(), true), x2 = g.xAxis()->fromPixel(to.x(), true);
  QTest::mousePress(&g, Qt::LeftButton, Qt::ControlModifier, from);
  QTest::mouseMove(&g, to);
  QTest::mouseRelease(&g, Qt::LeftButton, Qt::ControlModifier, to);
  QCOMPARE(g.spotCount(), 1);
  const LvSpot* s = &g.spots().front();
  QCOMPARE(s->x1, x1);
  QCOMPARE(s->x2, x2);
  // The axis runs from 1 to 1000, three decades, so the thirds of the frame lie near 10 and 100.
  // Exponents would be near 1 and 2 and fail the first condition.
  QVERIFY(s->x1 > 5 && s->x2 < 200);  // 10^(1/3 .. 2/3 of 0..3 decades), not exponents
  // The drag ran downwards, from larger to smaller y, so this holds because the corners are put in
  // order.
  QVERIFY(s->y1 < s->y2);
  // Control turns the drag into a spot instead of a zoom.
  QVERIFY(!g.isZoomed());
  // A Control-click without a drag makes no spot.
  QTest::mouseClick(&g, Qt::LeftButton, Qt::ControlModifier, from);
  QCOMPARE(g.spotCount(), 1);
}

// A Shift-click places a marker and emits spotCreated once, but not before markers have been
// enabled; until then it leaves no trace.
void TestInteraction::shiftClickPlacesMarkers() {
  Graph t;
  QSignalSpy spy(&t.g, &LvGraph::spotCreated);
  QTest::mouseClick(&t.g, Qt::LeftButton, Qt::ShiftModifier, t.inside());
  QCOMPARE(spy.count(), 0);  // markers not enabled
  QCOMPARE(t.g.markers()->count(), 0);
  t.g.setMarkersEnabled(true);
  // Taken after the first click and away from it, so the marker can be matched to this position
  // and no other.
  const QPoint at = t.inside() + QPoint(10, -10);
  QTest::mouseClick(&t.g, Qt::LeftButton, Qt::ShiftModifier, at);
  QCOMPARE(spy.count(), 1);
  QCOMPARE(t.g.markers()->count(), 1);
  // The marker holds data values, those of the clicked pixel.
  QCOMPARE(t.g.markers()->x(0), t.g.xAxis()->fromPixel(at.x(), true));
  QCOMPARE(t.g.markers()->y(0), t.g.yAxis()->fromPixel(at.y(), true));
  QTest::keyClick(&t.g, Qt::Key_M);
  QCOMPARE(t.g.markers()->count(), 0);
}

// The effect column is either a word that keys() has a branch for or the class name of the dialog
// that the key must open. A new row with any other word is therefore checked as a dialog name.
void TestInteraction::keys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("effect");
  QTest::newRow("C copies") << int(Qt::Key_C) << "copy";
  QTest::newRow("T sorts") << int(Qt::Key_T) << "sort";
  QTest::newRow("W swaps") << int(Qt::Key_W) << "swap";
  QTest::newRow("X toggles x") << int(Qt::Key_X) << "xlog";
  QTest::newRow("Y toggles y") << int(Qt::Key_Y) << "ylog";
  QTest::newRow("Delete deletes") << int(Qt::Key_Delete) << "delete";
  QTest::newRow("E edits the data set") << int(Qt::Key_E) << "LvEditDataSet";
  QTest::newRow("F fits") << int(Qt::Key_F) << "LvFitDialog";
  QTest::newRow("L edits the legend") << int(Qt::Key_L) << "LvEditLegend";
  QTest::newRow("Q is not ours") << int(Qt::Key_Q) << "ignored";
}

// Runs once for each row of keys_data() on a new graph, with a fourth set selected, and checks the
// one effect that the row names.
void TestInteraction::keys() {
  QFETCH(int, key);
  QFETCH(QString, effect);
  Graph t;
  // Unsorted on purpose, so that sorting and swapping both change its x values. As the last set it
  // also shows which one is selected after a deletion at the end.
  t.g.addDataSet(makeSet("u", {3, 1, 2}, {30, 10, 20}));
  // Three steps down from a, at index 0, reach u at index 3.
  QTest::keyClick(&t.g, Qt::Key_Down);
  QTest::keyClick(&t.g, Qt::Key_Down);
  QTest::keyClick(&t.g, Qt::Key_Down);
  // Dangling after the delete row has run, so that branch must not use it.
  LvDataSet* u = t.set(3);
  QCOMPARE(t.g.selectedDataSet(), u);
  // The event is sent directly, not through keyClick, so that its accepted flag can be read
  // afterwards. An ignored key has to stay unaccepted for the parent to receive it.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&t.g, &press);
  QCOMPARE(press.isAccepted(), effect != QStringLiteral("ignored"));
  if (effect == QStringLiteral("copy")) {
    QCOMPARE(t.g.dataSetCount(), 5);
    QCOMPARE(t.set(4)->name(), QStringLiteral("u_0"));
    // The star marks a set with unsaved changes; a copy has never been saved and starts with it.
    QCOMPARE(t.set(4)->displayName(), QStringLiteral("*u_0"));
    QCOMPARE(xsOf(t.set(4)), xsOf(u));
  } else if (effect == QStringLiteral("sort")) {
    QCOMPARE(xsOf(u), (std::vector<double>{1, 2, 3}));
    QCOMPARE(ysOf(u), (std::vector<double>{10, 20, 30}));
  } else if (effect == QStringLiteral("swap")) {
    // The new x values are the former y values, in their old order.
    QCOMPARE(xsOf(u), (std::vector<double>{30, 10, 20}));
  } else if (effect == QStringLiteral("xlog")) {
    QVERIFY(t.g.xAxis()->isLogarithmic());
  } else if (effect == QStringLiteral("ylog")) {
    QVERIFY(t.g.yAxis()->isLogarithmic());
  } else if (effect == QStringLiteral("delete")) {
    QCOMPARE(t.g.dataSetCount(), 3);
    QCOMPARE(t.g.selectedDataSet(), t.set(2));  // the predecessor of the last one
  } else if (effect != QStringLiteral("ignored")) {
    // Exactly one dialog, and of the named class.
    QCOMPARE(t.prompt.dialogs, QStringList{effect});
  }
}

// The key picks the arithmetic and Control picks the operand: a plain key offers a constant,
// Control with the key offers the other data sets.
void TestInteraction::arithmeticKeysOpenTheOperation() {
  Graph t;
  const LvOperand constant = LvOperand::Constant, data = LvOperand::DataSets;
  struct Case {
    char key;
    Qt::KeyboardModifiers mods;
    LvArithmetic op;
    LvOperand operand;
  };
  const Case cases[] = {{'+', Qt::NoModifier, LvArithmetic::Add, constant},
                        {'-', Qt::NoModifier, LvArithmetic::Subtract, constant},
                        {'*', Qt::NoModifier, LvArithmetic::Multiply, constant},
                        {'/', Qt::NoModifier, LvArithmetic::Divide, constant},
                        {'+', Qt::ControlModifier, LvArithmetic::Add, data},
                        {'/', Qt::ControlModifier, LvArithmetic::Divide, data}};
  for (const Case& c : cases) {
    // Needed because the starting values of op and operand match the first case; without this flag
    // that case would pass even if no dialog came up.
    bool opened = false;
    LvArithmetic op = LvArithmetic::Add;
    LvOperand operand = constant;
    // Captures variables of this round by reference, so the handler is set anew in each round. It
    // reads the dialog's initial state and rejects it, so no data change between the cases.
    t.prompt.onDialog = [&](LvModalDialog* d) {
      opened = true;
      op = static_cast<LvOpDialog*>(d)->arithmetic();
      operand = static_cast<LvOpDialog*>(d)->operand();
      return int(QDialog::Rejected);
    };
    QTest::keyClick(&t.g, c.key, c.mods);
    QVERIFY(opened);
    QVERIFY2(op == c.op && operand == c.operand, std::string(1, c.key).c_str());
  }
}

// Keys that change data or open an editor are left unaccepted and without effect in a read-only
// graph, while the X and Y keys, which change just the view, still work.
void TestInteraction::readOnlyKeys() {
  Graph t;
  t.g.setReadOnly(true);
  for (int key : {Qt::Key_C, Qt::Key_Delete, Qt::Key_T, Qt::Key_L, Qt::Key_Plus}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&t.g, &press);
    QVERIFY(!press.isAccepted());
  }
  QCOMPARE(t.g.dataSetCount(), 3);
  QVERIFY(t.prompt.dialogs.isEmpty());
  QTest::keyClick(&t.g, Qt::Key_X);
  QTest::keyClick(&t.g, Qt::Key_Y);
  QVERIFY(t.g.xAxis()->isLogarithmic());
  QVERIFY(t.g.yAxis()->isLogarithmic());
}

// The selection stops at both ends and does not wrap around.
void TestInteraction::upAndDown() {
  Graph t;
  QTest::keyClick(&t.g, Qt::Key_Up);  // first: nothing above
  QCOMPARE(t.g.selectedDataSet(), t.set(0));
  QTest::keyClick(&t.g, Qt::Key_Down);
  QCOMPARE(t.g.selectedDataSet(), t.set(1));
  QTest::keyClick(&t.g, Qt::Key_Down);
  QTest::keyClick(&t.g, Qt::Key_Down);  // last: nothing below
  QCOMPARE(t.g.selectedDataSet(), t.set(2));
  QTest::keyClick(&t.g, Qt::Key_Up);
  QCOMPARE(t.g.selectedDataSet(), t.set(1));
}

// Deletes the sets from the front until none is left. The first-set and selected-set pointers have
// to follow each deletion and end up null.
void TestInteraction::deleting() {
  Graph t;
  t.g.deleteSelectedDataSet();  // the first: its next is selected and first
  QCOMPARE(t.g.firstDataSet()->name(), QStringLiteral("b"));
  QCOMPARE(t.g.selectedDataSet()->name(), QStringLiteral("b"));
  QCOMPARE(t.g.indexOf(t.g.firstDataSet()), 0);
  QCOMPARE(t.g.dataSetCount(), 2);
  t.g.deleteSelectedDataSet();
  t.g.deleteSelectedDataSet();
  QVERIFY(t.g.firstDataSet() == nullptr);
  QVERIFY(t.g.selectedDataSet() == nullptr);
  QCOMPARE(t.g.dataSetCount(), 0);
  t.g.deleteSelectedDataSet();  // nothing left: nothing happens
  // Copying with nothing selected has to be harmless as well.
  QTest::keyClick(&t.g, Qt::Key_C);
  QCOMPARE(t.g.dataSetCount(), 0);
}

// Each loadFile() call uses up one of the answers in openFiles: a good file, a path that does not
// exist, and then an empty list, which acts as a cancelled chooser.
void TestInteraction::loadAndSave() {
  QTemporaryDir dir;
  const QString in = dir.filePath("Si.dat");
  QFile f(in);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("1 2\n3 4\n");
  // Closing writes out the buffered rows before the graph opens the same file.
  f.close();
  Graph t;
  t.prompt.openFiles = {in, dir.filePath("missing.dat")};
  t.g.loadFile();
  QCOMPARE(t.g.dataSetCount(), 4);
  LvDataSet* d = t.set(3);
  // The set is named after the file, without the folder.
  QCOMPARE(d->name(), QStringLiteral("Si.dat"));
  QCOMPARE(xsOf(d), (std::vector<double>{1, 3}));
  QCOMPARE(d->linePen().width(), 1);
  QCOMPARE(d->symbolKind(), 0);
  QCOMPARE(d->symbolSize(), 5.0);
  t.g.loadFile();  // cannot be opened: nothing added, no message
  QCOMPARE(t.g.dataSetCount(), 4);
  QVERIFY(t.prompt.warnings.empty());
  t.g.loadFile();  // chooser cancelled
  QCOMPARE(t.g.dataSetCount(), 4);

  // Save the selected (first) data set after a copy marked it.
  QTest::keyClick(&t.g, Qt::Key_C);
  // There are five sets now, and four steps down end at the last one, the copy, wherever the
  // selection stood before.
  for (int i = 0; i < 4; ++i) QTest::keyClick(&t.g, Qt::Key_Down);
  QCOMPARE(t.g.selectedDataSet()->displayName(), QStringLiteral("*a_0"));
  const QString out = dir.filePath("copy.txt");
  t.prompt.saveFiles = {out};
  t.g.saveSelectedDataSet();
  QFile saved(out);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  // One point on each line, x and y separated by a space.
  QCOMPARE(saved.readAll(), QByteArray("0 0\n1 10\n2 20\n3 30\n4 40\n"));
  // Saving renames the set to the file name and takes the star away.
  QCOMPARE(t.g.selectedDataSet()->displayName(), QStringLiteral("copy.txt"));
}

// An extremum typed into the axis dialog counts as a zoom: it survives repaints until unZoom().
// Pressing OK with the fields untouched, or rejecting the dialog, does not zoom.
void TestInteraction::axisDialogZooms() {
  Graph t;
  t.prompt.onDialog = pressOk;  // OK without touching the extrema
  t.g.editXAxis();
  QVERIFY(!t.g.isZoomed());
  t.prompt.onDialog = [](LvModalDialog* d) {
    LvLineEditDouble* max = static_cast<LvEditAxis*>(d)->maxEdit();
    // Selecting the old text first makes the typed digits replace it instead of being added to it.
    max->selectAll();
    QTest::keyClicks(max, "2.5");
    return pressOk(d);
  };
  t.g.editXAxis();
  QVERIFY(t.g.isZoomed());
  t.paint();
  QCOMPARE(t.g.xAxis()->max(), 2.5);  // fixed until unzoom
  t.g.unZoom();
  t.paint();
  QCOMPARE(t.g.xAxis()->max(), 4.0);
  // Cancel changes nothing.
  t.prompt.onDialog = [](LvModalDialog*) { return int(QDialog::Rejected); };
  t.g.editYAxis();
  QVERIFY(!t.g.isZoomed());
}

// Typed limits are used as they stand and are not widened to round tick values; the ticks fall at
// round values inside them.
void TestInteraction::typedLimitsKeptExactly() {
  Graph t;
  t.g.clear();
  std::vector<double> x, y;
  // The x values run from -100 to 895 in steps of 5, so the typed ranges lie inside the data,
  // between two points, and far beyond them.
  for (int i = 0; i < 200; ++i) {
    x.push_back(-100 + 5 * i);
    y.push_back(i);
  }
  t.g.addDataSet(makeSet("depth", x, y));
  struct Case {
    const char* min;
    const char* max;
    double first;
    double step;
  };
  // The first tick is the first multiple of the step at or above the minimum: 0 for -50 with a
  // step of 200, 0.2 for 0.13 with 0.2, and -30000 for -33000 with 10000.
  const Case cases[] = {
      {"-50", "700", 0, 200}, {"0.13", "0.87", 0.2, 0.2}, {"-3.3e4", "1.7e4", -30000, 10000}};
  for (const Case& c : cases) {
    t.prompt.onDialog = [&c](LvModalDialog* d) {
      LvEditAxis* e = static_cast<LvEditAxis*>(d);
      e->minEdit()->selectAll();
      QTest::keyClicks(e->minEdit(), c.min);
      e->maxEdit()->selectAll();
      QTest::keyClicks(e->maxEdit(), c.max);
      return pressOk(d);
    };
    t.g.editXAxis();
    t.paint();
    const LvAxis* a = t.g.xAxis();
    QCOMPARE(a->tickStart(), QString::fromLatin1(c.min).toDouble());
    QCOMPARE(a->tickEnd(), QString::fromLatin1(c.max).toDouble());
    QVERIFY2(std::fabs(a->firstTick() - c.first) < 1e-12, c.min);
    QVERIFY2(std::fabs(a->step() - c.step) < 1e-12, c.min);
    // The frame runs from the typed minimum to the typed maximum.
    QCOMPARE(a->toPixel(a->tickStart(), false), t.g.plotRect().left());
    // One pixel of slack, since the right() of a QRect is the last column inside it, one less than
    // left plus width.
    QVERIFY(std::abs(a->toPixel(a->tickEnd(), false) - t.g.plotRect().right()) <= 1);
  }
  t.g.unZoom();
  t.paint();
  QVERIFY(!t.g.xAxis()->exactLimits());
  // After the unzoom the limits are rounded outwards again: the data begin at -100 and the axis at
  // -200.
  QCOMPARE(t.g.xAxis()->tickStart(), -200.0);
}

void TestInteraction::unzoomShowsTheSignal() {
  // A spectrum of 1024 channels with counts in 300 .. 500 and a profile
  // that is non-zero from depth 0 to 400 over rows down to 5000.
  FakePrompt prompt;
  LvGraph g;
  g.resize(600, 600);
  // Makes autoscaling frame the non-zero points instead of the full x range of the data.
  g.setAutoscaleToSignal(true);
  std::vector<double> x, y;
  for (int c = 1; c <= 1024; ++c) {
    x.push_back(c);
    // The remainder c % 7 runs from 0 to 6, so the counts lie between 100 and 106, the two values
    // expected of the y axis below.
    y.push_back(c >= 300 && c <= 500 ? 100 + (c % 7) : 0);
  }
  g.addDataSet(makeSet("O", x, y));
  g.show();
  g.grab();
  QCOMPARE(g.xAxis()->min(), 290.0);  // 5% of the 200 channels on each side
  QCOMPARE(g.xAxis()->max(), 510.0);
  // The y axis still starts at 0 here, although the smallest count within the signal is 100.
  QCOMPARE(g.yAxis()->min(), 0.0);
  QCOMPARE(g.yAxis()->max(), 106.0);
  QCOMPARE(g.yAxis()->minPositive(), 100.0);
  // A tail far below the counts does not stretch a logarithmic scale over
  // more than five decades below the largest value.
  std::vector<double> tx{400, 401}, ty{1e-9, 5e4};
  g.addDataSet(makeSet("tail", tx, ty));
  g.autoscale();
  // This gives 0.5 where the smallest positive value itself would be 1e-9.
  QCOMPARE(g.yAxis()->minPositive(), 5e4 * 1e-5);
  // Takes the tail out so that the x range depends on the spectrum alone again.
  g.takeDataSet(g.dataSet(1));
  // A drag zoom, then Unzoom: back to the signal, not to all channels.
  g.xAxis()->setMin(400);
  g.xAxis()->setMax(420);
  QTest::keyClick(&g, Qt::Key_U);
  g.grab();
  QCOMPARE(g.xAxis()->min(), 290.0);
  QCOMPARE(g.xAxis()->max(), 510.0);

  LvGraph profiles;
  profiles.resize(600, 600);
  profiles.setAutoscaleToSignal(true);
  std::vector<double> d, c1, c2;
  for (int k = 1; k <= 1024; ++k) {
    // Row 6 is depth 0 and each row adds 5, so rows 46, 26 and 86 are depths 200, 100 and 400.
    d.push_back((k - 6) * 5.0);
    c1.push_back(k >= 6 && k <= 46 ? 0.6 : 0.0);   // depth 0 .. 200
    c2.push_back(k >= 26 && k <= 86 ? 0.3 : 0.0);  // depth 100 .. 400
  }
  profiles.addDataSet(makeSet("O", d, c1));
  profiles.addDataSet(makeSet("H", d, c2));
  profiles.show();
  profiles.grab();
  // The two signals together span 0 to 400. A margin of 5%, 20 on each side, gives -20 and 420.
  QCOMPARE(profiles.xAxis()->min(), -20.0);
  QCOMPARE(profiles.xAxis()->max(), 420.0);
  QCOMPARE(profiles.yAxis()->max(), 0.6);
  // Nothing but zeros: every point counts.
  profiles.clear();
  profiles.addDataSet(makeSet("zero", {-25, 5000}, {0, 0}));
  profiles.grab();
  // With no signal to frame, the full range is shown and no margin is added.
  QCOMPARE(profiles.xAxis()->min(), -25.0);
  QCOMPARE(profiles.xAxis()->max(), 5000.0);
}

// x from 0.5 to 2000 on a logarithmic X axis: decades -1..4, so the extrema
// fields read 0.1 and 10000; y from 0 to 7 on a linear axis: ticks 0..8.
// The graph was never painted.
void TestInteraction::axisDialogShowsTheDataRangeBeforeAnyPaint() {
  FakePrompt prompt;
  LvGraph g;
  g.addDataSet(makeSet(QStringLiteral("d"), {0.5, 30, 2000}, {0, 7, 3}));
  // Switching the scale does not paint, so the dialog has to get its range from the data and not
  // from an earlier drawing.
  g.toggleXAxis();
  QString minText, maxText;
  // Keeps the texts as they stand when the dialog opens, and then accepts it without typing.
  prompt.onDialog = [&](LvModalDialog* d) {
    LvEditAxis* e = static_cast<LvEditAxis*>(d);
    minText = e->minEdit()->text();
    maxText = e->maxEdit()->text();
    return pressOk(d);
  };
  g.editXAxis();
  QCOMPARE(minText, QStringLiteral("0.1"));
  QCOMPARE(maxText, QStringLiteral("10000"));
  QVERIFY(!g.isZoomed());  // OK without touching the extrema
  g.editYAxis();
  QCOMPARE(minText, QStringLiteral("0"));
  // The linear axis offers the largest value itself, 7, and not the rounded tick at 8; on the
  // logarithmic axis the fields showed whole decades.
  QCOMPARE(maxText, QStringLiteral("7"));
  QVERIFY(!g.isZoomed());
}

// With the apply box ticked, the legend's font family and colour also go to both axes, while
// sizes, line widths and the title colour of the axes stay as they were.
void TestInteraction::legendDialogAppliesToAxes() {
  Graph t;
  // Recorded before the dialog, because the checks below must show that these did not change.
  const int titleSize = t.g.xAxis()->titleFont().pointSize();
  const int labelSize = t.g.yAxis()->labelFont().pointSize();
  const QColor titleColor = t.g.xAxis()->titleColor();
  t.prompt.fontAccepted = true;
  // The size of 30 reaches the legend and must not reach the axes.
  t.prompt.fontAnswer = QFont(QStringLiteral("courier"), 30);
  t.prompt.colorAnswer = QColor(0, 128, 0);
  t.prompt.onDialog = [](LvModalDialog* d) {
    LvEditLegend* e = static_cast<LvEditLegend*>(d);
    e->positionButton(3)->click();
    e->fontButton()->click();
    // The colour button asks the prompt, which answers with colorAnswer.
    e->framePenEdit()->colorButton()->click();
    e->applyBox()->click();
    return pressOk(d);
  };
  QTest::keyClick(&t.g, Qt::Key_L);
  QCOMPARE(int(t.g.legend().position()), 3);
  QCOMPARE(t.g.legend().font().pointSize(), 30);
  QCOMPARE(t.g.legend().framePen().color(), QColor(0, 128, 0));
  for (LvAxis* axis : {t.g.xAxis(), t.g.yAxis()}) {
    // Compared with the legend's own font and not with the requested name.
    QCOMPARE(axis->titleFont().family(), t.g.legend().font().family());
    QCOMPARE(axis->labelFont().family(), t.g.legend().font().family());
    QCOMPARE(axis->framePen().color(), QColor(0, 128, 0));
    QCOMPARE(axis->tickPen().color(), QColor(0, 128, 0));
    QCOMPARE(axis->gridPen().color(), QColor(0, 128, 0));
    QCOMPARE(axis->labelColor(), QColor(0, 128, 0));
    QCOMPARE(axis->titleColor(), titleColor);
  }
  QCOMPARE(t.g.xAxis()->titleFont().pointSize(), titleSize);
  QCOMPARE(t.g.yAxis()->labelFont().pointSize(), labelSize);
  QCOMPARE(t.g.xAxis()->framePen().width(), 2);  // only the colour changes
}

// Fits a line to the points inside a spot, first over those points and then extended over the
// whole set. Since the data lie exactly on y = 3 + 2x, both curves can be checked to rounding
// error.
void TestInteraction::fitPolynomialWithSpot() {
  FakePrompt prompt;
  LvGraph g;
  g.resize(600, 600);
  std::vector<double> x, y;
  for (int i = 0; i < 20; ++i) {
    x.push_back(i);
    y.push_back(3 + 2 * i);  // a line
  }
  g.addDataSet(makeSet("spectrum", x, y));
  g.addSpot(9.5, 0, 30, 100);  // the second half, x = 10 .. 19
  bool extrapolate = false;
  prompt.onDialog = [&extrapolate](LvModalDialog* d) {
    LvFitDialog* f = static_cast<LvFitDialog*>(d);
    // Rejecting here adds no fit, so the count below would fail if the dialog did not know about
    // the spot.
    if (!f->interpolateBox()->isEnabled()) return int(QDialog::Rejected);  // the graph has a spot
    QTest::keyClicks(f->orderEdit(), "1");
    if (extrapolate) f->extrapolateBox()->click();
    return pressOk(d);
  };
  g.fit();
  QCOMPARE(g.dataSetCount(), 2);
  LvDataSet* fit = g.dataSet(1);
  QCOMPARE(fit->name(), QStringLiteral("spectrum poly 1"));
  QCOMPARE(fit->linePen().color(), QColor(Qt::black));  // the data set's colour, dashed
  QCOMPARE(fit->linePen().style(), Qt::DashLine);
  QCOMPARE(fit->count(), 10);
  QCOMPARE(fit->x(0), 10.0);
  // The first fitted point is at x = 10, where the line gives 3 + 2 * 10 = 23.
  QVERIFY(std::fabs(fit->y(0) - 23) < 1e-9);
  // The handler captured this by reference, so the second fit extrapolates without a new handler.
  extrapolate = true;
  g.fit();
  LvDataSet* whole = g.dataSet(2);
  // The first name is taken, so a number is added to keep the names apart.
  QCOMPARE(whole->name(), QStringLiteral("spectrum poly 1 (2)"));
  QCOMPARE(whole->count(), 20);
  QVERIFY(std::fabs(whole->y(0) - 3) < 1e-9);  // the line continued to x = 0
  QVERIFY(prompt.warnings.empty());
}

// A line that ends in channels without data (zeros), zoomed to x = 10 .. 30:
// the fit takes those 21 points, with the data set's sigmas as weights, and
// its extrapolation over the whole data set leaves the axes alone.
void TestInteraction::fitWithoutSpotsTakesTheShownRange() {
  FakePrompt prompt;
  LvGraph g;
  g.resize(600, 600);
  std::vector<double> x, y;
  for (int i = 0; i < 100; ++i) {
    x.push_back(i);
    y.push_back(i < 40 ? 10 + i : 0);
  }
  auto line = makeSet("profile", x, y);
  // One sigma for each of the 100 points; a refusal would leave the fit without the weights that
  // the label check expects.
  QVERIFY(line->setYSigma(std::vector<double>(100, 2.0)));
  g.addDataSet(std::move(line));
  g.show();
  g.grab();
  // Taken before the zoom. The largest value is 10 + 39 = 49, at the last channel with data.
  const double yMax = g.yAxis()->max();
  QCOMPARE(yMax, 49.0);
  prompt.onDialog = [](LvModalDialog* d) {
    LvEditAxis* e = static_cast<LvEditAxis*>(d);
    e->minEdit()->selectAll();
    QTest::keyClicks(e->minEdit(), "10");
    e->maxEdit()->selectAll();
    QTest::keyClicks(e->maxEdit(), "30");
    return pressOk(d);
  };
  g.editXAxis();
  g.grab();
  bool extrapolate = false;
  QString shown;
  prompt.onDialog = [&](LvModalDialog* d) {
    LvFitDialog* f = static_cast<LvFitDialog*>(d);
    QTest::keyClicks(f->orderEdit(), "1");
    // The label follows the typing, so it is read after the order has been entered and before OK.
    shown = f->resultLabel()->text();
    if (extrapolate) f->extrapolateBox()->click();
    return pressOk(d);
  };
  g.fit();
  QCOMPARE(g.dataSetCount(), 2);
  const LvDataSet* fit = g.dataSet(1);
  // Both limits are included: 10 to 30 makes 21 points. Less the two coefficients of a line, that
  // leaves the 19 degrees of freedom in the label.
  QCOMPARE(fit->count(), 21);
  QCOMPARE(fit->x(0), 10.0);
  QVERIFY(std::fabs(fit->y(0) - 20) < 1e-9);
  QVERIFY(std::fabs(fit->y(20) - 40) < 1e-9);
  QVERIFY2(shown.endsWith(QString::fromUtf8("(\u03bd = 19, 1/\u03c3\u00b2 weights)")),
           qPrintable(shown));
  extrapolate = true;
  g.fit();
  const LvDataSet* whole = g.dataSet(2);
  QCOMPARE(whole->count(), 100);
  QVERIFY(std::fabs(whole->y(99) - 109) < 1e-9);  // far above the data
  g.unZoom();
  g.grab();
  // Autoscale leaves the fitted curves out; otherwise the extrapolation would raise the maximum
  // from 49 to 109.
  QCOMPARE(g.yAxis()->max(), yMax);  // the axes still span the data
  QCOMPARE(g.xAxis()->max(), 99.0);
  QVERIFY(prompt.warnings.empty());
}

// Each input has to give exactly one warning with the caption and text of its case, and must leave
// no fit behind.
void TestInteraction::fitErrors() {
  struct Case {
    // A 3 selects the spline button; the other cases use the polynomial.
    int type;
    const char* order;
    int points;
    QString caption, text;
  };
  const std::vector<Case> cases = {
      {2, "1", 2, "Fit error", "Number of points smaller or equal to fit order"},
      {3, "3", 10, "Spline fit error", "Order (number of nodes) must be larger than 3"},
      {3, "5", 10, "Spline fit error", "Order (number of nodes) must be larger than 5"},
      {2, "1", 0, "fit error", "no data to fit"},
  };
  for (const Case& c : cases) {
    Graph t;
    std::vector<double> x, y;
    for (int i = 0; i < c.points; ++i) {
      x.push_back(i);
      y.push_back(i * i);
    }
    t.g.clear();
    t.g.addDataSet(makeSet("d", x, y));
    // The handler keeps a pointer to the case, which outlives the dialog because the list stands
    // until the test ends.
    const Case* k = &c;
    t.prompt.onDialog = [k](LvModalDialog* d) {
      LvFitDialog* f = static_cast<LvFitDialog*>(d);
      (k->type == 3 ? f->splineButton() : f->polynomialButton())->click();
      QTest::keyClicks(f->orderEdit(), k->order);
      return pressOk(d);
    };
    QTest::keyClick(&t.g, Qt::Key_F);
    QCOMPARE(int(t.prompt.warnings.size()), 1);
    QCOMPARE(t.prompt.warnings[0].first, c.caption);
    QCOMPARE(t.prompt.warnings[0].second, c.text);
    QCOMPARE(t.g.dataSetCount(), 1);
  }
}

// Smoothing adds a new dashed set in the colour of its source and leaves the source unchanged and
// unmarked.
void TestInteraction::boxcarMakesASmoothedCopy() {
  Graph t;
  t.g.firstDataSet()->setLinePen(QPen(QColor(200, 0, 0), 2));
  t.prompt.onDialog = [](LvModalDialog* d) {
    LvFitDialog* f = static_cast<LvFitDialog*>(d);
    f->boxcarButton()->click();
    QTest::keyClicks(f->orderEdit(), "2");
    return pressOk(d);
  };
  t.g.fit();
  QCOMPARE(t.g.dataSetCount(), 4);
  QCOMPARE(ysOf(t.set(0)), (std::vector<double>{0, 10, 20, 30, 40}));  // the data stay
  QCOMPARE(t.set(3)->name(), QStringLiteral("a boxcar 2"));
  // A symmetric window leaves a straight line as it is, so the effect shows at the ends: (0 + 10)
  // / 2 = 5 and (30 + 40) / 2 = 35.
  QCOMPARE(ysOf(t.set(3)), (std::vector<double>{5, 10, 20, 30, 35}));
  QCOMPARE(xsOf(t.set(3)), xsOf(t.set(0)));
  QCOMPARE(t.set(3)->linePen().color(), QColor(200, 0, 0));
  QCOMPARE(t.set(3)->linePen().style(), Qt::DashLine);
  QVERIFY(!t.set(0)->isModified());
}

void TestInteraction::fitDialogShowsCoefficientsAndChiSquare() {
  FakePrompt prompt;
  LvGraph g;
  g.resize(600, 600);
  std::vector<double> x, y;
  for (int i = 0; i < 11; ++i) {
    x.push_back(i);
    // The offset alternates, -0.25 at even and +0.25 at odd x, so the coefficients come out close
    // to 2, -3 and 0.5 but not exact. This is why the checks below have tolerances.
    y.push_back(2 - 3 * i + 0.5 * i * i + (i % 2 ? 0.25 : -0.25));  // a parabola, +-0.25
  }
  g.addDataSet(makeSet("O", x, y));
  QString shown, label, splineLabel, empty;
  prompt.onDialog = [&](LvModalDialog* d) {
    LvFitDialog* f = static_cast<LvFitDialog*>(d);
    QTest::keyClicks(f->orderEdit(), "2");
    shown = f->resultLabel()->text();
    label = f->orderLabel()->text();
    // Switching to the spline changes the range in the order label. After switching back, clearing
    // the order must empty the result, and the order is then typed again because OK needs one.
    f->splineButton()->click();
    splineLabel = f->orderLabel()->text();
    f->polynomialButton()->click();
    f->orderEdit()->clear();
    empty = f->resultLabel()->text();
    QTest::keyClicks(f->orderEdit(), "2");
    return pressOk(d);
  };
  g.fit();
  QCOMPARE(label, QString::fromUtf8("Order (0\u201320) "));
  QCOMPARE(splineLabel, QString::fromUtf8("Nodes (6\u201320) "));
  QVERIFY(empty.isEmpty());
  // y = a0 + a1 x + a2 x^2 with the residuals +-0.25 about it (not integers:
  // unit weights); chi-square 11 * 0.0625 less what the fit absorbs, over 8.
  const QStringList lines = shown.split(QLatin1Char('\n'));
  // A heading, three coefficients and the chi-square line.
  QCOMPARE(lines.size(), 5);
  // Skips the five characters in front of the number on each coefficient line.
  QVERIFY2(std::fabs(lines[1].mid(5).toDouble() - 2) < 0.2, qPrintable(shown));
  QVERIFY2(std::fabs(lines[2].mid(5).toDouble() + 3) < 0.1, qPrintable(shown));
  QVERIFY2(std::fabs(lines[3].mid(5).toDouble() - 0.5) < 0.01, qPrintable(shown));
  // At most 11 * 0.0625 / 8, about 0.086, so the first decimal has to be 0.
  QVERIFY2(lines[4].startsWith(QString::fromUtf8("\u03c7\u00b2/\u03bd = 0.0")), qPrintable(shown));
  QVERIFY2(lines[4].endsWith(QStringLiteral("(\u03bd = 8, unit weights)")), qPrintable(shown));
  QCOMPARE(g.dataSetCount(), 2);
  QCOMPARE(g.dataSet(1)->name(), QStringLiteral("O poly 2"));
}

// OK without an order gives one warning and adds no fit.
void TestInteraction::emptyOrderIsRefused() {
  Graph t;
  t.prompt.onDialog = [](LvModalDialog* d) { return pressOk(d); };  // nothing typed
  t.g.fit();
  QCOMPARE(int(t.prompt.warnings.size()), 1);
  QCOMPARE(t.prompt.warnings[0].second, QStringLiteral("Enter the order."));
  QCOMPARE(t.g.dataSetCount(), 3);
}

// The operation works on the selected set in place and, unless the dialog's x box is ticked,
// changes y alone.
void TestInteraction::operationWithConstant() {
  Graph t;
  t.prompt.onDialog = [](LvModalDialog* d) {
    QTest::keyClicks(static_cast<LvOpDialog*>(d)->constantEdit(), "2");
    return pressOk(d);
  };
  QTest::keyClick(&t.g, '*');
  QCOMPARE(ysOf(t.set(0)), (std::vector<double>{0, 20, 40, 60, 80}));
  QCOMPARE(xsOf(t.set(0)), (std::vector<double>{0, 1, 2, 3, 4}));
  QCOMPARE(t.set(0)->displayName(), QStringLiteral("*a"));
  // Divide by 0 changes nothing but still marks the data set.
  t.prompt.onDialog = [](LvModalDialog* d) {
    QTest::keyClicks(static_cast<LvOpDialog*>(d)->constantEdit(), "0");
    static_cast<LvOpDialog*>(d)->xBox()->click();
    return pressOk(d);
  };
  // Clears the mark left by the multiplication, so that the mark checked below must come from the
  // division.
  t.set(0)->setModified(false);
  QTest::keyClick(&t.g, '/');
  QCOMPARE(ysOf(t.set(0)), (std::vector<double>{0, 20, 40, 60, 80}));
  QVERIFY(t.set(0)->isModified());
}

// Subtracts two other sets from the selected one at the points inside the spot. The others are
// interpolated at its x values, and one that is not defined there contributes 0.
void TestInteraction::operationWithDataSetsAndMessage() {
  FakePrompt prompt;
  LvGraph g;
  g.resize(600, 600);
  g.addDataSet(makeSet("sel", {0, 1, 2, 3, 4, 5}, {10, 10, 10, 10, 10, 10}));
  g.addDataSet(makeSet("uns", {5, 0, 3}, {5, 0, 3}));   // unsorted, y = x on 0..5
  g.addDataSet(makeSet("narrow", {3.5, 4.5}, {1, 1}));  // defined on 3.5 .. 4.5
  g.addSpot(2.5, 0, 10, 20);                            // x = 3, 4, 5
  prompt.onDialog = [](LvModalDialog* d) {
    LvOpDialog* o = static_cast<LvOpDialog*>(d);
    // Control with '-' has to open the dialog with these settings; a rejection leaves the data as
    // they were and the check of the y values fails.
    if (o->arithmetic() != LvArithmetic::Subtract || o->operand() != LvOperand::DataSets)
      return int(QDialog::Rejected);
    // The rows are in the order of the graph's sets, so 1 is "uns" and 2 is "narrow".
    o->dataList()->item(1)->setSelected(true);
    o->dataList()->item(2)->setSelected(true);
    return pressOk(d);
  };
  QTest::keyClick(&g, '-', Qt::ControlModifier);
  // x = 3: 10 - 3 - 0 (outside narrow); x = 4: 10 - 4 - 1; x = 5: 10 - 5 - 0.
  QCOMPARE(ysOf(g.firstDataSet()), (std::vector<double>{10, 10, 10, 7, 5, 5}));
  // Both remarks arrive in a single warning, one on each line.
  QCOMPARE(int(prompt.warnings.size()), 1);
  QCOMPARE(prompt.warnings[0].first, QStringLiteral("Interpolation error"));
  QCOMPARE(prompt.warnings[0].second,
           QStringLiteral("\"uns\" sorted prior to interpolation\n"
                          "\"sel\" has data defined outside \"narrow\" range\n"));
  QCOMPARE(g.firstDataSet()->displayName(), QStringLiteral("*sel"));
  // With a dataset but none chosen: nothing happens.
  prompt.onDialog = pressOk;
  // Clears the mark from the subtraction; an accepted dialog without a chosen set must not put it
  // back.
  g.firstDataSet()->setModified(false);
  QTest::keyClick(&g, '+', Qt::ControlModifier);
  QVERIFY(!g.firstDataSet()->isModified());
}

// Draws a spectrum with a spline fit and saves it as a picture. It is skipped unless the
// environment variable names a folder, so a normal run writes no file.
void TestInteraction::picture() {
  const QString dir = qEnvironmentVariable("LV_DOCS_DIR");
  if (dir.isEmpty()) QSKIP("set LV_DOCS_DIR to write docs/plot-fit.png");
  FakePrompt prompt;
  LvGraph g;
  g.resize(800, 600);
  g.setTitle(QStringLiteral("Energy spectra"));
  g.xAxis()->setTitle(QStringLiteral("Channel"));
  g.yAxis()->setTitle(QStringLiteral("Counts"));
  // A peak on a falling background with a little deterministic noise.
  auto d = std::make_unique<LvDataSet>(QStringLiteral("Si"), QPen(QColor(200, 0, 0), 0), 1, 4,
                                       QPen(QColor(200, 0, 0), 1));
  for (int i = 0; i < 120; ++i) {
    const double c = 10.0 * i;
    // A Gaussian of height 800 centred on channel 600, with a standard deviation of 80 channels.
    const double peak = 800.0 * std::exp(-0.5 * std::pow((c - 600.0) / 80.0, 2));
    // Computed from the index and not from a random generator, so repeated runs draw the same
    // points. The amplitude cannot exceed 25.
    const double noise = 25.0 * std::sin(i * 12.9898) * std::cos(i * 78.233);
    d->append(c, 200.0 * std::exp(-c / 700.0) + peak + noise);
  }
  g.addDataSet(std::move(d));
  g.show();
  g.grab();
  // The user marks the peak region with a Control-drag and fits a spline there.
  const QRect plot = g.plotRect();
  // Channels 350 and 850 lie about three standard deviations on either side of the peak, so the
  // spot covers it with a little background. The pixels can be asked for because the grab above
  // has set up the axes.
  const QPoint from(g.xAxis()->toPixel(350, false), plot.top() + 5);
  const QPoint to(g.xAxis()->toPixel(850, false), plot.bottom() - 5);
  QTest::mousePress(&g, Qt::LeftButton, Qt::ControlModifier, from);
  QTest::mouseMove(&g, to);
  QTest::mouseRelease(&g, Qt::LeftButton, Qt::ControlModifier, to);
  QCOMPARE(g.spotCount(), 1);
  prompt.onDialog = [](LvModalDialog* dlg) {
    LvFitDialog* f = static_cast<LvFitDialog*>(dlg);
    f->splineButton()->click();
    // Ten nodes lie within the 6 to 20 that the dialog accepts for a spline.
    QTest::keyClicks(f->orderEdit(), "10");
    return pressOk(dlg);
  };
  g.fit();
  QCOMPARE(g.dataSetCount(), 2);
  LvDataSet* fit = g.dataSet(1);
  QPen pen = fit->linePen();
  // A wider line makes the fit stand out from the data. The pen is changed as a copy and then set
  // again.
  pen.setWidth(2);
  fit->setLinePen(pen);
  g.redraw();
  // save() returns false if the file cannot be written, for example when the folder does not
  // exist, and the test then fails.
  QVERIFY(g.grab().save(QDir(dir).filePath("plot-fit.png")));
}

// Supplies main() with the QApplication that widgets need. The generated moc code is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestInteraction)
#include "tst_interaction.moc"
