// From events and selections to the engine's spectrum files and the deck
// records that read them: the one way the time-of-flight–energy window and
// the erdtofe command make spectra.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "runinput.h"
#include "selection.h"
#include "selectionspectrum.h"

namespace tofe {

// What a particle crossed before its energy was taken (thicknesses in the
// deck's depth unit): the first timing foil before the time of flight ends,
// both foils and the detector's window before the energy detector.
struct Foil {
  std::string element;  // "" = none
  double thickness = 0;
};
struct Telescope {
  TofCalibration tof;
  EnergyCalibration energy;
  Foil firstFoil, secondFoil, window;
};

struct SpectrumOptions {
  Telescope telescope;
  std::map<std::string, EnergySource> source;  // per element symbol; default time of flight
  std::map<std::string, const Efficiency*> efficiency;  // per element symbol
};

// One element (isotope): its selections merged into one spectrum.
struct ElementSpectrum {
  std::string element;          // "HX"
  double mass = 0;              // u
  std::vector<int> selections;  // indices into the selections
  std::string file;             // "H1.SPE"; the unweighted one "H1-UNWEIGHTED.SPE"
  EnergySource source = EnergySource::TimeOfFlight;
  bool weighted = false;
  MadeSpectrum spectrum;
  long overlapped = 0;  // events its selections hold that an earlier selection took
};

struct SpectrumSet {
  std::vector<ElementSpectrum> spectra;  // in the order of their first selection
  std::string error;
  bool ok() const { return error.empty(); }
};

// The request of one element's spectrum: its energy source and efficiency
// from the options, the telescope's calibrations; an error (left in `error`)
// when the source's calibration is missing.
SpectrumRequest spectrumRequest(const SpectrumOptions& options, const std::string& element,
                                double mass, std::string& error);

SpectrumSet makeSpectra(const std::vector<Event>& events, const std::vector<Selection>& selections,
                        const SpectrumOptions& options, int threads = 0);

// The absorber of a spectrum's element: one element, the thicknesses of what
// it crossed added; an error when they are of different elements.
bool absorberOf(const Telescope& t, EnergySource source, Foil& absorber, std::string& error);

// Writes the spectra (and the unweighted ones where weighted) into `dir`
// (ending in "/"); the first failure named in `error`.
bool writeSpectra(const SpectrumSet& set, const std::string& dir, std::string& error);

// The deck with each element and the monitor that a spectrum matches (the
// symbol, the mass within 0.5 u) reading it: spectrum file, slope, zero, arho
// 0, absorber; the monitor window carried to the same energies. Notes on
// what was matched and what was not go into `notes`.
bool fillDeck(erd::RunInput& deck, const SpectrumSet& set, const Telescope& t,
              std::vector<std::string>& notes, std::string& error);

}  // namespace tofe
