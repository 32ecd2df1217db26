/*
 * Fits time against channel by least squares: each pick's energy and mass give its flight time,
 * and the line through these gives a and b. Any refusal sets the error and returns before the
 * calibration is filled.
 */
#include "tofcalibration.h"

#include <cmath>

namespace tofe {

TofFit fitTofCalibration(const std::vector<EdgePick>& picks, double length) {
  TofFit fit;
  fit.calibration.length = length;
  // Written as a negation so that NaN is refused too.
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
    t.push_back(erd::flightTime(p.mass, length, p.energy));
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
  // Picks in one channel leave the slope undefined, so this must precede the division.
  if (!(sxx > 0)) {
    fit.error = "the edges lie in one channel";
    return fit;
  }
  fit.calibration.a = sxy / sxx;
  // A least-squares line passes through the mean point, which gives b.
  fit.calibration.b = my - fit.calibration.a * mx;
  for (std::size_t i = 0; i < picks.size(); ++i)
    fit.residuals.push_back(fit.calibration.time(picks[i].channel) - t[i]);
  return fit;
}

}  // namespace tofe
