// The layer editing model and the table text, without a display.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "LayerStack.h"
#include "LayerTableText.h"

namespace {

// Checks the editing of layer boundaries and densities, the saving and restoring of that state,
// and the text a layer table is copied as. Each row of the edit table gives a starting stack, one
// edit and the stack expected after it, and a single parameterised test runs them all. The later
// tests build their state or finished run by hand and compare what comes back, including what is
// refused.
struct EditCase {
  const char* name;
  // Depths from the top down. N boundaries enclose N - 1 layers, so {0, 20, 200} goes with two
  // densities.
  std::vector<double> boundaries;
  std::vector<double> densities;  // of the starting layers
  // Returns what the edit under test returned, which is compared with the changed field below.
  std::function<bool(LayerStack&)> edit;
  bool changed;
  std::vector<double> wantBoundaries;
  std::vector<double> wantDensities;
};

// The fixture adds nothing of its own; it ties the parameter type to the suite name that TEST_P
// and the instantiation must share.
class LayerStackEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(LayerStackEdit, BoundariesAndDensitiesFollow) {
  const EditCase& c = GetParam();
  LayerStack s;
  // Every layer starts at density 0 and the stack is marked as proposed; the loop then gives each
  // layer its own density, so a wrong merge or split shows in the numbers.
  s.reset(c.boundaries, 0, true);
  for (std::size_t k = 0; k < c.densities.size(); ++k)
    ASSERT_TRUE(s.setDensity(int(k), c.densities[k]));
  EXPECT_EQ(c.edit(s), c.changed);
  EXPECT_EQ(s.boundaries(), c.wantBoundaries);
  EXPECT_EQ(s.densities(), c.wantDensities);
  // The starting densities were set after the reset, yet a refused edit must still find the stack
  // proposed. So setDensity leaves the mark alone, while a successful add, remove or move clears
  // it.
  EXPECT_EQ(s.proposed(), !c.changed);
}

// Densities follow position, not the boundary that moved. Moving 20 to 150 in {0, 20, 100, 200}
// sorts to {0, 100, 150, 200} with 1, 2, 3 unchanged; moving it to 100 leaves two layers with 1
// and 2, and the 3 drops out. Removing the boundary at 100 instead joins 20 to 200 under density
// 2. The density case joins two refusals with ||, so it gives false only if both the negative
// value and layer 2 of a two-layer stack are refused. The last argument makes test names from the
// case names, which must therefore be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Edits, LayerStackEdit,
    ::testing::Values(EditCase{"AddSplitsTheLayerThatHoldsIt",
                               {0, 20, 200},
                               {2.0, 2.2},
                               [](LayerStack& s) { return s.add(100); },
                               true,
                               {0, 20, 100, 200},
                               {2.0, 2.2, 2.2}},
                      EditCase{"AddBelowTheEndTakesTheLastDensity",
                               {0, 20, 200},
                               {2.0, 2.2},
                               [](LayerStack& s) { return s.add(300); },
                               true,
                               {0, 20, 200, 300},
                               {2.0, 2.2, 2.2}},
                      EditCase{"AddOnABoundaryChangesNothing",
                               {0, 20, 200},
                               {2.0, 2.2},
                               [](LayerStack& s) { return s.add(20); },
                               false,
                               {0, 20, 200},
                               {2.0, 2.2}},
                      EditCase{"RemoveMergesKeepingTheUpperDensity",
                               {0, 20, 100, 200},
                               {1.0, 2.0, 3.0},
                               [](LayerStack& s) { return s.remove(2); },
                               true,
                               {0, 20, 200},
                               {1.0, 2.0}},
                      EditCase{"RemoveTheSurface",
                               {0, 20, 200},
                               {1.0, 2.0},
                               [](LayerStack& s) { return s.remove(0); },
                               true,
                               {20, 200},
                               {2.0}},
                      EditCase{"RemoveTheEnd",
                               {0, 20, 200},
                               {1.0, 2.0},
                               [](LayerStack& s) { return s.remove(2); },
                               true,
                               {0, 20},
                               {1.0}},
                      EditCase{"TwoBoundariesStay",
                               {0, 200},
                               {1.0},
                               [](LayerStack& s) { return s.remove(0); },
                               false,
                               {0, 200},
                               {1.0}},
                      EditCase{"RemoveOutsideTheStack",
                               {0, 20, 200},
                               {1.0, 2.0},
                               [](LayerStack& s) { return s.remove(3); },
                               false,
                               {0, 20, 200},
                               {1.0, 2.0}},
                      EditCase{"MovePastANeighbourSorts",
                               {0, 20, 100, 200},
                               {1.0, 2.0, 3.0},
                               [](LayerStack& s) { return s.move(1, 150); },
                               true,
                               {0, 100, 150, 200},
                               {1.0, 2.0, 3.0}},
                      EditCase{"MoveOntoANeighbourMerges",
                               {0, 20, 100, 200},
                               {1.0, 2.0, 3.0},
                               [](LayerStack& s) { return s.move(1, 100); },
                               true,
                               {0, 100, 200},
                               {1.0, 2.0}},
                      EditCase{"MoveToNotANumber",
                               {0, 20, 200},
                               {1.0, 2.0},
                               [](LayerStack& s) { return s.move(1, std::nan("")); },
                               false,
                               {0, 20, 200},
                               {1.0, 2.0}},
                      EditCase{
                          "DensityMustBeANumberOfZeroOrMore",
                          {0, 20, 200},
                          {1.0, 2.0},
                          [](LayerStack& s) { return s.setDensity(0, -1) || s.setDensity(2, 1); },
                          false,
                          {0, 20, 200},
                          {1.0, 2.0}}),
    [](const ::testing::TestParamInfo<EditCase>& i) { return std::string(i.param.name); });

