/*
 * Holds a grid of counts over a rectangle of data coordinates and paints it as a colour picture
 * between two linear axes. The constructor fixes the grid and takes the colour scale from the
 * largest finite count. For a paint, draw() finds the cells within the axes' ranges, picture()
 * reduces them to at most one pixel a cell, and the result is stretched over their place on the
 * device. Rows of cells count upwards with y, rows of the picture downwards.
 */
#include "LvImage.h"

#include "LvAxis.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// Cell numbers are raised to at least 1 and an empty or reversed range is made one unit wide (5 to
// 5 becomes 5 to 6), so later divisions by the range never meet zero.
LvImage::LvImage(int nx, int ny, double x0, double x1, double y0, double y1,
                 std::vector<double> counts)
    : m_nx(std::max(nx, 1)),
      m_ny(std::max(ny, 1)),
      m_x0(x0),
      m_x1(x1 > x0 ? x1 : x0 + 1.0),
      m_y0(y0),
      m_y1(y1 > y0 ? y1 : y0 + 1.0),
      m_counts(std::move(counts)) {
  // Missing counts become 0 and surplus ones are dropped, so value() can index every cell of the
  // grid.
  m_counts.resize(static_cast<std::size_t>(m_nx) * static_cast<std::size_t>(m_ny), 0.0);
  double top = 0.0;
  // An infinite count would otherwise set the top of the scale.
  for (double c : m_counts)
    if (std::isfinite(c)) top = std::max(top, c);
  m_scale = LvColorScale(top);
}

QImage LvImage::picture(int ixa, int ixb, int iya, int iyb, int width, int height) const {
  ixa = std::clamp(ixa, 0, m_nx);
  ixb = std::clamp(ixb, ixa, m_nx);
  iya = std::clamp(iya, 0, m_ny);
  iyb = std::clamp(iyb, iya, m_ny);
  const int cx = ixb - ixa, cy = iyb - iya;
  // With no more pixels than cells, every pixel covers at least one cell.
  const int w = std::clamp(width, 1, std::max(cx, 1)), h = std::clamp(height, 1, std::max(cy, 1));
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  if (cx == 0 || cy == 0) return img;
  // Pixel px spans the cells from ixa + px * cx / w up to the next pixel's.
  std::vector<double> column(static_cast<std::size_t>(w));
  for (int py = 0; py < h; ++py) {
    const int rowTop = iyb - static_cast<int>(static_cast<long long>(py) * cy / h);
    const int rowBottom = iyb - static_cast<int>(static_cast<long long>(py + 1) * cy / h);
    std::fill(column.begin(), column.end(), 0.0);
    for (int iy = rowBottom; iy < rowTop; ++iy)
      for (int px = 0; px < w; ++px) {
        // Integer division spreads the cells without gaps or overlaps: 10 cells on 4 pixels give
        // 0-2, 2-5, 5-7 and 7-10, the end excluded. The products are 64 bits wide against
        // overflow.
        const int from = ixa + static_cast<int>(static_cast<long long>(px) * cx / w);
        const int to = ixa + static_cast<int>(static_cast<long long>(px + 1) * cx / w);
        // A pixel shows the largest of its cells, so a single high cell stays visible when the
        // picture is reduced.
        double& top = column[static_cast<std::size_t>(px)];
        for (int ix = from; ix < to; ++ix) top = std::max(top, value(ix, iy));
      }
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(py));
    for (int px = 0; px < w; ++px) line[px] = m_scale.color(column[static_cast<std::size_t>(px)]);
  }
  return img;
}

int LvImage::cellX(double x) const {
  // Tested before the cast, which would round -0.5 to cell 0. The upper edge lies outside: with 5
  // cells over 0 to 10, x = 4 is in cell 2 and x = 10 gives -1.
  const double f = (x - m_x0) / (m_x1 - m_x0) * m_nx;
  return f >= 0.0 && f < m_nx ? static_cast<int>(f) : -1;
}

int LvImage::cellY(double y) const {
  const double f = (y - m_y0) / (m_y1 - m_y0) * m_ny;
  return f >= 0.0 && f < m_ny ? static_cast<int>(f) : -1;
}

double LvImage::value(int ix, int iy) const {
  if (ix < 0 || ix >= m_nx || iy < 0 || iy >= m_ny) return 0.0;
  return m_counts[static_cast<std::size_t>(iy) * static_cast<std::size_t>(m_nx) +
                  static_cast<std::size_t>(ix)];
}

QRectF LvImage::pixelRect(const LvAxis* xAxis, const LvAxis* yAxis, double x0, double x1, double y0,
                          double y1) {
  const double left = x0 * xAxis->pixelScale() + xAxis->pixelOffset();
  const double right = x1 * xAxis->pixelScale() + xAxis->pixelOffset();
  const double bottom = y0 * yAxis->pixelScale() + yAxis->pixelOffset();
  const double top = y1 * yAxis->pixelScale() + yAxis->pixelOffset();
  return QRectF(QPointF(std::min(left, right), std::min(top, bottom)),
                QPointF(std::max(left, right), std::max(top, bottom)));
}

void LvImage::draw(QPainter* painter, const LvAxis* xAxis, const LvAxis* yAxis,
                   const QRect& frame) const {
  if (xAxis->isLogarithmic() || yAxis->isLogarithmic()) return;  // cells are drawn on linear axes
  // The cells the shown ranges reach, whole.
  const double sx = m_nx / (m_x1 - m_x0), sy = m_ny / (m_y1 - m_y0);
  // Rounded outwards, so cells cut by the range are included: 2.3 to 4.1 gives cells 2 up to, not
  // including, 5.
  auto first = [](double f, int n) { return std::clamp(static_cast<int>(std::floor(f)), 0, n); };
  auto last = [](double f, int n) { return std::clamp(static_cast<int>(std::ceil(f)), 0, n); };
  const int ixa = first((xAxis->tickStart() - m_x0) * sx, m_nx);
  const int ixb = last((xAxis->tickEnd() - m_x0) * sx, m_nx);
  const int iya = first((yAxis->tickStart() - m_y0) * sy, m_ny);
  const int iyb = last((yAxis->tickEnd() - m_y0) * sy, m_ny);
  if (ixa >= ixb || iya >= iyb) return;
  const QRectF target = pixelRect(xAxis, yAxis, edgeX(ixa), edgeX(ixb), edgeY(iya), edgeY(iyb));
  // As many pixels as the device has there, at most one a cell.
  const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  const QImage img =
      picture(ixa, ixb, iya, iyb, static_cast<int>(std::ceil(target.width() * ratio)),
              static_cast<int>(std::ceil(target.height() * ratio)));
  painter->save();
  // Whole cells can reach beyond the shown range, so the overhang is cut off at the frame.
  painter->setClipRect(frame, Qt::IntersectClip);
  // Without smoothing, enlarged cells keep sharp edges.
  painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter->drawImage(target, img);
  painter->restore();
}
