// The rules of the input deck that every program reading or writing one
// shares (the engine, the simulator, the setup files and the shell's check
// before a run): its limits and the names of the profile files a run leaves.
// No Qt here.
#pragma once

#include <string>

namespace erd {

constexpr int kMaxIterations = 9;         // refinement iterations of modes 1..9
constexpr int kMaxDetectedElements = 30;  // detected elements of a deck (mode 0)
constexpr int kMaxElementsInRun = 20;     // all elements, modes other than 0
constexpr int kMaxStrata = 15;            // strata of mode -3

// Profile file name of a spectrum: the prefix (the pass mark: "0", the
// iteration digit, "P", "C" or "S"), the spectrum name (trailing blanks
// dropped) without its last four characters, then ".PRO".
std::string profileFileName(const std::string& prefix, const std::string& spectrumName);

}  // namespace erd
