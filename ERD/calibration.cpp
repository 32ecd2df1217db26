/*
 * Works out the energy that belongs to each channel, in two stages. calibrationTable carries the
 * energy ein * fkd through the absorber, turns what is left into an edge channel, then walks down
 * and up from that edge in steps given by deltae. It takes no State: log text, call count and
 * fault travel in the returned table. commitCalibration then applies them to State and copies the
 * channels into the caller's column.
 */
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
  // Converting NaN to an integer is undefined, so it becomes channel 0, which inTable refuses.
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
  return 4.683237E-9 /
         std::pow(std::sqrt(static_cast<double>(iz1)) + std::sqrt(static_cast<double>(iz2)),
                  2.0 / 3.0);
}

// Energy step of one channel at energy e. The term subtracted from 1 is the derivative, with
// respect to eps, of a*eps/(eps+b) + a_rho/(1+c*eps^-d). At eps = 8 its first part is 48/256 =
// 0.1875; both parts fade at high eps, where the step tends to alpha_slope.
double deltae(double e, double alpha_slope, double a_rho, double k_lss) {
  const double a = 6, b = 8, c = 525, d = 1.407;
  const double eps = k_lss * e;
  const double t = 1 + c * std::pow(eps, -d);
  const double dphd_dchn =
      a * b / ((eps + b) * (eps + b)) + a_rho * c * d * std::pow(eps, -d - 1) / (t * t);
  return alpha_slope / (1 - dphd_dchn);
}

CalibrationTable calibrationTable(const Scoef96& stopping, const StopEntry& absorber, double ein,
                                  double alpha_slope, int izd, double mdd, double slope,
                                  double zero, double fkd, double dxabs, double arho) {
  CalibrationTable r;
  r.log = FreeRecord().text("going into energy_cal").str();
  if (arho == 0) return r;

  const double e0 = ein * fkd;
  r.log += FreeRecord()
               .text("ein=")
               .real(ein)
               .text(" fkd=")
               .real(fkd)
               .text(" dxabs=")
               .real(dxabs)
               .str() +
           FreeRecord().text("going to correct for absorber").str();
  double esurf = e0;
  if (dxabs != 0) {
    const int nabs = 1000;
    r.log += FreeRecord().text("ex=").real(e0).text(" nabs=").integer(nabs).str() +
             FreeRecord().text("ex  jtab  iele dedx").str();
    StopWork w;
    double ex = e0;
    // The loss depends on the energy, so it is taken anew at the energy entering each of the 1000
    // slices.
    for (int kk = 1; kk <= nabs; ++kk) {
      const double loss = entryStop(stopping, w, absorber, ex);
      if (w.fault) {
        // The calls made up to the fault still have to reach the State counter.
        r.calls = w.calls;
        r.fault = w.fault;
        return r;
      }
      if (kk % 100 == 0)
        r.log += FreeRecord()
                     .integer(kk)
                     .real(ex)
                     .integer(absorber.t)
                     .integer(absorber.j)
                     .real(loss)
                     .str();
      ex = ex - loss * dxabs / 1000;
    }
    r.calls = w.calls;
    esurf = ex;
    r.log += FreeRecord()
                 .text("E after absorber:")
                 .real(ex)
                 .integer(absorber.t)
                 .integer(absorber.j)
                 .str();
  }

  // Adding 0.5 before rounding moves a positive quotient to the next whole channel: 500 and 500.3
  // both give 501.
  const long edge = nearestChannel((esurf - zero) / slope + 0.5);
  r.ichan = static_cast<int>(edge);
  const double k_lss = th_fermi(izd, 14) * 28.068 / (izd * 14 * 1.4398E-13 * (mdd + 28.068));

  // The walks follow the table from the surface edge even where it lies
  // outside channels 1..1024; only channels inside the table are stored.
  Arr1<double, kChannels>& ecal = r.ecal;
  if (inTable(edge)) ecal[static_cast<int>(edge)] = esurf;

  double cur = esurf;
  long virtualSteps = 0;
  for (long i = edge - 1; i >= 1; --i) {
    if (i > kChannels && ++virtualSteps > kMaxVirtualSteps) break;
    const double next = cur - deltae(cur, alpha_slope, arho, k_lss);
    // The first channel whose energy would not be positive gets 0 and ends the walk; lower
    // channels keep their initial value.
    if (next <= 0) {
      if (inTable(i)) ecal[static_cast<int>(i)] = 0;
      break;
    }
    cur = next;
    if (inTable(i)) ecal[static_cast<int>(i)] = cur;
  }

  cur = esurf;
  // An edge at 1010 gives top = 1030, of which only 1011 to 1024 are stored.
  r.top = edge + 20;
  for (long i = edge + 1; i <= r.top; ++i) {
    cur = cur + deltae(cur, alpha_slope, arho, k_lss);
    if (inTable(i)) ecal[static_cast<int>(i)] = cur;
  }
  return r;
}

void commitCalibration(State& s, const CalibrationTable& t, CalColumn ecal, int& ichan) {
  // Count and log go first, so they are in State before a fault is reported.
  s.stoppingCalls += t.calls;
  logWrite(s, t.log);
  if (t.fault) reportStopFault(s, t.fault);
  for (int k = 1; k <= kChannels; ++k) ecal[k] = t.ecal[k];
  ichan = t.ichan;
}

}  // namespace erd
