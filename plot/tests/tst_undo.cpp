// Undo and redo of the edits a user makes in a graph: each edit taken back
// with Ctrl+Z restores names, pens, points and selection exactly, Ctrl+Shift+Z
// (or Ctrl+Y) does it again, and the history holds more than 20 steps.

#include "LvEditDataSet.h"
#include "LvFitDialog.h"
#include "LvGraph.h"
#include "LvLineEditDouble.h"
#include "LvOpDialog.h"
#include "tst_interaction_prompt.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The x values come from (i * 5 + 2) modulo the number of points: six points get 2, 1, 0, 5, 4, 3
// and three get 2, 1, 0. They stay distinct as long as that number is no multiple of 5, so a sort
// has one possible result.
std::unique_ptr<LvDataSet> makeSet(const QString& name, const QColor& c,
                                   const std::vector<double>& y) {
  auto d = std::make_unique<LvDataSet>(name, QPen(c, 1), 0, 5, QPen());
  // Abscissae out of order, for the sort.
  for (size_t i = 0; i < y.size(); ++i) d->append(double((i * 5 + 2) % y.size()), y[i]);
  return d;
}

// The dialog handlers call this last, once their fields are filled in. click() runs the button's
// slots before it returns, so result() already holds the outcome. The dialog must own a
// QPushButton named buttonOk, as the found pointer is used unchecked.
int pressOk(LvModalDialog* dialog) {
  dialog->findChild<QPushButton*>(QStringLiteral("buttonOk"))->click();
  return dialog->result();
}

// Everything of the graph's data sets an undo must bring back.
QString describe(const LvGraph& g) {
  QString s;
  for (int i = 0; i < g.dataSetCount(); ++i) {
    const LvDataSet* d = g.dataSet(i);
    // The selected set is marked with ">", so a lost or moved selection changes the text even when
    // the data are equal.
    s += QStringLiteral("%1%2 %3 %4 %5:")
             .arg(d == g.selectedDataSet() ? QStringLiteral(">") : QString(), d->displayName(),
                  d->linePen().color().name())
             .arg(d->linePen().width())
             .arg(int(d->linePen().style()));
    // Seventeen significant digits tell any two different doubles apart, so equal texts mean equal
    // points and not merely close ones.
    for (int k = 0; k < d->count(); ++k)
      s += QStringLiteral(" %1,%2").arg(d->x(k), 0, 'g', 17).arg(d->y(k), 0, 'g', 17);
    s += QLatin1Char('\n');
  }
  return s;
}

}  // namespace

// Each test builds its own graph and prompt, so no history passes from one to the next. The states
// are compared as describe() texts taken before and after an edit.
class TestUndo : public QObject {
  Q_OBJECT
 private slots:
  void eachEditUndoneAndRedone_data();
  void eachEditUndoneAndRedone();
  void moreThanTwentySteps();
  void newEditDropsTheRedoAndClearForgets();
};

// Each row carries a function that performs one edit on the graph. Rows that need a dialog install
// onDialog first and trigger the edit afterwards; the handlers capture nothing, so they stay valid
// after the row's function has returned.
void TestUndo::eachEditUndoneAndRedone_data() {
  using Edit = std::function<void(LvGraph&, FakePrompt&)>;
  QTest::addColumn<Edit>("edit");
  QTest::newRow("boxcar") << Edit([](LvGraph& g, FakePrompt& p) {
    p.onDialog = [](LvModalDialog* d) {
      auto* f = static_cast<LvFitDialog*>(d);
      f->boxcarButton()->click();
      QTest::keyClicks(f->orderEdit(), "2");
      return pressOk(d);
    };
    QTest::keyClick(&g, Qt::Key_F);
  });
  QTest::newRow("polynomial fit") << Edit([](LvGraph& g, FakePrompt& p) {
    p.onDialog = [](LvModalDialog* d) {
      QTest::keyClicks(static_cast<LvFitDialog*>(d)->orderEdit(), "1");
      return pressOk(d);
    };
    g.fit();
  });
  QTest::newRow("multiply by a constant") << Edit([](LvGraph& g, FakePrompt& p) {
    p.onDialog = [](LvModalDialog* d) {
      QTest::keyClicks(static_cast<LvOpDialog*>(d)->constantEdit(), "3");
      return pressOk(d);
    };
    QTest::keyClick(&g, '*');
  });
  QTest::newRow("delete, without a question") << Edit([](LvGraph& g, FakePrompt& p) {
    QTest::keyClick(&g, Qt::Key_Delete);
    QVERIFY(p.warnings.empty());
  });
  // A single Ctrl+Z must take back the new name and also the pen set after the dialog has closed,
  // and a single redo must bring both again. The pen change therefore belongs to the step that the
  // dialog began.
  QTest::newRow("name and pen") << Edit([](LvGraph& g, FakePrompt& p) {
    p.onDialog = [](LvModalDialog* d) {
      auto* e = static_cast<LvEditDataSet*>(d);
      e->nameEdit()->setText(QStringLiteral("renamed"));
      return pressOk(d);
    };
    g.editSelectedDataSet();
    g.selectedDataSet()->setLinePen(QPen(Qt::green, 3));  // as the pen editor would
  });
  QTest::newRow("sort") << Edit([](LvGraph& g, FakePrompt&) { QTest::keyClick(&g, Qt::Key_T); });
  QTest::newRow("swap x and y") << Edit(
      [](LvGraph& g, FakePrompt&) { QTest::keyClick(&g, Qt::Key_W); });
  QTest::newRow("copy") << Edit([](LvGraph& g, FakePrompt&) { QTest::keyClick(&g, Qt::Key_C); });
}

