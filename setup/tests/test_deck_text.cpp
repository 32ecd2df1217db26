/*
 * Checks the two directions of deck text: values turned into items, and items taken back out of
 * lines. The formatting tests are tables of input and expected text, where input that does not
 * convert must give 0 and not an error. The DeckTokens tests share one cursor across calls, so
 * each step depends on what the previous one consumed.
 */
#include <gtest/gtest.h>

#include "DeckText.h"

namespace {

// Six significant digits are kept, and the exponent form starts at 1e6, so 100000 stays plain
// while 123456789 becomes 1.23457e+08. Infinity is written as 0.
TEST(DeckText, NumbersPrintLikePercentG) {
  const struct {
    double v;
    const char* text;
  } cases[] = {{12, "12"},     {0.125, "0.125"},   {35.45271234, "35.4527"},   {0, "0"},
               {-2.5, "-2.5"}, {1e-5, "1e-05"},    {123456789, "1.23457e+08"}, {100000, "100000"},
               {1e6, "1e+06"}, {28.086, "28.086"}, {0.0001, "0.0001"},         {1.0 / 0.0, "0"}};
  for (const auto& c : cases) EXPECT_EQ(formatG(c.v), c.text) << c.text;
}

// The same typed text can pass one conversion and fail the other: 100.5 is no integer and
// 99999999999 overflows an int, yet both are valid in single precision. 1e50 exceeds even that and
// gives 0.
TEST(DeckText, TypedTextsConvert) {
  const struct {
    const char* typed;
    const char* single;
    const char* integer;
  } cases[] = {{"35.45271234", "35.4527", "0"},
               {"", "0", "0"},
               {"abc", "0", "0"},
               {"100", "100", "100"},
               {"100.5", "100.5", "0"},
               {" 7 ", "7", "7"},
               {"1e50", "0", "0"},
               {"-3", "-3", "-3"},
               {"+4", "4", "4"},
               {"1.2E-3", "0.0012", "0"},
               {"inf", "0", "0"},
               {"0x10", "0", "0"},
               {"5.2", "5.2", "0"},
               {"99999999999", "1e+11", "0"}};
  for (const auto& c : cases) {
    EXPECT_EQ(formatSingle(c.typed), c.single) << c.typed;
    EXPECT_EQ(formatInt(c.typed), c.integer) << c.typed;
  }
  EXPECT_DOUBLE_EQ(textToDouble(" 7.5 "), 7.5);
  EXPECT_EQ(textToDouble("7,5"), 0);
}

// Blanks, commas and slashes would split or end an unquoted item, so they force quotes; an
// apostrophe inside is doubled.
TEST(DeckText, TextItems) {
  const struct {
    const char* text;
    const char* item;
  } cases[] = {{"SI.SPE", "SI.SPE"}, {"", "''"},           {"A B.SPE", "'A B.SPE'"},
               {"A,B", "'A,B'"},     {"SUB/X", "'SUB/X'"}, {"IT'S", "'IT''S'"}};
  for (const auto& c : cases) EXPECT_EQ(textItem(c.text), c.item) << c.text;
}

TEST(DeckTokens, ReadsPlainAndQuotedItemsAcrossLines) {
  DeckTokens in(DeckTokens::splitLines(
      "first line\r\n  a '' 'b c' 'it''s' 12\r\n\n 3.5 x 7\nrest of  row  \n"));
  QString s;
  in.skipLine();  // a header line
  QStringList words;
  for (int k = 0; k < 4; ++k) {
    ASSERT_TRUE(in.word(s));
    words << s;
  }
  EXPECT_EQ(words, (QStringList{"a", "", "b c", "it's"}));
  int i = 0;
  ASSERT_TRUE(in.integer(i));
  EXPECT_EQ(i, 12);
  double d = 0;
  ASSERT_TRUE(in.real(d));  // across the empty line
  EXPECT_EQ(d, 3.5);
  // A failed read still moves past the bad item, so only " 7" is left on this line.
  EXPECT_FALSE(in.real(d));  // "x" is consumed
  in.skipLine();             // drops " 7"
  ASSERT_TRUE(in.restOfLine(s));
  EXPECT_EQ(s, "rest of  row");
  EXPECT_TRUE(in.atEnd());
  EXPECT_FALSE(in.word(s));
  EXPECT_FALSE(in.restOfLine(s));
}

// Quotes come off only when the rest of the row is a single quoted item; with two of them the text
// stays as it stands.
TEST(DeckTokens, RestOfRowUnquoted) {
  DeckTokens in(DeckTokens::splitLines("Z ''\nZ 'A B'\nZ 'a' 'b'\n"));
  QString s;
  const char* expected[] = {"", "A B", "'a' 'b'"};
  for (const char* e : expected) {
    ASSERT_TRUE(in.word(s));
    ASSERT_TRUE(in.restOfLine(s));
    EXPECT_EQ(s, e);
  }
  // A quote that is never closed runs to the end of the line.
  DeckTokens unclosed(QStringList{"'abc"});
  ASSERT_TRUE(unclosed.word(s));
  EXPECT_EQ(s, "abc");
}

}  // namespace
