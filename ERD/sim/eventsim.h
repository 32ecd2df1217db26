// Simulated list-mode events of a time-of-flight–energy telescope, so that
// the front end that separates the masses has a known truth: every count of
// a simulated spectrum becomes one event, its energy drawn uniformly inside
// its channel (the spectrum's linear calibration: channel k centred at
// zero + (k - 1) x slope), its flight time over the flight length by the
// recoil's mass (flighttime.h) and its energy-detector reading, each blurred
// by a Gaussian resolution. Lines "<time-of-flight channel> <energy
// channel>", in random order; events whose channels would be negative are
// left out.
#pragma once

#include <string>

#include "runinput.h"
#include "simulator.h"

namespace erd::sim {

struct EventTelescope {
  double length = 0;       // flight length, m
  double tofA = 0;         // ns per time-of-flight channel
  double tofB = 0;         // ns at channel 0
  double timingFwhm = 0;   // ps
  double energySlope = 0;  // keV per energy channel
  double energyZero = 0;   // keV at channel 0
  double energyFwhm = 0;   // keV
};

struct SimulatedEvents {
  std::string text;
  long events = 0;
  long leftOut = 0;  // with a negative channel
  std::string error;
  bool ok() const { return error.empty(); }
};

SimulatedEvents simulateEvents(const RunInput& deck, const Result& spectra, const EventTelescope& t,
                               unsigned long long seed);

}  // namespace erd::sim
