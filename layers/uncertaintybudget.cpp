/*
 * Estimates how far uncertain inputs move the layer table. Each input is shifted up and down in a
 * copy of the deck, the caller's runner turns the copies into profiles on several threads, and the
 * tables made from them are compared with each other and with the unshifted one. Half the
 * difference of the two signs is that input's contribution; contributions and counting statistics
 * add in quadrature. The steps are tied by position: budgetReruns puts plus and minus side by
 * side, and runBudget pairs them by index. Step sizes come from settings kept as key=value text.
 */
#include "uncertaintybudget.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <thread>

#include "workpool.h"

namespace erd::layers {

namespace {

// The boundaries of `base` found again in a rerun: each one moves to the
// nearest boundary the rule proposes there within two steps (the surface and
// the end of the converted depth move with theirs), else stays.
std::vector<Layer> followLayers(const std::vector<Layer>& base, const RunProfiles& rerun) {
  const std::vector<double> proposed = proposeBoundaries(rerun);
  std::vector<double> b;
  for (const Layer& l : base) b.push_back(l.top);
  if (!base.empty()) b.push_back(base.back().bottom);
  for (std::size_t i = 0; i < b.size(); ++i) {
    // With a step of 10 the reach is 20: a boundary at 200 goes to a proposed 215 but stays put if
    // the nearest is 225. The distance shrinks with each hit, so the closest one wins.
    double best = b[i], dist = 2 * rerun.step;
    for (double p : proposed)
      if (std::fabs(p - b[i]) <= dist) {
        dist = std::fabs(p - b[i]);
        best = p;
      }
    if (i == b.size() - 1 && !proposed.empty())
      best = proposed.back();  // end of the converted depth
    b[i] = best;
  }
  std::vector<Layer> out = base;
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i].top = b[i];
    // Two boundaries may land on the same proposal; the layer then has thickness 0, never a
    // negative one. The count of layers stays as in the base, so rows still compare one to one.
    out[i].bottom = std::max(b[i + 1], b[i]);
  }
  return out;
}

struct Pair {
  std::string name;
  int plus = -1, minus = -1;  // indices of the reruns; -1: the monitor's concentration
};

}  // namespace

std::vector<Rerun> budgetReruns(const RunInput& deck, const BudgetSettings& s,
                                const std::vector<std::string>& names) {
  std::vector<Rerun> out;
  auto add = [&](const std::string& name, auto move) {
    // The plus sign goes first and the minus right after it; runBudget relies on this and on the
    // two-character suffix to pair them.
    for (const int sign : {+1, -1}) {
      Rerun r;
      r.name = name + (sign > 0 ? " +" : " -");
      r.deck = deck;
      move(r, sign);
      out.push_back(r);
    }
  };
  add("beam energy",
      [&](Rerun& r, int sg) { r.deck.beam.ein *= 1 + sg * s.beamEnergyPercent / 100; });
  add("incidence angle", [&](Rerun& r, int sg) { r.deck.beam.tetain += sg * s.incidenceDegrees; });
  add("exit angle", [&](Rerun& r, int sg) {
    r.deck.monitor.retam += sg * s.exitDegrees;
    for (int i = 1; i <= r.deck.nele; ++i)
      r.deck.element[static_cast<std::size_t>(i)].reta2 += sg * s.exitDegrees;
  });
  add("beam stopping",
      [&](Rerun& r, int sg) { r.beamStoppingScale = 1 + sg * s.stoppingPercent / 100; });
  add("detected-particle stopping",
      [&](Rerun& r, int sg) { r.detectedStoppingScale = 1 + sg * s.stoppingPercent / 100; });
  for (int i = 1; i <= deck.nele; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    // Deck elements count from 1 and names from 0. Without a name the number stands in, and the
    // per-element settings are then asked for under that number.
    const std::string el = k - 1 < names.size() ? names[k - 1] : std::to_string(i);
    add(el + " detector ratio",
        [&](Rerun& r, int sg) { r.deck.element[k].ratio *= 1 + sg * s.ratioPercentFor(el) / 100; });
    add(el + " calibration slope",
        [&](Rerun& r, int sg) { r.deck.element[k].slope *= 1 + sg * s.slopePercentFor(el) / 100; });
    // Added in keV rather than scaled, so a zero of 0 moves as well.
    add(el + " calibration zero",
        [&](Rerun& r, int sg) { r.deck.element[k].zero += sg * s.zeroKeVFor(el); });
  }
  return out;
}

