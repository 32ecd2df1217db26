#pragma once
// The choice of an arithmetic operation on the selected data set: with a constant
// (on x, y or both) or with other data sets of the graph (on y).

#include "LvPrompt.h"

#include <vector>

class LvDataSet;
class LvLineEditDouble;
class QCheckBox;
class QGroupBox;
class QListWidget;
class QRadioButton;

class LvOpDialog : public LvModalDialog
{
    Q_OBJECT
public:
    // code: 1 add, 2 subtract, 3 multiply, 4 divide with a constant, negative with
    // data sets; out-of-range codes, 0, and negative codes without data sets become 1.
    // dataSets: the graph's data sets in legend order.
    LvOpDialog(int code, const std::vector<LvDataSet*>& dataSets, QWidget* parent = nullptr,
               const char* name = nullptr);

    // The operation chosen: 1..4, negated when "with a dataset" is checked.
    int code() const;
    // The constant field as a double, 0 when it is not a number.
    double constant() const;
    bool onX() const;
    bool onY() const;
    // The data sets whose rows are selected, in list order; empty with a constant.
    std::vector<LvDataSet*> chosenDataSets() const;

    QRadioButton* constantButton() const { return constantRadio; }
    QRadioButton* datasetButton() const { return datasetRadio; }
    QRadioButton* operatorButton(int op) const { return (op >= 1 && op <= 4) ? operators[op - 1] : nullptr; }
    LvLineEditDouble* constantEdit() const { return constantField; }
    QCheckBox* xBox() const { return xCheck; }
    QCheckBox* yBox() const { return yCheck; }
    QListWidget* dataList() const { return list; }
    QGroupBox* constantGroupBox() const { return constantGroup; }
    QGroupBox* dataGroupBox() const { return dataGroup; }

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
