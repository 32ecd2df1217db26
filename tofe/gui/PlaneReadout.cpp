/*
 * Converts a pair of channels into time, energy and mass through the telescope's calibrations,
 * formats the result as text, and runs the conversion the other way to trace one mass as a curve.
 */
#include "PlaneReadout.h"

#include <cmath>
#include <cstdio>

#include "flighttime.h"

namespace tofe {

PlanePoint planePoint(const Telescope& t, double tofChannel, double energyChannel) {
  PlanePoint p;
  p.tofChannel = tofChannel;
  p.energyChannel = energyChannel;
  p.time = t.tof.time(tofChannel);
  p.energy = t.energy.energy(energyChannel);
  // Otherwise mass keeps its default 0, which readoutText takes as none.
  if (p.time > 0 && p.energy > 0 && t.tof.length > 0)
    p.mass = erd::massOfFlight(t.tof.length, p.time, p.energy);
  return p;
}

std::string readoutText(const PlanePoint& p) {
  char text[160];
  std::snprintf(text, sizeof text, "ToF %.1f ch = %.2f ns   E %.1f ch = %.0f keV", p.tofChannel,
                p.time, p.energyChannel, p.energy);
  std::string s = text;
  if (p.mass > 0) {
    std::snprintf(text, sizeof text, "   m = %.2f u", p.mass);
    s += text;
  }
  return s;
}

std::vector<Vertex> massCurve(const Telescope& t, double mass, double tofFrom, double tofTo,
                              int points) {
  std::vector<Vertex> curve;
  // Fewer than two points would make the spacing below divide by zero.
  if (points < 2 || !(t.energy.slope != 0) || !(t.tof.length > 0) || !(mass > 0)) return curve;
  for (int k = 0; k < points; ++k) {
    // Both ends are included: 0 to 100 with 5 points gives 0, 25, 50, 75, 100.
    const double channel = tofFrom + (tofTo - tofFrom) * k / (points - 1);
    const double time = t.tof.time(channel);
    if (!(time > 0)) continue;
    const double e = erd::energyOfFlight(mass, t.tof.length, time);
    curve.push_back({channel, t.energy.channel(e)});
  }
  return curve;
}

}  // namespace tofe
