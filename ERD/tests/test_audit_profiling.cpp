// Audit regressions of the counting with a calibration table: an interval
// above the surface edge that reaches beyond the search's start channel.
#include <gtest/gtest.h>

#include <memory>

#include "profiling.h"

namespace {

using erd::CalColumn;
using erd::Channels;
using erd::State;

// Every channel holds its own index as counts.
Channels indexCounts() {
  Channels d{};
  for (int k = 1; k <= erd::kChannels; ++k) d[k] = k;
  return d;
}

TEST(AuditSurf1, IntervalAboveTheStartChannelUsesTheLineThroughItsTwoTableEnergies) {
  auto s = std::make_unique<State>();
  CalColumn e(s->cal, 2);
  for (int k = 1; k <= erd::kChannels; ++k) e[k] = k - 0.5;  // e[k] at position k + 0.5
  const Channels d = indexCounts();

  // Start 100: e[100] = 99.5 < 130, so i = 100 for both ends. f1 = 30.5 + 100.5 = 131,
  // i1 = 101 (130 >= 100); f2 = 121, i2 = 101. i1 = i2 and both exceed h1 = 101.5:
  // det[102] x (131 - 121) = 1020.
  int ichn1 = 100;
  EXPECT_DOUBLE_EQ(erd::surf1(130.0, 120.0, d, e, ichn1), 1020.0);
  EXPECT_EQ(ichn1, 100);

  // Upper end beyond, lower end inside: eo1 = 110 gives i = 100, f1 = 111, i1 = 101;
  // eo2 = 95.2: i = 95 (e[95] = 94.5), f2 = 0.7 + 95.5 = 96.2, i2 = 96 (95.2 >= 95).
  // som1 = det[102] (111 - 101.5) + det[101] / 2 = 969 + 50.5; som2 = det[96] (96.5 - 96.2)
  // + det[97] / 2 = 28.8 + 48.5; between: det[101] / 2 + det[97] / 2 + det[98..100]
  // = 50.5 + 48.5 + 297. Total 1492.8.
  ichn1 = 100;
  EXPECT_NEAR(erd::surf1(110.0, 95.2, d, e, ichn1), 1492.8, 1e-9);
}

}  // namespace
