// Lines cut to the plot frame: the parts of a polyline inside a rectangle
// and their length, worked out by hand on a 0 .. 100 square.
#include "LvClip.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QRect kFrame(0, 0, 101, 101);  // left 0, right 100, top 0, bottom 100

// Each inner vector is one stretch of the line inside kFrame; a line that misses the frame is
// expected to give an empty result.
std::vector<std::vector<QPointF>> partsOf(const std::vector<QPoint>& line) {
  std::vector<std::vector<QPointF>> out;
  for (const QPolygonF& p : lvClipPolyline(line.data(), int(line.size()), kFrame))
    out.emplace_back(p.begin(), p.end());
  return out;
}

TEST(ClipPolyline, PartsInsideTheFrame) {
  struct Case {
    const char* name;
    std::vector<QPoint> line;
    std::vector<std::vector<QPointF>> expected;
  };
  // Crossing points follow from similar triangles: in the "out and in again" case y falls 350
  // while x grows 20, so y = 0 comes after 50/350 of the segment, at x of about 12.86, and by
  // symmetry at 47.14 on the way back. A lone point has no segment and gives no part.
  const Case cases[] = {
      {"wholly inside", {{10, 10}, {50, 20}, {90, 90}}, {{{10, 10}, {50, 20}, {90, 90}}}},
      {"wholly outside", {{-10, -10}, {-5, 200}}, {}},
      {"enters on the left", {{-50, 50}, {50, 50}, {60, 60}}, {{{0, 50}, {50, 50}, {60, 60}}}},
      {"leaves at the top", {{50, 50}, {50, -1000}}, {{{50, 50}, {50, 0}}}},
      // A polynomial's extrapolation far above the frame and back.
      {"out and in again",
       {{10, 50}, {30, -300}, {50, 50}},
       {{{10, 50}, {10 + 20 * 50.0 / 350, 0}}, {{50 - 20 * 50.0 / 350, 0}, {50, 50}}}},
      {"crosses the corner region", {{-10, 110}, {110, -10}}, {{{0, 100}, {100, 0}}}},
      {"along an edge", {{0, -20}, {0, 120}}, {{{0, 0}, {0, 100}}}},
      {"a single point", {{50, 50}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parts = partsOf(c.line);
    // Ends the test before the loops below could index past a shorter result.
    ASSERT_EQ(parts.size(), c.expected.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
      ASSERT_EQ(parts[i].size(), c.expected[i].size());
      for (std::size_t k = 0; k < parts[i].size(); ++k) {
        EXPECT_NEAR(parts[i][k].x(), c.expected[i][k].x(), 1e-9);
        EXPECT_NEAR(parts[i][k].y(), c.expected[i][k].y(), 1e-9);
      }
    }
  }
}

TEST(ClipPolyline, LengthInside) {
  // Of the 1000 pixels from y = -500 to 500 only 0 to 100 counts.
  const std::vector<QPoint> steep = {{50, -500}, {50, 500}};
  EXPECT_DOUBLE_EQ(lvLengthInside(steep.data(), 2, kFrame), 100.0);
  const std::vector<QPoint> outside = {{200, 0}, {300, 100}};
  EXPECT_DOUBLE_EQ(lvLengthInside(outside.data(), 2, kFrame), 0.0);
  // The first segment is the long side of a 30-40-50 triangle; the second counts from x = 30 to
  // the right edge at 100, which is 70.
  const std::vector<QPoint> diagonal = {{0, 0}, {30, 40}, {200, 40}};
  EXPECT_DOUBLE_EQ(lvLengthInside(diagonal.data(), 3, kFrame), 50.0 + 70.0);
}

}  // namespace
