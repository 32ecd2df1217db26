/*
 * Builds a modal form that asks for an arithmetic operator and its operand, either a typed
 * constant or rows picked from a list of data sets. The two operand radio buttons decide which
 * half of the form is enabled, through constantOp and datasetOp. The accessors keep no copy of the
 * choices: they read the widgets at each call, and operand() tells which of the other answers
 * apply.
 */
#include "LvOpDialog.h"

#include "LvDataSet.h"
#include "LvLineEditDouble.h"
#include "NumberFieldCheck.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

LvOpDialog::LvOpDialog(LvArithmetic arithmetic, LvOperand operand,
                       const std::vector<LvDataSet*>& dataSets, QWidget* parent, const char* name)
    : LvModalDialog(parent, name), dataSets(dataSets) {
  const bool any = !dataSets.empty();
  // With no data sets to list, a request for that operand opens as adding a constant, whatever
  // operator was passed in.
  if (operand == LvOperand::DataSets && !any) {
    arithmetic = LvArithmetic::Add;
    operand = LvOperand::Constant;
  }

  setWindowTitle(QStringLiteral("Operation"));
  QVBoxLayout* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QWidget* box = new QWidget(this);
  outer->addWidget(box);
  QVBoxLayout* layout = new QVBoxLayout(box);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->setSpacing(5);

  QGroupBox* typeGroup = new QGroupBox(QStringLiteral("operation type"), box);
  QVBoxLayout* typeLayout = new QVBoxLayout(typeGroup);
  QButtonGroup* typeButtons = new QButtonGroup(typeGroup);
  constantRadio = new QRadioButton(QStringLiteral("with a constant"), typeGroup);
  datasetRadio = new QRadioButton(QStringLiteral("with a dataset"), typeGroup);
  typeButtons->addButton(constantRadio);
  typeButtons->addButton(datasetRadio);
  typeLayout->addWidget(constantRadio);
  typeLayout->addWidget(datasetRadio);
  datasetRadio->setEnabled(any);
  // A radio button emits clicked when the user presses it, not on setChecked, so the constructor
  // calls the matching slot itself at its end.
  connect(constantRadio, &QRadioButton::clicked, this, &LvOpDialog::constantOp);
  connect(datasetRadio, &QRadioButton::clicked, this, &LvOpDialog::datasetOp);
  layout->addWidget(typeGroup);

  QGroupBox* opGroup = new QGroupBox(QStringLiteral("operation"), box);
  QHBoxLayout* opLayout = new QHBoxLayout(opGroup);
  QButtonGroup* opButtons = new QButtonGroup(opGroup);
  const char* symbols[4] = {"+", "-", "*", "/"};
  for (int i = 0; i < 4; ++i) {
    operators[i] = new QRadioButton(QString::fromLatin1(symbols[i]), opGroup);
    opButtons->addButton(operators[i], i + 1);
    opLayout->addWidget(operators[i]);
  }
  // The enum's value is the index into operators, so its values must follow the order of symbols,
  // 0 for "+" to 3 for "/"; the button ids are one higher.
  operators[static_cast<int>(arithmetic)]->setChecked(true);
  layout->addWidget(opGroup);

  constantGroup = new QGroupBox(QStringLiteral("constant"), box);
  QVBoxLayout* constantLayout = new QVBoxLayout(constantGroup);
  constantField = new LvLineEditDouble(constantGroup, "constantEdit");
  xCheck = new QCheckBox(QStringLiteral("operation on X values"), constantGroup);
  yCheck = new QCheckBox(QStringLiteral("operation on Y values"), constantGroup);
  yCheck->setChecked(true);
  constantLayout->addWidget(constantField);
  constantLayout->addWidget(xCheck);
  constantLayout->addWidget(yCheck);
  layout->addWidget(constantGroup);

  dataGroup = new QGroupBox(QStringLiteral("data"), box);
  QVBoxLayout* dataLayout = new QVBoxLayout(dataGroup);
  list = new QListWidget(dataGroup);
  list->setObjectName(QStringLiteral("dataList"));
  list->setSelectionMode(QAbstractItemView::MultiSelection);
  // Row i stands for dataSets[i], which chosenDataSets relies on; sorting or filtering the list
  // would break that match.
  for (LvDataSet* d : dataSets) list->addItem(d->name());
  list->setEnabled(any);
  dataLayout->addWidget(list);
  layout->addWidget(dataGroup, 1);

  layout->addWidget(makeButtonRow(5));
  setFixedSize(220, 500);

  if (operand == LvOperand::Constant) {
    constantRadio->setChecked(true);
    constantOp();
    constantField->setFocus();
  } else {
    datasetRadio->setChecked(true);
    datasetOp();
    list->setFocus();
  }
}

// Add is the answer left over when none of the other three is checked.
LvArithmetic LvOpDialog::arithmetic() const {
  for (LvArithmetic op : {LvArithmetic::Subtract, LvArithmetic::Multiply, LvArithmetic::Divide})
    if (operators[static_cast<int>(op)]->isChecked()) return op;
  return LvArithmetic::Add;
}

LvOperand LvOpDialog::operand() const {
  return datasetRadio->isChecked() ? LvOperand::DataSets : LvOperand::Constant;
}

double LvOpDialog::constant() const { return constantField->value(); }

// Empty when there is nothing to refuse. The text is checked here because constant() gives 0 both
// for a typed 0 and for text that is not a number.
QString LvOpDialog::refusalMessage() const {
  if (operand() != LvOperand::Constant) return QString();
  NumberFieldCheck check;
  double v = 0;
  check.number(QStringLiteral("constant"), constantField->text(), v);
  return check.ok() ? QString() : check.message();
}

bool LvOpDialog::onX() const { return xCheck->isChecked(); }
bool LvOpDialog::onY() const { return yCheck->isChecked(); }

// Rows can stay selected in the disabled list after a switch to a constant, so the radio button is
// asked first.
std::vector<LvDataSet*> LvOpDialog::chosenDataSets() const {
  std::vector<LvDataSet*> chosen;
  if (!datasetRadio->isChecked()) return chosen;
  for (int row = 0; row < list->count() && row < static_cast<int>(dataSets.size()); ++row)
    if (list->item(row)->isSelected()) chosen.push_back(dataSets[static_cast<size_t>(row)]);
  return chosen;
}

void LvOpDialog::constantOp() {
  constantGroup->setEnabled(true);
  constantField->setEnabled(true);
  xCheck->setEnabled(true);
  yCheck->setEnabled(true);
  dataGroup->setEnabled(false);
  list->setEnabled(false);
}

// In Qt a child disabled by its own call stays disabled when its parent is enabled again, so both
// slots must set the fields as well as their groups.
void LvOpDialog::datasetOp() {
  constantGroup->setEnabled(false);
  constantField->setEnabled(false);
  xCheck->setEnabled(false);
  yCheck->setEnabled(false);
  dataGroup->setEnabled(true);
  list->setEnabled(true);
}
