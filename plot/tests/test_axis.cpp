// Tick values, labels and the value <-> pixel map of an axis.
#include "LvAxis.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>

TEST(AxisNiceNumber, RoundsDownOrToNearestNiceValue) {
  struct Case {
    double x;
    bool rounded;
    double expected;
  };
  // With rounded false the result is the next of 1, 2, 5 or 10 times a power of ten at or above x,
  // so 23 gives 50. With rounded true the leading part switches at 1.5, 3 and 7: 2.5 stays at 2
  // and 12.5 gives 10.
  const Case cases[] = {
      {1.0, false, 1.0},  {1.01, false, 2.0},  {2.0, false, 2.0},  {2.5, false, 5.0},
      {7.0, false, 10.0}, {23.0, false, 50.0}, {0.3, false, 0.5},  {1.49, true, 1.0},
      {1.5, true, 2.0},   {2.5, true, 2.0},    {3.0, true, 5.0},   {6.9, true, 5.0},
      {7.0, true, 10.0},  {12.5, true, 10.0},  {0.125, true, 0.1},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(LvAxis::niceNumber(c.x, c.rounded), c.expected)
        << c.x << " rounded " << c.rounded;
}

TEST(AxisNiceNumber, PowerOfTenByRepeatedSteps) {
  EXPECT_EQ(LvAxis::powerOfTen(0), 1.0);
  EXPECT_EQ(LvAxis::powerOfTen(3), 1000.0);
  // Compared exactly: 0.1 * 0.1 would miss the double 0.01 by a rounding error, while dividing 1
  // by 10 twice hits it.
  EXPECT_EQ(LvAxis::powerOfTen(-2), 0.01);
}

TEST(AxisTicks, LinearRanges) {
  struct Case {
    const char* name;
    double min, max;
    double start, end, step, minor;
    int digits;
  };
  // Where min = max, the ends go outward to multiples of 0.1: 3.05 widens to 3.0 .. 3.1, but 3 is
  // such a multiple itself and keeps a zero range. 0 is widened to -1 .. 1 instead.
  const Case cases[] = {
      {"0-1", 0, 1, 0, 1, 0.2, 0.1, 4},
      {"0-7: the finer step fits closer than 0-8", 0, 7, 0, 7, 1, 0.5, 4},
      {"0-23", 0, 23, 0, 25, 5, 1, 4},
      {"profiles -30-640: -100-700, not -200-800", -30, 640, -100, 700, 100, 50, 4},
      {"1024 channels: 0-1200, not 0-1500", 0, 1024, 0, 1200, 200, 100, 4},
      {"0-1000 stays", 0, 1000, 0, 1000, 200, 100, 4},
      {"0-0.3", 0, 0.3, 0, 0.3, 0.1, 0.05, 4},
      {"0-100", 0, 100, 0, 100, 20, 10, 4},
      {"0-50 (step 10, minor 5)", 0, 50, 0, 50, 10, 5, 4},
      {"0-20: step 5 gets minor ticks every 1", 0, 20, 0, 20, 5, 1, 4},
      {"0-2: step 0.5 gets minor ticks every 0.25", 0, 2, 0, 2, 0.5, 0.25, 4},
      {"-1-1", -1, 1, -1, 1, 0.5, 0.25, 4},
      {"0-0", 0, 0, -1, 1, 0.2, 0.1, 5},
      {"3-3", 3, 3, 3, 3, 0.01, 0.005, 6},
      {"3.05-3.05", 3.05, 3.05, 3.0, 3.1, 0.01, 0.005, 6},
      {"swapped 7-0", 7, 0, 0, 7, 1, 0.5, 4},
      {"empty graph 0.1-10", 0.1, 10, 0, 10, 2, 1, 4},
  };
  for (const Case& c : cases) {
    LvAxis a(true);
    a.setMin(c.min);
    a.setMax(c.max);
    a.computeTicks();
    EXPECT_NEAR(a.tickStart(), c.start, 1e-12) << c.name;
    EXPECT_NEAR(a.tickEnd(), c.end, 1e-12) << c.name;
    EXPECT_NEAR(a.step(), c.step, 1e-12) << c.name;
    EXPECT_NEAR(a.minorStep(), c.minor, 1e-12) << c.name;
    EXPECT_EQ(a.digits(), c.digits) << c.name;
    // The row "swapped 7-0" sets min above max; computeTicks has to leave the limits in order.
    EXPECT_LE(a.min(), a.max()) << c.name;
  }
}

TEST(AxisTicks, MinEqualsMaxAtCoarseMultipleHasNoRange) {
  LvAxis a(true);
  a.setMin(3);
  a.setMax(3);
  a.computeTicks();
  EXPECT_EQ(a.tickStart(), a.tickEnd());
}

TEST(AxisTicks, Logarithmic) {
  LvAxis a(false);
  a.setLogarithmic(true);
  a.setMin(0.5);
  a.setMax(2000);
  a.computeTicks();
  // Ticks of a logarithmic axis are exponents, rounded outward to whole decades: log10(0.5) = -0.3
  // goes down to -1 and log10(2000) = 3.3 goes up to 4.
  EXPECT_EQ(a.tickStart(), -1);
  EXPECT_EQ(a.tickEnd(), 4);
  EXPECT_EQ(a.step(), 1);
  const char* labels[] = {"0.1", "1", "10", "100", "1000", "10\u2074"};
  int i = 0;
  // Steps of 1 from -1 add up exactly, so the end needs no tolerance here. The count is checked
  // after the loop because missing ticks would otherwise go unnoticed.
  for (double v = a.tickStart(); v <= a.tickEnd(); v += a.step(), ++i)
    EXPECT_EQ(a.tickLabel(v).toStdString(), labels[i]) << v;
  EXPECT_EQ(i, 6);

  // Both ends not positive: minPositive on both, still one decade.
  LvAxis b(true);
  b.setLogarithmic(true);
  b.setMin(-5);
  b.setMax(0);
  b.setMinPositive(0.02);
  b.computeTicks();
  // log10(0.02) is about -1.7, which lies in the decade -2 .. -1.
  EXPECT_EQ(b.tickStart(), -2);
  EXPECT_EQ(b.tickEnd(), -1);

  // An exact decade gives one decade too.
  b.setMin(10);
  b.setMax(10);
  b.computeTicks();
  // log10(10) is 1 whether rounded down or up, so the end has to be moved on to 2 to leave a
  // range.
  EXPECT_EQ(b.tickStart(), 1);
  EXPECT_EQ(b.tickEnd(), 2);
}

TEST(AxisLabels, GFormatWithoutTrailingPointAndZeroAtTheMiddle) {
  EXPECT_EQ(LvAxis::labelText(0.2, 4).toStdString(), "0.2");
  EXPECT_EQ(LvAxis::labelText(1500, 4).toStdString(), "1500");
  // The exponent 4 reaches the precision 4, so %g changes to exponent form, while 1500 with
  // exponent 3 does not. 1.2345 is an exact tie and goes to the even digit, 1.234.
  EXPECT_EQ(LvAxis::labelText(12345, 4).toStdString(), "1.234e+04");
  EXPECT_EQ(LvAxis::labelText(-0.25, 4).toStdString(), "-0.25");

  LvAxis a(true);
  a.setMin(-1);
  a.setMax(1);
  a.setTickCount(11);  // step 0.2: the running sum misses 0 by a rounding error
  a.computeTicks();
  ASSERT_NEAR(a.step(), 0.2, 1e-15);
  QStringList labels;
  // The margin of step / 1e10 keeps the last tick if the running sum ends slightly above tickEnd.
  for (double v = a.tickStart(); v <= a.tickEnd() + a.step() / 1e10; v += a.step())
    labels << a.tickLabel(v);
  EXPECT_EQ(labels.join(QLatin1Char(' ')).toStdString(),
            "-1 -0.8 -0.6 -0.4 -0.2 0 0.2 0.4 0.6 0.8 1");
}

TEST(AxisMap, LinearAndLogarithmicRoundTrip) {
  LvAxis x(true);
  x.setMin(0);
  x.setMax(1);
  x.computeTicks();
  // QRect::right() is left + width - 1, so a width of 501 puts exactly 500 pixels between the ends
  // and 0.5 falls on a whole pixel.
  ASSERT_TRUE(x.setPixelRange(QRect(100, 50, 501, 300)));  // left 100, right 600
  EXPECT_EQ(x.toPixel(0), 100);
  EXPECT_EQ(x.toPixel(1), 600);
  EXPECT_EQ(x.toPixel(0.5), 350);
  EXPECT_NEAR(x.fromPixel(350), 0.5, 1e-12);

  LvAxis y(false);
  y.setLogarithmic(true);
  y.setMin(0.5);
  y.setMax(2000);
  y.setMinPositive(0.5);
  y.computeTicks();
  ASSERT_TRUE(y.setPixelRange(QRect(100, 50, 501, 501)));  // bottom 550, top 50
  // Pixel rows count downward while values grow upward, hence the negative scale of a vertical
  // axis.
  EXPECT_LT(y.pixelScale(), 0.0);
  // With false the argument is taken as the exponent itself, as tickStart() gives it. Without it
  // the logarithm is taken first, so -1 here and 0.1 below meet at pixel 550.
  EXPECT_EQ(y.toPixel(-1, false), 550);
  EXPECT_EQ(y.toPixel(4, false), 50);
  EXPECT_EQ(y.toPixel(0.1), 550);
  EXPECT_EQ(y.toPixel(-3.0), 550);  // not positive: on the lower end
  EXPECT_EQ(y.toPixel(0.0), 550);
  // Five decades below 1.3E5 (autoscale) put the smallest value shown at
  // 1.3 above the lower end 1: an empty channel lies on the end, not at 1.3.
  y.setMin(1.3);
  y.setMax(1.3e5);
  y.setMinPositive(1.3);
  y.computeTicks();
  ASSERT_TRUE(y.setPixelRange(QRect(100, 50, 501, 501)));
  EXPECT_EQ(y.toPixel(0.0), 550);
  // The decades now run 0 .. 6, about 83 pixels each, so log10(1.3) = 0.11 lies some 9 pixels
  // above the lower end.
  EXPECT_LT(y.toPixel(1.3), 550);
  y.setMin(0.5);
  y.setMax(2000);
  y.setMinPositive(0.5);
  // New limits reach the map only through computeTicks and then setPixelRange, in that order; the
  // tolerance below counts on five decades again.
  y.computeTicks();
  ASSERT_TRUE(y.setPixelRange(QRect(100, 50, 501, 501)));
  for (double v : {0.7, 3.0, 42.0, 1234.0}) {
    // fromPixel returns the value, not its exponent. A pixel is a constant distance only in the
    // logarithm, so the logarithms are compared.
    const double back = y.fromPixel(y.toPixel(v));
    // One pixel is 5 decades / 500 pixels.
    EXPECT_NEAR(std::log10(back), std::log10(v), 0.011) << v;
  }
}

TEST(AxisMap, WithoutRangeKeepsEarlierMapOrCentresTheValue) {
  LvAxis fresh(true);
  EXPECT_EQ(fresh.fromPixel(10), HUGE_VAL);  // no map yet: scale 0

  // First paint in the state min = max at a coarse multiple: the value sits in
  // the middle of one coarse step.
  fresh.setMin(3);
  fresh.setMax(3);
  fresh.computeTicks();
  // False reports the missing range, yet a first map is still set: 0.1 spans the 100 pixels, so 3
  // lies at 50 and 3.05, half of that further on, at 100.
  EXPECT_FALSE(fresh.setPixelRange(QRect(0, 0, 101, 10)));
  EXPECT_NEAR(fresh.toPixel(3), 50, 1);
  EXPECT_NEAR(fresh.toPixel(3.05), 100, 1);

  // An earlier map is kept.
  LvAxis a(true);
  a.setMin(0);
  a.setMax(1);
  a.computeTicks();
  ASSERT_TRUE(a.setPixelRange(QRect(0, 0, 101, 10)));
  a.setMin(3);
  a.setMax(3);
  a.computeTicks();
  EXPECT_FALSE(a.setPixelRange(QRect(0, 0, 1001, 10)));
  // The map of 0 .. 1 onto pixels 0 .. 100 still holds; neither the new limits nor the wider
  // rectangle has touched it.
  EXPECT_EQ(a.toPixel(1), 100);
}

TEST(AxisSetters, OutOfRangeValuesAreIgnored) {
  LvAxis a(true);
  // Two ticks are the fewest accepted. A refused setter returns false and leaves the old value,
  // here the default 5.
  EXPECT_FALSE(a.setTickCount(1));
  EXPECT_EQ(a.tickCount(), 5);
  EXPECT_TRUE(a.setTickCount(2));
  EXPECT_EQ(a.tickCount(), 2);
  EXPECT_FALSE(a.setFrameSides(LvAxis::Sides(4)));
  EXPECT_EQ(a.frameSides(), 3);
  EXPECT_FALSE(a.setTickDirection(LvAxis::TickDirection(-1)));
  EXPECT_EQ(a.tickDirection(), 1);
  EXPECT_FALSE(a.setTitleSides(LvAxis::Sides(5)));
  EXPECT_EQ(a.titleSides(), 1);
  // NoSide is 0 and a valid choice, so it must not be refused like the 4 and 5 above.
  EXPECT_TRUE(a.setLabelSides(LvAxis::NoSide));
  EXPECT_EQ(a.labelSides(), 0);
  EXPECT_EQ(LvAxis(true, QString()).title(), QStringLiteral("X"));
  EXPECT_EQ(LvAxis(false, QString()).title(), QStringLiteral("Y"));
  EXPECT_EQ(LvAxis(false, QStringLiteral("Counts")).title(), QStringLiteral("Counts"));
}

TEST(AxisTicks, DegenerateRangesStayFinite) {
  LvAxis a(true);
  // max - min would be 2e308, beyond the largest double, so a plain subtraction gives infinity.
  a.setMin(-1e308);
  a.setMax(1e308);
  a.computeTicks();
  EXPECT_TRUE(std::isfinite(a.tickStart()) && std::isfinite(a.tickEnd()) && a.step() > 0);
  LvAxis b(true);
  b.setLogarithmic(true);
  b.setMin(0);
  b.setMax(0);
  // With this at 0 too, no positive number is left to take a logarithm of, and log10(0) is minus
  // infinity.
  b.setMinPositive(0);
  b.computeTicks();
  EXPECT_TRUE(std::isfinite(b.tickStart()) && b.tickEnd() > b.tickStart());
}

TEST(AxisLabels, ExponentsReadAsPowersOfTen) {
  struct Case {
    const char* g;
    const char* shown;
  };
  // Text without an exponent passes unchanged, "inf" included. Otherwise a mantissa of 1 is
  // dropped but its sign kept, and the exponent loses its plus sign and leading zeros.
  const Case cases[] = {{"15000", "15000"},
                        {"1.5e+04", "1.5\u00d710\u2074"},
                        {"1e-05", "10\u207b\u2075"},
                        {"-2.5e+10", "-2.5\u00d710\u00b9\u2070"},
                        {"-1e+06", "-10\u2076"},
                        {"1e+100", "10\u00b9\u2070\u2070"},
                        {"0.25", "0.25"},
                        {"inf", "inf"}};
  for (const Case& c : cases)
    EXPECT_EQ(LvAxis::readableNumber(QString::fromLatin1(c.g)).toStdString(), c.shown) << c.g;
  // Tick labels of a wide linear axis.
  LvAxis a(true);
  a.setMin(0);
  a.setMax(2.5e7);
  a.computeTicks();
  EXPECT_EQ(a.tickLabel(1e7).toStdString(), "10\u2077");
  EXPECT_EQ(a.tickLabel(1.5e7).toStdString(), "1.5\u00d710\u2077");
  a.setMax(1e12);
  a.computeTicks();
  EXPECT_EQ(a.tickLabel(2e11).toStdString(), "2\u00d710\u00b9\u00b9");
}

TEST(AxisTicks, ExactLimitsKeepTheTypedRange) {
  struct Case {
    double min, max;
    bool log;
    double start, end, first, step;
  };
  // Exact ends need not be multiples of the step, so the first tick is the first multiple inside
  // them: -50 with step 200 gives 0, and log10(3) = 0.48 gives 1.
  const Case cases[] = {
      {-50, 700, false, -50, 700, 0, 200},
      {-50, 700, false, -100, 700, -100, 100},  // not exact: rounded outward
      {3, 5000, true, std::log10(3.0), std::log10(5000.0), 1, 1},
      {0.1, 100, true, -1, 2, -1, 1},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const Case& c = cases[i];
    LvAxis a(true);
    // Only row 1 runs without exact limits; a row inserted before it would shift this index.
    a.setExactLimits(i != 1);
    a.setLogarithmic(c.log);
    a.setMin(c.min);
    a.setMax(c.max);
    a.computeTicks();
    EXPECT_NEAR(a.tickStart(), c.start, 1e-12) << i;
    EXPECT_NEAR(a.tickEnd(), c.end, 1e-12) << i;
    EXPECT_NEAR(a.firstTick(), c.first, 1e-12) << i;
    EXPECT_EQ(a.step(), c.step) << i;
  }
}

namespace {

// Switches LC_NUMERIC to the first installed locale with a decimal comma.
class CommaLocale {
 public:
  CommaLocale() {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that old points to.
    saved = old ? old : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "nl_NL.UTF-8", "fr_FR.UTF-8", "de_DE"}) {
      // setlocale returns null and changes nothing when the locale is not installed, so the next
      // name can be tried.
      if (std::setlocale(LC_NUMERIC, name)) {
        active = true;
        break;
      }
    }
  }
  // Runs also when an ASSERT or a skip leaves the test early, so later tests in the process get
  // their locale back.
  ~CommaLocale() { std::setlocale(LC_NUMERIC, saved.c_str()); }
  bool active = false;

 private:
  std::string saved;
};

}  // namespace

