// The energy spectrum of a selection's events, binned as the engine reads
// spectra: 1024 channels of a linear calibration, channel k centred at
// zero + (k - 1) x slope (keV). The energy comes from the time of flight
// (with the selection's mass) or from the energy detector; a detection
// efficiency, where given, weighs each event by 1 / efficiency(E).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "listmodeevents.h"
#include "tofcalibration.h"

namespace tofe {

constexpr int kSpectrumChannels = 1024;

// Detection efficiency against energy: a two-column text file, energy (keV)
// and efficiency (above 0, at most 1), energies increasing; "#" comments.
// Linear between its points; outside them the nearest end's value.
struct Efficiency {
  std::vector<double> energy, value;
  double at(double e) const;
  bool covers(double e) const {
    return !energy.empty() && e >= energy.front() && e <= energy.back();
  }
};
struct EfficiencyRead {
  Efficiency efficiency;
  std::string error;
  bool ok() const { return error.empty(); }
};
EfficiencyRead parseEfficiency(const std::string& text, const std::string& name);
EfficiencyRead readEfficiency(const std::string& path);

enum class EnergySource { TimeOfFlight, EnergyDetector };

struct SpectrumRequest {
  EnergySource source = EnergySource::TimeOfFlight;
  double mass = 0;  // u, of the selection's recoils
  TofCalibration tof;
  EnergyCalibration energy;
  const Efficiency* efficiency = nullptr;  // none: every event counts 1
};

struct MadeSpectrum {
  double slope = 0, zero = 0;                    // keV; channel k centred at zero + (k - 1) x slope
  std::array<long, kSpectrumChannels> counts{};  // weighted, rounded to whole counts
  std::array<long, kSpectrumChannels> unweighted{};  // the events themselves
  long events = 0;                                   // events binned
  long unphysical = 0;                               // events without a positive energy (left out)
  long outsideEfficiency = 0;  // events beyond the efficiency table's energies
  std::string error;
  bool ok() const { return error.empty(); }
};

// The energy (keV) an event has by the request; 0 where it has none.
double eventEnergy(const Event& e, const SpectrumRequest& r);

// A slope of 1, 2, 2.5 or 5 times a power of ten at least `raw`.
double niceSlope(double raw);

// The spectrum of the events whose owner (assignEvents) is one of
// `selections` (the polygons of one element), with a calibration from 0 keV
// (zero 0) whose slope puts the highest energy at or below channel 1001.
MadeSpectrum makeSpectrum(const std::vector<Event>& events, const std::vector<std::int16_t>& owner,
                          const std::vector<int>& selections, const SpectrumRequest& r);

// Writes the engine's spectrum file (1024 lines "channel count", replaced
// whole); false when it cannot be written.
bool writeSpectrumFile(const std::string& path, const std::array<long, kSpectrumChannels>& counts);

}  // namespace tofe
