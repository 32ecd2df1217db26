// Surface edges by the engine: K x the beam energy without a foil, less the
// foil's loss behind one.
#include "SurfaceEdges.h"

#include <gtest/gtest.h>

#include "kinematics.h"
#include "simulator.h"

TEST(SurfaceEdges, KTimesTheBeamEnergyLessTheFoil) {
  erd::RunInput deck;
  std::string error;
  ASSERT_TRUE(erd::sim::readDeckFile(OMBREL_SOURCE_DIR "/examples/Ombrel.exp", deck, error))
      << error;
  ASSERT_EQ(deck.nele, 3);
  std::vector<tofe::SurfaceEdge> bare, behind;
  ASSERT_TRUE(tofe::surfaceEdges(deck, tofe::Foil{}, OMBREL_SHARED_DATA "/", bare, error)) << error;
  ASSERT_TRUE(tofe::surfaceEdges(deck, tofe::Foil{"C", 10}, OMBREL_SHARED_DATA "/", behind, error))
      << error;
  ASSERT_EQ(bare.size(), 3u);
  ASSERT_EQ(behind.size(), 3u);
  const double masses[] = {1, 16, 28};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bare[i].mass, masses[i]);
    // Cl 35 at 30 MeV, 15 degrees in, 30 degrees out.
    const double k =
        erd::kinematicFactor(35, masses[i], masses[i], 15 / erd::kDegree, 30 / erd::kDegree);
    EXPECT_NEAR(bare[i].energy, k * 30000, 1e-6 * k * 30000);
    EXPECT_LT(behind[i].energy, bare[i].energy);
    EXPECT_GT(behind[i].energy, 0.5 * bare[i].energy);
  }
  // Heavier recoils lose more in the foil.
  EXPECT_LT(bare[0].energy - behind[0].energy, bare[2].energy - behind[2].energy);
  EXPECT_EQ(bare[1].element, "OX");
}
