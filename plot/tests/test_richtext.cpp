// Layout of marked-up axis titles, measured with a fixed-advance stand-in so
// that positions can be worked out by hand: every character advances by its
// font's point size in pixels.
#include "LvRichText.h"

#include <gtest/gtest.h>

namespace {

// Feeds marked-up strings to layoutRichText and checks how the text is cut into segments and which
// font size and baseline point each one gets. The tests go through layout(), which fixes the font
// at 18 points and the start at (10, 100) and passes this function as the text measure, so a
// segment's x is 10 plus the widths of those before it. Y grows downwards: a superscript has a
// smaller y than 100, a subscript a larger one. The last test checks lvSymbolToGreek on its own.
int fakeWidth(const QFont& f, const QString& s) { return s.size() * f.pointSize(); }

QFont font18() {
  QFont f(QStringLiteral("times"));
  // 18 keeps two nested levels in whole numbers: sizes 18, 12, 8 and shifts of 18 / 3 = 6 and 12 /
  // 3 = 4, so no rounding enters the expected values.
  f.setPointSize(18);
  return f;
}

QVector<LvRichSegment> layout(const QString& text) {
  return layoutRichText(font18(), QPoint(10, 100), text, fakeWidth);
}

}  // namespace

TEST(RichText, SuperscriptIsTwoThirdsSizeRaisedByAThirdOfStartSize) {
  const auto s = layout(QStringLiteral("x^{2}"));
  ASSERT_EQ(s.size(), 2);
  EXPECT_EQ(s[0].text, QStringLiteral("x"));
  EXPECT_EQ(s[0].font.pointSize(), 18);
  EXPECT_EQ(s[0].baseline, QPoint(10, 100));
  EXPECT_EQ(s[1].text, QStringLiteral("2"));
  EXPECT_EQ(s[1].font.pointSize(), 12);
  // "x" is 18 wide, so the exponent starts at 28; 100 - 18 / 3 = 94.
  EXPECT_EQ(s[1].baseline, QPoint(10 + 18, 94));
}

TEST(RichText, SubscriptClosedBeforeSuperscriptOpens) {
  const auto s = layout(QStringLiteral("x_{i}^{2}"));
  ASSERT_EQ(s.size(), 3);
  EXPECT_EQ(s[1].text, QStringLiteral("i"));
  EXPECT_EQ(s[1].baseline, QPoint(28, 106));
  EXPECT_EQ(s[1].font.pointSize(), 12);
  EXPECT_EQ(s[2].text, QStringLiteral("2"));
  // Closing the subscript restores the baseline before the superscript opens, so y is 100 - 6 and
  // not 106 - 6. The x still moves on by the 12 of "i": the two are not stacked.
  EXPECT_EQ(s[2].baseline, QPoint(28 + 12, 94));
  EXPECT_EQ(s[2].font.pointSize(), 12);
}

TEST(RichText, NestedGroupsMultiplyTheReductionAndAddTheShifts) {
  // 18 / 1.5 = 12 raised by 6, then 12 / 1.5 = 8 raised by 4 more.
  const auto s = layout(QStringLiteral("^{^{x}}y"));
  ASSERT_EQ(s.size(), 2);
  EXPECT_EQ(s[0].text, QStringLiteral("x"));
  EXPECT_EQ(s[0].font.pointSize(), 8);
  EXPECT_EQ(s[0].baseline, QPoint(10, 90));
  // After both groups close, size and baseline are back at the start.
  EXPECT_EQ(s[1].text, QStringLiteral("y"));
  EXPECT_EQ(s[1].font.pointSize(), 18);
  // Only the 8 pixels of the small "x" lie before this: 10 + 8 = 18. The empty text between the
  // two openings makes no segment.
  EXPECT_EQ(s[1].baseline, QPoint(18, 100));
}

