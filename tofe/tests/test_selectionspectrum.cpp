/*
 * Checks how owned events become a 1024-channel spectrum: the choice of slope, the binning around
 * channel centres, the weighting by efficiency and the reading of its table. The last test covers
 * the foils a particle crosses before its energy is measured, which depend on where that energy
 * comes from.
 */
#include "selectionspectrum.h"

#include <gtest/gtest.h>

#include <cmath>

#include "spectrumset.h"

TEST(SelectionSpectrum, NiceSlopes) {
  // Slopes go up, never down, to 1, 2, 2.5 or 5 times a power of ten, so the spectrum still fits
  // its channels; a slope that is already such a number stays.
  const std::pair<double, double> cases[] = {{0.6, 1}, {1, 1},    {1.01, 2},     {2.2, 2.5},
                                             {3, 5},   {7.5, 10}, {0.013, 0.02}, {160, 200}};
  for (const auto& [raw, nice] : cases) EXPECT_DOUBLE_EQ(tofe::niceSlope(raw), nice) << raw;
}

TEST(SelectionSpectrum, BinsEnergiesAsTheEngineCentresItsChannels) {
  // Energy-detector channels 100..1100 at 2 keV/ch from 50 keV: 250..2250 keV.
  std::vector<tofe::Event> events;
  std::vector<std::int16_t> owner;
  for (int c = 100; c <= 1100; ++c) {
    events.push_back({5, c});
    // Even and odd channels belong to different selections, and the request below names both, so
    // their events must be merged into one spectrum.
    owner.push_back(c % 2 == 0 ? 0 : 1);
  }
  events.push_back({5, 0});  // E = 50 keV of selection 2: not binned here
  owner.push_back(2);
  tofe::SpectrumRequest r;
  r.source = tofe::EnergySource::EnergyDetector;
  r.energy = {2, 50};
  const tofe::MadeSpectrum s = tofe::makeSpectrum(events, owner, {0, 1}, r);
  ASSERT_TRUE(s.ok()) << s.error;
  EXPECT_EQ(s.slope, 2.5);  // 2250 keV over 1000 channels, rounded up
  EXPECT_EQ(s.zero, 0);
  EXPECT_EQ(s.events, 1001);
  long total = 0;
  // Channels count from 1 while the vectors start at 0, hence k - 1 in the index and in the
  // centre.
  for (int k = 1; k <= 1024; ++k) {
    const long n = s.unweighted[static_cast<std::size_t>(k - 1)];
    total += n;
    if (n == 0) continue;
    // Every event lies within half a channel of its channel's centre.
    const double centre = s.zero + (k - 1) * s.slope;
    for (const tofe::Event& e : events) {
      // Finds the events of channel k by the nearest centre: 252 keV / 2.5 = 100.8 rounds to 101,
      // so channel 102, whose centre is 252.5 keV. The small allowance covers rounding at the
      // half-channel limit.
      if (std::lround((r.energy.energy(e.energy) - s.zero) / s.slope) + 1 == k) {
        EXPECT_LE(std::fabs(r.energy.energy(e.energy) - centre), s.slope / 2 + 1e-9);
      }
    }
  }
  EXPECT_EQ(total, 1001);
  EXPECT_EQ(s.counts, s.unweighted);
  // A selection that owns no event is an error, not an empty spectrum.
  EXPECT_FALSE(tofe::makeSpectrum(events, owner, {3}, r).ok());
}

TEST(SelectionSpectrum, EfficiencyWeighsEventsAndKeepsTheCounts) {
  const tofe::EfficiencyRead eff = tofe::parseEfficiency("# keV eff\n1000 0.5\n2000 1\n", "h.eff");
  ASSERT_TRUE(eff.ok()) << eff.error;
  EXPECT_DOUBLE_EQ(eff.efficiency.at(1500), 0.75);
  // Below the table its first value holds; between two points the efficiency is interpolated
  // linearly.
  EXPECT_DOUBLE_EQ(eff.efficiency.at(500), 0.5);
  std::vector<tofe::Event> events(400, {0, 1000});  // 1000 keV: weight 2
  events.push_back({0, 3000});                      // beyond the table
  const std::vector<std::int16_t> owner(events.size(), 0);
  tofe::SpectrumRequest r;
  r.source = tofe::EnergySource::EnergyDetector;
  r.energy = {1, 0};
  // The request keeps only a pointer, so the table must live until makeSpectrum returns.
  r.efficiency = &eff.efficiency;
  const tofe::MadeSpectrum s = tofe::makeSpectrum(events, owner, {0}, r);
  long weighted = 0, counted = 0;
  for (int k = 0; k < 1024; ++k) {
    weighted += s.counts[static_cast<std::size_t>(k)];
    counted += s.unweighted[static_cast<std::size_t>(k)];
  }
  EXPECT_EQ(counted, 401);
  // 400 events of weight 1 / 0.5 = 2 and one of weight 1, taken from the table's last value, make
  // 801. The event beyond the table is still counted, and reported apart.
  EXPECT_EQ(weighted, 801);
  EXPECT_EQ(s.outsideEfficiency, 1);

  const std::pair<const char*, const char*> bad[] = {
      {"1000 0\n", "h.eff: line 1: an efficiency above 0 and at most 1"},
      {"1000 0.5\n900 0.6\n", "h.eff: line 2: energies must increase"},
      {"1000\n", "h.eff: line 1: two numbers, energy (keV) and efficiency"},
      {"# none\n", "h.eff: no efficiency in the file"},
  };
  for (const auto& [text, error] : bad)
    EXPECT_EQ(tofe::parseEfficiency(text, "h.eff").error, error);
}

TEST(SpectrumSet, AbsorberOfWhatTheParticleCrossed) {
  tofe::Telescope t;
  t.firstFoil = {"C", 1.5};
  t.secondFoil = {"c", 2.0};
  // A window of zero thickness is ignored, so its differing element does no harm until it is given
  // a thickness below.
  t.window = {"SI", 0};
  tofe::Foil a;
  std::string error;
  // The time of flight is measured behind the first foil only, so just its 1.5 counts; at the
  // energy detector both foils do, 1.5 + 2.0 = 3.5.
  ASSERT_TRUE(tofe::absorberOf(t, tofe::EnergySource::TimeOfFlight, a, error));
  EXPECT_EQ(a.element, "CX");
  EXPECT_EQ(a.thickness, 1.5);
  ASSERT_TRUE(tofe::absorberOf(t, tofe::EnergySource::EnergyDetector, a, error));
  EXPECT_EQ(a.thickness, 3.5);
  t.window = {"SI", 10};
  EXPECT_FALSE(tofe::absorberOf(t, tofe::EnergySource::EnergyDetector, a, error));
  EXPECT_EQ(error, "the foils are of CX and SI: the deck holds one absorber element per detector");
}
