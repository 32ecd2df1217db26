// The calibrations of a time-of-flight–energy telescope, the kinematics that
// tie them (flighttime.h: E = m (L/t)^2 / 2, non-relativistic) and the fit
// of the time-of-flight calibration to surface edges of known energy.
#pragma once

#include <string>
#include <vector>

#include "flighttime.h"

namespace tofe {

// Time of flight t = a x channel + b (ns) over a flight length (m).
struct TofCalibration {
  double a = 0;       // ns per channel
  double b = 0;       // ns
  double length = 0;  // m
  double time(double channel) const { return a * channel + b; }
  double channel(double time) const { return (time - b) / a; }
};

// Energy detector: E = slope x channel + zero (keV).
struct EnergyCalibration {
  double slope = 0;  // keV per channel
  double zero = 0;   // keV
  double energy(double channel) const { return slope * channel + zero; }
  double channel(double energy) const { return (energy - zero) / slope; }
};

// A surface edge picked on the histogram: its time-of-flight channel and the
// energy (keV) its recoil has at the timing detector, of mass `mass` (u).
struct EdgePick {
  double channel = 0;
  double energy = 0;
  double mass = 0;
};

struct TofFit {
  TofCalibration calibration;
  std::vector<double> residuals;  // ns, measured-channel time minus the edge's time
  std::string error;              // empty when the fit holds
  bool ok() const { return error.empty(); }
};

// a and b by least squares from two or more picks of distinct channels.
TofFit fitTofCalibration(const std::vector<EdgePick>& picks, double length);

}  // namespace tofe
