/*
 * Bins events into a 2D histogram whose cells span a whole number of channels, choosing each
 * axis's cell width from its largest channel and the cell limit.
 */
#include "PlaneHistogram.h"

#include <algorithm>
#include <cstdint>

namespace tofe {

Histogram2D planeHistogram(const std::vector<Event>& events, int maxCellsX, int maxCellsY) {
  std::int64_t channelsX = 1, channelsY = 1;  // 0 ... the largest channel
  for (const Event& e : events) {
    channelsX = std::max<std::int64_t>(channelsX, std::int64_t{e.tof} + 1);
    channelsY = std::max<std::int64_t>(channelsY, std::int64_t{e.energy} + 1);
  }
  auto layout = [](std::int64_t channels, int maxCells, int& cells, double& width) {
    const std::int64_t m = std::max(1, maxCells);
    // Rounded up so the cells never exceed the limit: 1025 channels in at most 512 cells give
    // width 3 and 342 cells.
    const std::int64_t w = (channels + m - 1) / m;
    cells = static_cast<int>((channels + w - 1) / w);
    width = static_cast<double>(w);
  };
  int nx = 1, ny = 1;
  double wx = 1, wy = 1;
  layout(channelsX, maxCellsX, nx, wx);
  layout(channelsY, maxCellsY, ny, wy);
  return histogram(events, nx, ny, 0, nx * wx, 0, ny * wy);
}

}  // namespace tofe
