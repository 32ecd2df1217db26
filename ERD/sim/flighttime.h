// The flight of a recoil through a time-of-flight telescope: a particle of
// mass m crossing the flight length L in the time t has the kinetic energy
// E = m (L/t)^2 / 2. At the velocities of ERD recoils (a few per cent of the
// speed of light) the relativistic correction is below 0.1 % of E and is
// left out.
#pragma once

namespace erd {

// Kinetic energy (keV) of mass `mass` (u) crossing `length` (m) in `time`
// (ns); 0 for a time that is not positive.
double energyOfFlight(double mass, double length, double time);
// Time (ns) that mass `mass` (u) of energy `energy` (keV) takes over `length`
// (m); 0 for an energy or mass that is not positive.
double flightTime(double mass, double length, double energy);
// The mass (u) that a flight time (ns) over `length` (m) and an energy (keV)
// imply.
double massOfFlight(double length, double time, double energy);

}  // namespace erd
