// The rules of the input deck that every program reading or writing one
// shares (the engine, the simulator, the setup files and the shell's check
// before a run): its limits, the form of an element symbol and the names of
// the profile files a run leaves. No Qt here.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace erd {

constexpr int kMaxIterations = 9;         // refinement iterations of modes 1..9
constexpr int kMaxDetectedElements = 30;  // detected elements of a deck (mode 0)
constexpr int kMaxElementsInRun = 20;     // all elements, modes other than 0
constexpr int kMaxStrata = 15;            // strata of mode -3
constexpr int kChannels = 1024;           // spectrum channels 1..1024

template <typename T, int N>
using Arr1 = std::array<T, N + 1>;  // 1-based array of N elements

// The physical ranges of the deck's values: a value outside describes no
// experiment, and the deck is rejected (deckvalues.h).
constexpr double kMinMass = 0.5, kMaxMass = 300;     // atom masses, u
constexpr double kMinRatio = 1e-6, kMaxRatio = 1e6;  // detection ratios
constexpr double kMinAngle = 0.01;                   // degrees from the surface
constexpr double kMaxAbsorber = 1e6;                 // absorber foils, depth unit
constexpr double kMaxZeroPerBeamEnergy = 1000;       // |zero offset| in keV per MeV of beam
constexpr int kMinZ = 1, kMaxZ = 92;                 // atomic numbers of the element table

// An element symbol in the deck's form, the one the element table holds
// (elements.h) and the engine compares exactly: letters a-z upper-cased, a
// one-character symbol followed by "X" ("h" -> "HX", "Si" -> "SI"). Bytes
// other than a-z are kept as they are (no blanks dropped, nothing cut, a
// UTF-8 character kept whole and counted by its bytes); readers of the
// deck's fixed-width fields drop the fields' trailing blanks before.
std::string deckSymbol(std::string_view symbol);

// Pass mark of the profile files a pass writes: 'P', 'C', 'S' in the matrix
// modes -1, -2, -3; otherwise the pass number, '0' for the first conversion
// and '1' to '9' for the iterations.
char passMark(int mode, int pass);

// Profile file name of a spectrum: the prefix (the pass mark: "0", the
// iteration digit, "P", "C" or "S"), the spectrum name (trailing blanks
// dropped) without its last four characters, then ".PRO".
std::string profileFileName(const std::string& prefix, const std::string& spectrumName);

}  // namespace erd
