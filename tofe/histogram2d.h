// The time-of-flight–energy histogram: events counted in a grid of cells
// over the plane of the two channels, for the window's image.
#pragma once

#include <cstdint>
#include <vector>

#include "listmodeevents.h"

namespace tofe {

struct Histogram2D {
  int nx = 0, ny = 0;                     // cells along time of flight and energy
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // channel ranges covered, [x0, x1) x [y0, y1)
  std::vector<std::uint32_t> counts;      // row-major: counts[iy * nx + ix]
  std::uint32_t at(int ix, int iy) const {
    return counts[static_cast<std::size_t>(iy) * static_cast<std::size_t>(nx) +
                  static_cast<std::size_t>(ix)];
  }
  std::uint32_t maximum() const;
};

// Events outside the ranges are not counted. On up to `threads` threads (0:
// every usable core); the same on any number.
Histogram2D histogram(const std::vector<Event>& events, int nx, int ny, double x0, double x1,
                      double y0, double y1, int threads = 0);

// Ranges from 0 to just above the largest channels of the events.
Histogram2D histogram(const std::vector<Event>& events, int nx, int ny, int threads = 0);

}  // namespace tofe
