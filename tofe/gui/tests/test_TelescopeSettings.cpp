// The window's remembered telescope: written and read back, and refused
// naming the line.
#include "TelescopeSettings.h"

#include <gtest/gtest.h>

// Settings are formatted, checked as text and parsed back. The second foil is left unset and gets
// no line in the text, so it must come back with an empty element.
TEST(TelescopeSettings, WrittenAndReadBack) {
  tofe::TelescopeSettings s;
  s.telescope.tof = {0.0213, -4.75, 0.684};
  s.telescope.energy = {5.125, -12};
  s.telescope.firstFoil = {"C", 10};
  s.telescope.window = {"SI", 0.5};
  s.source["SI"] = tofe::EnergySource::EnergyDetector;
  // Time of flight is not written, so the text has a line for SI alone and the parsed source map
  // holds one entry.
  s.source["HX"] = tofe::EnergySource::TimeOfFlight;
  s.efficiencyFile["OX"] = "eff/oxygen 2.eff";
  const std::string text = tofe::formatTelescopeSettings(s);
  EXPECT_EQ(
      text,
      "tofe telescope 1\ntof 0.0213 -4.75 0.684\nenergy 5.125 -12\nfoil1 C 10\nwindow SI 0.5\n"
      "from-detector SI\nefficiency OX eff/oxygen 2.eff\n");
  tofe::TelescopeSettings r;
  std::string error;
  // A comment line before the header must not keep the header from being recognised.
  ASSERT_TRUE(tofe::parseTelescopeSettings("# kept by the window\n" + text, r, error)) << error;
  EXPECT_EQ(r.telescope.tof.a, 0.0213);
  EXPECT_EQ(r.telescope.tof.b, -4.75);
  EXPECT_EQ(r.telescope.energy.zero, -12);
  EXPECT_EQ(r.telescope.firstFoil.element, "C");
  EXPECT_TRUE(r.telescope.secondFoil.element.empty());
  EXPECT_EQ(r.telescope.window.thickness, 0.5);
  EXPECT_EQ(r.source.size(), 1u);
  EXPECT_EQ(r.source.at("SI"), tofe::EnergySource::EnergyDetector);
  EXPECT_EQ(r.efficiencyFile.at("OX"), "eff/oxygen 2.eff");
}

TEST(TelescopeSettings, RefusedNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "ombrel.tofe: empty"},
      {"tofe selections 1\n", "ombrel.tofe: line 1: not a telescope file (\"tofe telescope 1\")"},
      {"tofe telescope 1\ntof 0.02 5\n", "ombrel.tofe: line 2: 'tof' is incomplete"},
      {"tofe telescope 1\n\nlength 3\n", "ombrel.tofe: line 3: unknown item 'length'"},
      {"tofe telescope 1\nefficiency OX\n", "ombrel.tofe: line 2: 'efficiency' is incomplete"},
  };
  for (const Case& c : cases) {
    tofe::TelescopeSettings s;
    // A value no case contains. The incomplete tof line starts with 0.02, so a parser writing
    // straight into the caller's settings would lose the 7.
    s.telescope.tof.a = 7;
    std::string error;
    EXPECT_FALSE(tofe::parseTelescopeSettings(c.text, s, error)) << c.text;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(s.telescope.tof.a, 7);  // unchanged
  }
}
