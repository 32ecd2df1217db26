// LvGraph's fit slot: the dialog with its preview, the selection by spots, the
// messages, and the new data set named after the method ("O poly 5"); the
// numbers come from LvFit.

#include "LvGraph.h"

#include "LvFit.h"
#include "LvFitDialog.h"
#include "LvPrompt.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<LvFitBox> spotBoxes(const LvSpot* spots)
{
    std::vector<LvFitBox> boxes;
    for (const LvSpot* s = spots; s; s = s->next)
        boxes.push_back({s->x1, s->y1, s->x2, s->y2});
    return boxes;
}

} // namespace

int LvGraph::selectionMask(char* mask)
{
    if (!m_selected)
        return 0;
    return lvSelectionMask(m_selected->count(), m_selected->xData(), m_selected->yData(), spotBoxes(m_spots),
                           m_xAxis->isLogarithmic(), m_yAxis->isLogarithmic(), mask);
}

LvFitRequest LvGraph::fitRequest(int type, int order, bool interpolate, bool extrapolate) const
{
    LvFitRequest request;
    request.type = type;
    request.order = order;
    request.xLog = m_xAxis->isLogarithmic();
    request.yLog = m_yAxis->isLogarithmic();
    request.hasSpots = m_spots != nullptr;
    request.interpolate = interpolate;
    request.extrapolate = extrapolate;
    if (m_spots) {
        request.lo = std::min(m_spots->x1, m_spots->x2);
        request.hi = std::max(m_spots->x1, m_spots->x2);
        for (const LvSpot* s = m_spots; s; s = s->next) {
            request.lo = std::min({request.lo, s->x1, s->x2});
            request.hi = std::max({request.hi, s->x1, s->x2});
        }
    }
    return request;
}

void LvGraph::fit()
{
    LvDataSet* d = m_selected;
    if (!d)
        return;
    const int n = d->count();
    std::vector<char> mask(static_cast<size_t>(n > 0 ? n : 1), 0);
    const int m = selectionMask(mask.data());

    LvFitDialog* dialog = new LvFitDialog(m_spotCount > 0, this);
    // The dialog shows what the fit gives while the user chooses.
    dialog->setPreview([this, d, &mask, m, n](int type, int order, bool interpolate, bool extrapolate) {
        if (m == 0)
            return lvFitErrorText(LvFitNoData);
        if (type == LvFitBoxcar)
            return QString();
        std::vector<double> fx, fy;
        LvFitSummary summary;
        const LvFitRequest request = fitRequest(type, order, interpolate, extrapolate);
        const LvFitStatus status =
            lvFitCurve(n, d->xData(), d->yData(), mask.data(), request, &fx, &fy, &summary);
        if (status != LvFitOk)
            return lvFitErrorText(status);
        return lvFitSummaryText(summary, request.xLog, request.yLog);
    });
    const bool accepted = dialog->exec() == QDialog::Accepted;
    const int order = dialog->order();
    const int type = dialog->type();
    const bool interpolate = dialog->interpolate();
    const bool extrapolate = dialog->extrapolate();
    delete dialog;
    if (!accepted)
        return;

    if (m == 0) {
        LvPrompt::instance()->warning(lvFitErrorCaption(LvFitNoData), lvFitErrorText(LvFitNoData));
        return;
    }
    // The result in the colour of its data set, dashed.
    QPen pen(d->linePen().color().isValid() ? d->linePen().color() : QColor(Qt::blue), 1, Qt::DashLine);
    LvDataSet* result = new LvDataSet(uniqueName(lvFitName(d->name(), type, order)), pen, 0, 5, QPen());
    if (type == LvFitBoxcar) {
        // A smoothed copy; the measured data stay as they are.
        std::vector<double> y(d->yData(), d->yData() + n);
        lvBoxcar(n, y.data(), mask.data(), order);
        result->reserve(n);
        for (int i = 0; i < n; ++i)
            result->append(d->x(i), y[static_cast<size_t>(i)]);
    } else {
        std::vector<double> fx, fy;
        const LvFitStatus status = lvFitCurve(n, d->xData(), d->yData(), mask.data(),
                                              fitRequest(type, order, interpolate, extrapolate), &fx, &fy);
        if (status != LvFitOk) {
            delete result;
            LvPrompt::instance()->warning(lvFitErrorCaption(status), lvFitErrorText(status));
            return;
        }
        result->reserve(static_cast<int>(fx.size()));
        for (size_t i = 0; i < fx.size(); ++i)
            result->append(fx[i], fy[i]);
    }
    addDataSet(result);
    redraw();
}
