#ifndef LVLEGEND_H
#define LVLEGEND_H

#include <QFont>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QPolygon>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

class LvDataSet;
class QPainter;

// The legend of a graph: where it goes (inside left or right, outside right,
// inside where it hides the least of the data, or none), its font and frame,
// the user's shift of an inside legend, and the layout of the last paint
// (entries wrapped into columns, the font shrunk to fit). The graph calls its
// three painting steps in order (arrange, place, draw); a change of what the
// user sees calls the graph back so that it repaints.
class LvLegend {
 public:
  enum Position : int {
    None = 0,
    InsideLeft = 1,
    InsideRight = 2,
    OutsideRight = 3,
    // Inside, at the corner, side or centre where it covers the least of the
    // data sets' points and lines and of the vertical markers.
    InsideBest = 4
  };

  // The layout of one paint, in the painter's pixels.
  struct Layout {
    double scale = 1.0;  // the graph's size factor
    int x = 0, y = 0;    // where the entries begin
    int width = 0, height = 0;
    int entryHeight = 0;
    int columns = 0, rows = 0;
    int columnWidth = 0;                    // column pitch, the gap included
    int textOffset = 0;                     // from an entry's left edge to its text
    QFont font;                             // the font the entries were drawn in
    std::vector<std::vector<int>> entries;  // data set indices per entry
  };

  // Where the legend may go, from the axes of the paint: the inner edges of
  // the ticked range and the left edge of an outside legend.
  struct Anchors {
    int left = 0, right = 0, top = 0, bottom = 0;
    int outsideLeft = 0;
  };

  // The data in pixels: the points inside the frame and the lines drawn
  // (the data sets' and the vertical markers').
  struct DataPixels {
    std::vector<QPoint> points;
    std::vector<QPolygon> lines;
  };

  using DataSets = std::vector<std::unique_ptr<LvDataSet>>;

  // changed: called when something the user sees changed.
  explicit LvLegend(std::function<void()> changed = {});

  Position position() const { return m_position; }
  // False and unchanged for a value outside the enumeration (read from a file).
  bool setPosition(Position position);
  // Hiding keeps the position for showing again.
  bool visible() const { return m_position != None; }
  void setVisible(bool visible);
  // Inside the frame: the user may shift it.
  bool inside() const;
  // The user's shift of an inside legend, in fractions of the plot size.
  QPointF shift() const { return m_shift; }
  void setShift(const QPointF& shift);
  QFont font() const { return m_font; }
  void setFont(const QFont& font);
  QPen framePen() const { return m_framePen; }
  void setFramePen(const QPen& pen);

  const Layout& layout() const { return m_layout; }
  // Puts back the layout of an earlier paint (the screen's, after a picture
  // of another size was painted).
  void restoreLayout(const Layout& layout) { m_layout = layout; }
  int x() const { return m_layout.x; }
  int y() const { return m_layout.y; }
  int width() const { return m_layout.width; }
  int height() const { return m_layout.height; }
  int entryHeight() const { return m_layout.entryHeight; }
  int columns() const { return m_layout.columns; }
  int rows() const { return m_layout.rows; }
  // Entries of the last layout: the data sets that share one count once.
  int entryCount() const { return static_cast<int>(m_layout.entries.size()); }
  // Outline of the legend box, null when no legend was laid out.
  QRect box() const;

  // 1. The entries of sets laid out for plotRect at the size factor scale,
  // the font left on the painter; true when they had to be squeezed.
  bool arrange(QPainter* painter, const QRect& plotRect, const DataSets& sets, double scale);
  // 2. The box put at its position inside plotRect, then moved by the
  // user's shift (kept inside the frame). data: what a best placed legend
  // hides the least of (unused elsewhere).
  void place(const Anchors& anchors, const QRect& plotRect, const DataPixels& data = {});
  // 3. The box and its entries; each data set learns the place of its entry
  // (LvDataSet::legendRect), where a click selects it.
  void draw(QPainter* painter, const DataSets& sets) const;

  // A drag of an inside legend by the pointer: the shift follows the
  // pointer once it has moved a few pixels; plotSize turns pixels into
  // fractions.
  void beginDrag(const QPoint& pos);
  bool dragging() const { return m_dragging; }
  void dragTo(const QPoint& pos, const QSize& plotSize);
  void endDrag() { m_dragging = false; }

 private:
  // Offset of the k-th line's sample in an entry that several lines share.
  int sampleOffset(int k) const;
  QFont scaledFont() const;
  void changed() const;

  std::function<void()> m_changed;
  Position m_position = InsideRight;
  Position m_hiddenPosition = InsideRight;
  QFont m_font;
  QPen m_framePen;
  QPointF m_shift;
  Layout m_layout;
  bool m_dragging = false;
  bool m_moved = false;
  QPoint m_dragStart;
  QPointF m_shiftAtStart;
};

#endif
