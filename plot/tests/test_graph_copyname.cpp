// The name a copy of a data set gets.
#include "LvGraph.h"

#include <gtest/gtest.h>

TEST(GraphCopyName, NumberAfterTheLastUnderscoreCountsUp) {
  // Only plain digits after the last underscore count as a number; "+1", " 1" or nothing gets "_0"
  // appended. Leading zeros are lost: 007 becomes 8.
  const std::pair<const char*, const char*> cases[] = {
      {"run", "run_0"},     {"run_0", "run_1"}, {"run_9", "run_10"}, {"a_b", "a_b_0"},
      {"a_1_b", "a_1_b_0"}, {"x_", "x__0"},     {"_7", "_8"},        {"", "_0"},
      {"r_+1", "r_+1_0"},   {"r_ 1", "r_ 1_0"}, {"s_007", "s_8"},    {"3O.PRO_12", "3O.PRO_13"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LvGraph::copyName(QString::fromLatin1(c.first)).toStdString(), c.second) << c.first;
}
