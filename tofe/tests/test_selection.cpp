/*
 * Checks the path from selection polygons to sorted events: the inside test, the assignment of
 * events to selections, the text format and its errors, and the two-dimensional histogram. The
 * threaded functions are held against a single-threaded run and against a plain loop written out
 * in the test. Random events come from generators with set seeds, so a failure repeats.
 */
#include "selection.h"

#include "histogram2d.h"

#include <gtest/gtest.h>

#include <random>

namespace {
// Lists the corners in order around the outline; (x0, y0) must be the low corner for the edge
// rules checked below to apply.
tofe::Selection square(const char* el, double mass, double x0, double y0, double x1, double y1) {
  return {el, mass, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
}
}  // namespace

TEST(Selection, PolygonsSharingAnEdgeShareNoPoint) {
  const tofe::Selection left = square("HX", 1.008, 0, 0, 10, 10);
  const tofe::Selection right = square("HX", 1.008, 10, 0, 20, 10);
  // The inequality demands that exactly one square holds each point. At x = 10, on the common
  // edge, the left square must refuse the point and the right one take it. The points stay below x
  // = 20 and y = 10, whose edges belong to neither square.
  for (double y : {0.0, 5.0, 9.5})
    for (double x : {0.0, 5.0, 10.0, 15.0, 19.5})
      EXPECT_NE(left.contains(x, y), right.contains(x, y)) << x << " " << y;
  EXPECT_FALSE(left.contains(5, 10));  // the upper edge is outside
  EXPECT_FALSE(left.contains(-0.1, 5));
  // Two vertices enclose no area, so even a point on the line between them is outside.
  const tofe::Selection line{"HX", 1, {{0, 0}, {1, 1}}};
  EXPECT_FALSE(line.contains(0.5, 0.5));
}

TEST(Selection, AssignmentTakesTheFirstSelectionAndCountsOverlaps) {
  // A concave polygon, a triangle over part of it, and one far away.
  const std::vector<tofe::Selection> sel = {
      {"OX", 15.995, {{10, 10}, {90, 10}, {90, 90}, {50, 40}, {10, 90}}},
      {"SI", 27.977, {{40, 0}, {100, 50}, {40, 100}}},
      square("HX", 1.008, 1000.5, 1000.5, 1100.5, 1100.5),
  };
  std::vector<tofe::Event> events;
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> d(0, 110), far(990, 1110);
  for (int i = 0; i < 300000; ++i) events.push_back({d(gen), d(gen)});
  // The third selection has its edges at half channels, 1000.5 and 1100.5, so integer events from
  // 990 to 1110 fall on either side of them but never on them.
  for (int i = 0; i < 30000; ++i) events.push_back({far(gen), far(gen)});
  for (int x = 0; x <= 110; ++x)
    for (int y = 0; y <= 110; ++y) events.push_back({x, y});  // every vertex and edge point
  // One thread and five must agree on everything, including the owner of each single event, since
  // later steps use owners by event index.
  const tofe::Assignment one = tofe::assignEvents(events, sel, 1);
  const tofe::Assignment many = tofe::assignEvents(events, sel, 5);
  EXPECT_EQ(many.owner, one.owner);
  EXPECT_EQ(many.counts, one.counts);
  EXPECT_EQ(many.overlapped, one.overlapped);
  // The expected result, found by asking each polygon in turn. The event (50, 20) lies in both the
  // first and the second: it is owned by 0, raises counts[0], and raises overlapped[1]. The event
  // (50, 60) sits in the notch of the first polygon and so belongs to 1.
  std::vector<long> counts(3, 0), overlapped(3, 0);
  for (std::size_t i = 0; i < events.size(); ++i) {
    int owner = -1;
    for (int k = 0; k < 3; ++k)
      if (sel[static_cast<std::size_t>(k)].contains(events[i].tof, events[i].energy)) {
        if (owner < 0) {
          owner = k;
          ++counts[static_cast<std::size_t>(k)];
        } else {
          // The overlap is booked on the later selection, the one that loses the event, so the
          // first selection's overlap is always 0.
          ++overlapped[static_cast<std::size_t>(k)];
        }
      }
    ASSERT_EQ(one.owner[i], owner) << events[i].tof << " " << events[i].energy;
  }
  EXPECT_EQ(one.counts, counts);
  EXPECT_EQ(one.overlapped, overlapped);
  // Makes sure the data really reach the overlap and the far selection; otherwise the comparisons
  // above could pass on zeros.
  EXPECT_GT(overlapped[1], 0);
  EXPECT_GT(counts[2], 0);
}

TEST(SelectionsFile, WrittenAndReadBack) {
  const std::vector<tofe::Selection> sel = {{"HX", 1.008, {{120.5, 340}, {180, 340}, {150, 700}}},
                                            square("SI", 27.977, 1, 2, 3, 4)};
  // The text is compared exactly because it is a file format: numbers are written without trailing
  // zeros and each polygon closes with "end".
  const std::string text = tofe::formatSelections(sel);
  EXPECT_EQ(text,
            "tofe selections 1\nselection HX 1.008\n120.5 340\n180 340\n150 700\nend\n"
            "selection SI 27.977\n1 2\n3 2\n3 4\n1 4\nend\n");
  // The added comment line shows that comments may precede the "tofe selections 1" header,
  // although a selection may not.
  const tofe::SelectionsRead back = tofe::parseSelections("# cuts\n" + text, "cuts.sel");
  ASSERT_TRUE(back.ok()) << back.error;
  ASSERT_EQ(back.selections.size(), 2u);
  EXPECT_EQ(back.selections[0].name(), "HX 1.008");
  EXPECT_EQ(back.selections[1].vertices.size(), 4u);
  // A lower-case one-letter symbol is brought to the two-letter form with X, so h and HX name the
  // same element.
  EXPECT_EQ(tofe::parseSelections("tofe selections 1\nselection h 1\n0 0\n1 0\n0 1\nend\n", "a")
                .selections[0]
                .element,
            "HX");
}

TEST(SelectionsFile, RefusesWhatDoesNotReadNamingTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"selection HX 1\n",
       "c.sel: line 1: not a selections file (it must start with \"tofe selections 1\")"},
      {"tofe selections 2\n", "c.sel: line 1: selections format version 2 is not known"},
      {"tofe selections 1\nselection HX 1\n0 0\n1 0\nend\n",
       "c.sel: line 5: a selection needs at least three vertices"},
      {"tofe selections 1\nselection HX 1\n0 0\n1 x\n",
       "c.sel: line 4: a vertex is two numbers: time-of-flight channel and energy channel"},
      {"tofe selections 1\nselection HX 1\n0 0 3\n",
       "c.sel: line 3: a vertex is two numbers: time-of-flight channel and energy channel"},
      {"tofe selections 1\nselection HX 0.1\n", "c.sel: line 2: mass outside 0.5 to 300 u"},
      {"tofe selections 1\n0 0\n", "c.sel: line 2: a vertex outside a selection"},
      {"tofe selections 1\nselection HX 1\n0 0\n1 0\n0 1\n",
       "c.sel: line 5: the last selection has no \"end\""},
      {"tofe selections 1\nend\n", "c.sel: line 2: \"end\" without a selection"},
  };
  for (const auto& c : cases) {
    const tofe::SelectionsRead r = tofe::parseSelections(c.text, "c.sel");
    EXPECT_EQ(r.error, c.error) << c.text;
    // Nothing of a refused file is handed on, not even selections completed before the error.
    EXPECT_TRUE(r.selections.empty());
  }
}

