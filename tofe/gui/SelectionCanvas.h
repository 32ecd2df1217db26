// The mouse on the time-of-flight–energy histogram: a new selection drawn
// vertex by vertex with clicks (a double click, Enter or a right click
// closes it, Escape gives it up), a vertex of a selection dragged to a new
// place or removed with the Delete key under the pointer (a polygon keeps
// three at least), a point picked (the calibration helper), and the pointer's place
// reported. Everything else (rubber-band zoom, panning, the graph's menus)
// stays the graph's.
#pragma once

#include <QObject>
#include <QPoint>

#include <vector>

#include "selection.h"

class LvGraph;

class SelectionCanvas : public QObject {
  Q_OBJECT
 public:
  // Edits `selections` in place (the window owns them).
  SelectionCanvas(LvGraph* graph, std::vector<tofe::Selection>* selections, QObject* parent);

  void startDrawing();
  void cancelDrawing();
  bool isDrawing() const { return m_drawing; }
  const std::vector<tofe::Vertex>& drawn() const { return m_drawn; }
  // The next click on the plane is reported by pointPicked instead.
  void startPicking() { m_picking = true; }
  bool isPicking() const { return m_picking; }

  // The plane's point under a pixel of the graph.
  tofe::Vertex toPlane(const QPoint& pixel) const;
  QPoint toPixel(const tofe::Vertex& v) const;
  // The vertex within `radius` pixels of a pixel, nearest first: false when none.
  bool vertexAt(const QPoint& pixel, int radius, int& selection, int& vertex) const;

 signals:
  void pointerMoved(double tof, double energy);
  // The polygon being drawn changed (a vertex added or the drawing given up).
  void drawingChanged();
  // A polygon of at least three vertices was closed.
  void drawingFinished(const std::vector<tofe::Vertex>& polygon);
  // A vertex is being dragged (moved: true while moving, false at the
  // release) or was removed (false).
  void vertexDragged(int selection, bool moving);
  void pointPicked(double tof, double energy);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void finishDrawing();
  LvGraph* m_graph;
  std::vector<tofe::Selection>* m_selections;
  bool m_drawing = false;
  bool m_picking = false;
  std::vector<tofe::Vertex> m_drawn;
  int m_dragSelection = -1, m_dragVertex = -1;
  QPoint m_pointer;  // the last place of the pointer on the graph
};
