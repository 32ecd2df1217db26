// The simulated spectrum drawn over a measured one: which channels of the
// check's .sim file become points of the dashed curve.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunCheck.h"

namespace {

// A check from a picture of the channels, one character per channel from
// channel 1: '.' not compared and empty, 'p' not compared with counts (a
// partial channel at the end of the converted depths), 'z' compared and
// empty, 'C' compared with counts. Channel k holds k * 10 counts when it
// holds any.
ElementCheck checkOf(const std::string& channels) {
  ElementCheck c;
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const char m = channels[i];
    c.simulated.push_back(m == 'p' || m == 'C' ? 10.0 * double(i + 1) : 0.0);
    c.channelCompared.push_back(m == 'z' || m == 'C');
  }
  return c;
}

struct Case {
  const char* name;
  const char* channels;
  std::vector<double> expected;  // the channels of the curve's points
};

TEST(SimulatedCurve, DrawsTheComparedChannelsThatHoldCounts) {
  const Case cases[] = {
      // The partly simulated channel before the first compared one is not
      // joined to it (the stub at the deep end of a substrate's spectrum).
      {"partial channel at the deep end", "..pCCCz.", {4, 5, 6}},
      {"partial channel at the surface end", ".zCCCp..", {3, 4, 5}},
      {"empty compared channels at both ends", "zzCCzz", {3, 4}},
      // Compared channels predicted empty inside the curve are predictions too.
      {"empty compared channels inside", "pCzzCp", {2, 3, 4, 5}},
      {"a single channel", ".C.", {2}},
      {"no compared channel holds counts", "ppzzpp", {}},
      {"nothing compared", "pppp", {}},
      {"no channels", "", {}},
      // A channel not compared ends the curve rather than being bridged.
      {"a channel not compared inside", "CCpCC", {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SimulatedCurve curve = simulatedCurve(checkOf(c.channels));
    EXPECT_EQ(curve.channels, c.expected);
    ASSERT_EQ(curve.counts.size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const std::size_t k = static_cast<std::size_t>(c.expected[i]) - 1;
      EXPECT_EQ(curve.counts[i], c.channels[k] == 'C' ? 10.0 * c.expected[i] : 0.0);
    }
  }
}

TEST(SimulatedCurve, ShorterComparedFlagsThanChannelsStayInside) {
  ElementCheck c = checkOf("CCCC");
  c.channelCompared.resize(2);
  EXPECT_EQ(simulatedCurve(c).channels, (std::vector<double>{1, 2}));
}

}  // namespace
