#pragma once
// Arithmetic on the selected points of a data set: with a constant on x and/or y,
// or with other data sets (interpolated at the selected points' x) on y.

#include <QString>
#include <vector>

class LvDataSet;

enum class LvArithmetic { Add, Subtract, Multiply, Divide };

// What the selected points are combined with: a constant, or other data sets
// interpolated at their x.
enum class LvOperand { Constant, DataSets };

struct LvOperationRequest {
  LvArithmetic arithmetic = LvArithmetic::Add;
  LvOperand operand = LvOperand::Constant;
  double constant = 0;
  bool onX = false;
  bool onY = true;
  std::vector<LvDataSet*> dataSets;  // the other operands, in list order
};

// One operand's interpolation problems: its interpolateAt flags (non-zero only).
struct LvOperationIssue {
  LvDataSet* dataSet;
  int flags;
};

// Applies the operation to the points of `selected` whose mask flag is set (m of
// them). Returns the interpolation problems of the operands, in order.
std::vector<LvOperationIssue> lvApplyOperation(LvDataSet* selected, const char* mask, int m,
                                               const LvOperationRequest& request);

// The operation in words for the data set's origin: "y * 2 on 100 of 1024
// points", "y + OX, HX on all 1024 points".
QString lvOperationText(const LvOperationRequest& request, int selected, int count);

// The lines of the "Interpolation error" message for one operand's flags.
QString lvInterpolationMessage(int flags, const QString& selectedName, const QString& otherName);
