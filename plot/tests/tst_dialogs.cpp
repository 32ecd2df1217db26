// The edit dialogs of the plotting library driven as a user would: fields typed
// key by key, boxes clicked, choosers answered by the fake prompt, OK pressed.

#include "LvAxis.h"
#include "LvDataSet.h"
#include "LvEditAxis.h"
#include "LvEditDataSet.h"
#include "LvEditLegend.h"
#include "LvFit.h"
#include "LvFitDialog.h"
#include "LvLineEditDouble.h"
#include "LvOpDialog.h"
#include "LvPenEdit.h"
#include "tst_interaction_prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {

// Clicks OK inside the dialog's event handling, as the user would.
int pressOk(LvModalDialog* dialog) {
  // The button is found by its object name, so a dialog must name it buttonOk. Without one nothing
  // is clicked and the caller sees Rejected, which makes the edit under test report failure
  // instead of crashing here.
  QPushButton* ok = dialog->findChild<QPushButton*>(QStringLiteral("buttonOk"));
  if (!ok) return QDialog::Rejected;
  ok->click();
  return dialog->result();
}

// Replaces the text through key events rather than setText(), because a validator or a key filter
// acts only on typed input. Selecting everything first lets one Backspace empty the field,
// whatever it held.
void typeInto(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

// Saves a picture of a dialog for the documentation when LV_DOCS_DIR names a folder.
void picture(QWidget* w, const char* name) {
  // An unset variable and an empty one read alike here, so both turn the pictures off.
  const QString dir = qEnvironmentVariable("LV_DOCS_DIR");
  if (dir.isEmpty()) return;
  w->show();
  w->adjustSize();
  // Waiting runs the event loop, so the layout and paint events caused by show() and adjustSize()
  // are handled before the widget is grabbed.
  QTest::qWait(20);
  w->grab().save(QDir(dir).filePath(QStringLiteral("dialog-%1.png").arg(QLatin1String(name))));
  w->hide();
}

}  // namespace

// Qt Test runs each private slot as a test of its own, except the one ending in _data, which
// supplies the rows for its namesake. Tests that open a dialog through a static edit() put a
// callback in FakePrompt::onDialog; it receives the dialog, plays the user, and returns the result
// that edit() goes by. The others build the dialog directly and read its accessors.
class TestDialogs : public QObject {
  Q_OBJECT
 private slots:
  void lineEditDoubleKeystrokes_data();
  void lineEditDoubleKeystrokes();
  void lineEditDoubleControlKeysPass();
  void penEditReadsAndReturnsThePen();
  void editAxisExtremaOnLogAxis();
  void editAxisAppliesEveryField();
  void editAxisCancelChangesNothing();
  void editDataSetAppliesNameLineAndSymbol();
  void editLegendResults();
  void fitDialogPolateBoxes();
  void opDialogFallbacksAndResults();
  void pictures();
};

void TestDialogs::lineEditDoubleKeystrokes_data() {
  // What is typed stays as typed (only letters are refused) and is read as
  // typed numbers are read: a decimal comma is a point, a text that is no
  // number reads 0 and is refused by the dialog's OK.
  QTest::addColumn<QString>("typed");
  // Column names and types must match the QFETCH lines of the test, which look them up by name at
  // run time.
  QTest::addColumn<QString>("shown");
  QTest::addColumn<double>("value");
  QTest::newRow("negative with exponent") << "-1.5e-3"
                                          << "-1.5e-3" << -1.5e-3;
  QTest::newRow("decimal comma kept and read as a point") << "10,5"
                                                          << "10,5" << 10.5;
  // With the comma taken as a point this would be 1.000.5, which has two points and so is no
  // number.
  QTest::newRow("comma with a point kept, not a number") << "1,000.5"
                                                         << "1,000.5" << 0.0;
  QTest::newRow("second point kept, not a number") << "1.2.3"
                                                   << "1.2.3" << 0.0;
  // The refused letters drop out one at a time while the digits around them stay: 1, then 2, give
  // 12.
  QTest::newRow("letters refused") << "1a2x"
                                   << "12" << 12.0;
  // E is the exception among the letters, since an exponent needs it: 2E+7 reads as 20000000.
  QTest::newRow("capital E and plus") << "2E+7"
                                      << "2E+7" << 2e7;
  QTest::newRow("leading point") << "-.5"
                                 << "-.5" << -0.5;
}

