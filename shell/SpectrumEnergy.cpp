/*
 * Turns channel numbers into detector energies through the engine library's calibration, and
 * supplies its inputs: the surface energy looked up in a table of rows and the plain line numbers
 * as channels. The functions keep no state.
 */
#include "SpectrumEnergy.h"

#include <cmath>

#include "channelenergy.h"

ChannelEnergies channelEnergies(const ScannedElement& element, double alphaSlopeKeV,
                                double surfaceKeV, const std::vector<double>& channels) {
  ChannelEnergies out;
  const bool table = element.arho != 0;
  if (table && !std::isfinite(surfaceKeV)) {
    out.error = QStringLiteral(
                    "The spectrum of %1 has a pulse-height-defect calibration, which is anchored "
                    "at the surface energy of a run (SURFENER.ERD, Conversion > Surface "
                    "energies); there is none yet.")
                    .arg(element.label);
    return out;
  }
  // The library works in MeV, so keV values are divided by 1000 here and the energies multiplied
  // by 1000 below. A surface energy of NaN gets this far only with a linear calibration.
  const erd::ChannelCalibration cal = erd::channelCalibration(
      element.slope / 1000, element.zero / 1000, element.arho, surfaceKeV / 1000,
      alphaSlopeKeV / 1000, element.particleZ, element.particleMass);
  out.keV.reserve(channels.size());
  for (double c : channels) {
    // The finiteness and range tests also guard the cast to int, which is undefined for NaN or
    // huge values.
    const bool whole = std::isfinite(c) && c == std::round(c) && c >= 1 && c <= erd::kChannels;
    out.keV.push_back(whole ? erd::channelEnergy(cal, static_cast<int>(c)) * 1000 : std::nan(""));
  }
  return out;
}

// The index goes first so that elements sharing a label each get their own row; the label search
// serves a table in another order.
double surfaceEnergyOf(const SurfaceEnergies& table, int index, const QString& label) {
  if (index >= 0 && index < table.rows.size() && table.rows.at(index).label == label)
    return table.rows.at(index).energyKeV;
  for (const SurfaceEnergyRow& r : table.rows)
    if (r.label == label) return r.energyKeV;
  return std::nan("");
}

std::vector<double> lineChannels(std::size_t lines) {
  std::vector<double> c(lines);
  for (std::size_t i = 0; i < lines; ++i) c[i] = static_cast<double>(i + 1);
  return c;
}
