// What the time-of-flight–energy window remembers between sessions, in
// ombrel.tofe beside ombrel.ini: the telescope's calibrations and foils and
// the per-element choices, in the words of the erdtofe command's options.
//
//     tofe telescope 1
//     tof 0.02 5 0.684
//     energy 5 0
//     foil1 C 10
//     foil2 C 5
//     window C 2
//     from-detector SI
//     efficiency OX oxygen.eff
//
// The first line names the format and its version; a foil without an
// element is left out; "#" starts a comment line.
#pragma once

#include <map>
#include <string>

#include "spectrumset.h"

namespace tofe {

struct TelescopeSettings {
  Telescope telescope;
  std::map<std::string, EnergySource> source;  // element symbol -> where its energies come from
  std::map<std::string, std::string> efficiencyFile;  // element symbol -> file
};

std::string formatTelescopeSettings(const TelescopeSettings& s);
// False, with the line named in `error`, when the text does not read; `s` is
// then unchanged.
bool parseTelescopeSettings(const std::string& text, TelescopeSettings& s, std::string& error);

}  // namespace tofe