void TestDialogs::lineEditDoubleKeystrokes() {
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  QFETCH(double, value);
  LvLineEditDouble edit;
  QTest::keyClicks(&edit, typed);
  QCOMPARE(edit.text(), shown);
  // QCOMPARE allows doubles a small relative error, but that tolerance vanishes at zero, so the
  // rows expecting 0.0 need exactly zero.
  QCOMPARE(edit.value(), value);
}

void TestDialogs::lineEditDoubleControlKeysPass() {
  LvLineEditDouble edit(QStringLiteral("12.5"));
  // Position 4 is behind the last character of 12.5, so Backspace removes the 5. Home and Delete
  // then take the 1 from the front, and the cursor stays at 0 for the minus sign.
  edit.setCursorPosition(4);
  QTest::keyClick(&edit, Qt::Key_Backspace);
  QCOMPARE(edit.text(), QStringLiteral("12."));
  QTest::keyClick(&edit, Qt::Key_Home);
  QTest::keyClick(&edit, Qt::Key_Delete);
  QCOMPARE(edit.text(), QStringLiteral("2."));
  QTest::keyClick(&edit, Qt::Key_Minus);  // inserted at the cursor, in front
  QCOMPARE(edit.text(), QStringLiteral("-2."));
  // A trailing point does not spoil the number: "-2." reads as -2.
  QCOMPARE(edit.value(), -2.0);
  edit.setText(QStringLiteral("-"));
  QCOMPARE(edit.value(), 0.0);  // not a number yet
}

void TestDialogs::penEditReadsAndReturnsThePen() {
  FakePrompt prompt;
  LvPenEdit edit(QPen(QColor(255, 0, 0), 3, Qt::DashLine), QStringLiteral("line options"));
  QCOMPARE(edit.widthEdit()->text(), QStringLiteral("3"));
  // The box index equals the Qt::PenStyle value: DashLine is 2 here, and index 3 chosen below
  // comes back as DotLine. The six entries cover the values 0 to 5, from NoPen to DashDotDotLine.
  QCOMPARE(edit.styleBox()->currentIndex(), 2);
  QCOMPARE(edit.styleBox()->count(), 6);
  QCOMPARE(edit.widthEdit()->toolTip(), QStringLiteral("line width"));
  QCOMPARE(edit.findChild<QGroupBox*>()->title(), QStringLiteral("line options"));
  // The validator judges each key: 1 and 15 are in range, 150 is not, so the last 0 is refused and
  // 15 remains.
  typeInto(edit.widthEdit(), QStringLiteral("150"));  // validator 0..99
  QCOMPARE(edit.widthEdit()->text(), QStringLiteral("15"));
  edit.styleBox()->setCurrentIndex(3);
  prompt.colorAnswer = QColor(0, 0, 255);
  edit.colorButton()->click();
  // The chooser must open with the pen's present colour, not with a default.
  QCOMPARE(prompt.colorAsked, QColor(255, 0, 0));
  QPen pen = edit.pen();
  QCOMPARE(pen.color(), QColor(0, 0, 255));
  QCOMPARE(pen.width(), 15);
  QCOMPARE(pen.style(), Qt::DotLine);
  prompt.colorAnswer = QColor();  // cancelled chooser keeps the colour
  edit.colorButton()->click();
  QCOMPARE(edit.pen().color(), QColor(0, 0, 255));

  LvPenEdit custom(QPen(QBrush(Qt::black), 1, Qt::CustomDashLine), QStringLiteral("t"));
  // CustomDashLine has the value 6, one past the last entry, so the box falls back to index 0.
  QCOMPARE(custom.styleBox()->currentIndex(), 0);
}

