/*
 * Turns mouse and key events on the graph into edits of selection polygons. An event filter sees
 * them first: returning true keeps an event from the graph, false lets it through. A new polygon
 * gathers in m_drawn and is handed out by signal, while existing vertices are moved or erased
 * directly in the caller's vector, which must therefore outlive this object. Vertices are held in
 * plane channels and converted to pixels only for hit tests.
 */
#include "SelectionCanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "LvGraph.h"

namespace {
constexpr int kGrabRadius = 6;  // pixels around a vertex that take hold of it
}

SelectionCanvas::SelectionCanvas(LvGraph* graph, std::vector<tofe::Selection>* selections,
                                 QObject* parent)
    : QObject(parent), m_graph(graph), m_selections(selections) {
  // Moves must arrive with no button held too, as they feed the readout and the position Delete
  // uses.
  m_graph->setMouseTracking(true);
  m_graph->installEventFilter(this);
}

void SelectionCanvas::startDrawing() {
  m_drawing = true;
  m_drawn.clear();
  m_graph->setCursor(Qt::CrossCursor);
  m_graph->setFocus();
  emit drawingChanged();
}

void SelectionCanvas::cancelDrawing() {
  m_drawing = false;
  m_drawn.clear();
  m_graph->unsetCursor();
  emit drawingChanged();
}

void SelectionCanvas::finishDrawing() {
  // Copied first, because the state is reset before the signals go out and receivers then find
  // drawing already over. Fewer than three vertices are dropped, with drawingChanged alone
  // emitted.
  const std::vector<tofe::Vertex> polygon = m_drawn;
  m_drawing = false;
  m_drawn.clear();
  m_graph->unsetCursor();
  emit drawingChanged();
  if (polygon.size() >= 3) emit drawingFinished(polygon);
}

tofe::Vertex SelectionCanvas::toPlane(const QPoint& pixel) const {
  return {m_graph->xAxis()->fromPixel(pixel.x(), true),
          m_graph->yAxis()->fromPixel(pixel.y(), true)};
}

QPoint SelectionCanvas::toPixel(const tofe::Vertex& v) const {
  return {m_graph->xAxis()->toPixel(v.tof, true), m_graph->yAxis()->toPixel(v.energy, true)};
}

bool SelectionCanvas::vertexAt(const QPoint& pixel, int radius, int& selection, int& vertex) const {
  // Starts one above the limit so a vertex exactly at the radius counts: radius 6 starts at 37 and
  // accepts 36. On a tie the first vertex found wins; on a miss the outputs stay untouched.
  int best = radius * radius + 1;
  for (std::size_t s = 0; s < m_selections->size(); ++s) {
    const std::vector<tofe::Vertex>& vs = (*m_selections)[s].vertices;
    for (std::size_t k = 0; k < vs.size(); ++k) {
      const QPoint d = toPixel(vs[k]) - pixel;
      const int d2 = d.x() * d.x() + d.y() * d.y();
      if (d2 < best) {
        best = d2;
        selection = static_cast<int>(s);
        vertex = static_cast<int>(k);
      }
    }
  }
  return best <= radius * radius;
}

bool SelectionCanvas::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_graph) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint pos = e->position().toPoint();
      if (!m_graph->plotRect().contains(pos)) return false;
      // Picking goes before drawing and dragging and ends after one click.
      if (m_picking && e->button() == Qt::LeftButton) {
        m_picking = false;
        const tofe::Vertex v = toPlane(pos);
        emit pointPicked(v.tof, v.energy);
        return true;
      }
      if (m_drawing) {
        if (e->button() == Qt::RightButton) {
          finishDrawing();
        } else if (e->button() == Qt::LeftButton) {
          m_drawn.push_back(toPlane(pos));
          emit drawingChanged();
        } else {
          return false;  // the middle button pans
        }
        return true;
      }
      if (e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier &&
          vertexAt(pos, kGrabRadius, m_dragSelection, m_dragVertex))
        return true;
      // A miss leaves the old indices in place, so they are cleared here; otherwise the next move
      // could drag a vertex.
      m_dragSelection = m_dragVertex = -1;
      return false;
    }
    // Qt sends the first click of a double click as an ordinary press, which has already added the
    // last vertex, so none is added here.
    case QEvent::MouseButtonDblClick:
      if (m_drawing) {
        finishDrawing();
        return true;
      }
      return false;
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      m_pointer = e->position().toPoint();
      const tofe::Vertex v = toPlane(m_pointer);
      emit pointerMoved(v.tof, v.energy);
      // Indices are checked again on each move because the vector belongs to the caller and may
      // have changed since the press.
      if (m_dragSelection >= 0 && m_dragSelection < static_cast<int>(m_selections->size())) {
        auto& vs = (*m_selections)[static_cast<std::size_t>(m_dragSelection)].vertices;
        if (m_dragVertex >= 0 && m_dragVertex < static_cast<int>(vs.size())) {
          vs[static_cast<std::size_t>(m_dragVertex)] = v;
          emit vertexDragged(m_dragSelection, true);
        }
        return true;
      }
      return false;
    }
    case QEvent::MouseButtonRelease:
      if (m_dragSelection >= 0) {
        const int s = m_dragSelection;
        m_dragSelection = m_dragVertex = -1;
        // False marks the edit as complete, true a step within a drag.
        emit vertexDragged(s, false);
        return true;
      }
      return m_drawing;
    case QEvent::KeyPress: {
      auto* e = static_cast<QKeyEvent*>(event);
      int s = -1, k = -1;
      // A key event carries no position, so the last mouse move tells which vertex is meant.
      if (!m_drawing && e->key() == Qt::Key_Delete && vertexAt(m_pointer, kGrabRadius, s, k)) {
        auto& vs = (*m_selections)[static_cast<std::size_t>(s)].vertices;
        // A triangle keeps its vertices, since a polygon needs three; the key is consumed all the
        // same.
        if (vs.size() > 3) {
          vs.erase(vs.begin() + k);
          emit vertexDragged(s, false);
        }
        return true;
      }
      if (!m_drawing) return false;
      if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        finishDrawing();
        return true;
      }
      if (e->key() == Qt::Key_Escape) {
        cancelDrawing();
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}