bool parseBudgetSettings(const std::string& text, const std::string& name, BudgetSettings& out,
                         std::string& error) {
  // Starts from the defaults and is copied out only at the end: a failing text leaves `out` as it
  // was, and a key the text omits gets its default, not the earlier value in `out`.
  BudgetSettings s;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    const std::size_t eq = line.find('=');
    auto trim = [](std::string t) {
      const std::size_t a = t.find_first_not_of(" \t\r"), b = t.find_last_not_of(" \t\r");
      return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
    };
    const std::string key = eq == std::string::npos ? trim(line) : trim(line.substr(0, eq));
    const std::string text = eq == std::string::npos ? std::string() : trim(line.substr(eq + 1));
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod gives 0 for an empty text and stops quietly at trailing characters, so both are
    // tested: "2 %" is refused because the end pointer stops before the rest. Infinities, NaN and
    // negative numbers are refused too.
    if (eq == std::string::npos || text.empty() || *end != '\0' || !std::isfinite(v) || v < 0) {
      error = name + ": line " + std::to_string(n) + ": \"key=value\" with a number of at least 0";
      return false;
    }
    const std::size_t dot = key.find('.');
    const std::string base = key.substr(0, dot),
                      el = dot == std::string::npos ? "" : key.substr(dot + 1);
    double* plain = nullptr;
    std::map<std::string, double>* each = nullptr;
    if (base == "beam-energy-percent")
      plain = &s.beamEnergyPercent;
    else if (base == "incidence-degrees")
      plain = &s.incidenceDegrees;
    else if (base == "exit-degrees")
      plain = &s.exitDegrees;
    else if (base == "monitor-percent")
      plain = &s.monitorPercent;
    else if (base == "stopping-percent")
      plain = &s.stoppingPercent;
    else if (base == "ratio-percent")
      plain = &s.ratioPercent, each = &s.ratioPercentOf;
    else if (base == "slope-percent")
      plain = &s.slopePercent, each = &s.slopePercentOf;
    else if (base == "zero-kev")
      plain = &s.zeroKeV, each = &s.zeroKeVOf;
    if (!plain || (!el.empty() && !each)) {
      error = name + ": line " + std::to_string(n) + ": unknown key " + key;
      return false;
    }
    if (el.empty())
      *plain = v;
    else
      (*each)[el] = v;
  }
  out = s;
  return true;
}

std::string formatBudgetSettings(const BudgetSettings& s) {
  std::ostringstream o;
  o << "beam-energy-percent=" << s.beamEnergyPercent << "\nincidence-degrees=" << s.incidenceDegrees
    << "\nexit-degrees=" << s.exitDegrees << "\nmonitor-percent=" << s.monitorPercent
    << "\nstopping-percent=" << s.stoppingPercent << "\nratio-percent=" << s.ratioPercent
    << "\nslope-percent=" << s.slopePercent << "\nzero-kev=" << s.zeroKeV << "\n";
  for (const auto& [el, v] : s.ratioPercentOf) o << "ratio-percent." << el << "=" << v << "\n";
  for (const auto& [el, v] : s.slopePercentOf) o << "slope-percent." << el << "=" << v << "\n";
  for (const auto& [el, v] : s.zeroKeVOf) o << "zero-kev." << el << "=" << v << "\n";
  return o.str();
}

