#include "layertable.h"

#include <gtest/gtest.h>

#include <cmath>

using erd::layers::ElementProfile;
using erd::layers::Layer;
using erd::layers::RunProfiles;

namespace {
// A film of `film` steps on a substrate: O 2/3 and Si 1/3 in the film, Si 1
// below, 100 channels converted; counts proportional to the concentration.
RunProfiles oxideOnSilicon(double film, bool perMass = false) {
  RunProfiles r;
  r.step = 10;
  r.perMass = perMass;
  r.monitorCounts = 1e5;
  ElementProfile o{"OX", 15.995, {}, {}}, si{"SI", 28.086, {}, {}};
  for (int k = 1; k <= 100; ++k) {
    const double top = (k - 6), bottom = top + 1;
    const double inFilm = k < 6 ? 0 : std::clamp(film - top, 0.0, 1.0) / (bottom - top);
    const double below = k < 6 ? 0 : 1 - inFilm;
    o.conc.push_back(2.0 / 3 * inFilm);
    si.conc.push_back(1.0 / 3 * inFilm + below);
    o.counts.push_back(1000 * o.conc.back());
    si.counts.push_back(1000 * si.conc.back());
  }
  r.elements = {o, si};
  return r;
}
}  // namespace

TEST(LayerBoundaries, SurfaceFilmEdgeAndEndOfTheConvertedDepth) {
  for (double film : {20.0, 20.5, 33.25}) {
    const std::vector<double> b = erd::layers::proposeBoundaries(oxideOnSilicon(film));
    ASSERT_EQ(b.size(), 3u) << film;
    EXPECT_EQ(b[0], 0);
    EXPECT_NEAR(b[1], film * 10, 1.0) << film;  // the half-height of the O and Si edges
    EXPECT_EQ(b[2], 950);                       // the bottom of channel 100
  }
}

TEST(LayerTable, ThicknessAreasAndConcentrationsOfAFilm) {
  const RunProfiles run = oxideOnSilicon(20);
  const std::vector<erd::layers::LayerRow> rows =
      erd::layers::layerTable(run, {Layer{0, 200, 2.2}, Layer{200, 950, 0}});
  ASSERT_EQ(rows.size(), 2u);
  const auto& film = rows[0];
  EXPECT_DOUBLE_EQ(film.thickness, 200);
  EXPECT_DOUBLE_EQ(film.atoms, 2000);  // 10^15 at/cm2
  EXPECT_NEAR(film.meanAtomMass, (2 * 15.995 + 28.086) / 3, 1e-9);
  // 2e18 atoms of mean mass 20.03 u: 66.5 ug/cm2, 302 nm at 2.2 g/cm3.
  EXPECT_NEAR(film.mass, 2e18 * film.meanAtomMass / 6.02214076e23 * 1e6, 1e-9);
  EXPECT_NEAR(film.nanometres, film.mass * 1e-6 / 2.2 * 1e7, 1e-9);
  EXPECT_NEAR(film.elements[0].areal.value, 2e18 * 2 / 3, 1e6);
  EXPECT_NEAR(film.elements[1].areal.value, 2e18 / 3, 1e6);
  EXPECT_NEAR(film.elements[0].relative.value, 2.0 / 3, 1e-12);
  EXPECT_NEAR(film.elements[0].atPercent.value, 100 * 2.0 / 3, 1e-9);
  EXPECT_EQ(rows[1].nanometres, 0);
  EXPECT_NEAR(rows[1].elements[1].relative.value, 1, 1e-12);
  EXPECT_NEAR(rows[1].elements[0].areal.value, 0, 1e-3);
}

TEST(LayerTable, CountingUncertaintyKeepsTheMonitorShareWhole) {
  // O: 20 channels of 2/3 with 666.7 counts each; sum c w = 20 x 10 x 2/3.
  const RunProfiles run = oxideOnSilicon(20);
  const auto row = erd::layers::layerTable(run, {Layer{0, 200, 0}})[0];
  const double s = 200 * 2.0 / 3;
  const double channels = 20 * std::pow(10 * 2.0 / 3, 2) / (1000 * 2.0 / 3);
  const double expected = std::sqrt(channels + s * s / 1e5);
  EXPECT_NEAR(row.elements[0].relative.sigma * 200, expected, 1e-9);
  // Averaging the monitor away would give sqrt(channels + 20 (s/20)^2 / 1e5).
  EXPECT_GT(row.elements[0].relative.sigma * 200,
            std::sqrt(channels + 20 * std::pow(s / 20, 2) / 1e5) * 1.01);
  // The at.% does not depend on the monitor.
  RunProfiles other = run;
  other.monitorCounts = 10;
  EXPECT_DOUBLE_EQ(
      erd::layers::layerTable(other, {Layer{0, 200, 0}})[0].elements[0].atPercent.sigma,
      row.elements[0].atPercent.sigma);
}

TEST(LayerTable, PerMassDepthsCountAtomsThroughTheLayersMeanMass) {
  // In ug/cm2 the concentrations carry a common factor per depth: scale them.
  RunProfiles run = oxideOnSilicon(20, true);
  for (auto& e : run.elements)
    for (double& c : e.conc) c *= 1.4;
  const auto row = erd::layers::layerTable(run, {Layer{0, 200, 0}})[0];
  EXPECT_DOUBLE_EQ(row.mass, 200);
  const double mean = (2 * 15.995 + 28.086) / 3;
  const double atoms = 200e-6 * 6.02214076e23 / mean;
  EXPECT_NEAR(row.atoms, atoms / 1e15, 1e-6);
  EXPECT_NEAR(row.elements[0].areal.value / atoms, 2.0 / 3, 1e-12);
  EXPECT_NEAR(row.elements[0].atPercent.value, 100 * 2.0 / 3, 1e-9);
}