void TestDialogs::editAxisExtremaOnLogAxis() {
  FakePrompt prompt;
  LvAxis axis(false, QStringLiteral("Y"));
  axis.setLogarithmic(true);
  axis.setMin(0.5);
  axis.setMax(2000);
  axis.setMinPositive(0.5);
  // The ticks are computed once the extrema are set, since this step widens a logarithmic axis to
  // whole decades: 0.5 goes down to 0.1 and 2000 up to 10000. The dialog shows these widened
  // values.
  axis.computeTicks();
  {
    LvEditAxis dialog(&axis);
    QCOMPARE(dialog.minEdit()->text(), QStringLiteral("0.1"));
    QCOMPARE(dialog.maxEdit()->text(), QStringLiteral("10000"));
    QVERIFY(dialog.logBox()->isChecked());
    // Vertical axis: side boxes read left and right.
    QCOMPARE(dialog.frameSideBox(1)->text(), QStringLiteral("left"));
    QCOMPARE(dialog.frameSideBox(2)->text(), QStringLiteral("right"));
  }
  // OK without touching the extrema: not edited.
  bool edited = true;
  // The flag starts out true, so the check below proves that edit() clears it when the extrema are
  // left alone.
  prompt.onDialog = pressOk;
  QVERIFY(LvEditAxis::edit(&axis, &edited));
  QVERIFY(!edited);
  QCOMPARE(axis.min(), 0.1);
  QCOMPARE(axis.max(), 10000.0);
  // Typing a new maximum counts as an edit.
  prompt.onDialog = [](LvModalDialog* d) {
    typeInto(static_cast<LvEditAxis*>(d)->maxEdit(), QStringLiteral("5e2"));
    return pressOk(d);
  };
  QVERIFY(LvEditAxis::edit(&axis, &edited));
  QVERIFY(edited);
  // A typed extremum is taken as it stands: 5e2 gives 500 and is not widened to the next decade,
  // 1000.
  QCOMPARE(axis.max(), 500.0);
}

void TestDialogs::editAxisAppliesEveryField() {
  FakePrompt prompt;
  LvAxis axis(true, QStringLiteral("X"));
  axis.setMin(0);
  axis.setMax(7);
  axis.computeTicks();  // 0 .. 8
  // These answers are set before the dialog opens, because the font and colour buttons clicked in
  // the callback ask the prompt at once.
  QFont newFont(QStringLiteral("helvetica"), 11);
  prompt.fontAnswer = newFont;
  prompt.fontAccepted = true;
  prompt.colorAnswer = QColor(10, 20, 30);
  prompt.onDialog = [](LvModalDialog* d) {
    LvEditAxis* e = static_cast<LvEditAxis*>(d);
    // QCOMPARE leaves its function with a plain return, which a lambda returning int cannot use. A
    // wrong label therefore returns Rejected, and the QVERIFY around edit() fails. The cast to int
    // keeps the lambda's two return types the same.
    if (e->frameSideBox(1)->text() != QStringLiteral("bottom") ||
        e->frameSideBox(2)->text() != QStringLiteral("top"))
      return int(QDialog::Rejected);
    typeInto(e->titleEdit(), QStringLiteral("E (keV)"));
    // The side boxes are bits, 1 and 2, and a click toggles one of them, so the results depend on
    // a new axis's defaults. The title starts at 1 and 1 + 2 gives 3; the labels start at 1 and
    // lose it, giving 0.
    e->titleSideBox(2)->click();  // title on both sides: 3
    e->labelSideBox(1)->click();  // labels on none: 0
    e->findChild<QPushButton*>(QStringLiteral("titleFontButton"))->click();
    e->findChild<QPushButton*>(QStringLiteral("labelColorButton"))->click();
    e->frameSideBox(1)->click();
    e->frameSideBox(2)->click();  // no frame: 0
    e->outsideBox()->click();     // inside + outside: 3
    typeInto(e->tickCountEdit(), QStringLiteral("7"));
    e->gridBox()->click();                        // grid off
    typeInto(e->minEdit(), QStringLiteral("9"));  // min > max: exchanged
    typeInto(e->maxEdit(), QStringLiteral("2"));
    typeInto(e->gridPenEdit()->widthEdit(), QStringLiteral("4"));
    return pressOk(d);
  };
  bool edited = false;
  QVERIFY(LvEditAxis::edit(&axis, &edited));
  QVERIFY(edited);
  QCOMPARE(axis.title(), QStringLiteral("E (keV)"));
  QCOMPARE(int(axis.titleSides()), 3);
  QCOMPARE(int(axis.labelSides()), 0);
  QCOMPARE(axis.titleFont().pointSize(), 11);
  QCOMPARE(axis.labelColor(), QColor(10, 20, 30));
  // Only the label colour button was clicked, so the title must keep its black although the prompt
  // had a colour ready.
  QCOMPARE(axis.titleColor(), QColor(Qt::black));
  QCOMPARE(int(axis.frameSides()), 0);
  QCOMPARE(int(axis.tickDirection()), 3);
  QCOMPARE(axis.tickCount(), 7);
  QVERIFY(!axis.grid());
  QCOMPARE(axis.gridPen().width(), 4);
  // Only the width of the grid pen was typed; its dotted style must survive the trip through the
  // dialog.
  QCOMPARE(axis.gridPen().style(), Qt::DotLine);
  QCOMPARE(axis.min(), 2.0);
  QCOMPARE(axis.max(), 9.0);
}

