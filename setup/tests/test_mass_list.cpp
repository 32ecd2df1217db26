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
      {"between isotopes", entry(28.0855, {27.9769265, 28.9764947, 29.9737702}),
       {"27.9769", "28.0855", "28.9765", "29.9738"}, 1},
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

TEST(MassList, NearestItemFirstOnTies) {
  const QStringList items{"34.9689", "35.453", "36.9659"};
  EXPECT_EQ(nearestMassIndex(items, 35), 0);
  EXPECT_EQ(nearestMassIndex(items, 35.4), 1);
  EXPECT_EQ(nearestMassIndex(items, 100), 2);
  EXPECT_EQ(nearestMassIndex(QStringList{"1", "3"}, 2), 0);  // tie: the first
  EXPECT_EQ(nearestMassIndex(QStringList{}, 5), 0);
  EXPECT_EQ(nearestMassIndex(QStringList{"x", "7"}, 1), 1);
}

}  // namespace
