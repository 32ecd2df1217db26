#include "SurfaceEdges.h"

#include <algorithm>

#include "deckrules.h"
#include "simulator.h"

namespace tofe {

bool surfaceEdges(const erd::RunInput& deck, const Foil& foil, const std::string& coefDir,
                  std::vector<SurfaceEdge>& edges, std::string& error) {
  edges.clear();
  erd::RunInput in = deck;
  erd::sim::Sample sample;
  for (int i = 1; i <= in.nele; ++i) {
    erd::ElementRecord& r = in.element[static_cast<std::size_t>(i)];
    r.abselem = foil.element.empty() ? std::string() : erd::deckSymbol(foil.element);
    r.dxabs = foil.element.empty() ? 0.0 : foil.thickness;
    r.ider = "EDGE" + std::to_string(i) + ".SPE";  // one spectrum each
    if (r.slope == 0) r.slope = 1;                 // the calibration plays no part
    if (!(r.ratio > 0)) r.ratio = 1;
    sample.elements.push_back({r.recdet, r.amass});
  }
  // Any sample holding the elements: the surface energies do not depend on it.
  erd::sim::Layer substrate;
  substrate.unlimited = true;
  substrate.fractions.assign(sample.elements.size(),
                             1.0 / std::max<std::size_t>(1, sample.elements.size()));
  sample.layers.push_back(substrate);
  erd::sim::Options options;
  options.coefDir = coefDir;
  options.monitorCounts = 1;
  erd::sim::Result result;
  if (!erd::sim::simulate(in, sample, options, result, error)) return false;
  for (int i = 1; i <= in.nele; ++i) {
    const erd::ElementRecord& r = in.element[static_cast<std::size_t>(i)];
    if (r.type != "ERD") continue;
    for (const erd::sim::Spectrum& s : result.spectra)
      if (s.file == r.ider && s.source != "monitor")
        edges.push_back({r.recdet, r.amass, s.surfaceEnergy * 1000.0});
  }
  return true;
}

}  // namespace tofe
