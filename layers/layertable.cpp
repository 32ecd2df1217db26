#include "layertable.h"

#include <algorithm>
#include <cmath>

namespace erd::layers {

namespace {
constexpr double kAvogadro = 6.02214076e23;

double at(const std::vector<double>& v, int k) {
  return k >= 1 && static_cast<std::size_t>(k) <= v.size() ? v[static_cast<std::size_t>(k - 1)]
                                                           : 0.0;
}

// The part of channel k inside [top, bottom), in the deck's unit.
double overlap(int k, double step, double top, double bottom) {
  const double a = std::max(channelTop(k, step), top),
               b = std::min(channelTop(k + 1, step), bottom);
  return b > a ? b - a : 0.0;
}
}  // namespace

int RunProfiles::channels() const {
  std::size_t n = 0;
  for (const ElementProfile& e : elements) n = std::max(n, e.conc.size());
  return static_cast<int>(n);
}

std::vector<double> proposeBoundaries(const RunProfiles& run) {
  const int n = run.channels();
  std::vector<double> edges;
  // The end of the converted depth: the deepest channel any profile filled.
  int last = 6;
  for (const ElementProfile& e : run.elements)
    for (int k = static_cast<int>(e.conc.size()); k > last; --k)
      if (at(e.counts, k) > 0 || at(e.conc, k) > 0) {
        last = k;
        break;
      }
  const int w = 3;  // channels of each side's level
  for (const ElementProfile& e : run.elements) {
    double top = 0;
    for (int k = 6; k <= last; ++k) top = std::max(top, at(e.conc, k));
    if (!(top > 0)) continue;
    const double threshold = top / 4;
    // The change between the levels on either side of each junction k|k+1.
    std::vector<double> change(static_cast<std::size_t>(n + 2), 0.0);
    for (int k = 6; k < last; ++k) {
      double above = 0, below = 0;
      int na = 0, nb = 0;
      for (int j = std::max(6, k - w + 1); j <= k; ++j, ++na) above += at(e.conc, j);
      for (int j = k + 1; j <= std::min(last, k + w); ++j, ++nb) below += at(e.conc, j);
      change[static_cast<std::size_t>(k)] = below / nb - above / na;
    }
    for (int k = 6; k < last; ++k) {
      const double c = change[static_cast<std::size_t>(k)];
      if (std::fabs(c) < threshold) continue;
      // The largest change of its run of junctions.
      bool peak = true;
      for (int j = std::max(6, k - w); j <= std::min(last - 1, k + w); ++j)
        if (std::fabs(change[static_cast<std::size_t>(j)]) > std::fabs(c) ||
            (j < k && std::fabs(change[static_cast<std::size_t>(j)]) == std::fabs(c)))
          peak = false;
      if (!peak) continue;
      // The levels on either side and the depth where the profile crosses
      // their half-height, interpolated between channel centres.
      double above = 0, below = 0;
      int na = 0, nb = 0;
      for (int j = std::max(6, k - w - 2); j <= std::max(6, k - w + 1); ++j, ++na)
        above += at(e.conc, j);
      for (int j = std::min(last, k + w); j <= std::min(last, k + w + 3); ++j, ++nb)
        below += at(e.conc, j);
      const double half = (above / na + below / nb) / 2;
      double depth = channelTop(k + 1, run.step);
      for (int j = std::max(6, k - w); j < std::min(last, k + w + 1); ++j) {
        const double a = at(e.conc, j), b = at(e.conc, j + 1);
        if ((a - half) * (b - half) <= 0 && a != b) {
          const double centre = channelTop(j, run.step) + run.step / 2;
          depth = centre + (half - a) / (b - a) * run.step;
          break;
        }
      }
      edges.push_back(depth);
    }
  }
  std::sort(edges.begin(), edges.end());
  std::vector<double> merged;
  for (std::size_t i = 0; i < edges.size();) {
    std::size_t j = i;
    double sum = 0;
    while (j < edges.size() && edges[j] - edges[i] <= 2 * run.step) sum += edges[j++];
    merged.push_back(sum / static_cast<double>(j - i));
    i = j;
  }
  const double end = channelTop(last + 1, run.step);
  std::vector<double> out{0.0};
  for (double d : merged)
    if (d > run.step / 2 && d < end - run.step / 2) out.push_back(d);
  out.push_back(end);
  return out;
}

std::vector<Layer> layersBetween(const std::vector<double>& b, double density) {
  std::vector<Layer> out;
  for (std::size_t i = 0; i + 1 < b.size(); ++i) out.push_back({b[i], b[i + 1], density});
  return out;
}

std::vector<LayerRow> layerTable(const RunProfiles& run, const std::vector<Layer>& layers) {
  std::vector<LayerRow> rows;
  const std::size_t ne = run.elements.size();
  const int n = run.channels();
  for (const Layer& layer : layers) {
    LayerRow r;
    r.layer = layer;
    r.thickness = layer.bottom - layer.top;
    // Per element: the sum of c x w (deck units) and its counting variance.
    std::vector<double> sum(ne, 0.0), varChannels(ne, 0.0);
    for (std::size_t i = 0; i < ne; ++i) {
      const ElementProfile& e = run.elements[i];
      for (int k = 1; k <= n; ++k) {
        const double w = overlap(k, run.step, layer.top, layer.bottom);
        if (w == 0) continue;
        const double cw = at(e.conc, k) * w, nk = at(e.counts, k);
        sum[i] += cw;
        if (nk > 0) varChannels[i] += cw * cw / nk;
      }
    }
    double total = 0;
    for (double s : sum) total += s;
    double meanMass = 0;
    for (std::size_t i = 0; i < ne; ++i)
      if (total > 0) meanMass += sum[i] / total * run.elements[i].mass;
    r.meanAtomMass = meanMass;
    // Thickness in atoms and mass.
    if (run.perMass) {
      r.mass = r.thickness;
      r.atoms = meanMass > 0 ? r.mass * 1e-6 * kAvogadro / meanMass / 1e15 : 0;
    } else {
      r.atoms = r.thickness * 10;
      r.mass = r.atoms * 1e15 * meanMass / kAvogadro * 1e6;
    }
    r.nanometres = layer.density > 0 ? r.mass * 1e-6 / layer.density * 1e7 : 0;
    const double monitorShare = run.monitorCounts > 0 ? 1 / run.monitorCounts : 0;
    // The at.% share of each element and its variance: the monitor's common
    // factor cancels in the ratio, the channels' own counts do not.
    for (std::size_t i = 0; i < ne; ++i) {
      ElementInLayer x;
      const double var = varChannels[i] + sum[i] * sum[i] * monitorShare;
      const double sigma = std::sqrt(var);
      if (r.thickness > 0) {
        x.relative = {sum[i] / r.thickness, sigma / r.thickness};
      }
      // Atoms of the element per cm2.
      double perUnit = 0;  // at/cm2 per unit of sum
      if (run.perMass) {
        perUnit = total > 0 && meanMass > 0 ? r.atoms * 1e15 / total : 0;
      } else {
        perUnit = 1e16 * run.monitorFraction;
      }
      x.areal = {sum[i] * perUnit, sigma * perUnit};
      if (total > 0) {
        const double f = sum[i] / total;
        // d f / d s_j = (delta_ij - f) / total, channels' variances apart.
        double vf = 0;
        for (std::size_t j = 0; j < ne; ++j) {
          const double d = ((i == j ? 1.0 : 0.0) - f) / total;
          vf += d * d * varChannels[j];
        }
        x.atPercent = {100 * f, 100 * std::sqrt(vf)};
      }
      r.elements.push_back(x);
    }
    rows.push_back(r);
  }
  return rows;
}

}  // namespace erd::layers
