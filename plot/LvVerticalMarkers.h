// Vertical lines across a graph at x positions the user can edit: a drag
// that starts on a line (within a few pixels) moves it, a double click on a
// line removes it, a double click elsewhere in the plot adds one there. The
// positions are kept sorted. The graph draws them over its data sets and
// lets them see its mouse first; each edit is announced by `edited`, the
// line moved by a drag also while it moves (`moving`).
#pragma once

#include <QObject>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <vector>

class LvAxis;
class LvGraph;
class QPainter;

class LvVerticalMarkers : public QObject {
  Q_OBJECT
 public:
  explicit LvVerticalMarkers(LvGraph* graph);

  const std::vector<double>& positions() const { return m_positions; }
  // Sorted; non-finite values left out.
  void setPositions(std::vector<double> xs);
  // Without editing the lines are only drawn.
  bool editable() const { return m_editable; }
  void setEditable(bool on) { m_editable = on; }
  QPen pen() const { return m_pen; }
  void setPen(const QPen& pen) { m_pen = pen; }
  // Index of the line within the pick distance of pixel column px, -1 when none.
  int lineAt(int px) const;

  // The lines as drawn in plotRect, in pixels: those inside it, top to bottom.
  std::vector<QPolygon> pixelLines(const LvAxis* xAxis, const QRect& plotRect) const;
  void draw(QPainter* painter, const LvAxis* xAxis, const QRect& plotRect, double scale) const;

 signals:
  void moving(int index, double x);
  void edited();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  LvGraph* m_graph;
  std::vector<double> m_positions;
  QPen m_pen{QColor(90, 90, 90), 0, Qt::DashLine};
  bool m_editable = true;
  int m_dragged = -1;
  bool m_dragMoved = false;
};
