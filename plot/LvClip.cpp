#include "LvClip.h"

#include <cmath>

bool lvClipSegment(QPointF* a, QPointF* b, const QRect& r) {
  // Liang-Barsky: the segment a + t (b - a), 0 <= t <= 1, against each edge.
  const double dx = b->x() - a->x(), dy = b->y() - a->y();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a->x() - r.left(), r.right() - a->x(), a->y() - r.top(),
                       r.bottom() - a->y()};
  double t0 = 0.0, t1 = 1.0;
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0.0) {
      if (q[k] < 0.0) return false;  // parallel to the edge and outside it
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0.0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  const QPointF from(a->x() + t0 * dx, a->y() + t0 * dy);
  const QPointF to(a->x() + t1 * dx, a->y() + t1 * dy);
  *a = from;
  *b = to;
  return true;
}

std::vector<QPolygonF> lvClipPolyline(const QPoint* points, int n, const QRect& r) {
  std::vector<QPolygonF> parts;
  QPolygonF current;
  for (int i = 0; i + 1 < n; ++i) {
    QPointF a(points[i]), b(points[i + 1]);
    const bool inside = lvClipSegment(&a, &b, r);
    // The line leaves the rectangle (or never entered): the part so far ends.
    if (!inside || (!current.isEmpty() && current.last() != a)) {
      if (current.size() > 1) parts.push_back(current);
      current.clear();
    }
    if (!inside) continue;
    if (current.isEmpty()) current << a;
    current << b;
    // A segment cut at its far end leaves the rectangle there.
    if (b != QPointF(points[i + 1])) {
      if (current.size() > 1) parts.push_back(current);
      current.clear();
    }
  }
  if (current.size() > 1) parts.push_back(current);
  return parts;
}

double lvLengthInside(const QPoint* points, int n, const QRect& r) {
  double length = 0.0;
  for (int i = 0; i + 1 < n; ++i) {
    QPointF a(points[i]), b(points[i + 1]);
    if (lvClipSegment(&a, &b, r)) length += std::hypot(b.x() - a.x(), b.y() - a.y());
  }
  return length;
}
