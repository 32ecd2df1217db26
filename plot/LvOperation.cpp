/*
 * Computes arithmetic on the masked points of one data set and puts the operation into words.
 * lvApplyOperation changes copies of the x and y values and hands them back with one assign() at
 * the end. A constant can act on both axes, while data sets act on y only, one after the other.
 * Interpolation flags come back as issues for lvInterpolationMessage to phrase, and
 * lvOperationText describes the same request.
 */
#include "LvOperation.h"

#include "LvDataSet.h"

#include <QStringList>
#include <utility>

namespace {

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

}  // namespace

QString lvOperationText(const LvOperationRequest& request, int selected, int count) {
  // Indexed by the value of LvArithmetic, so the order here must follow the enum.
  const char* sign[] = {"+", "-", "*", "/"};
  QString operand;
  if (request.operand == LvOperand::Constant) {
    // 17 significant digits identify a double exactly, at the price of 0.1 reading as
    // 0.10000000000000001.
    operand = QString::number(request.constant, 'g', 17);
  } else {
    QStringList names;
    for (const LvDataSet* d : request.dataSets) names << d->name();
    operand = names.join(QStringLiteral(", "));
  }
  QStringList axes;
  if (request.onX && request.operand == LvOperand::Constant) axes << QStringLiteral("x");
  // Data sets act on y whatever onX and onY say, just as lvApplyOperation ignores both flags for
  // them.
  if (request.onY || request.operand == LvOperand::DataSets) axes << QStringLiteral("y");
  QStringList parts;
  for (const QString& a : axes)
    parts
        << QStringLiteral("%1 %2 %3").arg(a, QLatin1String(sign[int(request.arithmetic)]), operand);
  const QString on = selected == count
                         ? QStringLiteral("on all %1 points").arg(count)
                         : QStringLiteral("on %1 of %2 points").arg(selected).arg(count);
  return parts.join(QStringLiteral(" and ")) + QLatin1Char(' ') + on;
}

QString lvInterpolationMessage(int flags, const QString& selectedName, const QString& otherName) {
  QString text;
  if (flags & LvDataSet::InterpolatedSortedCopy)
    text += quoted(otherName) + QStringLiteral(" sorted prior to interpolation\n");
  if (flags & LvDataSet::OutsideRange)
    text += quoted(selectedName) + QStringLiteral(" has data defined outside ") +
            quoted(otherName) + QStringLiteral(" range\n");
  if (flags & LvDataSet::NoPoints) text += quoted(otherName) + QStringLiteral(" has no data\n");
  if (flags & LvDataSet::NoAbscissae)
    text += quoted(selectedName) + QStringLiteral(" has no data\n");
  // Needs no newline: lvApplyOperation stops at this flag, so its issue is the last one.
  if (flags & LvDataSet::BadParameters)
    text += QStringLiteral("interpolation function called with bad parameters");
  return text;
}

std::vector<LvOperationIssue> lvApplyOperation(LvDataSet* selected, const char* mask, int m,
                                               const LvOperationRequest& request) {
  std::vector<LvOperationIssue> issues;
  const int n = selected->count();
  // Copies, so an operand that is the selected set itself is still interpolated from its unchanged
  // values.
  std::vector<double> xv = selected->xValues();
  std::vector<double> yv = selected->yValues();
  double* x = xv.data();
  double* y = yv.data();
  const double c = request.constant;

  if (request.operand == LvOperand::Constant) {
    for (int i = 0; i < n; ++i) {
      if (!mask[i]) continue;
      switch (request.arithmetic) {
        case LvArithmetic::Add:
          if (request.onX) x[i] = c + x[i];
          if (request.onY) y[i] = c + y[i];
          break;
        case LvArithmetic::Subtract:
          if (request.onX) x[i] = x[i] - c;
          if (request.onY) y[i] = y[i] - c;
          break;
        case LvArithmetic::Multiply:
          if (request.onX) x[i] = c * x[i];
          if (request.onY) y[i] = c * y[i];
          break;
        case LvArithmetic::Divide:
          // A zero divisor leaves the points as they are.
          if (c != 0.0) {
            if (request.onX) x[i] = x[i] / c;
            if (request.onY) y[i] = y[i] / c;
          }
          break;
      }
    }
    selected->assign(std::move(xv), std::move(yv));
    return issues;
  }

  if (m <= 0) return issues;
  std::vector<double> xs;
  xs.reserve(static_cast<size_t>(m));
  // Collected in row order, so xs[k] belongs to the k-th masked point. x stays unchanged in this
  // branch, so one collection serves all operands.
  for (int i = 0; i < n; ++i)
    if (mask[i]) xs.push_back(x[i]);
  std::vector<double> ys(xs.size(), 0.0);
  const int count = static_cast<int>(xs.size());
  const bool product =
      request.arithmetic == LvArithmetic::Multiply || request.arithmetic == LvArithmetic::Divide;
  // The neutral element of the operation: y * 1 and y + 0 both give y.
  const double outside = product ? 1.0 : 0.0;

  // The results accumulate: y = 10 minus operands worth 2 and 3 becomes 8, then 5.
  for (LvDataSet* other : request.dataSets) {
    const int status = other->interpolateAt(count, xs.data(), ys.data(), outside);
    if (status != 0) issues.push_back({other, status});
    // Ends the whole loop, not just this operand; what earlier operands did to y is kept and
    // assigned below.
    if (status & (LvDataSet::NoAbscissae | LvDataSet::BadParameters)) break;
    // k counts masked points while i counts all: with mask 0, 1, 1, point 1 takes ys[0] and point
    // 2 takes ys[1].
    int k = 0;
    for (int i = 0; i < n && k < count; ++i) {
      if (!mask[i]) continue;
      const double v = ys[static_cast<size_t>(k)];
      switch (request.arithmetic) {
        case LvArithmetic::Add:
          y[i] = y[i] + v;
          break;
        case LvArithmetic::Subtract:
          y[i] = y[i] - v;
          break;
        case LvArithmetic::Multiply:
          y[i] = y[i] * v;
          break;
        case LvArithmetic::Divide:
          // A zero operand value skips the division, but k must still advance to stay in step.
          if (v != 0.0) y[i] = y[i] / v;
          break;
      }
      ++k;
    }
  }
  selected->assign(std::move(xv), std::move(yv));
  return issues;
}
