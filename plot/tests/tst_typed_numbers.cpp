// A decimal comma typed into every number field of the plot library's dialogs:
// "1,5" is read as 1.5, a text with a thousands separator ("1,000.5") or a
// comma in a whole-number field is refused with a message when OK is pressed,
// and the dialog stays open with the text as typed.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

#include "LvAxis.h"
#include "LvDataSet.h"
#include "LvEditAxis.h"
#include "LvEditDataSet.h"
#include "LvEditLegend.h"
#include "LvFitDialog.h"
#include "LvLineEditDouble.h"
#include "LvOpDialog.h"
#include "LvPenEdit.h"
#include "tst_interaction_prompt.h"

namespace {

// One number field: how to open its dialog, where the field is, and what the
// dialog reads from it once accepted.
struct Field {
  // Passed as the message of each QVERIFY2, so a failure inside the loops tells which field it
  // concerns.
  const char* name;
  // Makes a new dialog owned by the caller on each call, so text or a result left by one field
  // cannot reach the next.
  std::function<std::unique_ptr<LvModalDialog>()> open;
  // Called again whenever the field is needed, with the dialog that this row's open returned; the
  // pointer is used only while that dialog lives.
  std::function<QLineEdit*(LvModalDialog*)> edit;
  // Whole-number results are widened to double so that both lists can share this one type.
  std::function<double(LvModalDialog*)> read;
};

// One static axis outlives the dialogs that get its address. Each call puts the range back to 0
// ... 100, which lets a typed 10.5 stand as the minimum (below 100) as well as the maximum (above
// 0).
LvAxis& axis() {
  static LvAxis a(true, QStringLiteral("X"));
  a.setMin(0);
  a.setMax(100);
  a.computeTicks();
  return a;
}

// Static for the same reason as axis(), but nothing is reset here: every dialog opened on it gets
// the same object as it then stands.
LvDataSet& dataSet() {
  static LvDataSet d(QStringLiteral("spectrum"), QPen(Qt::red, 1), 2, 5.0, QPen(Qt::blue, 1));
  return d;
}

// An unchecked downcast. The edit and read lambdas of a row must name the class that the row's
// open creates; a mismatch compiles and is undefined behaviour at run time.
template <typename D>
D* as(LvModalDialog* d) {
  return static_cast<D*>(d);
}

// The openers capture nothing, so the returned rows stay usable after this function's locals are
// gone. axis() and dataSet() run when a dialog is opened, not when the list is built.
QList<Field> realFields() {
  auto openAxis = [] { return std::make_unique<LvEditAxis>(&axis()); };
  auto openOp = [] {
    return std::make_unique<LvOpDialog>(LvArithmetic::Multiply, LvOperand::Constant,
                                        std::vector<LvDataSet*>());
  };
  auto openDataSet = [] { return std::make_unique<LvEditDataSet>(&dataSet()); };
  return {
      {"axis min", openAxis, [](LvModalDialog* d) { return as<LvEditAxis>(d)->minEdit(); },
       [](LvModalDialog* d) { return as<LvEditAxis>(d)->min(); }},
      {"axis max", openAxis, [](LvModalDialog* d) { return as<LvEditAxis>(d)->maxEdit(); },
       [](LvModalDialog* d) { return as<LvEditAxis>(d)->max(); }},
      {"operation constant", openOp,
       [](LvModalDialog* d) { return as<LvOpDialog>(d)->constantEdit(); },
       [](LvModalDialog* d) { return as<LvOpDialog>(d)->constant(); }},
      {"symbol size", openDataSet,
       [](LvModalDialog* d) { return as<LvEditDataSet>(d)->symbolSizeEdit(); },
       [](LvModalDialog* d) { return as<LvEditDataSet>(d)->symbolSize(); }},
  };
}

// The test types 3 into each of these fields and expects it back, so a row added here must accept
// 3 as a valid value.
QList<Field> wholeFields() {
  auto openAxis = [] { return std::make_unique<LvEditAxis>(&axis()); };
  auto openDataSet = [] { return std::make_unique<LvEditDataSet>(&dataSet()); };
  auto openFit = [] { return std::make_unique<LvFitDialog>(false); };
  auto openLegend = [] {
    return std::make_unique<LvEditLegend>(LvLegend::InsideLeft, QFont(), QPen(Qt::black, 1));
  };
  return {
      {"axis tick count", openAxis,
       [](LvModalDialog* d) { return as<LvEditAxis>(d)->tickCountEdit(); },
       [](LvModalDialog* d) { return double(as<LvEditAxis>(d)->tickCount()); }},
      {"axis frame width", openAxis,
       [](LvModalDialog* d) { return as<LvEditAxis>(d)->framePenEdit()->widthEdit(); },
       [](LvModalDialog* d) { return double(as<LvEditAxis>(d)->framePen().width()); }},
      {"axis tick width", openAxis,
       [](LvModalDialog* d) { return as<LvEditAxis>(d)->tickPenEdit()->widthEdit(); },
       [](LvModalDialog* d) { return double(as<LvEditAxis>(d)->tickPen().width()); }},
      {"axis grid width", openAxis,
       [](LvModalDialog* d) { return as<LvEditAxis>(d)->gridPenEdit()->widthEdit(); },
       [](LvModalDialog* d) { return double(as<LvEditAxis>(d)->gridPen().width()); }},
      {"data set line width", openDataSet,
       [](LvModalDialog* d) { return as<LvEditDataSet>(d)->linePenEdit()->widthEdit(); },
       [](LvModalDialog* d) { return double(as<LvEditDataSet>(d)->linePen().width()); }},
      {"fit order", openFit, [](LvModalDialog* d) { return as<LvFitDialog>(d)->orderEdit(); },
       [](LvModalDialog* d) { return double(as<LvFitDialog>(d)->order()); }},
      {"legend frame width", openLegend,
       [](LvModalDialog* d) { return as<LvEditLegend>(d)->framePenEdit()->widthEdit(); },
       [](LvModalDialog* d) { return double(as<LvEditLegend>(d)->framePen().width()); }},
  };
}

// Sends key events instead of calling setText(), so the text passes through the field's key
// handling and any validator as a user's typing would. The old content is selected and deleted
// first, otherwise the new text would be added to it.
void typeInto(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

// Types text into the field and presses OK: whether the dialog was accepted.
bool typeAndOk(LvModalDialog* dialog, QLineEdit* edit, const QString& text) {
  typeInto(edit, text);
  // The button is found by its object name, which each dialog under test must use. click() runs
  // the connected slots before it returns, so the result can be read on the next line without an
  // event loop.
  dialog->findChild<QPushButton*>(QStringLiteral("buttonOk"))->click();
  return dialog->result() == QDialog::Accepted;
}

}  // namespace

class TestTypedNumbers : public QObject {
  Q_OBJECT
 private slots:
  void decimalCommaIsAPointInEveryRealField();
  void thousandsSeparatorIsRefusedInEveryRealField();
  void commaIsRefusedInEveryWholeNumberField();
};

void TestTypedNumbers::decimalCommaIsAPointInEveryRealField() {
  // One prompt serves all fields, so its list must still be empty after each of them.
  FakePrompt prompt;
  for (const Field& f : realFields()) {
    const auto dialog = f.open();
    QVERIFY2(typeAndOk(dialog.get(), f.edit(dialog.get()), QStringLiteral("10,5")), f.name);
    QVERIFY2(prompt.warnings.empty(), f.name);
    // The comma stays in the field: reading the number must not rewrite the text.
    QVERIFY2(f.edit(dialog.get())->text() == QStringLiteral("10,5"), f.name);
    // Exact comparison works because 10.5 has an exact binary representation.
    QVERIFY2(f.read(dialog.get()) == 10.5, f.name);
  }
}

void TestTypedNumbers::thousandsSeparatorIsRefusedInEveryRealField() {
  for (const Field& f : realFields()) {
    // Created anew for each field, so the count of one below covers this field's OK alone.
    FakePrompt prompt;
    const auto dialog = f.open();
    QVERIFY2(!typeAndOk(dialog.get(), f.edit(dialog.get()), QStringLiteral("1,000.5")), f.name);
    // Must come before front(), which is undefined on an empty list; a failed QVERIFY2 leaves the
    // function.
    QVERIFY2(prompt.warnings.size() == 1, f.name);
    const QString text = prompt.warnings.front().second;
    QVERIFY2(text.startsWith(QStringLiteral("These values cannot be used:\n")), f.name);
    QVERIFY2(text.contains(QStringLiteral(": \"1,000.5\"; allowed: a number")), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("\nNothing was changed.")), f.name);
    QVERIFY2(f.edit(dialog.get())->text() == QStringLiteral("1,000.5"), f.name);
  }
  // The caption is the dialog's and the field is named in its group.
  FakePrompt prompt;
  LvEditAxis dialog(&axis());
  QVERIFY(!typeAndOk(&dialog, dialog.minEdit(), QStringLiteral("1,000.5")));
  QCOMPARE(prompt.warnings.front().first, dialog.windowTitle());
  // The line breaks at both ends pin the entry to a line of its own, with the group "extrema"
  // before the field "min".
  QVERIFY(prompt.warnings.front().second.contains(
      QStringLiteral("\nextrema, min: \"1,000.5\"; allowed: a number\n")));
}

void TestTypedNumbers::commaIsRefusedInEveryWholeNumberField() {
  for (const Field& f : wholeFields()) {
    FakePrompt prompt;
    const auto dialog = f.open();
    QVERIFY2(!typeAndOk(dialog.get(), f.edit(dialog.get()), QStringLiteral("1,5")), f.name);
    QVERIFY2(prompt.warnings.size() == 1, f.name);
    QVERIFY2(prompt.warnings.front().second.contains(QStringLiteral(": \"1,5\"; allowed: a whole")),
             qPrintable(prompt.warnings.front().second));
    // The same dialog is used again to show that a refused OK leaves it usable. Without clearing,
    // the earlier warning would fail the emptiness check after 3 is accepted.
    prompt.warnings.clear();
    QVERIFY2(typeAndOk(dialog.get(), f.edit(dialog.get()), QStringLiteral("3")), f.name);
    QVERIFY2(prompt.warnings.empty(), f.name);
    QVERIFY2(f.read(dialog.get()) == 3.0, f.name);
  }
}

// Supplies main() with the application object that widgets and key events need.
QTEST_MAIN(TestTypedNumbers)
#include "tst_typed_numbers.moc"