void TestDialogs::editAxisCancelChangesNothing() {
  FakePrompt prompt;
  LvAxis axis(true, QStringLiteral("X"));
  prompt.onDialog = [](LvModalDialog* d) {
    typeInto(static_cast<LvEditAxis*>(d)->titleEdit(), QStringLiteral("changed"));
    // Cancel is pressed after a field has changed, so the test shows that typing alone does not
    // reach the axis before OK.
    d->findChild<QPushButton*>(QStringLiteral("buttonCancel"))->click();
    return d->result();
  };
  bool edited = false;
  QVERIFY(!LvEditAxis::edit(&axis, &edited));
  QCOMPARE(axis.title(), QStringLiteral("X"));
  QVERIFY(!edited);
}

void TestDialogs::editDataSetAppliesNameLineAndSymbol() {
  FakePrompt prompt;
  LvDataSet d(QStringLiteral("spectrum"), QPen(Qt::black, 1), 2, 5,
              QPen(QColor(1, 2, 3), 2, Qt::DashLine));
  {
    LvEditDataSet dialog(&d);
    QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("spectrum"));
    QCOMPARE(dialog.symbolBox()->count(), 12);
    QCOMPARE(dialog.symbolBox()->currentIndex(), 2);
    QCOMPARE(dialog.symbolSizeEdit()->text(), QStringLiteral("5"));
    QCOMPARE(dialog.symbolSizeEdit()->toolTip(),
             QStringLiteral("symbol size can be floating point value"));
  }
  prompt.colorAnswer = QColor(200, 0, 0);
  prompt.onDialog = [](LvModalDialog* dlg) {
    LvEditDataSet* e = static_cast<LvEditDataSet*>(dlg);
    typeInto(e->nameEdit(), QStringLiteral("Si"));
    // A width of 0 is a valid entry and must not be mistaken for an empty field; Qt draws such a
    // pen one pixel wide at any scale.
    typeInto(e->linePenEdit()->widthEdit(), QStringLiteral("0"));
    e->symbolBox()->setCurrentIndex(9);
    e->symbolColorButton()->click();
    typeInto(e->symbolSizeEdit(), QStringLiteral("7.5"));
    return pressOk(dlg);
  };
  QVERIFY(LvEditDataSet::edit(&d));
  QCOMPARE(d.name(), QStringLiteral("Si"));
  QCOMPARE(d.linePen().width(), 0);
  QCOMPARE(d.symbolKind(), 9);
  QCOMPARE(d.symbolPen().color(), QColor(200, 0, 0));
  QCOMPARE(d.symbolPen().width(), 2);  // width and style of the symbol pen stay
  QCOMPARE(d.symbolPen().style(), Qt::DashLine);
  QCOMPARE(d.symbolSize(), 7.5);
  // A size that is not a number is refused with a message; the data set keeps its size.
  prompt.onDialog = [](LvModalDialog* dlg) {
    typeInto(static_cast<LvEditDataSet*>(dlg)->symbolSizeEdit(), QStringLiteral("big"));
    return pressOk(dlg);
  };
  // The prompt collects warnings over its whole life, so the list is emptied for the count below
  // to belong to this one refusal.
  prompt.warnings.clear();
  QVERIFY(!LvEditDataSet::edit(&d));
  QCOMPARE(d.symbolSize(), 7.5);
  QCOMPARE(prompt.warnings.size(), size_t(1));
}

