// Counts deposited into channels: a uniform step folded with a Gaussian, and
// runs of steps with a density continuous where they meet.
#include "deposition.h"

#include <algorithm>
#include <cmath>

namespace erd::sim {

namespace {

double phi(double u) { return 0.3989422804014327 * std::exp(-0.5 * u * u); }
double Phi(double u) { return 0.5 * std::erfc(-u * 0.7071067811865476); }

// Integral of Phi(x / sigma) dx, an antiderivative.
double G(double x, double sigma) {
  const double u = x / sigma;
  return x * Phi(u) + sigma * phi(u);
}

}  // namespace

void deposit(Arr1<double, kChannels>& spec, double f1, double f2, double n, double sigma) {
  if (!(n > 0) || !std::isfinite(f1) || !std::isfinite(f2)) return;
  if (f1 < f2) std::swap(f1, f2);
  const double w = f1 - f2;
  const double reach = sigma > 1e-6 ? 7 * sigma : 0;
  const double lo = std::max(f2 - reach, 0.5), hi = std::min(f1 + reach, kChannels + 0.5);
  if (lo >= hi) return;
  const int klo = std::max(1, static_cast<int>(std::floor(lo + 0.5)));
  const int khi = std::min(kChannels, static_cast<int>(std::floor(hi + 0.5)));
  if (reach == 0) {
    if (w <= 1e-12) {
      spec[klo] += n;
      return;
    }
    for (int k = klo; k <= khi; ++k) {
      const double overlap = std::min(f1, k + 0.5) - std::max(f2, k - 0.5);
      if (overlap > 0) spec[k] += n * overlap / w;
    }
    return;
  }
  if (w <= 1e-9 * sigma) {
    for (int k = klo; k <= khi; ++k)
      spec[k] += n * (Phi((k + 0.5 - f1) / sigma) - Phi((k - 0.5 - f1) / sigma));
    return;
  }
  auto H = [&](double x) { return G(x - f2, sigma) - G(x - f1, sigma); };
  double below = H(klo - 0.5);
  for (int k = klo; k <= khi; ++k) {
    const double above = H(k + 0.5);
    const double part = above - below;
    if (part > 0) spec[k] += n * part / w;
    below = above;
  }
}

namespace {

// Adds the counts of the positions a..b (either order) whose density runs
// linearly from ra at a to rb at b.
void depositLinear(Arr1<double, kChannels>& spec, double a, double b, double ra, double rb) {
  if (!std::isfinite(a) || !std::isfinite(b) || a == b) return;
  if (a > b) {
    std::swap(a, b);
    std::swap(ra, rb);
  }
  const double lo = std::max(a, 0.5), hi = std::min(b, kChannels + 0.5);
  if (lo >= hi) return;
  const int klo = std::max(1, static_cast<int>(std::floor(lo + 0.5)));
  const int khi = std::min(kChannels, static_cast<int>(std::floor(hi + 0.5)));
  for (int k = klo; k <= khi; ++k) {
    const double u = std::max(lo, k - 0.5), v = std::min(hi, k + 0.5);
    if (v <= u) continue;
    const double mid = (u + v) / 2;
    spec[k] += (v - u) * (ra + (rb - ra) * (mid - a) / (b - a));
  }
}

// Adds n counts starting at position a and running in direction dir (+1 or
// -1) with a density that falls from r0 to nothing: as (1 - x/L)^2 over
// L = 3n/r0 (the shape of an edge blurred by the detector's resolution)
// where that fits in w positions, else linearly over L = 2n/r0.
void depositEdge(Arr1<double, kChannels>& spec, double a, double dir, double r0, double n,
                 double w) {
  if (!(r0 > 0) || !(n > 0) || !std::isfinite(a)) return;
  double length = 3 * n / r0;
  const bool quadratic = length <= w;
  if (!quadratic) length = std::min(2 * n / r0, w);
  // Counts from a to the distance x.
  auto cumulative = [&](double x) {
    x = std::clamp(x, 0.0, length);
    const double q = 1 - x / length;
    return quadratic ? r0 * length / 3 * (1 - q * q * q) : r0 * (x - x * x / (2 * length));
  };
  const double b = a + dir * length;
  const double lo = std::max(std::min(a, b), 0.5), hi = std::min(std::max(a, b), kChannels + 0.5);
  if (lo >= hi) return;
  const int klo = std::max(1, static_cast<int>(std::floor(lo + 0.5)));
  const int khi = std::min(kChannels, static_cast<int>(std::floor(hi + 0.5)));
  for (int k = klo; k <= khi; ++k) {
    const double u = std::max(lo, k - 0.5), v = std::min(hi, k + 0.5);
    if (v <= u) continue;
    spec[k] += std::fabs(cumulative(std::fabs(v - a)) - cumulative(std::fabs(u - a)));
  }
}

}  // namespace

// Deposits consecutive steps (each box's bottom the next one's top) with a
// density that is continuous where the steps meet, linear within each half
// of a step and keeps every step's counts: at a junction the density is that
// of the straight line through the two steps' centres, the steps' outer ends
// keep their own density, and each step's centre takes what keeps its
// counts. A step whose centre would go negative (an edge of the sample
// inside it, beside a much denser neighbour) puts its counts against that
// neighbour, in a density falling to nothing (depositEdge). The staircase
// of uniform steps would otherwise stand out of a smooth measured spectrum
// by half the change of density from step to step, far beyond counting
// statistics where the counts are high.
void depositSmooth(Arr1<double, kChannels>& spec, const std::vector<Box>& boxes) {
  const std::size_t n = boxes.size();
  std::vector<double> width(n), density(n);
  for (std::size_t i = 0; i < n; ++i) {
    width[i] = std::fabs(boxes[i].top - boxes[i].bottom);
    density[i] = width[i] > 0 && std::isfinite(width[i]) ? boxes[i].counts / width[i] : 0;
  }
  auto junction = [&](std::size_t i) {  // between step i and step i + 1
    const double w = width[i] + width[i + 1];
    return w > 0 ? (density[i] * width[i + 1] + density[i + 1] * width[i]) / w : 0.0;
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (!(boxes[i].counts > 0)) continue;
    if (!(width[i] > 1e-12)) {
      deposit(spec, boxes[i].top, boxes[i].bottom, boxes[i].counts, 0);
      continue;
    }
    const double top = i > 0 ? junction(i - 1) : density[i];
    const double bottom = i + 1 < n ? junction(i) : density[i];
    const double centre = 2 * density[i] - (top + bottom) / 2;
    if (!std::isfinite(centre)) {
      deposit(spec, boxes[i].top, boxes[i].bottom, boxes[i].counts, 0);
      continue;
    }
    if (centre < 0) {
      // An edge inside the step: its counts lie against the denser side, the
      // density falling from that side's junction to the level the step
      // keeps on its other side (nothing at an edge of the sample; the
      // step's own density where a layer of it goes on below an interface).
      const bool atTop = top >= bottom;
      const bool inside = atTop ? i + 1 < n : i > 0;
      const double beyond = inside ? density[atTop ? i + 1 : i - 1] : 0.0;
      const double base = std::max(0.0, std::min(beyond, density[i]));
      const double from = atTop ? top : bottom;
      const double start = atTop ? boxes[i].top : boxes[i].bottom;
      const double dir = (boxes[i].bottom > boxes[i].top) == atTop ? 1 : -1;
      if (base > 0) depositLinear(spec, boxes[i].top, boxes[i].bottom, base, base);
      depositEdge(spec, start, dir, from - base, boxes[i].counts - base * width[i], width[i]);
      continue;
    }
    const double mid = (boxes[i].top + boxes[i].bottom) / 2;
    depositLinear(spec, boxes[i].top, mid, top, centre);
    depositLinear(spec, mid, boxes[i].bottom, centre, bottom);
  }
}

}  // namespace erd::sim
