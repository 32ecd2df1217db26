// The detector calibration tables: channel energies of each detected particle behind its absorber.
#include "calibration.h"

#include "channelenergy.h"

#include <cmath>

#include "stoptable.h"
#include "textio.h"

namespace erd {

// Follows the particle from its production energy ein * fkd through the absorber to the energy
// esurf, then lets phdTableFromSurface fill the channel table downwards and upwards from there.
// Log records, stopping calls and any fault travel back in the result, since no run state is at
// hand here.
CalibrationTable calibrationTable(const StoppingCoefficients& stopping, const StopEntry& absorber,
                                  double ein, double alpha_slope, int izd, double mdd, double slope,
                                  double zero, double fkd, double dxabs, double arho) {
  CalibrationTable r;
  r.log = FreeRecord().text("going into energy_cal").str();
  // The linear case returns with the table, ichan and top all zero, but with its first log record.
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
    for (int kk = 1; kk <= nabs; ++kk) {
      const double loss = entryStop(stopping, w, absorber, ex);
      // A fault leaves the table at zero, yet the calls made so far are still counted.
      if (w.fault) {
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
      // The loss is taken at the energy entering the slice. The divisor must equal nabs, or the
      // slices no longer add up to dxabs.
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

  phdTableFromSurface(esurf, alpha_slope, izd, mdd, slope, zero, arho, r.ecal, r.ichan, r.top);
  return r;
}

}  // namespace erd
