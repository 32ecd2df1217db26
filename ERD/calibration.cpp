#include "calibration.h"

#include <cmath>

#include "runio.h"
#include "stoptable.h"
#include "textio.h"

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

double th_fermi(int iz1, int iz2) {
  return 4.683237E-9 / std::pow(std::sqrt(static_cast<double>(iz1)) +
                                    std::sqrt(static_cast<double>(iz2)),
                                2.0 / 3.0);
}

double deltae(double e, double alpha_slope, double a_rho, double k_lss) {
  const double a = 6, b = 8, c = 525, d = 1.407;
  const double eps = k_lss * e;
  const double t = 1 + c * std::pow(eps, -d);
  const double dphd_dchn =
      a * b / ((eps + b) * (eps + b)) + a_rho * c * d * std::pow(eps, -d - 1) / (t * t);
  return alpha_slope / (1 - dphd_dchn);
}

void energy_cal(State& s, double alpha_slope, int iele, int izd, double mdd, double slope,
                double zero, double fkd, double dxabs, int jtab, double arho, CalColumn ecal,
                int& ichan) {
  logWrite(s, FreeRecord().text("going into energy_cal").str());
  for (int k = 1; k <= kChannels; ++k) ecal[k] = 0;
  ichan = 0;
  if (arho == 0) return;

  const double e0 = s.c.ein * fkd;
  logWrite(s, FreeRecord()
                      .text("ein=")
                      .real(s.c.ein)
                      .text(" fkd=")
                      .real(fkd)
                      .text(" dxabs=")
                      .real(dxabs)
                      .str() +
                  FreeRecord().text("going to correct for absorber").str());
  double esurf = e0;
  if (dxabs != 0) {
    const int nabs = 1000;
    logWrite(s, FreeRecord().text("ex=").real(e0).text(" nabs=").integer(nabs).str() +
                    FreeRecord().text("ex  jtab  iele dedx").str());
    double ex = e0;
    for (int kk = 1; kk <= nabs; ++kk) {
      const double loss = dedx(s, ex, jtab, iele);
      if (s.ended()) return;
      if (kk % 100 == 0) {
        logWrite(s, FreeRecord().integer(kk).real(ex).integer(jtab).integer(iele).real(loss).str());
        flushLog(s);
      }
      ex = ex - loss * dxabs / 1000;
    }
    esurf = ex;
    logWrite(s, FreeRecord()
                    .text("E after absorber:")
                    .real(ex)
                    .integer(jtab)
                    .integer(iele)
                    .str());
  }

  const long edge = nearestChannel((esurf - zero) / slope + 0.5);
  ichan = static_cast<int>(edge);
  const double k_lss = th_fermi(izd, 14) * 28.068 /
                       (izd * 14 * 1.4398E-13 * (mdd + 28.068));

  // The walks follow the table from the surface edge even where it lies
  // outside channels 1..1024; only channels inside the table are stored.
  if (inTable(edge)) ecal[static_cast<int>(edge)] = esurf;

  double cur = esurf;
  long virtualSteps = 0;
  for (long i = edge - 1; i >= 1; --i) {
    if (i > kChannels && ++virtualSteps > kMaxVirtualSteps) break;
    const double next = cur - deltae(cur, alpha_slope, arho, k_lss);
    if (next <= 0) {
      if (inTable(i)) ecal[static_cast<int>(i)] = 0;
      break;
    }
    cur = next;
    if (inTable(i)) ecal[static_cast<int>(i)] = cur;
  }

  cur = esurf;
  for (long i = edge + 1; i <= edge + 20; ++i) {
    cur = cur + deltae(cur, alpha_slope, arho, k_lss);
    if (inTable(i)) ecal[static_cast<int>(i)] = cur;
  }
}

}  // namespace erd
