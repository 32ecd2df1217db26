// The tables the physics fills by channel: a spectrum's or a profile's
// values by channel, the sample matrix's columns with their composition
// edges, and the detector calibration tables. Arrays are 1-based as in the
// physics notation (channel 1..1024, element index 1..30).
#pragma once

#include <array>

#include "deckrules.h"
#include "stoppingdata.h"

namespace erd {

constexpr int kTableSize = 500;  // energy-depth table entries 1..500

// One value per channel 1..1024: a spectrum's counts by detector channel,
// or a profile's concentrations by depth channel.
using Channels = Arr1<int, kChannels>;

// The scale of the engine's concentrations: an atomic fraction of 1 is held
// as 10000 in the matrix columns, the plateaus of the composition edges and
// the profile files.
constexpr int kConcScale = 10000;

// The sample matrix's columns, conc[depth channel][element]: atomic
// fraction x kConcScale.
using ConcTable = std::array<Arr1<int, kMaxElements>, kChannels + 1>;

struct SampleMatrix {  // sample matrix, conc[depth channel][element]
  ConcTable conc{};    // atomic fraction x kConcScale
};

struct MatrixEdges {                // composition edges
  Arr1<int, kMaxElements> ledge{};  // depth channel of the plateau's start
  Arr1<int, kMaxElements> cedge{};  // plateau concentration, atomic fraction x kConcScale
  Arr1<int, kMaxElements> lcut{};   // depth channel from which the element is absent
  // Deepest depth channel the element's last conversion filled from its
  // energy-depth table (0 before any conversion); deeper channels are 0
  // because the table ended there, not because the element is absent.
  Arr1<int, kMaxElements> lconv{};
};

struct CalibrationTables {  // non-linear calibration tables, ecal[channel][element]
  std::array<Arr1<double, kMaxElements>, kChannels + 1> ecal{};  // particle energy, MeV
  Arr1<double, kChannels> ecalm{};                               // the monitor's, MeV
  Arr1<int, kMaxElements> ichan{};  // surface-edge channel of each element
};

}  // namespace erd
