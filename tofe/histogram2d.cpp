/*
 * Counts events into a grid of cells. The events are split among threads that each fill counts of
 * their own, added up at the end, so no cell is shared while counting and the result does not
 * depend on the number of threads. The form without ranges finds the largest channels and passes
 * ranges that hold every event of non-negative channels.
 */
#include "histogram2d.h"

#include <algorithm>
#include <thread>

#include "workpool.h"

namespace tofe {

std::uint32_t Histogram2D::maximum() const {
  return counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
}

Histogram2D histogram(const std::vector<Event>& events, int nx, int ny, double x0, double x1,
                      double y0, double y1, int threads) {
  Histogram2D h;
  h.nx = std::max(nx, 1);
  h.ny = std::max(ny, 1);
  h.x0 = x0;
  // An empty or reversed range becomes one channel wide, which keeps the scale below finite.
  h.x1 = x1 > x0 ? x1 : x0 + 1;
  h.y0 = y0;
  h.y1 = y1 > y0 ? y1 : y0 + 1;
  const std::size_t cells = static_cast<std::size_t>(h.nx) * static_cast<std::size_t>(h.ny);
  h.counts.assign(cells, 0);
  if (threads <= 0) threads = erd::usableCores();
  // One part per full 200000 events: 258524 events make one, 1000000 make five if `threads`
  // allows.
  const std::size_t parts =
      std::clamp<std::size_t>(events.size() / 200000, 1, static_cast<std::size_t>(threads));
  const double sx = h.nx / (h.x1 - h.x0), sy = h.ny / (h.y1 - h.y0);
  std::vector<std::vector<std::uint32_t>> partial(parts - 1, std::vector<std::uint32_t>(cells, 0));
  auto work = [&](std::size_t p) {
    std::vector<std::uint32_t>& c = p == 0 ? h.counts : partial[p - 1];
    const std::size_t from = events.size() * p / parts, to = events.size() * (p + 1) / parts;
    for (std::size_t i = from; i < to; ++i) {
      const double fx = (events[i].tof - h.x0) * sx, fy = (events[i].energy - h.y0) * sy;
      // Tested before the casts, as a negative value has no valid cell index.
      if (!(fx >= 0 && fx < h.nx && fy >= 0 && fy < h.ny)) continue;
      ++c[static_cast<std::size_t>(fy) * static_cast<std::size_t>(h.nx) +
          static_cast<std::size_t>(fx)];
    }
  };
  std::vector<std::thread> pool;
  for (std::size_t p = 1; p < parts; ++p) pool.emplace_back(work, p);
  work(0);
  for (std::thread& t : pool) t.join();
  for (const auto& c : partial)
    for (std::size_t k = 0; k < cells; ++k) h.counts[k] += c[k];
  return h;
}

Histogram2D histogram(const std::vector<Event>& events, int nx, int ny, int threads) {
  std::int32_t mx = 0, my = 0;
  for (const Event& e : events) {
    mx = std::max(mx, e.tof);
    my = std::max(my, e.energy);
  }
  // The upper ends are exclusive, so one is added to keep the largest channel inside.
  return histogram(events, nx, ny, 0, static_cast<double>(mx) + 1, 0, static_cast<double>(my) + 1,
                   threads);
}

}  // namespace tofe