// printf's %g in the "C" notation also when the process runs under a locale
// whose decimal mark is a comma (the application object adopts the user's
// locale for the C library).
TEST(AxisLabels, PointNotCommaUnderACommaLocale) {
  CommaLocale comma;
  if (!comma.active) GTEST_SKIP() << "no locale with a decimal comma installed";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2f", 0.5);
  // Without this check the test could pass under a locale that still writes points, and prove
  // nothing.
  ASSERT_EQ(std::string(buf), "0,50");  // the C library writes commas now

  EXPECT_EQ(LvAxis::labelText(0.25, 4).toStdString(), "0.25");
  EXPECT_EQ(LvAxis::labelText(12345, 4).toStdString(), "1.234e+04");
  // %g keeps fixed notation down to 0.0001, so this value gets no exponent.
  EXPECT_EQ(LvAxis::labelText(-0.0005, 4).toStdString(), "-0.0005");
  // Logarithmic axis 0.5 .. 2000: decades -1 .. 4, labels 10^v with 4 digits.
  LvAxis a(false);
  a.setLogarithmic(true);
  a.setMin(0.5);
  a.setMax(2000);
  a.computeTicks();
  EXPECT_EQ(a.tickLabel(-1).toStdString(), "0.1");
  EXPECT_EQ(a.tickLabel(4).toStdString(), "10\u2074");
}
