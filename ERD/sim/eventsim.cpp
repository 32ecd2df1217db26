// List-mode events of a time-of-flight–energy telescope drawn from simulated spectra.
#include "eventsim.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "flighttime.h"
#include "textio.h"

namespace erd::sim {

namespace {

// Turns the counts of simulated spectra into pairs of time and energy channels. simulateEvents
// finds each spectrum's mass and calibration with lineOf, draws an energy for a count, derives its
// flight time and blurs both, then shuffles the pairs and writes them as text. One generator,
// seeded once, serves the energies, the blurring and the shuffle, so the order of its calls
// decides the output of a seed.
struct Line {
  double mass = 0, slope = 0, zero = 0, arho = 0;
};

// The mass and calibration the deck gives the spectrum file of `spec`.
bool lineOf(const RunInput& deck, const Spectrum& spec, Line& l) {
  if (spec.source == "monitor") {
    l = {deck.monitor.mcmon, deck.monitor.slopem, deck.monitor.zerom, deck.monitor.arhom};
    return true;
  }
  for (int i = 1; i <= deck.nele; ++i) {
    const ElementRecord& e = deck.element[static_cast<std::size_t>(i)];
    if (rtrim(e.ider) == rtrim(spec.file)) {
      l = {e.amass, e.slope, e.zero, e.arho};
      return true;
    }
  }
  return false;
}

// A standard normal variate (Box-Muller) from the generator's uniforms.
double gaussian(Poisson& g) {
  // The uniforms lie in [0, 1); taking 1 - u keeps 0 away from the logarithm.
  const double u = 1 - g.uniform();  // (0, 1]
  const double v = g.uniform();
  return std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * v);
}

}  // namespace

SimulatedEvents simulateEvents(const RunInput& deck, const Result& spectra, const EventTelescope& t,
                               unsigned long long seed) {
  SimulatedEvents out;
  // The negated comparisons refuse NaN too. The time slope may be negative, just not 0, as it
  // divides below.
  if (!(t.length > 0) || t.tofA == 0 || !(t.energySlope > 0)) {
    out.error = "events need a positive flight length, a time-of-flight slope and an energy slope";
    return out;
  }
  Poisson g(seed);
  // FWHM = 2 sqrt(2 ln 2) sigma, about 2.355 sigma: 235.5 ps gives 0.1 ns.
  const double sigmaT = t.timingFwhm / 1000 / (2 * std::sqrt(2 * std::log(2.0)));  // ns
  const double sigmaE = t.energyFwhm / (2 * std::sqrt(2 * std::log(2.0)));         // keV
  std::vector<std::pair<long, long>> events;
  for (const Spectrum& spec : spectra.spectra) {
    Line l;
    if (!lineOf(deck, spec, l)) continue;
    if (l.arho != 0) {
      out.error = "events need the linear calibration of each spectrum; " + spec.file +
                  " has a pulse-height-defect one";
      return out;
    }
    for (int k = 1; k <= kChannels; ++k)
      for (long n = 0; n < spec.counts[static_cast<std::size_t>(k)]; ++n) {
        // With zero 10, slope 2 and k = 3 the energy falls between 13 and 15, around the centre
        // 14.
        const double e = l.zero + (k - 1.5 + g.uniform()) * l.slope;  // keV
        if (!(e > 0)) {
          ++out.leftOut;
          continue;
        }
        const double time = flightTime(l.mass, t.length, e) + sigmaT * gaussian(g);
        const double reading = e + sigmaE * gaussian(g);
        const long tc = std::lround((time - t.tofB) / t.tofA);
        const long ec = std::lround((reading - t.energyZero) / t.energySlope);
        // The channels are already rounded: -0.4 became 0 and stays, -0.5 became -1 and goes.
        if (tc < 0 || ec < 0) {
          ++out.leftOut;
          continue;
        }
        events.emplace_back(tc, ec);
      }
  }
  // Fisher-Yates with the same generator: a measurement's events interleave.
  for (std::size_t i = events.size(); i > 1; --i) {
    const std::size_t j = static_cast<std::size_t>(g.uniform() * static_cast<double>(i));
    // A uniform just below 1 times i can round up to i, hence the bound on j.
    std::swap(events[i - 1], events[j < i ? j : i - 1]);
  }
  out.text.reserve(events.size() * 11);
  char line[48];
  for (const auto& [tc, ec] : events) {
    std::snprintf(line, sizeof line, "%ld %ld\n", tc, ec);
    out.text += line;
  }
  out.events = static_cast<long>(events.size());
  return out;
}

}  // namespace erd::sim
