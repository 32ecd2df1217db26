// The calibrations of a time-of-flight–energy telescope and the kinematics
// that tie them: a recoil of mass m crossing the flight length L in the time
// t has the energy E = m (L/t)^2 / 2. At the velocities of ERD recoils (a few
// per cent of the speed of light) the relativistic correction is below 0.1 %
// of E and is left out.
#pragma once

#include <string>
#include <vector>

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

// Kinetic energy (keV) of mass `mass` (u) crossing `length` (m) in `time` (ns);
// 0 for a time that is not positive.
double energyFromFlight(double mass, double length, double time);
// Time (ns) that mass `mass` (u) of energy `energy` (keV) takes over `length` (m).
double flightTime(double mass, double length, double energy);
// The mass (u) that a flight time (ns) over `length` (m) and an energy (keV) imply.
double massFromFlight(double length, double time, double energy);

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