TEST(LayerStack, StateRestoresAndRefusesWhatNoStackHolds) {
  LayerStack s;
  // Four boundaries make three layers, all at 2.2; only the middle one, from 21.6 to 199.7, is
  // changed next, so the restored densities also show that the order is kept.
  s.reset({0, 21.6, 199.7, 620}, 2.2, true);
  ASSERT_TRUE(s.setDensity(1, 2.65));
  LayerState st = s.state();
  st.budgetSettings = "stopping-percent=4\n";
  LayerStack t;
  ASSERT_TRUE(t.restore(st));
  EXPECT_EQ(t.boundaries(), s.boundaries());
  EXPECT_EQ(t.densities(), (std::vector<double>{2.2, 2.65, 2.2}));
  EXPECT_TRUE(t.proposed());
  // Sets only the boundaries and densities; the other fields keep their defaults, so each refusal
  // below comes from these two lists.
  const auto stateOf = [](std::vector<double> b, std::vector<double> d) {
    LayerState x;
    x.boundaries = std::move(b);
    x.densities = std::move(d);
    return x;
  };
  // In turn: two densities for one layer, boundaries that descend, a single boundary that encloses
  // no layer, and a negative density.
  for (const LayerState& bad :
       {stateOf({0, 20}, {1, 2}), stateOf({20, 0}, {1}), stateOf({0}, {}), stateOf({0, 20}, {-1})})
    EXPECT_FALSE(t.restore(bad));
  // A refused restore must leave the earlier boundaries in place, so a bad state cannot half
  // replace a good one.
  EXPECT_EQ(t.boundaries(), s.boundaries());
}

TEST(LayerTableText, CopyIsOneTabSeparatedLinePerLayer) {
  erd::layers::FinishedRun run;
  run.profiles.step = 1;
  // The order here must match that of the row's elements below, since names and values are paired
  // by position: HX first, then SI.
  run.profiles.elements = {{"HX", 1.008, {}, {}}, {"SI", 28.086, {}, {}}};
  erd::layers::LayerRow r;
  r.layer = {0, 20, 2.2};
  r.thickness = 20;
  r.atoms = 200;
  // Has more digits than the text shows. With the 4 passed to layerTableText, 1000.4 is copied as
  // 1000 and 4.5478 as 4.548.
  r.mass = 1000.4;
  r.nanometres = 4.5478;
  // Each element holds three pairs of value and sigma, in column order: areal density,
  // concentration, at.%. The HX figures agree with each other: 0.25 of 0.25 + 2.25 is 10 %.
  r.elements = {{{1.5e16, 1e14}, {0.25, 0.002}, {10, 0.1}},
                {{1.35e17, 2e15}, {2.25, 0.01}, {90, 0.1}}};
  const LayerTableText t = layerTableText(run, {r}, nullptr, 4);
  // Eight layer columns come first, then six for each element, so two elements give 20. The layer
  // number is counted from 1.
  EXPECT_EQ(t.tabSeparated().toStdString(),
            "layer\ttop [E16 at/cm2]\tbottom [E16 at/cm2]\tthickness [E16 at/cm2]\tthickness [1e15 "
            "at/cm2]\t"
            "thickness [ug/cm2]\tdensity [g/cm3]\tthickness [nm]\t"
            "HX areal [at/cm2]\tHX areal sigma [at/cm2]\tHX concentration [fraction of monitor]\t"
            "HX concentration sigma [fraction of monitor]\tHX [at.%]\tHX sigma [at.%]\t"
            "SI areal [at/cm2]\tSI areal sigma [at/cm2]\tSI concentration [fraction of monitor]\t"
            "SI concentration sigma [fraction of monitor]\tSI [at.%]\tSI sigma [at.%]\n"
            "1\t0\t20\t20\t200\t1000\t2.2\t4.548\t1.5e+16\t1e+14\t0.25\t0.002\t10\t0.1\t"
            "1.35e+17\t2e+15\t2.25\t0.01\t90\t0.1\n");
  // Columns 6 and 7 are the density and the nm thickness. Both must be blank although the row
  // still holds 4.5478 nm, so the density decides, not the stored thickness.
  r.layer.density = 0;  // no density: no thickness in nm
  EXPECT_EQ(layerTableText(run, {r}, nullptr, 4).rows[0].mid(6, 2), QStringList({"", ""}));
}

}  // namespace
