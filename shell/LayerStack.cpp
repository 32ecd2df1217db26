/*
 * Keeps depth boundaries in increasing order and one density per layer between them, so from two
 * boundaries on there is one density fewer. Each edit checks its input first and changes nothing
 * when it returns false. An edit that changes the boundaries clears the proposed flag, a new
 * density leaves it alone, and reset and restore set it from what they are given.
 */
#include "LayerStack.h"

#include <algorithm>
#include <cmath>

void LayerStack::reset(std::vector<double> boundaries, double density, bool proposed) {
  std::sort(boundaries.begin(), boundaries.end());
  boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());
  m_boundaries = std::move(boundaries);
  // Fewer than two boundaries enclose no layer; without the test, 0 - 1 would wrap round to a huge
  // size.
  m_densities.assign(m_boundaries.size() > 1 ? m_boundaries.size() - 1 : 0, density);
  m_proposed = proposed;
}

bool LayerStack::add(double depth) {
  if (!std::isfinite(depth) ||
      std::find(m_boundaries.begin(), m_boundaries.end(), depth) != m_boundaries.end())
    return false;
  // k counts the boundaries above the new depth: with 0, 10, 20 and a depth of 15, k is 2 and the
  // density of layer 1 (10 to 20) is doubled.
  const auto at = std::upper_bound(m_boundaries.begin(), m_boundaries.end(), depth);
  const int k = int(at - m_boundaries.begin());
  m_boundaries.insert(at, depth);
  m_proposed = false;
  if (m_densities.empty()) {
    m_densities.assign(m_boundaries.size() - 1, 0.0);
    return true;
  }
  // The layer split keeps its density in both halves; above the surface or
  // below the end, the nearest layer's.
  const int layer = std::clamp(k - 1, 0, layerCount() - 1);
  m_densities.insert(m_densities.begin() + layer, m_densities[std::size_t(layer)]);
  return true;
}

bool LayerStack::remove(int i) {
  if (i < 0 || i >= int(m_boundaries.size()) || m_boundaries.size() <= 2) return false;
  m_boundaries.erase(m_boundaries.begin() + i);
  // The layer below boundary i goes (the first layer's at the surface).
  const int layer = std::min(i, layerCount() - 1);
  m_densities.erase(m_densities.begin() + layer);
  m_proposed = false;
  return true;
}

bool LayerStack::move(int i, double depth) {
  if (i < 0 || i >= int(m_boundaries.size()) || !std::isfinite(depth)) return false;
  std::vector<double> b = m_boundaries;
  b[std::size_t(i)] = depth;
  return setBoundaries(std::move(b));
}

bool LayerStack::setBoundaries(std::vector<double> b) {
  b.erase(std::remove_if(b.begin(), b.end(), [](double v) { return !std::isfinite(v); }), b.end());
  std::sort(b.begin(), b.end());
  b.erase(std::unique(b.begin(), b.end()), b.end());
  if (b.size() < 2) return false;
  // An unchanged set is a success but leaves the proposed flag standing.
  if (b == m_boundaries) return true;
  const double last = m_densities.empty() ? 0 : m_densities.back();
  // Densities go by position from the top: a third layer added to densities 2 and 5 gives 2, 5, 5.
  m_densities.resize(b.size() - 1, last);
  m_boundaries = std::move(b);
  m_proposed = false;
  return true;
}

bool LayerStack::setDensity(int layer, double gPerCm3) {
  // Written as !(x >= 0) so that NaN is refused too; 0 stands for no density.
  if (layer < 0 || layer >= layerCount() || !(gPerCm3 >= 0) || !std::isfinite(gPerCm3))
    return false;
  m_densities[std::size_t(layer)] = gPerCm3;
  return true;
}

std::vector<erd::layers::Layer> LayerStack::layers() const {
  std::vector<erd::layers::Layer> out;
  for (int k = 0; k < layerCount(); ++k)
    out.push_back({m_boundaries[std::size_t(k)], m_boundaries[std::size_t(k) + 1],
                   m_densities[std::size_t(k)]});
  return out;
}

LayerState LayerStack::state() const {
  LayerState s;
  s.boundaries = m_boundaries;
  s.densities = m_densities;
  s.proposed = m_proposed;
  return s;
}

// All tests come before the first assignment, so a refused state leaves the stack as it was. The
// caller handles the state's other fields.
bool LayerStack::restore(const LayerState& s) {
  if (s.boundaries.size() < 2 || s.densities.size() + 1 != s.boundaries.size()) return false;
  for (std::size_t k = 1; k < s.boundaries.size(); ++k)
    if (!(s.boundaries[k] > s.boundaries[k - 1])) return false;
  for (double d : s.densities)
    if (!(d >= 0) || !std::isfinite(d)) return false;
  m_boundaries = s.boundaries;
  m_densities = s.densities;
  m_proposed = s.proposed;
  return true;
}
