/*
 * Turns the events owned by chosen selections into a 1024-channel energy spectrum and writes it
 * out. Each event's channels become an energy through the request's calibration, the highest
 * energy found sets the channel width, and only then are the events binned. The energies are
 * therefore collected in a first pass and binned in a second. An optional efficiency table, parsed
 * from text here, weights the counts, while the plain counts are kept beside them.
 */
#include "selectionspectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "simulator.h"

static_assert(tofe::kSpectrumChannels == erd::kChannels, "the engine reads 1024 channels");

namespace tofe {

// Without a table the efficiency is 1. The two end checks leave `e` strictly between the first and
// last energies, so upper_bound finds a point that has a neighbour on its left. With 0.5 at 100
// keV and 0.7 at 200 keV, 150 keV gives 0.6.
double Efficiency::at(double e) const {
  if (energy.empty()) return 1;
  if (e <= energy.front()) return value.front();
  if (e >= energy.back()) return value.back();
  const std::size_t i =
      static_cast<std::size_t>(std::upper_bound(energy.begin(), energy.end(), e) - energy.begin());
  const double f = (e - energy[i - 1]) / (energy[i] - energy[i - 1]);
  return value[i - 1] + f * (value[i] - value[i - 1]);
}

// On an error the points read before it stay in the result, so callers must test ok() before using
// the table.
EfficiencyRead parseEfficiency(const std::string& text, const std::string& name) {
  EfficiencyRead out;
  std::istringstream in(text);
  std::string line;
  long n = 0;
  while (std::getline(in, line)) {
    ++n;
    std::istringstream items(line);
    std::string first;
    if (!(items >> first) || first[0] == '#') continue;
    std::istringstream xy(line);
    double e = 0, v = 0;
    std::string rest;
    if (!(xy >> e >> v) || (xy >> rest)) {
      out.error =
          name + ": line " + std::to_string(n) + ": two numbers, energy (keV) and efficiency";
      return out;
    }
    // Zero has to be refused because makeSpectrum() divides by the efficiency.
    if (!std::isfinite(e) || !(v > 0 && v <= 1)) {
      out.error = name + ": line " + std::to_string(n) + ": an efficiency above 0 and at most 1";
      return out;
    }
    // Equal energies are refused as well: at() divides by the difference between neighbours, and
    // its binary search needs sorted energies.
    if (!out.efficiency.energy.empty() && !(e > out.efficiency.energy.back())) {
      out.error = name + ": line " + std::to_string(n) + ": energies must increase";
      return out;
    }
    out.efficiency.energy.push_back(e);
    out.efficiency.value.push_back(v);
  }
  if (out.efficiency.energy.empty()) out.error = name + ": no efficiency in the file";
  return out;
}

EfficiencyRead readEfficiency(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    EfficiencyRead out;
    out.error = path + ": cannot be read";
    return out;
  }
  std::ostringstream s;
  s << f.rdbuf();
  return parseEfficiency(s.str(), path);
}

// Zero, negative, infinite and NaN energies all become 0, the one value makeSpectrum() tests for
// when it counts an event as unphysical.
double eventEnergy(const Event& e, const SpectrumRequest& r) {
  const double energy = r.source == EnergySource::TimeOfFlight
                            ? erd::energyOfFlight(r.mass, r.tof.length, r.tof.time(e.tof))
                            : r.energy.energy(e.energy);
  return std::isfinite(energy) && energy > 0 ? energy : 0;
}

// Takes the first step that is large enough: 3.2 gives 5 and 0.0013 gives 0.002. The small
// tolerance keeps a value such as 2 from moving up to 2.5 through rounding in the power of ten.
double niceSlope(double raw) {
  if (!(raw > 0) || !std::isfinite(raw)) return 1;
  const double decade = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * decade >= raw * (1 - 1e-12)) return m * decade;
  return 10 * decade;
}

MadeSpectrum makeSpectrum(const std::vector<Event>& events, const std::vector<std::int16_t>& owner,
                          const std::vector<int>& selections, const SpectrumRequest& r) {
  MadeSpectrum s;
  // A lookup by selection index, so each event costs one test however many selections are merged;
  // repeated indices do no harm.
  std::vector<bool> taken;
  for (const int k : selections)
    if (k >= 0) {
      if (static_cast<std::size_t>(k) >= taken.size())
        taken.resize(static_cast<std::size_t>(k) + 1);
      taken[static_cast<std::size_t>(k)] = true;
    }
  std::vector<double> energy;
  for (std::size_t i = 0; i < events.size() && i < owner.size(); ++i) {
    const int o = owner[i];
    if (o < 0 || static_cast<std::size_t>(o) >= taken.size() || !taken[static_cast<std::size_t>(o)])
      continue;
    const double e = eventEnergy(events[i], r);
    if (e > 0)
      energy.push_back(e);
    else
      ++s.unphysical;
  }
  if (energy.empty()) {
    s.error = "the selection holds no event with an energy";
    return s;
  }
  // From 0 keV, as a measured spectrum runs: a spectrum that began at its
  // lowest event would tell the conversion that the element's counts go on
  // below it (a layer's back edge read as a plateau into the substrate).
  const double hi = *std::max_element(energy.begin(), energy.end());
  // Dividing by 1000 leaves 23 channels free above the highest event. For 1850 keV the raw width
  // is 1.85, the slope becomes 2, and that event falls in channel 925 + 1 = 926.
  s.slope = niceSlope(hi / (kSpectrumChannels - 24));
  s.zero = 0;
  std::array<double, kSpectrumChannels> weighted{};
  for (const double e : energy) {
    // lround makes a channel reach half a slope to either side of its centre. At slope 2, channel
    // 926 is centred at 1850 keV and takes 1849 up to just below 1851.
    const long k = std::lround((e - s.zero) / s.slope) + 1;
    if (k < 1 || k > kSpectrumChannels) continue;  // cannot happen with the calibration above
    const std::size_t c = static_cast<std::size_t>(k - 1);
    ++s.unweighted[c];
    if (r.efficiency) {
      // An event beyond the table is still binned, with the end value as its efficiency; the
      // counter only reports how many there were.
      if (!r.efficiency->covers(e)) ++s.outsideEfficiency;
      weighted[c] += 1 / r.efficiency->at(e);
    } else {
      weighted[c] += 1;
    }
    ++s.events;
  }
  // Rounded once after summing. Three events at efficiency 0.6 give 5, while rounding each 1.67 to
  // 2 first would give 6.
  for (std::size_t c = 0; c < weighted.size(); ++c) s.counts[c] = std::lround(weighted[c]);
  return s;
}

bool writeSpectrumFile(const std::string& path, const std::array<long, kSpectrumChannels>& counts) {
  // The engine's array is indexed from 1 and `counts` from 0, hence the shift by one.
  erd::Arr1<long, erd::kChannels> c{};
  for (int k = 1; k <= erd::kChannels; ++k)
    c[static_cast<std::size_t>(k)] = counts[static_cast<std::size_t>(k - 1)];
  return erd::sim::writeSpectrum(path, c);
}

}  // namespace tofe
