// The energies of the surface edges in a time-of-flight–energy histogram:
// a recoil from the sample's surface leaves with K x the beam energy and
// reaches the timing detector after the first timing foil. Computed by the
// engine's kinematics and absorber walk (the simulator's surface energy of
// each detected element, behind that foil), for the time-of-flight
// calibration helper.
#pragma once

#include <string>
#include <vector>

#include "runinput.h"
#include "spectrumset.h"

namespace tofe {

struct SurfaceEdge {
  std::string element;  // the deck's symbol
  double mass = 0;      // u
  double energy = 0;    // keV at the timing detector
};

// One edge for each ERD element of the deck; the stopping coefficient tables
// in `coefDir` ("" = the current folder, else ending in "/"). False with the
// reason when the engine cannot walk them.
bool surfaceEdges(const erd::RunInput& deck, const Foil& foil, const std::string& coefDir,
                  std::vector<SurfaceEdge>& edges, std::string& error);

}  // namespace tofe
