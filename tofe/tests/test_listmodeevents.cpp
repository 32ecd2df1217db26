/*
 * Checks how list-mode text becomes events: which lines count, what makes a line unreadable and
 * how the error names it. The last test parses one large text on one thread and on four, and
 * expects the same events, line count and first error from both.
 */
#include "listmodeevents.h"

#include <gtest/gtest.h>

#include <string>

using tofe::parseEvents;

TEST(ListModeEvents, ReadsChannelsIgnoringFurtherColumnsBlankLinesAndComments) {
  const tofe::EventFile f =
      parseEvents("# run 12\n120 340 7 9\n\n  121\t341\r\n0 0\n", "run.asc", 1);
  ASSERT_TRUE(f.ok()) << f.error;
  // The comment and the blank line count as lines but give no event, so five lines hold three
  // events. Counting them keeps the line numbers in error messages true to the file.
  EXPECT_EQ(f.lines, 5);
  ASSERT_EQ(f.events.size(), 3u);
  EXPECT_EQ(f.events[0].tof, 120);
  EXPECT_EQ(f.events[0].energy, 340);
  EXPECT_EQ(f.events[1].tof, 121);
  EXPECT_EQ(f.events[1].energy, 341);
  EXPECT_EQ(f.events[2].tof, 0);
}

TEST(ListModeEvents, RefusesAMalformedLineNamingLineAndItem) {
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"12 x4", "run.asc: line 2: item 2 'x4' is not an integer"},
      {"12", "run.asc: line 2: item 2 (energy channel) is missing"},
      {"-3 40", "run.asc: line 2: item 1 (time-of-flight channel) -3 is not a channel number"},
      {"3 4 5.5", "run.asc: line 2: item 3 '5.5' is not an integer"},
      {"3 99999999999",
       "run.asc: line 2: item 2 (energy channel) 99999999999 is not a channel number"},
  };
  for (const auto& c : cases) {
    const tofe::EventFile f = parseEvents(std::string("1 2\n") + c.line + "\n3 4\n", "run.asc", 1);
    EXPECT_EQ(f.error, c.error) << c.line;
    EXPECT_TRUE(f.events.empty()) << c.line;
  }
}

TEST(ListModeEvents, ThreadsReadWhatOneReads) {
  std::string text;
  // 4096 and 977 share no factor, so no pair of channels repeats within the 400000 lines and a
  // lost, doubled or misplaced part would show.
  for (int i = 0; i < 400000; ++i)
    text += std::to_string(i % 4096) + " " + std::to_string(i % 977) + "\n";
  const tofe::EventFile one = parseEvents(text, "big.asc", 1);
  const tofe::EventFile four = parseEvents(text, "big.asc", 4);
  ASSERT_TRUE(four.ok());
  ASSERT_EQ(one.events.size(), 400000u);
  ASSERT_EQ(four.events.size(), one.events.size());
  EXPECT_EQ(four.lines, one.lines);
  for (std::size_t i = 0; i < one.events.size(); i += 997) {
    EXPECT_EQ(four.events[i].tof, one.events[i].tof);
    EXPECT_EQ(four.events[i].energy, one.events[i].energy);
  }
  // The first bad line in the file is named whichever part holds it.
  text.replace(text.size() * 3 / 4, 1, "?");
  // Replacing one character keeps the text's length. With two faults present, only the earlier one
  // may be reported, whichever thread finishes first.
  text.replace(text.size() * 9 / 10, 1, "?");
  const tofe::EventFile bad1 = parseEvents(text, "big.asc", 1);
  const tofe::EventFile bad4 = parseEvents(text, "big.asc", 4);
  EXPECT_FALSE(bad1.ok());
  EXPECT_EQ(bad4.error, bad1.error);
}
