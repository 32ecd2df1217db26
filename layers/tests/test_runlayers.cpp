// The layers of the bundled example's run: a run with results tables, its
// proposed stack and table against the sample it was simulated from, and
// the erdlayers command's CSV.
#include "runlayers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../ERD/tests/scratch_dir.h"

namespace fs = std::filesystem;

namespace {
const fs::path kExamples = EXAMPLES_DIR;
const fs::path kShared = OMBREL_SHARED_DATA;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ExampleRun : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = erd_test::scratchDir();
    fs::copy(kExamples / "wd", dir / "wd", fs::copy_options::recursive);
    for (const char* f : {"Ombrel.exp", "sample.txt"}) fs::copy_file(kExamples / f, dir / f);
    for (const char* f : {"SCOEF.95A", "SCOEF.95B"}) fs::copy_file(kShared / f, dir / f);
    ASSERT_EQ(std::system(("cd '" + dir.string() + "' && '" + TARVEX_BIN +
                           "' --csv < Ombrel.exp > /dev/null")
                              .c_str()),
              0);
    fs::current_path(dir);
  }
};
}  // namespace

TEST_F(ExampleRun, ProposedLayersAndTheirAreasMatchTheSample) {
  erd::layers::FinishedRun run;
  std::string error;
  ASSERT_TRUE(erd::layers::readFinishedRun("Ombrel.exp", run, error)) << error;
  EXPECT_EQ(run.profiles.monitorCounts, 299083);
  ASSERT_EQ(run.profiles.elements.size(), 3u);
  const std::vector<double> b = erd::layers::proposeBoundaries(run.profiles);
  // Surface, H-rich top (20; spread by the 20 keV resolution of H), oxide end
  // (200), end of the converted depth.
  ASSERT_EQ(b.size(), 4u);
  EXPECT_NEAR(b[1], 20, 2.5);
  EXPECT_NEAR(b[2], 200, 2);
  const auto rows = erd::layers::layerTable(run.profiles, erd::layers::layersBetween(b, 2.2));
  // The oxide's O: 180E16 at/cm2 x 0.66 of the sample; the engine reads the
  // example about 1 % low (the monitor window's width, see examples/README.md).
  const double o = rows[1].elements[1].areal.value / (rows[1].thickness / 180);
  EXPECT_NEAR(o / (180e16 * 0.66), 1, 0.02);
  EXPECT_NEAR(rows[1].elements[1].atPercent.value, 66.0, 0.7);
  EXPECT_GT(rows[1].elements[1].areal.sigma, 0);
  EXPECT_LT(rows[1].elements[1].areal.sigma / rows[1].elements[1].areal.value, 0.01);
}

TEST_F(ExampleRun, CommandWritesTheTableOfTheSampleLayers) {
  ASSERT_EQ(std::system(("'" + std::string(ERDLAYERS_BIN) +
                         "' --sample sample.txt --density 2.2 --out layers.csv Ombrel.exp 2> err")
                            .c_str()),
            0)
      << readFile("err");
  std::istringstream csv(readFile("layers.csv"));
  std::string line;
  std::vector<std::string> rows;
  std::string header;
  while (std::getline(csv, line)) {
    if (line.rfind("#", 0) == 0) continue;
    if (header.empty())
      header = line;
    else
      rows.push_back(line);
  }
  const std::string head =
      "layer,top [E16 at/cm2],bottom [E16 at/cm2],thickness [E16 at/cm2],thickness [1e15 "
      "at/cm2],thickness [ug/cm2],density [g/cm3],thickness [nm],HX areal [at/cm2],HX areal "
      "sigma [at/cm2],HX concentration [fraction of monitor],HX concentration sigma [fraction of "
      "monitor],HX [at.%],HX sigma [at.%],OX areal [at/cm2],";
  EXPECT_EQ(header.substr(0, head.size()), head);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].substr(0, 30), "2,20,200,180,1800,59.2127,2.2,");
  EXPECT_NE(readFile("layers.csv").find("# layers of the sample description sample.txt\n"),
            std::string::npos);
  EXPECT_NE(std::system(("'" + std::string(ERDLAYERS_BIN) + "' missing.exp 2> err").c_str()), 0);
}
