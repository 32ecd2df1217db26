// The legend's entries (which data sets share one, in which order they
// come) and where an inside legend hides the least data.
#include "LvLegendEntries.h"
#include "LvLegendPlace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Entries = std::vector<std::vector<int>>;

struct Case {
  const char* name;
  std::vector<LvLegendMember> members;  // {serial, shares with}
  Entries expected;
};

TEST(LegendEntries, SharedEntriesFollowTheDataSetTheyNameWhenItHasItsOwn) {
  const Case cases[] = {
      {"no data sets", {}, {}},
      {"each its own", {{1, 0}, {2, 0}, {3, 0}}, {{0}, {1}, {2}}},
      // Measured spectra, then the simulated ones drawn with them.
      {"overlays after their data", {{1, 0}, {2, 0}, {3, 1}, {4, 2}}, {{0, 2}, {1, 3}}},
      {"two lines share one entry", {{1, 0}, {2, 1}, {3, 1}}, {{0, 1, 2}}},
      // The entry comes where its first data set is; its owner names it.
      {"shared before the owner", {{5, 9}, {7, 0}, {9, 0}}, {{2, 0}, {1}}},
      {"the other one deleted", {{1, 0}, {2, 8}}, {{0}, {1}}},
      {"shares with itself", {{4, 4}}, {{0}}},
      // A data set that shares an entry lends it to nobody.
      {"a chain", {{1, 0}, {2, 1}, {3, 2}}, {{0, 1}, {2}}},
      {"a cycle", {{1, 2}, {2, 1}}, {{0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(legendEntries(c.members), c.expected);
  }
}

TEST(LegendPlace, TheBoxThatHoldsFewestPointsFirstOnATie) {
  const std::vector<QRect> boxes = {QRect(0, 0, 10, 10), QRect(20, 0, 10, 10),
                                    QRect(0, 20, 10, 10)};
  const QPoint inFirst(5, 5), inSecond(25, 5), inThird(5, 25), onEdge(9, 9), outside(50, 50);
  struct Case {
    const char* name;
    std::vector<QPoint> points;
    int expected;
  };
  const Case cases[] = {
      {"no points: the first", {}, 0},
      {"only outside points: the first", {outside, outside}, 0},
      {"the first covers data", {inFirst}, 1},
      {"a point on the edge is covered", {onEdge, inSecond}, 2},
      {"fewest wins over order", {inFirst, inFirst, inSecond, inSecond, inThird}, 2},
      {"a tie between the later two", {inFirst, inFirst, inSecond, inThird}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(leastCoveredBox(boxes, c.points), c.expected);
  }
  EXPECT_EQ(leastCoveredBox({}, {inFirst}), 0);
}

// An interface drawn as one steep line between two points far apart (the
// profile falling from the oxide to the substrate) is data the legend must
// not hide, though no point lies in the box.
TEST(LegendPlace, LinesBetweenPointsCount) {
  const std::vector<QRect> boxes = {QRect(0, 0, 10, 10), QRect(20, 0, 10, 10)};
  const std::vector<QPoint> points = {{25, 5}, {26, 5}};  // two points in the second
  const std::vector<QPolygon> edge = {QPolygon({QPoint(5, -100), QPoint(5, 100)})};
  EXPECT_EQ(leastCoveredBox(boxes, points), 0);
  EXPECT_EQ(leastCoveredBox(boxes, points, edge), 1);  // 10 pixels of line against 2 points
  // A line that only passes by covers nothing.
  const std::vector<QPolygon> beside = {QPolygon({QPoint(15, -100), QPoint(15, 100)})};
  EXPECT_EQ(leastCoveredBox(boxes, points, beside), 0);
}

}  // namespace
