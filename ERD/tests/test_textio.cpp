// Free-format input and output, fixed-layout fields, time stamp.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "textio.h"

namespace erd {
namespace {

using St = FreeReader::Status;

// The table sits on both sides of the switch that %.9G makes between plain and exponent form, at
// exponents below -4 and from 9 up. So 0.0001 stays plain and 1e-5 does not, and 123456789 stays
// plain while 1234567891 loses its tenth digit and becomes 1.23456789E+09.
TEST(FreeRealText, NineSignificantDigitsPointAlwaysPresent) {
  struct Case {
    double v;
    const char* want;
  };
  const Case cases[] = {
      {1.5, " 1.5"},
      {1000.0, " 1000."},
      {1e-5, " 1.E-05"},
      {0.0, " 0."},
      {-50.0, "-50."},
      {8123.45678, " 8123.45678"},
      {0.246997156, " 0.246997156"},
      {123456789.0, " 123456789."},
      {1234567891.0, " 1.23456789E+09"},
      {1e10, " 1.E+10"},
      {0.0001, " 0.0001"},
      {-2.5e-7, "-2.5E-07"},
      {1.0 / 3.0, " 0.333333333"},
      {30.0, " 30."},
      {810.185185185, " 810.185185"},
  };
  for (const Case& c : cases) EXPECT_EQ(freeReal(c.v), c.want) << c.v;
}

TEST(FreeRecordOut, ItemsAndLeadingBlank) {
  EXPECT_EQ(FreeRecord().str(), "\n");
  EXPECT_EQ(FreeRecord().integer(0).str(), " 0\n");
  EXPECT_EQ(FreeRecord().integer(-1).str(), " -1\n");
  EXPECT_EQ(FreeRecord().integer(101).str(), " 101\n");
  EXPECT_EQ(FreeRecord().text("RUN STOPPED").str(), " RUN STOPPED\n");
  EXPECT_EQ(FreeRecord().integer(3).text(" iterations").str(), " 3 iterations\n");
  // Text after the first item gets no separator, while a number brings its own blank, so "TOFELE =
  // " followed by " 0" shows two blanks.
  EXPECT_EQ(FreeRecord().text("TOFELE = ").integer(0).text(" NSTRATA=").integer(0).str(),
            " TOFELE =  0 NSTRATA= 0\n");
  EXPECT_EQ(FreeRecord().text("SI").text(" ").integer(14).real(8123.45678).str(),
            " SI  14  8123.45678\n");
  EXPECT_EQ(FreeRecord().real(-50.0).integer(0).str(), " -50. 0\n");
  // A value that is not negative has a sign blank after the separator blank, hence two blanks here
  // but only one before -50. above.
  EXPECT_EQ(FreeRecord().real(0.0).integer(3459).str(), "  0. 3459\n");
  EXPECT_EQ(FreeRecord().text("ABSELEM=").text("AL").text("*").str(), " ABSELEM=AL*\n");
}

TEST(FreeRecordOut, BreaksBeforeAnItemReachingColumn80) {
  // 79 characters fit on a line holding other items; 80 do not.
  const std::string a(70, 'a');
  // The leading blank counts towards the width: 1 + 70 + 8 is 79 and stays, 1 + 70 + 9 is 80 and
  // breaks.
  EXPECT_EQ(FreeRecord().text(a).text("12345678").str(), " " + a + "12345678\n");
  EXPECT_EQ(FreeRecord().text(a).text("123456789").str(), " " + a + "\n 123456789\n");
  // Numbers move to the next line with their own blank only.
  EXPECT_EQ(FreeRecord().text(std::string(76, 'b')).integer(12).str(),
            " " + std::string(76, 'b') + "\n 12\n");
  // A long item on an empty line stays whole; the record of a missing file.
  const std::string name = std::string("wd/X.SPE") + std::string(1016, ' ');
  EXPECT_EQ(FreeRecord().text("FILE ").text(name).text(" DOES NOT EXIST").str(),
            " FILE \n " + name + "\n  DOES NOT EXIST\n");
}

TEST(FixedFields, WidthsAlignmentAndOverflow) {
  struct Case {
    std::string got, want;
  };
  // The F cases trace the fallbacks in order. -0.5 with three decimals is "-0.500", six
  // characters: width 5 drops the zero and gives "-.500", width 4 still cannot hold it and gives
  // stars. -0.0001 rounds to "-0.000" and loses its sign, but -0.0006 rounds to "-0.001" and keeps
  // it.
  const Case cases[] = {
      {fixedA("CL", 2), "CL"},
      {fixedA("C", 2), " C"},
      {fixedA("Projectile:", 20), "         Projectile:"},
      {fixedA("MONITOR.SPE", 4), "MONI"},
      {fixedI(17, 3), " 17"},
      {fixedI(-5, 3), " -5"},
      {fixedI(1000, 3), "***"},
      {fixedI(-10, 2), "**"},
      {fixedF(34.969, 10, 6), " 34.969000"},
      {fixedF(1.0, 10, 6), "  1.000000"},
      {fixedF(0.1, 7, 3), "  0.100"},
      {fixedF(0.5, 4, 3), ".500"},
      {fixedF(-0.5, 5, 3), "-.500"},
      {fixedF(-0.5, 4, 3), "****"},
      {fixedF(-0.0001, 6, 3), " 0.000"},
      {fixedF(-0.0006, 6, 3), "-0.001"},
      {fixedF(12345.6, 6, 2), "******"},
      {fixedF(27.977, 8, 2), "   27.98"},
      {fixedF(100.0, 12, 3), "     100.000"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FixedFields, LinesAndNext) {
  EXPECT_EQ(FixedLine().str(), "\n");
  EXPECT_EQ(FixedLine().next().x(10).lit("RUN WITH ").i(3, 2).str(), "\n          RUN WITH  3\n");
  // The label is right-aligned: one blank from x(1) and ten from the width of 20 make the eleven
  // in front of "Step size:".
  EXPECT_EQ(FixedLine().x(1).a("Step size:", 20).f(10, 10, 6).x(1).a("ug/cm2    ").str(),
            "           Step size: 10.000000 ug/cm2    \n");
  // The padded name has 1022 characters, of which the first 22 are shown: "M.SPE" and 17 blanks.
  // Without pad() the name would come out right-aligned.
  EXPECT_EQ(FixedLine().x(10).lit("FILE ").a(pad("M.SPE", 1022), 22).lit(" X").str(),
            "          FILE M.SPE                  X\n");
}

TEST(TextHelpers, TrimPadAndTimeStamp) {
  EXPECT_EQ(rtrim("wd/   "), "wd/");
  EXPECT_EQ(rtrim("  a b "), "  a b");
  EXPECT_EQ(pad("XXXXX", 6), "XXXXX ");
  EXPECT_EQ(pad("ABCDEFG", 6), "ABCDEF");
  const std::string t = timeStamp();
  // 24 characters of date and time plus the six closing blanks.
  ASSERT_EQ(t.size(), 30u);
  EXPECT_TRUE(std::regex_match(
      t, std::regex("(Sun|Mon|Tue|Wed|Thu|Fri|Sat) "
                    "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                    "[ 123][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}      ")))
      << t;
}

TEST(FreeReaderIn, RecordsContinueOverLinesAndDropTheRest) {
  std::istringstream in("CL 34.969\r\n  17 15 extra\r\nnext 5\n");
  FreeReader r(in);
  std::string sym;
  double m = 0, a = 0;
  int z = 0;
  r.beginRecord();
  EXPECT_EQ(r.readText(sym), St::Ok);
  EXPECT_EQ(r.readReal(m), St::Ok);
  EXPECT_EQ(r.readInt(z), St::Ok);
  EXPECT_EQ(r.readReal(a), St::Ok);
  EXPECT_EQ(sym, "CL");
  EXPECT_DOUBLE_EQ(m, 34.969);
  EXPECT_EQ(z, 17);
  EXPECT_DOUBLE_EQ(a, 15.0);
  EXPECT_EQ(r.lineNumber(), 2);
  r.beginRecord();  // "extra" is dropped
  EXPECT_EQ(r.readText(sym), St::Ok);
  EXPECT_EQ(sym, "next");
  EXPECT_EQ(r.readInt(z), St::Ok);
  EXPECT_EQ(z, 5);
  r.beginRecord();
  // The input ends before the item, so z keeps the 5 of the previous record.
  EXPECT_EQ(r.readInt(z), St::Eof);
  EXPECT_EQ(z, 5);
}

TEST(FreeReaderIn, SlashEndsTheRecordAndKeepsValues) {
  std::istringstream in("1 2/ 3\n4 5\n");
  FreeReader r(in);
  int a = 0, b = 0, c = 77, d = 88;
  r.beginRecord();
  EXPECT_EQ(r.readInt(a), St::Ok);
  EXPECT_EQ(r.readInt(b), St::Ok);
  EXPECT_EQ(r.readInt(c), St::Slash);
  // The slash stays in force for the whole record; the 3 behind it is never delivered, and
  // beginRecord() below drops it with the rest of the line.
  EXPECT_EQ(r.readInt(d), St::Slash);
  EXPECT_EQ(c, 77);
  EXPECT_EQ(d, 88);
  r.beginRecord();
  EXPECT_EQ(r.readInt(a), St::Ok);
  EXPECT_EQ(a, 4);
}

TEST(FreeReaderIn, TextItemsPlainAndQuoted) {
  // Inside quotes, blanks, commas and slashes are plain content and a doubled quote stands for
  // one. Outside them a blank, a comma or a slash ends the item, so "a,b" gives two items and
  // "c/d" gives "c" and then the end of the record.
  std::istringstream in("my file.dat 'my file.dat' 'it''s, a/b' \"q\"\"x\" a,b c/d\n");
  FreeReader r(in);
  std::string t[8];
  r.beginRecord();
  for (int i = 0; i < 7; ++i) EXPECT_EQ(r.readText(t[i]), St::Ok) << i;
  EXPECT_EQ(t[0], "my");
  EXPECT_EQ(t[1], "file.dat");
  EXPECT_EQ(t[2], "my file.dat");
  EXPECT_EQ(t[3], "it's, a/b");
  EXPECT_EQ(t[4], "q\"x");
  EXPECT_EQ(t[5], "a");
  EXPECT_EQ(t[6], "b");
  EXPECT_EQ(r.readText(t[7]), St::Ok);
  EXPECT_EQ(t[7], "c");
  EXPECT_EQ(r.readText(t[7]), St::Slash);
  EXPECT_EQ(t[7], "c");
}

TEST(FreeReaderIn, NumbersAndMalformedItems) {
  struct Case {
    const char* text;
    bool intOk;
    long iv;
    bool realOk;
    double rv;
  };
  // The integer and real columns differ on purpose: a point or an exponent makes an item
  // unreadable as an integer even when its value is whole, as in "3." and "5E2". The 20-digit
  // number is too large for a long but is a valid real, while 1e999 overflows to infinity and is
  // refused.
  const Case cases[] = {
      {"42", true, 42, true, 42.0},       {"-7", true, -7, true, -7.0},
      {"+3", true, 3, true, 3.0},         {"2.5", false, 0, true, 2.5},
      {"3.", false, 0, true, 3.0},        {".5", false, 0, true, 0.5},
      {"1.2E-3", false, 0, true, 1.2e-3}, {"1.2D-3", false, 0, true, 1.2e-3},
      {"1.2d+3", false, 0, true, 1200.0}, {"5E2", false, 0, true, 500.0},
      {"abc", false, 0, false, 0},        {"1.2.3", false, 0, false, 0},
      {"1E", false, 0, false, 0},         {"-", false, 0, false, 0},
      {"1e999", false, 0, false, 0},      {"99999999999999999999", false, 0, true, 1e20},
      {"'5'", false, 0, false, 0},        {"nan", false, 0, false, 0},
  };
  for (const Case& c : cases) {
    // Each read uses up its item, so the two parsers get a stream of their own. The -99 start
    // values show that a malformed item leaves the variable alone.
    std::istringstream in1(c.text), in2(c.text);
    FreeReader r1(in1), r2(in2);
    int iv = -99;
    double rv = -99.0;
    EXPECT_EQ(r1.readInt(iv), c.intOk ? St::Ok : St::Malformed) << c.text;
    EXPECT_EQ(iv, c.intOk ? c.iv : -99) << c.text;
    EXPECT_EQ(r2.readReal(rv), c.realOk ? St::Ok : St::Malformed) << c.text;
    EXPECT_DOUBLE_EQ(rv, c.realOk ? c.rv : -99.0) << c.text;
  }
}

TEST(FreeReaderIn, CommasBlankLinesAndNullItems) {
  std::istringstream in("1, 2 ,3,,5\n\n\n  6\n");
  FreeReader r(in);
  // The 44 marks the null item: the comma after 3 is its separator, and the next comma finds
  // nothing in between.
  int v[6] = {0, 0, 0, 44, 0, 0};
  r.beginRecord();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r.readInt(v[i]), St::Ok) << i;
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v[2], 3);
  EXPECT_EQ(v[3], 44);  // null item: unchanged
  EXPECT_EQ(v[4], 5);
  EXPECT_EQ(v[5], 6);  // blank lines are only line ends
}

TEST(FreeReaderIn, TextLinesAreCutAndKeepBlanks) {
  // The 1200 characters lie between the default cut of 1000 and the cap of 4096, so the line is
  // shortened rather than refused, and its tail does not show up in the next read. The last line
  // has no line feed and still counts.
  std::istringstream in("wd/  \r\n" + std::string(1200, 'x') + "\nlast");
  FreeReader r(in);
  std::string a, b, c, d = "keep";
  EXPECT_EQ(r.readLine(a), St::Ok);
  EXPECT_EQ(a, "wd/  ");
  EXPECT_EQ(r.readLine(b), St::Ok);
  EXPECT_EQ(b, std::string(1000, 'x'));
  EXPECT_EQ(r.readLine(c), St::Ok);
  EXPECT_EQ(c, "last");
  EXPECT_EQ(r.readLine(d), St::Eof);
  EXPECT_EQ(d, "keep");
}

}  // namespace
}  // namespace erd
