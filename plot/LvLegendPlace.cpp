/*
 * Counts, for each candidate, the points on or inside its edges and remembers the lowest count.
 */
#include "LvLegendPlace.h"

#include <cstddef>

int leastCoveredBox(const std::vector<QRect>& candidates, const std::vector<QPoint>& points) {
  int best = 0;
  std::size_t fewest = 0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const QRect& r = candidates[i];
    const int left = r.left(), right = r.right(), top = r.top(), bottom = r.bottom();
    std::size_t covered = 0;
    for (const QPoint& p : points)
      covered += p.x() >= left && p.x() <= right && p.y() >= top && p.y() <= bottom;
    // The first box seeds the minimum; counts 3, 1, 1 then give index 1.
    if (i == 0 || covered < fewest) {
      best = static_cast<int>(i);
      fewest = covered;
    }
  }
  return best;
}
