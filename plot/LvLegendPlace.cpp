/*
 * Scores each candidate box by the number of points in it plus the length of line that
 * lvLengthInside measures there, in one pass that keeps the lowest score.
 */
#include "LvLegendPlace.h"

#include "LvClip.h"

#include <cstddef>

int leastCoveredBox(const std::vector<QRect>& candidates, const std::vector<QPoint>& points,
                    const std::vector<QPolygon>& lines) {
  int best = 0;
  double least = 0.0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const QRect& r = candidates[i];
    const int left = r.left(), right = r.right(), top = r.top(), bottom = r.bottom();
    double covered = 0.0;
    for (const QPoint& p : points)
      covered += p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom;
    for (const QPolygon& line : lines)
      covered += lvLengthInside(line.constData(), static_cast<int>(line.size()), r);
    // Strictly less, so scores 5, 3, 3 give index 1.
    if (i == 0 || covered < least) {
      best = static_cast<int>(i);
      least = covered;
    }
  }
  return best;
}