void TestDialogs::editLegendResults() {
  FakePrompt prompt;
  QFont font(QStringLiteral("helvetica"), 12);
  LvEditLegend dialog(LvLegend::InsideLeft, font, QPen(Qt::black, 1));
  // Button numbers follow the LvLegend::Position values: InsideLeft is button 1, InsideBest is 4
  // and None is 0.
  QVERIFY(dialog.positionButton(1)->isChecked());
  QCOMPARE(dialog.position(), LvLegend::InsideLeft);
  QCOMPARE(dialog.positionButton(3)->text(), QStringLiteral("Outside Right"));
  QCOMPARE(dialog.positionButton(4)->text(), QStringLiteral("Inside, Hiding the Least Data"));
  dialog.positionButton(4)->click();
  QCOMPARE(dialog.position(), LvLegend::InsideBest);
  QVERIFY(LvEditLegend(LvLegend::InsideBest, font, QPen()).positionButton(4)->isChecked());
  QVERIFY(!dialog.applyToAxes());
  QCOMPARE(dialog.applyBox()->text(), QStringLiteral("Apply color and font to axes"));
  dialog.positionButton(0)->click();
  QCOMPARE(dialog.position(), LvLegend::None);
  // With the font chooser cancelled the dialog must keep its 12 point font; only the accepted
  // answer further down replaces it.
  prompt.fontAccepted = false;
  dialog.fontButton()->click();
  QCOMPARE(dialog.font().pointSize(), 12);
  prompt.fontAccepted = true;
  prompt.fontAnswer = QFont(QStringLiteral("times"), 20);
  dialog.fontButton()->click();
  QCOMPARE(dialog.font().pointSize(), 20);
  dialog.applyBox()->click();
  QVERIFY(dialog.applyToAxes());
  // No radio button checked reads as Outside Right.
  LvEditLegend none(LvLegend::Position(7), font, QPen());
  QCOMPARE(none.position(), LvLegend::OutsideRight);
}

