#include "LvColorScale.h"

#include <algorithm>
#include <cmath>

namespace {

// Dark blue, violet, red, orange, yellow: lightness rises along the scale, so
// that a grey print keeps the order.
struct Stop {
  double at;
  int r, g, b;
};
constexpr Stop kStops[] = {{0.0, 13, 8, 135},
                           {0.25, 126, 3, 168},
                           {0.5, 204, 71, 120},
                           {0.75, 248, 149, 64},
                           {1.0, 240, 249, 33}};

}  // namespace

double LvColorScale::position(double value) const {
  if (!(value > 0.0)) return -1.0;
  if (!(m_max > 1.0)) return 1.0;  // one count at most: every filled cell is the top
  return std::clamp(std::log10(std::max(value, 1.0)) / std::log10(m_max), 0.0, 1.0);
}

QRgb LvColorScale::colorAt(double position) {
  const double t = std::isfinite(position) ? std::clamp(position, 0.0, 1.0) : 0.0;
  std::size_t k = 1;
  while (k + 1 < std::size(kStops) && t > kStops[k].at) ++k;
  const Stop& a = kStops[k - 1];
  const Stop& b = kStops[k];
  const double f = (t - a.at) / (b.at - a.at);
  auto mix = [f](int u, int v) { return static_cast<int>(std::lround(u + (v - u) * f)); };
  return qRgb(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
}

QRgb LvColorScale::color(double value) const {
  const double p = position(value);
  return p < 0.0 ? qRgba(0, 0, 0, 0) : colorAt(p);
}

std::vector<double> LvColorScale::decades() const {
  std::vector<double> d{1.0};
  while (d.size() < 40 && d.back() * 10.0 <= m_max * (1.0 + 1e-12)) d.push_back(d.back() * 10.0);
  return d;
}
