// Which data sets share a legend entry, and in which order the entries come.
#include "LvLegendEntries.h"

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
      {"overlays after their data",
       {{1, 0}, {2, 0}, {3, 1}, {4, 2}},
       {{0, 2}, {1, 3}}},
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

}  // namespace
