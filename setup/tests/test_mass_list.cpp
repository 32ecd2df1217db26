/*
 * Checks the list of masses offered for an element. massListFor turns an AtomEntry into item texts
 * and their values, and keepMass then finds a given mass in that list or inserts it. The texts are
 * compared exactly, and items and masses must stay equally long so that one index serves both.
 */
#include <gtest/gtest.h>

#include "MassList.h"

namespace {

AtomEntry entry(double mass, QList<double> isotopes) {
  AtomEntry e;
  e.symbol = "X";
  e.Z = 1;
  e.mass = mass;
  e.isotopes = isotopes;
  return e;
}

TEST(MassList, NaturalMassTakesItsPlaceByValue) {
  const struct {
    const char* name;
    AtomEntry e;
    QStringList items;
    int naturalIndex;
  } cases[] = {
      {"between isotopes",
       entry(28.0855, {27.9769265, 28.9764947, 29.9737702}),
       {"27.9769", "28.0855", "28.9765", "29.9738"},
       1},
      {"below every isotope", entry(1.5, {2, 3}), {"1.5", "2", "3"}, 0},
      {"all isotopes below: not listed", entry(40, {38, 39}), {"38", "39"}, 0},
      {"equal to the only isotope: not listed", entry(18.998, {18.998}), {"18.998"}, 0},
      {"no isotopes", entry(6.94, {}), {}, 0},
      {"file order kept", entry(10, {12, 9}), {"10", "12", "9"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MassList l = massListFor(c.e);
    EXPECT_EQ(l.items, c.items);
    EXPECT_EQ(l.masses.size(), l.items.size());
    EXPECT_EQ(l.naturalIndex, c.naturalIndex);
  }
}

// A mass chosen or typed is shown as it is: found when an item is its own
// text, added as an item of its own otherwise (never the nearest item).
TEST(MassList, KeepsTheMassAsItIs) {
  const AtomEntry oxygen = entry(15.9994, {15.99491462, 16.9991315, 17.9991604});
  const struct {
    const char* name;
    double mass;
    int index;
    QStringList items;
  } cases[] = {
      {"natural mass", 15.9994, 1, {"15.9949", "15.9994", "16.9991", "17.9992"}},
      {"isotope as written in a deck", 15.9949, 0, {"15.9949", "15.9994", "16.9991", "17.9992"}},
      {"whole number near the natural mass",
       16,
       2,
       {"15.9949", "15.9994", "16", "16.9991", "17.9992"}},
      {"above every item", 20, 4, {"15.9949", "15.9994", "16.9991", "17.9992", "20"}},
      {"none chosen: the natural mass", 0, 1, {"15.9949", "15.9994", "16.9991", "17.9992"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a list of its own, because keepMass may insert into the one it gets.
    MassList l = massListFor(oxygen);
    EXPECT_EQ(keepMass(l, c.mass), c.index);
    EXPECT_EQ(l.items, c.items);
    EXPECT_EQ(l.masses.size(), l.items.size());
  }
  MassList none = massListFor(entry(6.94, {}));
  EXPECT_EQ(keepMass(none, 7), 0);
  EXPECT_EQ(none.items, QStringList({"7"}));
}

}  // namespace
