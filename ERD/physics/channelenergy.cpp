// The channel energies of the linear and the pulse-height-defect calibrations.
#include "channelenergy.h"

#include <cmath>
#include <limits>

namespace erd {

namespace {

bool inTable(long k) { return k >= 1 && k <= kChannels; }

// Nearest integer, halves away from zero, kept within a range that every
// channel loop can handle.
long nearestChannel(double x) {
  if (std::isnan(x)) return 0;
  const double lim = 1.0e9;
  if (x > lim) x = lim;
  if (x < -lim) x = -lim;
  return static_cast<long>(std::round(x));
}

// Upper bound of the channels walked outside the table before the walk
// reaches the table from a surface edge far above it.
constexpr long kMaxVirtualSteps = 1L << 22;

}  // namespace

double screeningLength(int iz1, int iz2) {
  return 4.683237E-9 /
         std::pow(std::sqrt(static_cast<double>(iz1)) + std::sqrt(static_cast<double>(iz2)),
                  2.0 / 3.0);
}

double pulseHeightDefect(double e, double alpha_slope, double a_rho, double k_lss) {
  const double a = 6, b = 8, c = 525, d = 1.407;
  const double eps = k_lss * e;
  const double t = 1 + c * std::pow(eps, -d);
  const double dphd_dchn =
      a * b / ((eps + b) * (eps + b)) + a_rho * c * d * std::pow(eps, -d - 1) / (t * t);
  return alpha_slope / (1 - dphd_dchn);
}

void phdTableFromSurface(double esurf, double alpha_slope, int izd, double mdd, double slope,
                         double zero, double arho, Arr1<double, kChannels>& ecal, int& ichan,
                         long& top) {
  const long edge = nearestChannel((esurf - zero) / slope + 0.5);
  ichan = static_cast<int>(edge);
  const double k_lss = screeningLength(izd, 14) * 28.068 / (izd * 14 * 1.4398E-13 * (mdd + 28.068));

  // The walks follow the table from the surface edge even where it lies
  // outside channels 1..1024; only channels inside the table are stored.
  ecal = Arr1<double, kChannels>{};
  if (inTable(edge)) ecal[static_cast<int>(edge)] = esurf;

  double cur = esurf;
  long virtualSteps = 0;
  for (long i = edge - 1; i >= 1; --i) {
    if (i > kChannels && ++virtualSteps > kMaxVirtualSteps) break;
    const double next = cur - pulseHeightDefect(cur, alpha_slope, arho, k_lss);
    if (next <= 0) {
      if (inTable(i)) ecal[static_cast<int>(i)] = 0;
      break;
    }
    cur = next;
    if (inTable(i)) ecal[static_cast<int>(i)] = cur;
  }

  cur = esurf;
  top = edge + 20;
  for (long i = edge + 1; i <= top; ++i) {
    cur = cur + pulseHeightDefect(cur, alpha_slope, arho, k_lss);
    if (inTable(i)) ecal[static_cast<int>(i)] = cur;
  }
}

double channelEnergy(const ChannelCalibration& c, int k) {
  const double none = std::numeric_limits<double>::quiet_NaN();
  if (k < 1 || k > kChannels) return none;
  if (!c.table) return c.zero + (k - 1) * c.slope;
  // The table holds the upper edge of each channel: channel k lies between
  // the edges of channels k - 1 and k.
  if (k < 2 || !(c.ecal[k - 1] > 0) || !(c.ecal[k] > 0)) return none;
  return (c.ecal[k - 1] + c.ecal[k]) / 2;
}

ChannelCalibration channelCalibration(double slope, double zero, double arho, double esurf,
                                      double alpha_slope, int izd, double mdd) {
  ChannelCalibration c;
  c.slope = slope;
  c.zero = zero;
  if (arho == 0) return c;
  c.table = true;
  phdTableFromSurface(esurf, alpha_slope, izd, mdd, slope, zero, arho, c.ecal, c.ichan, c.top);
  return c;
}

}  // namespace erd