Budget runBudget(const BudgetRequest& q, const Runner& runner) {
  Budget b;
  std::vector<std::string> names;
  for (const ElementProfile& e : q.profiles.elements) names.push_back(e.symbol);
  // Proposed layers have no density of their own, so the first given layer's is used for them all,
  // or 0 without one.
  const std::vector<Layer> layers =
      q.proposed ? layersBetween(proposeBoundaries(q.profiles),
                                 q.layers.empty() ? 0 : q.layers.front().density)
                 : q.layers;
  b.rows = layerTable(q.profiles, layers);
  const std::vector<Rerun> reruns = budgetReruns(q.deck, q.settings, names);
  // Sized before the threads start and not resized after, so each worker can write its own slot of
  // `results` outside the lock.
  std::vector<RunProfiles> results(reruns.size());
  std::vector<std::string> errors(reruns.size());
  std::vector<char> done(reruns.size(), 0);
  std::mutex m;
  std::size_t next = 0;
  int finished = 0;
  auto work = [&] {
    for (;;) {
      std::size_t i;
      {
        std::lock_guard<std::mutex> g(m);
        // Cancelling is seen between reruns only: one already started runs to its end, and its
        // result is still recorded.
        if (next >= reruns.size() || (q.cancel && q.cancel->load())) return;
        i = next++;
      }
      std::string error;
      const bool ok = runner(reruns[i], results[i], error);
      int count;
      {
        std::lock_guard<std::mutex> g(m);
        if (!ok) errors[i] = error;
        done[i] = 1;
        count = ++finished;
      }
      // Called without the lock, from whichever thread finished, so calls may overlap and the
      // counts may arrive out of order.
      if (q.progress) q.progress(count, static_cast<int>(reruns.size()));
    }
  };
  const int threads = std::max(
      1, std::min<int>(q.threads > 0 ? q.threads : usableCores(), static_cast<int>(reruns.size())));
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works as well: four threads mean three started here.
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  // Reruns are claimed in index order and claimed ones finish, so undone ones form the tail. An
  // error is thus met before a cancellation, and the one reported is the lowest in the list, not
  // the earliest in time. Either way no contributions are filled in.
  for (std::size_t i = 0; i < reruns.size(); ++i) {
    if (!done[i]) {
      b.cancelled = true;
      return b;
    }
    if (!errors[i].empty()) {
      b.error = errors[i];
      return b;
    }
  }
  // The tables of the reruns, and the monitor's concentration by its own
  // factor (it scales the areal densities, not the conversion).
  const std::size_t nl = b.rows.size(), ne = q.profiles.elements.size();
  auto table = [&](const RunProfiles& p) {
    return layerTable(p, q.proposed ? followLayers(layers, p) : layers);
  };
  std::vector<Pair> pairs;
  for (std::size_t i = 0; i + 1 < reruns.size(); i += 2) {
    std::string name = reruns[i].name;
    name.resize(name.size() - 2);
    pairs.push_back({name, static_cast<int>(i), static_cast<int>(i + 1)});
  }
  pairs.push_back({"monitor concentration", -1, -1});
  for (const Pair& pr : pairs) {
    Contribution c;
    c.name = pr.name;
    if (pr.plus >= 0) {
      c.plus = table(results[static_cast<std::size_t>(pr.plus)]);
      c.minus = table(results[static_cast<std::size_t>(pr.minus)]);
    } else {
      // No engine run is needed here: the factor is changed in copies of the base profiles, and
      // the layers stay where they are.
      RunProfiles up = q.profiles, down = q.profiles;
      up.monitorFraction *= 1 + q.settings.monitorPercent / 100;
      down.monitorFraction *= 1 - q.settings.monitorPercent / 100;
      c.plus = layerTable(up, layers);
      c.minus = layerTable(down, layers);
    }
    c.thickness.assign(nl, 0);
    c.areal.assign(nl, std::vector<double>(ne, 0));
    c.atPercent.assign(nl, std::vector<double>(ne, 0));
    c.asymmetric.assign(nl, std::vector<bool>(ne, false));
    for (std::size_t l = 0; l < nl && l < c.plus.size() && l < c.minus.size(); ++l) {
      c.thickness[l] = std::fabs(c.plus[l].thickness - c.minus[l].thickness) / 2;
      for (std::size_t e = 0; e < ne; ++e) {
        const double base = b.rows[l].elements[e].areal.value;
        const double up = c.plus[l].elements[e].areal.value - base;
        const double down = c.minus[l].elements[e].areal.value - base;
        c.areal[l][e] =
            std::fabs(c.plus[l].elements[e].areal.value - c.minus[l].elements[e].areal.value) / 2;
        c.atPercent[l][e] = std::fabs(c.plus[l].elements[e].atPercent.value -
                                      c.minus[l].elements[e].atPercent.value) /
                            2;
        const double big = std::max(std::fabs(up), std::fabs(down));
        // Flagged when the smaller change is under two thirds of the larger: changes of 3 and 2.5
        // differ by 0.5, below 3 / 3 = 1, and count as symmetric, while 3 and 1.5 do not.
        c.asymmetric[l][e] = big > 0 && std::fabs(std::fabs(up) - std::fabs(down)) > big / 3;
      }
    }
    b.contributions.push_back(c);
  }
  b.thicknessTotal.assign(nl, 0);
  b.arealTotal.assign(nl, std::vector<double>(ne, 0));
  b.atPercentTotal.assign(nl, std::vector<double>(ne, 0));
  for (std::size_t l = 0; l < nl; ++l) {
    double t2 = 0;
    for (const Contribution& c : b.contributions) t2 += c.thickness[l] * c.thickness[l];
    b.thicknessTotal[l] = std::sqrt(t2);
    for (std::size_t e = 0; e < ne; ++e) {
      // Counting statistics start the sum; contributions of 3 % and 1 % alone would give sqrt(9 +
      // 1) = 3.16 %. The thickness total above has no counting term.
      double a2 = std::pow(b.rows[l].elements[e].areal.sigma, 2);
      double p2 = std::pow(b.rows[l].elements[e].atPercent.sigma, 2);
      for (const Contribution& c : b.contributions) {
        a2 += c.areal[l][e] * c.areal[l][e];
        p2 += c.atPercent[l][e] * c.atPercent[l][e];
      }
      b.arealTotal[l][e] = std::sqrt(a2);
      b.atPercentTotal[l][e] = std::sqrt(p2);
    }
  }
  return b;
}

}  // namespace erd::layers
