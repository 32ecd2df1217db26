#include "TelescopeSettings.h"

#include <charconv>
#include <sstream>

#include "deckrules.h"

namespace tofe {

namespace {

// The shortest text that reads back to the same double.
std::string shortest(double v) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

void foilLine(std::ostringstream& o, const char* key, const Foil& f) {
  if (!f.element.empty()) o << key << ' ' << f.element << ' ' << shortest(f.thickness) << '\n';
}

}  // namespace

std::string formatTelescopeSettings(const TelescopeSettings& s) {
  std::ostringstream o;
  o << "tofe telescope 1\n";
  o << "tof " << shortest(s.telescope.tof.a) << ' ' << shortest(s.telescope.tof.b) << ' '
    << shortest(s.telescope.tof.length) << '\n';
  o << "energy " << shortest(s.telescope.energy.slope) << ' ' << shortest(s.telescope.energy.zero)
    << '\n';
  foilLine(o, "foil1", s.telescope.firstFoil);
  foilLine(o, "foil2", s.telescope.secondFoil);
  foilLine(o, "window", s.telescope.window);
  for (const auto& [element, source] : s.source)
    if (source == EnergySource::EnergyDetector) o << "from-detector " << element << '\n';
  for (const auto& [element, file] : s.efficiencyFile)
    if (!file.empty()) o << "efficiency " << element << ' ' << file << '\n';
  return o.str();
}

bool parseTelescopeSettings(const std::string& text, TelescopeSettings& s, std::string& error) {
  TelescopeSettings r;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  bool named = false;
  while (std::getline(in, line)) {
    ++n;
    std::istringstream items(line);
    std::string key;
    if (!(items >> key) || key[0] == '#') continue;
    auto bad = [&](const std::string& why) {
      error = "ombrel.tofe: line " + std::to_string(n) + ": " + why;
      return false;
    };
    if (!named) {
      std::string word;
      int version = 0;
      if (key != "tofe" || !(items >> word >> version) || word != "telescope" || version != 1)
        return bad("not a telescope file (\"tofe telescope 1\")");
      named = true;
      continue;
    }
    bool ok = true;
    if (key == "tof") {
      ok = static_cast<bool>(items >> r.telescope.tof.a >> r.telescope.tof.b >>
                             r.telescope.tof.length);
    } else if (key == "energy") {
      ok = static_cast<bool>(items >> r.telescope.energy.slope >> r.telescope.energy.zero);
    } else if (key == "foil1" || key == "foil2" || key == "window") {
      Foil& f = key == "foil1"   ? r.telescope.firstFoil
                : key == "foil2" ? r.telescope.secondFoil
                                 : r.telescope.window;
      ok = static_cast<bool>(items >> f.element >> f.thickness);
    } else if (key == "from-detector") {
      std::string element;
      ok = static_cast<bool>(items >> element);
      if (ok) r.source[erd::deckSymbol(element)] = EnergySource::EnergyDetector;
    } else if (key == "efficiency") {
      std::string element, file;
      ok = static_cast<bool>(items >> element);
      std::getline(items >> std::ws, file);
      ok = ok && !file.empty();
      if (ok) r.efficiencyFile[erd::deckSymbol(element)] = file;
    } else {
      return bad("unknown item '" + key + "'");
    }
    if (!ok) return bad("'" + key + "' is incomplete");
  }
  if (!named) {
    error = "ombrel.tofe: empty";
    return false;
  }
  s = r;
  return true;
}

}  // namespace tofe