TEST(RichText, MinusSignStaysInsideSuperscript) {
  const auto s = layout(QStringLiteral("10^{-3} at"));
  ASSERT_EQ(s.size(), 3);
  EXPECT_EQ(s[0].text, QStringLiteral("10"));
  EXPECT_EQ(s[1].text, QStringLiteral("-3"));
  EXPECT_EQ(s[1].font.pointSize(), 12);
  EXPECT_EQ(s[2].text, QStringLiteral(" at"));
  // "10" takes 2 * 18 = 36 and "-3" takes 2 * 12 = 24. The blank after the brace belongs to the
  // last segment.
  EXPECT_EQ(s[2].baseline, QPoint(10 + 36 + 24, 100));
}

TEST(RichText, PlainCharactersAndUnmatchedBraces) {
  struct Case {
    const char* text;
    QStringList segments;
  };
  const Case cases[] = {
      {"", {}},         {"a}b", {"a", "b"}},  // unmatched brace dropped, still ends a segment
      {"}}", {}},       {"a\\b^c_d", {"a\\b^c_d"}},  // markup characters without "{" are text
      {"a{b", {"a{b"}}, {"x^", {"x^"}},              // a trailing "^" has no brace after it
  };
  for (const Case& c : cases) {
    const auto s = layout(QString::fromLatin1(c.text));
    QStringList texts;
    // None of these strings opens a group, so size and baseline must stay at their start values
    // throughout.
    for (const auto& seg : s) {
      texts << seg.text;
      EXPECT_EQ(seg.font.pointSize(), 18) << c.text;
      EXPECT_EQ(seg.baseline.y(), 100) << c.text;
    }
    // For the rows that expect no segments the loop above checks nothing; this comparison does.
    EXPECT_EQ(texts, c.segments) << c.text;
  }
}

TEST(RichText, OpenGroupsStayInEffectToTheEnd) {
  const auto s = layout(QStringLiteral("a_{b"));
  ASSERT_EQ(s.size(), 2);
  EXPECT_EQ(s[1].baseline.y(), 106);
  EXPECT_EQ(s[1].font.pointSize(), 12);
}

TEST(RichText, OpeningsBeyondTheGroupStackAreDroppedWithTheirClosings) {
  QString text;
  // No text stands between the braces, so 300 of them add no segments and only "x" and "y" remain.
  for (int i = 0; i < 150; ++i) text += QStringLiteral("_{");
  text += QStringLiteral("x");
  for (int i = 0; i < 150; ++i) text += QStringLiteral("}");
  text += QStringLiteral("y");
  const auto s = layout(text);
  ASSERT_EQ(s.size(), 2);
  EXPECT_EQ(s[0].text, QStringLiteral("x"));
  // Repeated division by 1.5 would soon go below one point; the size must stay usable however deep
  // the nesting.
  EXPECT_GE(s[0].font.pointSize(), 1);
  EXPECT_GT(s[0].baseline.y(), 100);
  EXPECT_EQ(s[1].text, QStringLiteral("y"));
  EXPECT_EQ(s[1].font.pointSize(), 18);
  // The size must return exactly, while the baseline may be off by one pixel after so many shifts.
  EXPECT_NEAR(s[1].baseline.y(), 100, 1);
}

TEST(RichText, SymbolLettersMapToGreek) {
  EXPECT_EQ(lvSymbolToGreek(QLatin1Char('a')), QChar(0x03B1));
  EXPECT_EQ(lvSymbolToGreek(QLatin1Char('m')), QChar(0x03BC));
  EXPECT_EQ(lvSymbolToGreek(QLatin1Char('r')), QChar(0x03C1));
  EXPECT_EQ(lvSymbolToGreek(QLatin1Char('W')), QChar(0x03A9));
  EXPECT_EQ(lvSymbolToGreek(QLatin1Char('D')), QChar(0x0394));
  // Characters that are not letters, such as digits and blanks, come back unchanged.
  EXPECT_EQ(lvSymbolToGreek(QLatin1Char('1')), QLatin1Char('1'));
  EXPECT_EQ(lvSymbolToGreek(QLatin1Char(' ')), QLatin1Char(' '));
}
