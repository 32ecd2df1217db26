// LvGraph's arithmetic: the operation dialog, the selection by spots, the
// "Interpolation error" message; the numbers come from LvOperation.

#include "LvGraph.h"

#include "LvOpDialog.h"
#include "LvOperation.h"
#include "LvPrompt.h"

#include <vector>

void LvGraph::slotOp() { operation(LvArithmetic::Add, LvOperand::Constant); }

// Asks for the operation, applies it to the selected data set and notes it in the set's origin.
// Without a selected set no dialog opens.
void LvGraph::operation(LvArithmetic arithmetic, LvOperand operand) {
  LvDataSet* selected = m_selected;
  if (!selected) return;
  std::vector<LvDataSet*> all;
  for (const auto& d : m_dataSets) all.push_back(d.get());
  LvOpDialog dialog(arithmetic, operand, all, this);
  if (dialog.exec() != QDialog::Accepted) return;
  LvOperationRequest request;
  request.arithmetic = dialog.arithmetic();
  request.operand = dialog.operand();
  request.constant = dialog.constant();
  request.onX = dialog.onX();
  request.onY = dialog.onY();
  request.dataSets = dialog.chosenDataSets();
  // This and the empty mask below return before recordEdit, so an operation with nothing to do
  // records no edit.
  if (request.operand == LvOperand::DataSets && request.dataSets.empty()) return;
  PointMask chosen = selectionMask();
  std::vector<char>& mask = chosen.mask;
  const int m = chosen.count;
  if (m == 0) return;

  // Has to come before lvApplyOperation, which overwrites the values.
  recordEdit(QStringLiteral("Operation"));
  const std::vector<LvOperationIssue> issues = lvApplyOperation(selected, mask.data(), m, request);
  // Shown after the fact: the values are already assigned, and the problems of all operands share
  // one message.
  if (!issues.empty()) {
    QString text;
    for (const LvOperationIssue& issue : issues)
      text += lvInterpolationMessage(issue.flags, selected->name(), issue.dataSet->name());
    LvPrompt::instance()->warning(QStringLiteral("Interpolation error"), text);
  }
  redraw();
  selected->setModified(true);
  // Uses the same request and mask count as the calculation, so the wording matches what was asked
  // for.
  selected->addOriginStep(lvOperationText(request, m, selected->count()));
}
