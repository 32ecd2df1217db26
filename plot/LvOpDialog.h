#pragma once
// The choice of an arithmetic operation on the selected data set: with a constant
// (on x, y or both) or with other data sets of the graph (on y).

#include "LvOperation.h"
#include "LvPrompt.h"

#include <vector>

class LvDataSet;
class LvLineEditDouble;
class QCheckBox;
class QGroupBox;
class QListWidget;
class QRadioButton;

class LvOpDialog : public LvModalDialog {
  Q_OBJECT
 public:
  // Opens on the given arithmetic and operand; with data sets asked for but
  // none given it opens on adding a constant. dataSets: the graph's data sets
  // in legend order.
  LvOpDialog(LvArithmetic arithmetic, LvOperand operand, const std::vector<LvDataSet*>& dataSets,
             QWidget* parent = nullptr, const char* name = nullptr);

  // The operation chosen: the checked operator, with data sets when "with a
  // dataset" is checked.
  LvArithmetic arithmetic() const;
  LvOperand operand() const;
  // The constant field as a double, 0 when it is not a number.
  double constant() const;
  bool onX() const;
  bool onY() const;
  // The data sets whose rows are selected, in list order; empty with a constant.
  std::vector<LvDataSet*> chosenDataSets() const;

  QRadioButton* constantButton() const { return constantRadio; }
  QRadioButton* datasetButton() const { return datasetRadio; }
  QRadioButton* operatorButton(LvArithmetic op) const { return operators[static_cast<int>(op)]; }
  LvLineEditDouble* constantEdit() const { return constantField; }
  QCheckBox* xBox() const { return xCheck; }
  QCheckBox* yBox() const { return yCheck; }
  QListWidget* dataList() const { return list; }
  QGroupBox* constantGroupBox() const { return constantGroup; }
  QGroupBox* dataGroupBox() const { return dataGroup; }

 protected:
  QString refusalMessage() const override;

 private slots:
  void constantOp();
  void datasetOp();

 private:
  std::vector<LvDataSet*> dataSets;
  QRadioButton* constantRadio;
  QRadioButton* datasetRadio;
  QRadioButton* operators[4];
  QGroupBox* constantGroup;
  LvLineEditDouble* constantField;
  QCheckBox* xCheck;
  QCheckBox* yCheck;
  QGroupBox* dataGroup;
  QListWidget* list;
};
