#ifndef LVIMAGE_H
#define LVIMAGE_H

#include <QImage>
#include <QRectF>

#include <vector>

#include "LvColorScale.h"

class LvAxis;
class QPainter;
class QRect;

// A two-dimensional histogram that a graph draws under its data sets: nx x ny
// cells over [x0, x1) x [y0, y1) in the axes' units, each coloured by its
// value on a logarithmic scale (LvColorScale). Drawn on linear axes; cell
// (ix, iy) spans x0 + ix * dx ... x0 + (ix + 1) * dx and likewise in y.
class LvImage {
 public:
  // counts row by row from the lowest y: counts[iy * nx + ix]; a vector of
  // another length is cut or padded with zeros.
  LvImage(int nx, int ny, double x0, double x1, double y0, double y1, std::vector<double> counts);

  int nx() const { return m_nx; }
  int ny() const { return m_ny; }
  double x0() const { return m_x0; }
  double x1() const { return m_x1; }
  double y0() const { return m_y0; }
  double y1() const { return m_y1; }
  // The cell holding x (y); -1 outside the image.
  int cellX(double x) const;
  int cellY(double y) const;
  // The lower edge of cell i (i = nx, ny: the upper end of the image).
  double edgeX(int i) const { return m_x0 + (m_x1 - m_x0) * i / m_nx; }
  double edgeY(int i) const { return m_y0 + (m_y1 - m_y0) * i / m_ny; }
  // The value of a cell, 0 outside; the value at a point of the plane.
  double value(int ix, int iy) const;
  double valueAt(double x, double y) const { return value(cellX(x), cellY(y)); }
  const LvColorScale& colorScale() const { return m_scale; }

  // The cells' rectangle in the picture, from the axes' pixel maps (not
  // truncated to whole pixels).
  static QRectF pixelRect(const LvAxis* xAxis, const LvAxis* yAxis, double x0, double x1, double y0,
                          double y1);
  // The picture of cells ixa .. ixb - 1 by iya .. iyb - 1 (clamped to the
  // image) in at most width x height pixels, the highest row first: where a
  // pixel spans several cells it takes the colour of the largest of them,
  // so that no filled cell is lost when the image is drawn smaller.
  QImage picture(int ixa, int ixb, int iya, int iyb, int width, int height) const;
  // The cells inside the axes' shown ranges, painted into the frame.
  void draw(QPainter* painter, const LvAxis* xAxis, const LvAxis* yAxis, const QRect& frame) const;

 private:
  int m_nx, m_ny;
  double m_x0, m_x1, m_y0, m_y1;
  std::vector<double> m_counts;
  LvColorScale m_scale;
};

#endif
