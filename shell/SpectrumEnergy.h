// Spectra over energy: the detector energy (keV) of the channels of a
// detected element's spectrum, through the element's calibration in the
// deck (linear, or the pulse-height-defect table anchored at the surface
// energy of the last run, the numbers of the calibration view) by the
// engine's own rule (channelenergy.h). Plain logic, tested without a display.
#pragma once

#include <QString>
#include <vector>

#include "DeckScan.h"
#include "SurfaceEnergies.h"

struct ChannelEnergies {
  std::vector<double> keV;  // one per channel given; NaN where there is none
  QString error;            // why there are none at all
};

// The energies of the given channel numbers (1..1024; others, and channels
// that are not whole numbers, have none). alphaSlopeKeV is the deck's alpha
// gain; surfaceKeV the element's surface energy (NaN: none yet), needed for
// a pulse-height-defect calibration only.
ChannelEnergies channelEnergies(const ScannedElement& element, double alphaSlopeKeV,
                                double surfaceKeV, const std::vector<double>& channels);

// The surface energy of the element of the given deck index (0-based) and
// label: the row of that index when it has the label, else the first row
// with the label; NaN without one.
double surfaceEnergyOf(const SurfaceEnergies& table, int index, const QString& label);

// The channel numbers of a spectrum as the engine reads it: its lines in
// order, 1, 2, ... (the file's first column is not read).
std::vector<double> lineChannels(std::size_t lines);
