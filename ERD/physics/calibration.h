// Detector energy calibration with the pulse-height defect of a silicon
// detector: a table of the energy at the upper edge of every channel, anchored
// at the surface edge of the spectrum.
#pragma once

#include <string>

#include "channelenergy.h"
#include "channeltables.h"
#include "stoppingdata.h"
#include "stoptable.h"

namespace erd {

// A calibration table read only: the monitor's ecalm (element 0) or the
// table of a detected element (ecal[..][element]). Channels 1..1024.
class CalReading {
 public:
  CalReading() = default;
  CalReading(const CalibrationTables& cal, int element) : cal_(&cal), element_(element) {}
  explicit CalReading(const Arr1<double, kChannels>& column) : column_(&column) {}
  double operator[](int k) const {
    if (column_) return (*column_)[k];
    return element_ ? cal_->ecal[k][element_] : cal_->ecalm[k];
  }

 private:
  const CalibrationTables* cal_ = nullptr;
  int element_ = 0;
  const Arr1<double, kChannels>* column_ = nullptr;  // a table of its own
};

// The same column, written by commitCalibration.
class CalColumn {
 public:
  CalColumn(CalibrationTables& cal, int element) : cal_(&cal), element_(element) {}
  static CalColumn monitor(CalibrationTables& cal) { return CalColumn(cal, 0); }
  double& operator[](int k) const { return element_ ? cal_->ecal[k][element_] : cal_->ecalm[k]; }
  operator CalReading() const { return CalReading(*cal_, element_); }

 private:
  CalibrationTables* cal_;
  int element_;
};

// A calibration table built away from the run: the energy at the upper
// edge of every channel (all 0 for a linear calibration or after a stop),
// its surface-edge channel, its log records and the stop met crossing the
// absorber (the run ends there).
struct CalibrationTable : Report {
  Arr1<double, kChannels> ecal{};  // MeV
  int ichan = 0;
  // The highest channel the table gives an energy (the walk up from the
  // surface edge ends there, perhaps beyond channel 1024): the channels above
  // it hold 0, though their energies lie above the surface edge's.
  long top = 0;
};

// The table of a detected particle (izd, mdd amu) produced with fkd times
// the beam energy ein (MeV), behind an absorber dxabs (depth unit) of
// stopping-table entry `absorber`; alpha_slope and slope in MeV/channel,
// zero in MeV, arho = 0 for a linear calibration.
CalibrationTable calibrationTable(const StoppingCoefficients& stopping, const StopEntry& absorber,
                                  double ein, double alpha_slope, int izd, double mdd, double slope,
                                  double zero, double fkd, double dxabs, double arho);

}  // namespace erd