void TestUndo::eachEditUndoneAndRedone() {
  // The function type is spelled out because the alias used for the column is local to the data
  // function; it must name the same type, or the fetch fails. Its comma lies inside parentheses,
  // so the macro still sees two arguments.
  QFETCH(std::function<void(LvGraph&, FakePrompt&)>, edit);
  FakePrompt prompt;
  LvGraph g;
  g.resize(600, 600);
  g.addDataSet(makeSet(QStringLiteral("O"), Qt::red, {5, 3, 8, 1, 9, 4}));
  g.addDataSet(makeSet(QStringLiteral("SI"), Qt::blue, {1, 2, 3, 4, 5, 6}));
  const QString before = describe(g);
  QVERIFY(!g.canUndo());
  QVERIFY(!g.hasUnsavedEdits());
  edit(g, prompt);
  const QString after = describe(g);
  // An edit that changed nothing would pass all the comparisons below, so this is checked first.
  QVERIFY2(after != before, qPrintable(after));
  QVERIFY(g.canUndo());
  QVERIFY(g.hasUnsavedEdits());
  QTest::keyClick(&g, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(describe(g), before);
  QVERIFY(g.canRedo());
  QTest::keyClick(&g, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(describe(g), after);
  // The redo above used up the undone step; undoing once more gives Ctrl+Y something to do.
  g.undo();
  QTest::keyClick(&g, Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(describe(g), after);
}

// Adds 1 thirty times and walks the whole history back and forth. states[i] is the graph after i
// additions, so there are 31 texts, and the first y value goes from 1 to 31.
void TestUndo::moreThanTwentySteps() {
  FakePrompt prompt;
  LvGraph g;
  g.resize(600, 600);
  g.addDataSet(makeSet(QStringLiteral("O"), Qt::red, {1, 2, 3}));
  prompt.onDialog = [](LvModalDialog* d) {
    QTest::keyClicks(static_cast<LvOpDialog*>(d)->constantEdit(), "1");
    return pressOk(d);
  };
  QStringList states{describe(g)};
  for (int i = 0; i < 30; ++i) {
    QTest::keyClick(&g, '+');
    states << describe(g);
  }
  QCOMPARE(g.selectedDataSet()->y(0), 31.0);
  QCOMPARE(g.undoCount(), 30);
  // The graph already shows states[30], so the first undo must lead to states[29] and the
  // thirtieth to states[0].
  for (int i = 29; i >= 0; --i) {
    g.undo();
    QCOMPARE(describe(g), states[i]);
  }
  QVERIFY(!g.canUndo());
  for (int i = 1; i <= 30; ++i) {
    g.redo();
    QCOMPARE(describe(g), states[i]);
  }
  // The menu names what Undo takes back.
  prompt.menuChoice.clear();
  g.show();
  g.grab();
  QTest::mousePress(&g, Qt::RightButton, Qt::NoModifier, g.plotRect().center());
  // All thirty steps have been redone by now, hence Undo is enabled and Redo is not.
  QVERIFY(prompt.menuItemEnabled(QStringLiteral("&Undo Operation")));
  QVERIFY(!prompt.menuItemEnabled(QStringLiteral("&Redo")));
}

// An undone sort leaves a redo, which the deletion that follows must discard. Undoing the deletion
// must bring back the set as well as its selection.
void TestUndo::newEditDropsTheRedoAndClearForgets() {
  FakePrompt prompt;
  LvGraph g;
  g.addDataSet(makeSet(QStringLiteral("O"), Qt::red, {3, 1, 2}));
  g.addDataSet(makeSet(QStringLiteral("H"), Qt::black, {1, 1, 1}));
  g.sortSelectedDataSet();
  g.undo();
  QVERIFY(g.canRedo());
  g.deleteSelectedDataSet();
  QVERIFY(!g.canRedo());
  QCOMPARE(g.dataSetCount(), 1);
  g.undo();
  QCOMPARE(g.dataSetCount(), 2);
  QCOMPARE(g.selectedDataSet()->name(), QStringLiteral("O"));
  // The data sets come back under their serials (a view that keeps them finds them).
  const quint64 serial = g.dataSet(1)->serial();
  g.sortSelectedDataSet();
  g.undo();
  QCOMPARE(g.dataSet(1)->serial(), serial);
  g.markSaved();
  QVERIFY(!g.hasUnsavedEdits());
  g.clear();
  QVERIFY(!g.canUndo());
  QVERIFY(!g.canRedo());
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
