#include "tofcalibration.h"

#include <cmath>

namespace tofe {

namespace {
constexpr double kAtomicMassKg = 1.66053906660e-27;  // kg per u
constexpr double kJoulePerKeV = 1.602176634e-16;
// E (keV) = kHalfMv2 x m (u) x (L (m) / t (ns))^2, with L/t in m/ns.
constexpr double kHalfMv2 = 0.5 * kAtomicMassKg * 1e18 / kJoulePerKeV;
}  // namespace

double energyFromFlight(double mass, double length, double time) {
  if (!(time > 0)) return 0;
  const double v = length / time;
  return kHalfMv2 * mass * v * v;
}

double flightTime(double mass, double length, double energy) {
  if (!(energy > 0) || !(mass > 0)) return 0;
  return length * std::sqrt(kHalfMv2 * mass / energy);
}

double massFromFlight(double length, double time, double energy) {
  if (!(length > 0)) return 0;
  const double v = length / time;
  return energy / (kHalfMv2 * v * v);
}

TofFit fitTofCalibration(const std::vector<EdgePick>& picks, double length) {
  TofFit fit;
  fit.calibration.length = length;
  if (!(length > 0)) {
    fit.error = "the flight length is not positive";
    return fit;
  }
  if (picks.size() < 2) {
    fit.error = "at least two surface edges are needed";
    return fit;
  }
  std::vector<double> t;
  double sx = 0, sy = 0;
  for (const EdgePick& p : picks) {
    if (!(p.energy > 0) || !(p.mass > 0)) {
      fit.error = "an edge without a positive energy and mass";
      return fit;
    }
    t.push_back(flightTime(p.mass, length, p.energy));
    sx += p.channel;
    sy += t.back();
  }
  const double n = static_cast<double>(picks.size());
  const double mx = sx / n, my = sy / n;
  double sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < picks.size(); ++i) {
    sxx += (picks[i].channel - mx) * (picks[i].channel - mx);
    sxy += (picks[i].channel - mx) * (t[i] - my);
  }
  if (!(sxx > 0)) {
    fit.error = "the edges lie in one channel";
    return fit;
  }
  fit.calibration.a = sxy / sxx;
  fit.calibration.b = my - fit.calibration.a * mx;
  for (std::size_t i = 0; i < picks.size(); ++i)
    fit.residuals.push_back(fit.calibration.time(picks[i].channel) - t[i]);
  return fit;
}

}  // namespace tofe
