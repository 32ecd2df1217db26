// LvGraph's fit slot: the dialog with its preview, the selection by spots or
// by the x range shown, the messages, and the new data set named after the
// method ("O poly 5"); the numbers come from LvFit.

#include "LvGraph.h"

#include "LvFit.h"
#include "LvFitDialog.h"
#include "LvPrompt.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

std::vector<LvFitBox> spotBoxes(const std::vector<LvSpot>& spots) {
  std::vector<LvFitBox> boxes;
  for (const LvSpot& s : spots) boxes.push_back({s.x1, s.y1, s.x2, s.y2});
  return boxes;
}

}  // namespace

LvGraph::PointMask LvGraph::selectionMask() const {
  PointMask out;
  if (!m_selected) return out;
  const int n = m_selected->count();
  out.mask.assign(static_cast<size_t>(n > 0 ? n : 1), 0);
  out.count = lvSelectionMask(n, m_selected->xValues().data(), m_selected->yValues().data(),
                              spotBoxes(m_spots), m_xAxis->isLogarithmic(),
                              m_yAxis->isLogarithmic(), out.mask.data());
  return out;
}

LvFitRange LvGraph::shownXRange() {
  // The axes as the next paint scales them.
  if (!m_zoomed) autoscale();
  m_xAxis->computeTicks();
  double lo = m_xAxis->exactLimits() ? m_xAxis->min() : m_xAxis->tickStart();
  double hi = m_xAxis->exactLimits() ? m_xAxis->max() : m_xAxis->tickEnd();
  if (m_xAxis->isLogarithmic() && !m_xAxis->exactLimits()) {
    lo = std::pow(10.0, lo);
    hi = std::pow(10.0, hi);
  }
  if (hi < lo) std::swap(lo, hi);
  return {lo, hi};
}

LvGraph::PointMask LvGraph::fitMask(const LvFitRange& shown) const {
  PointMask out;
  if (!m_selected) return out;
  const int n = m_selected->count();
  out.mask.assign(static_cast<size_t>(n > 0 ? n : 1), 0);
  out.count = lvSelectionMask(n, m_selected->xValues().data(), m_selected->yValues().data(),
                              spotBoxes(m_spots), m_xAxis->isLogarithmic(),
                              m_yAxis->isLogarithmic(), out.mask.data(), &shown);
  return out;
}

LvFitRequest LvGraph::fitRequest(LvFitType type, int order, bool interpolate, bool extrapolate,
                                 const LvFitRange& shown) const {
  LvFitRequest request;
  request.type = type;
  request.order = order;
  request.xLog = m_xAxis->isLogarithmic();
  request.yLog = m_yAxis->isLogarithmic();
  // Limited by the spots, else by the x range shown.
  request.limited = true;
  request.interpolate = interpolate;
  request.extrapolate = extrapolate;
  if (m_selected && m_selected->hasYSigma()) request.sigma = m_selected->ySigma().data();
  if (m_spots.empty()) {
    request.lo = shown.lo;
    request.hi = shown.hi;
  } else {
    request.lo = std::min(m_spots.front().x1, m_spots.front().x2);
    request.hi = std::max(m_spots.front().x1, m_spots.front().x2);
    for (const LvSpot& s : m_spots) {
      request.lo = std::min({request.lo, s.x1, s.x2});
      request.hi = std::max({request.hi, s.x1, s.x2});
    }
  }
  return request;
}

void LvGraph::fit() {
  LvDataSet* d = m_selected;
  if (!d) return;
  const int n = d->count();
  const LvFitRange shown = shownXRange();
  PointMask chosen = fitMask(shown);
  std::vector<char>& mask = chosen.mask;
  const int m = chosen.count;

  LvFitDialog dialog(!m_spots.empty(), this);
  // The dialog shows what the fit gives while the user chooses.
  dialog.setPreview(
      [this, d, &mask, m, n, shown](LvFitType type, int order, bool interpolate, bool extrapolate) {
        if (m == 0) return lvFitErrorText(LvFitNoData);
        if (type == LvFitBoxcar) return QString();
        std::vector<double> fx, fy;
        LvFitSummary summary;
        const LvFitRequest request = fitRequest(type, order, interpolate, extrapolate, shown);
        const LvFitStatus status = lvFitCurve(n, d->xValues().data(), d->yValues().data(),
                                              mask.data(), request, &fx, &fy, &summary);
        if (status != LvFitOk) return lvFitErrorText(status);
        return lvFitSummaryText(summary, request.xLog, request.yLog);
      });
  if (dialog.exec() != QDialog::Accepted) return;
  const int order = dialog.order();
  const LvFitType type = dialog.type();
  const bool interpolate = dialog.interpolate();
  const bool extrapolate = dialog.extrapolate();

  if (m == 0) {
    LvPrompt::instance()->warning(lvFitErrorCaption(LvFitNoData), lvFitErrorText(LvFitNoData));
    return;
  }
  // The result in the colour of its data set, dashed.
  const QColor colour = d->linePen().color().isValid() ? d->linePen().color() : QColor(Qt::blue);
  auto result = std::make_unique<LvDataSet>(uniqueName(lvFitName(d->name(), type, order)),
                                            QPen(colour, 1, Qt::DashLine), 0, 5, QPen());
  // Drawn inside the plot as it is: an extrapolated polynomial does not
  // rescale the axes.
  result->setScalesAxes(false);
  if (type == LvFitBoxcar) {
    // A smoothed copy; the measured data stay as they are.
    std::vector<double> y = d->yValues();
    lvBoxcar(n, y.data(), mask.data(), order);
    result->assign(d->xValues(), std::move(y));
  } else {
    std::vector<double> fx, fy;
    const LvFitStatus status =
        lvFitCurve(n, d->xValues().data(), d->yValues().data(), mask.data(),
                   fitRequest(type, order, interpolate, extrapolate, shown), &fx, &fy);
    if (status != LvFitOk) {
      LvPrompt::instance()->warning(lvFitErrorCaption(status), lvFitErrorText(status));
      return;
    }
    result->assign(std::move(fx), std::move(fy));
  }
  result->setOrigin(lvFitOrigin(d->name(), type, order, m, extrapolate, interpolate));
  recordEdit(type == LvFitBoxcar ? QStringLiteral("Boxcar") : QStringLiteral("Fit"));
  addDataSet(std::move(result));
  redraw();
}
