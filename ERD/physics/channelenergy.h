// The detector energy of a spectrum channel: the linear calibration, which
// centres channel k at zero + (k - 1) x slope, or the pulse-height-defect
// table of a silicon detector, the energy at the upper edge of every channel
// walked channel by channel from the surface edge, where the energy at the
// detector of a particle from the surface (after the absorber) falls. The
// engine's conversion (calibration.h), the simulator and the application's
// spectra over energy read channels by this one rule. Energies in MeV.
#pragma once

#include "deckrules.h"

namespace erd {

// Energy width (MeV) of the channel at energy e.
double pulseHeightDefect(double e, double alpha_slope, double a_rho, double k_lss);

// Thomas-Fermi screening length (cm) of the pair iz1, iz2.
double screeningLength(int iz1, int iz2);

// The table of a detected particle (izd, mdd amu) whose surface energy at
// the detector is esurf; alpha_slope and slope in MeV/channel, zero in MeV.
// ecal[k] is the energy at the upper edge of channel k, 0 where the walk does
// not reach; ichan the surface-edge channel and top the highest channel the
// walk up from it gives an energy (either may lie outside 1..1024).
void phdTableFromSurface(double esurf, double alpha_slope, int izd, double mdd, double slope,
                         double zero, double arho, Arr1<double, kChannels>& ecal, int& ichan,
                         long& top);

struct ChannelCalibration {
  double slope = 0, zero = 0;  // MeV per channel, MeV
  bool table = false;          // a pulse-height-defect table, in ecal
  Arr1<double, kChannels> ecal{};
  int ichan = 0;
  long top = 0;
};

// A detector's calibration: linear for arho = 0, else the table from the
// surface energy esurf (MeV) of the detected particle (izd, mdd amu).
ChannelCalibration channelCalibration(double slope, double zero, double arho, double esurf,
                                      double alpha_slope, int izd, double mdd);

// The energy (MeV) at the centre of channel k (1..1024); for a table, midway
// between the upper edges of channels k - 1 and k. NaN outside 1..1024 and
// where the table holds no energy.
double channelEnergy(const ChannelCalibration& c, int k);

}  // namespace erd
