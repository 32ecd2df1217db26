/*
 * Holds x positions in data units, paints them as vertical lines and lets the mouse edit them.
 * eventFilter runs ahead of the graph's own handling: true ends an event there, false passes it
 * on. A press picks a line through lineAt, moves rewrite that entry by index, and the release
 * sorts, so the list may be out of order while a drag lasts. Pixel columns are worked out from the
 * axis on each use and never stored.
 */
#include "LvVerticalMarkers.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "LvAxis.h"
#include "LvGraph.h"

namespace {
constexpr int kPickPixels = 4;
}

LvVerticalMarkers::LvVerticalMarkers(LvGraph* graph) : QObject(graph), m_graph(graph) {
  graph->installEventFilter(this);
}

void LvVerticalMarkers::setPositions(std::vector<double> xs) {
  // NaN has no place in the ordering std::sort relies on, so non-finite values are removed before
  // sorting.
  xs.erase(std::remove_if(xs.begin(), xs.end(), [](double v) { return !std::isfinite(v); }),
           xs.end());
  std::sort(xs.begin(), xs.end());
  m_positions = std::move(xs);
  // An index from a running drag would refer to the old list and might lie past the end of the new
  // one.
  m_dragged = -1;
  m_graph->redraw();
}

int LvVerticalMarkers::lineAt(int px) const {
  // Starting at 5 lets a distance of 4 hit and 5 miss; on a tie the lower index stays, as with
  // columns 100 and 106 for px 103.
  int best = -1, bestDistance = kPickPixels + 1;
  for (int i = 0; i < int(m_positions.size()); ++i) {
    const int d = std::abs(m_graph->xAxis()->toPixel(m_positions[std::size_t(i)]) - px);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

std::vector<QPolygon> LvVerticalMarkers::pixelLines(const LvAxis* xAxis,
                                                    const QRect& plotRect) const {
  std::vector<QPolygon> lines;
  for (double x : m_positions) {
    const int px = xAxis->toPixel(x);
    if (px < plotRect.left() || px > plotRect.right()) continue;
    lines.push_back(QPolygon({QPoint(px, plotRect.top()), QPoint(px, plotRect.bottom())}));
  }
  return lines;
}

void LvVerticalMarkers::draw(QPainter* painter, const LvAxis* xAxis, const QRect& plotRect,
                             double scale) const {
  if (m_positions.empty()) return;
  painter->save();
  painter->setClipRect(plotRect);
  QPen pen = m_pen;
  // Width 0 becomes a tenth of scale, at least 1: scale 25 gives 2.5.
  if (pen.width() == 0) pen.setWidthF(std::max(1.0, scale / 10));
  painter->setPen(pen);
  for (const QPolygon& line : pixelLines(xAxis, plotRect)) painter->drawLine(line[0], line[1]);
  painter->restore();
}

bool LvVerticalMarkers::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_graph || !m_editable) return false;
  const QEvent::Type t = event->type();
  if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease &&
      t != QEvent::MouseButtonDblClick)
    return false;
  auto* me = static_cast<QMouseEvent*>(event);
  const QPoint pos = me->position().toPoint();
  const bool plain = (me->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                         Qt::MetaModifier)) == Qt::NoModifier;
  const QRect plot = m_graph->plotRect();
  switch (t) {
    case QEvent::MouseButtonPress: {
      if (me->button() != Qt::LeftButton || !plain || !plot.contains(pos)) return false;
      const int i = lineAt(pos.x());
      if (i < 0) return false;
      m_dragged = i;
      m_dragMoved = false;
      return true;
    }
    case QEvent::MouseMove: {
      if (m_dragged < 0) return false;
      const int px = std::clamp(pos.x(), plot.left(), plot.right());
      const double x = m_graph->xAxis()->fromPixel(px);
      if (!std::isfinite(x)) return true;
      // Not sorted here, since m_dragged must keep naming the same line while it passes others.
      m_positions[std::size_t(m_dragged)] = x;
      m_dragMoved = true;
      emit moving(m_dragged, x);
      m_graph->redraw();
      return true;
    }
    case QEvent::MouseButtonRelease: {
      if (m_dragged < 0) return false;
      m_dragged = -1;
      // A press and release without a move changes nothing, so edited stays silent.
      if (m_dragMoved) {
        std::sort(m_positions.begin(), m_positions.end());
        m_graph->redraw();
        emit edited();
      }
      return true;
    }
    case QEvent::MouseButtonDblClick: {
      if (me->button() != Qt::LeftButton || !plain || !plot.contains(pos)) return false;
      const int i = lineAt(pos.x());
      if (i >= 0) {
        m_positions.erase(m_positions.begin() + i);
      } else {
        const double x = m_graph->xAxis()->fromPixel(pos.x());
        if (!std::isfinite(x)) return true;
        // Inserting after equal values keeps a sorted list sorted: 5 into {2, 5, 9} lands at index
        // 2.
        m_positions.insert(std::upper_bound(m_positions.begin(), m_positions.end(), x), x);
      }
      m_graph->redraw();
      emit edited();
      return true;
    }
    default:
      return false;
  }
}
