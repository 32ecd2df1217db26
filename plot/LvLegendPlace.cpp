#include "LvLegendPlace.h"

#include <cstddef>

int leastCoveredBox(const std::vector<QRect>& candidates, const std::vector<QPoint>& points) {
  int best = 0;
  std::size_t fewest = 0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    std::size_t covered = 0;
    for (const QPoint& p : points)
      if (candidates[i].contains(p)) ++covered;
    if (i == 0 || covered < fewest) {
      best = static_cast<int>(i);
      fewest = covered;
    }
  }
  return best;
}
