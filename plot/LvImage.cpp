#include "LvImage.h"

#include "LvAxis.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

LvImage::LvImage(int nx, int ny, double x0, double x1, double y0, double y1,
                 std::vector<double> counts)
    : m_nx(std::max(nx, 1)),
      m_ny(std::max(ny, 1)),
      m_x0(x0),
      m_x1(x1 > x0 ? x1 : x0 + 1.0),
      m_y0(y0),
      m_y1(y1 > y0 ? y1 : y0 + 1.0),
      m_counts(std::move(counts)) {
  m_counts.resize(static_cast<std::size_t>(m_nx) * static_cast<std::size_t>(m_ny), 0.0);
  double top = 0.0;
  for (double c : m_counts)
    if (std::isfinite(c)) top = std::max(top, c);
  m_scale = LvColorScale(top);
  m_picture = QImage(m_nx, m_ny, QImage::Format_ARGB32);
  for (int iy = 0; iy < m_ny; ++iy) {
    auto* line = reinterpret_cast<QRgb*>(m_picture.scanLine(m_ny - 1 - iy));
    for (int ix = 0; ix < m_nx; ++ix) line[ix] = m_scale.color(value(ix, iy));
  }
}

int LvImage::cellX(double x) const {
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

QRectF LvImage::pixelRect(const LvAxis* xAxis, const LvAxis* yAxis, double x0, double x1,
                          double y0, double y1) {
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
  auto first = [](double f, int n) { return std::clamp(static_cast<int>(std::floor(f)), 0, n); };
  auto last = [](double f, int n) { return std::clamp(static_cast<int>(std::ceil(f)), 0, n); };
  const int ixa = first((xAxis->tickStart() - m_x0) * sx, m_nx);
  const int ixb = last((xAxis->tickEnd() - m_x0) * sx, m_nx);
  const int iya = first((yAxis->tickStart() - m_y0) * sy, m_ny);
  const int iyb = last((yAxis->tickEnd() - m_y0) * sy, m_ny);
  if (ixa >= ixb || iya >= iyb) return;
  const QRectF target = pixelRect(xAxis, yAxis, edgeX(ixa), edgeX(ixb), edgeY(iya), edgeY(iyb));
  const QRectF source(ixa, m_ny - iyb, ixb - ixa, iyb - iya);
  painter->save();
  painter->setClipRect(frame, Qt::IntersectClip);
  painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter->drawImage(target, m_picture, source);
  painter->restore();
}