TEST(Histogram2D, CountsEachEventInItsCellOnAnyNumberOfThreads) {
  std::vector<tofe::Event> events;
  std::mt19937 gen(3);
  std::uniform_int_distribution<int> x(0, 5000), y(0, 3000);
  for (int i = 0; i < 500000; ++i) events.push_back({x(gen), y(gen)});
  events.push_back({5000, 3000});  // the largest channels fall in the last cell
  // Without given limits the histogram spans channel 0 to the largest one, here 5001 by 3001
  // channels, shared among 100 x 60 cells.
  const tofe::Histogram2D one = tofe::histogram(events, 100, 60, 1);
  const tofe::Histogram2D many = tofe::histogram(events, 100, 60, 6);
  EXPECT_EQ(many.counts, one.counts);
  std::vector<std::uint32_t> naive(6000, 0);
  // Cells are stored row by row along energy, 100 to a row, and a cell number is truncated. The
  // event (5000, 3000) gives 500000 / 5001 = 99 and 180000 / 3001 = 59, so index 5999, the last of
  // the 6000. Dividing by the largest channel itself would run past the end.
  for (const tofe::Event& e : events)
    ++naive[static_cast<std::size_t>(e.energy * 60 / 3001) * 100 +
            static_cast<std::size_t>(e.tof * 100 / 5001)];
  EXPECT_EQ(one.counts, naive);
  EXPECT_EQ(one.at(99, 59) > 0, true);
  // With explicit limits the ranges are half open: time channels 1000 to 1999 and energy channels
  // 0 to 99. Events outside must be dropped, not gathered in the border cells, so the total is
  // compared with a direct count.
  const tofe::Histogram2D part = tofe::histogram(events, 10, 10, 1000, 2000, 0, 100, 2);
  long inside = 0, counted = 0;
  for (const tofe::Event& e : events) inside += e.tof >= 1000 && e.tof < 2000 && e.energy < 100;
  for (std::uint32_t c : part.counts) counted += c;
  EXPECT_EQ(counted, inside);
}
