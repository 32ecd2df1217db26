// What a point of the time-of-flight–energy plane means for the telescope:
// its channels, the flight time, the detector energy and the mass that the
// two imply (E = m (L/t)^2 / 2, flighttime.h); and the curve of one mass
// across the plane, as the window draws it over the histogram.
#pragma once

#include <string>
#include <vector>

#include "selection.h"
#include "spectrumset.h"

namespace tofe {

struct PlanePoint {
  double tofChannel = 0, energyChannel = 0;
  double time = 0;    // ns
  double energy = 0;  // keV, from the energy detector
  double mass = 0;    // u; 0 where the point implies none
};

PlanePoint planePoint(const Telescope& t, double tofChannel, double energyChannel);

// "ToF 1234.5 ch = 29.69 ns   E 340 ch = 1700 keV   m = 15.98 u"; the mass
// left out where there is none.
std::string readoutText(const PlanePoint& p);

// The energy channels (as vertices of the plane) of mass `mass` over the
// time-of-flight channels from `tofFrom` to `tofTo`, `points` of them evenly
// spaced; points without a positive flight time are left out.
std::vector<Vertex> massCurve(const Telescope& t, double mass, double tofFrom, double tofTo,
                              int points = 200);

}  // namespace tofe
