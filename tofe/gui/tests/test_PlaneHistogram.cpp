// The window's histogram: whole channels per cell, every event of
// non-negative channels counted once.
#include "PlaneHistogram.h"

#include <gtest/gtest.h>

TEST(PlaneHistogram, CellsOfWholeChannelsHoldEveryEvent) {
  struct Case {
    const char* name;
    int maxTof, maxEnergy, cellsX, cellsY;
    int nx, ny;
    double x1, y1;
  } cases[] = {
      // 20001 channels in at most 2048 cells: 10 channels a cell, 2001 cells;
      // 4400 in at most 1024: 5 a cell, 880 cells.
      {"wide", 20000, 4399, 2048, 1024, 2001, 880, 20010, 4400},
      // Fewer channels than cells: one channel a cell.
      {"narrow", 99, 9, 2048, 1024, 100, 10, 100, 10},
      // Exactly divisible.
      {"exact", 4095, 1023, 2048, 1024, 2048, 1024, 4096, 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<tofe::Event> events;
    for (int t = 0; t <= c.maxTof; t += 7) events.push_back({t, (t * 13) % (c.maxEnergy + 1)});
    events.push_back({c.maxTof, c.maxEnergy});
    events.push_back({-5, 3});  // before the channels shown
    const tofe::Histogram2D h = tofe::planeHistogram(events, c.cellsX, c.cellsY);
    EXPECT_EQ(h.nx, c.nx);
    EXPECT_EQ(h.ny, c.ny);
    EXPECT_EQ(h.x0, 0);
    EXPECT_EQ(h.x1, c.x1);
    EXPECT_EQ(h.y1, c.y1);
    long total = 0;
    for (std::uint32_t n : h.counts) total += n;
    EXPECT_EQ(total, static_cast<long>(events.size()) - 1);
  }
}