void TestDialogs::fitDialogPolateBoxes() {
  LvFitDialog noSpots(false);
  QCOMPARE(noSpots.type(), LvFitPolynomial);
  QCOMPARE(noSpots.order(), 0);
  // Room for the fit's coefficients under the fields.
  QVERIFY(noSpots.minimumWidth() >= 250);
  QVERIFY(noSpots.resultLabel()->text().isEmpty());
  // Without spots a fit takes the x range shown: nothing to interpolate, but
  // a polynomial extrapolates to the whole data set.
  for (QRadioButton* b :
       {noSpots.boxcarButton(), noSpots.splineButton(), noSpots.polynomialButton()}) {
    b->click();
    QVERIFY(!noSpots.interpolateBox()->isEnabled());
    // The comparison yields true for the polynomial button alone, so one line checks all three fit
    // types.
    QCOMPARE(noSpots.extrapolateBox()->isEnabled(), b == noSpots.polynomialButton());
  }
  // The 1 is accepted, x is refused, 2 makes 12, and 3 would make 123, beyond 20, so it is refused
  // too.
  typeInto(noSpots.orderEdit(), QStringLiteral("1x23"));  // validator 0..20: two digits at most
  QCOMPARE(noSpots.orderEdit()->text(), QStringLiteral("12"));

  LvFitDialog spots(true);
  QVERIFY(spots.interpolateBox()->isEnabled());
  // Ticked while the polynomial fit, which allows it, is still selected; the spline chosen next
  // disables the box without clearing it.
  spots.extrapolateBox()->click();
  spots.splineButton()->click();
  QCOMPARE(spots.type(), LvFitSpline);
  QVERIFY(!spots.extrapolateBox()->isEnabled());
  QVERIFY(spots.extrapolate());  // a disabled box keeps its state and is read
  spots.polynomialButton()->click();
  QVERIFY(spots.interpolateBox()->isEnabled());
  QVERIFY(spots.extrapolateBox()->isEnabled());
  spots.boxcarButton()->click();
  QCOMPARE(spots.type(), LvFitBoxcar);
  QVERIFY(!spots.interpolateBox()->isEnabled());
  typeInto(spots.orderEdit(), QStringLiteral("12"));
  QCOMPARE(spots.order(), 12);
}

void TestDialogs::opDialogFallbacksAndResults() {
  LvDataSet sa(QStringLiteral("a"), QPen(), 0, 5, QPen());
  LvDataSet sb(QStringLiteral("b"), QPen(), 0, 5, QPen());
  LvDataSet sc(QStringLiteral("c"), QPen(), 0, 5, QPen());
  LvDataSet* a = &sa;
  LvDataSet* c = &sc;
  const std::vector<LvDataSet*> all = {&sa, &sb, &sc};

  const LvOperand constant = LvOperand::Constant, data = LvOperand::DataSets;
  // The first two fields and the flag any, which says whether data sets are offered, go into the
  // dialog; the last two are what it must start with.
  struct Case {
    LvArithmetic op;
    LvOperand operand;
    bool any;
    LvArithmetic expectedOp;
    LvOperand expected;
  };
  // Only the first row falls back: a data operand with no data sets becomes a constant, and the
  // operator returns to Add. The last row also has no data sets but asks for a constant, so its
  // Subtract stays.
  const Case cases[] = {
      {LvArithmetic::Subtract, data, false, LvArithmetic::Add,
       constant},  // nothing to combine with
      {LvArithmetic::Multiply, constant, true, LvArithmetic::Multiply, constant},
      {LvArithmetic::Divide, data, true, LvArithmetic::Divide, data},
      {LvArithmetic::Add, data, true, LvArithmetic::Add, data},
      {LvArithmetic::Subtract, constant, false, LvArithmetic::Subtract, constant},
  };
  for (const Case& k : cases) {
    LvOpDialog dialog(k.op, k.operand, k.any ? all : std::vector<LvDataSet*>());
    QVERIFY(dialog.arithmetic() == k.expectedOp);
    QVERIFY(dialog.operand() == k.expected);
    const bool withData = k.expected == data;
    QCOMPARE(dialog.constantGroupBox()->isEnabled(), !withData);
    QCOMPARE(dialog.dataGroupBox()->isEnabled(), withData);
    QCOMPARE(dialog.datasetButton()->isEnabled(), k.any);
    // focusWidget() names the child that would get the keyboard focus, so this works though the
    // dialog is never shown. The casts give both branches the common type QWidget*.
    QCOMPARE(dialog.focusWidget(), withData ? static_cast<QWidget*>(dialog.dataList())
                                            : static_cast<QWidget*>(dialog.constantEdit()));
  }

  LvOpDialog dialog(LvArithmetic::Add, LvOperand::Constant, all);
  QCOMPARE(dialog.size(), QSize(220, 500));
  QCOMPARE(dialog.dataList()->count(), 3);
  QCOMPARE(dialog.dataList()->item(2)->text(), QStringLiteral("c"));
  QVERIFY(dialog.yBox()->isChecked());
  QVERIFY(!dialog.xBox()->isChecked());
  QTest::keyClicks(dialog.constantEdit(), QStringLiteral("-1.5e-3"));
  QCOMPARE(dialog.constant(), -1.5e-3);
  dialog.operatorButton(LvArithmetic::Divide)->click();
  QVERIFY(dialog.arithmetic() == LvArithmetic::Divide);
  QVERIFY(dialog.operand() == LvOperand::Constant);
  // Items can be selected by code while the list is disabled. That selection is kept, and it
  // counts once the data set operand is chosen below.
  dialog.dataList()->item(0)->setSelected(true);
  dialog.dataList()->item(2)->setSelected(true);
  QVERIFY(dialog.chosenDataSets().empty());  // collected only with a dataset
  dialog.datasetButton()->click();
  // Changing the operand must leave the operator alone: Divide was chosen while the operand was
  // still a constant.
  QVERIFY(dialog.arithmetic() == LvArithmetic::Divide);
  QVERIFY(dialog.operand() == LvOperand::DataSets);
  QVERIFY(!dialog.constantEdit()->isEnabled());
  QVERIFY(dialog.dataList()->isEnabled());
  const std::vector<LvDataSet*> chosen = dialog.chosenDataSets();
  QCOMPARE(chosen.size(), size_t(2));
  // The result holds the caller's own pointers in list order, with the unselected b left out.
  QCOMPARE(chosen[0], a);
  QCOMPARE(chosen[1], c);
  dialog.constantButton()->click();
  QVERIFY(dialog.constantEdit()->isEnabled());
  QVERIFY(!dialog.dataList()->isEnabled());
}

void TestDialogs::pictures() {
  if (qEnvironmentVariable("LV_DOCS_DIR").isEmpty())
    QSKIP("set LV_DOCS_DIR to write the dialog pictures");
  // The axis and the data sets are declared before the dialogs that get their addresses, so they
  // are destroyed after them.
  LvAxis axis(true, QStringLiteral("E (keV)"));
  axis.setMax(2000);
  axis.computeTicks();
  LvEditAxis editAxis(&axis);
  picture(&editAxis, "axis");
  LvDataSet d(QStringLiteral("Si"), QPen(Qt::red, 1), 2, 5, QPen(Qt::red, 1));
  LvEditDataSet editDataSet(&d);
  picture(&editDataSet, "dataset");
  LvEditLegend legend(LvLegend::InsideRight, QFont(QStringLiteral("helvetica"), 12),
                      QPen(Qt::black, 1));
  picture(&legend, "legend");
  LvFitDialog fit(true);
  // With the preview a graph gives it: a quadratic through counts.
  fit.setPreview([](LvFitType, int order, bool, bool) {
    LvFitSummary s;
    s.coefficients = {412.5, -0.8125, 0.000625};
    // Fits the list to the order asked for: order 2 keeps all three coefficients, order 0 only the
    // first, and higher orders are filled up with zeros.
    s.coefficients.resize(static_cast<size_t>(order + 1), 0.0);
    s.points = 200;
    s.parameters = order + 1;
    // Chosen to give 1.07 per degree of freedom at any order: for order 2 it is 1.07 * (200 - 3) =
    // 210.79.
    s.chiSquare = 1.07 * (s.points - s.parameters);
    s.poisson = true;
    return lvFitSummaryText(s, false, false);
  });
  QTest::keyClicks(fit.orderEdit(), "2");
  picture(&fit, "fit");
  LvDataSet e(QStringLiteral("O"), QPen(), 0, 5, QPen());
  LvOpDialog op(LvArithmetic::Add, LvOperand::DataSets, {&d, &e});
  op.dataList()->item(1)->setSelected(true);
  picture(&op, "operation");
}

// Supplies main() with the application object that widgets need before they can be built. The moc
// file is included after it because a class with Q_OBJECT declared in a .cpp file has its
// meta-object code compiled in that same file.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
