// Storage, extremes, sorting, interpolation and the text files of a data set.
#include "LvDataSet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Appends the pairs in the order given, without sorting, so a test can pass unsorted, duplicate or
// NaN abscissae. An empty list gives a set with no points.
LvDataSet points(std::initializer_list<std::pair<double, double>> pts) {
  LvDataSet d(QStringLiteral("d"), QPen(), 0, 5.0, QPen());
  for (const auto& p : pts) d.append(p.first, p.second);
  return d;
}

// Every test gets a fresh temporary directory that is removed with the fixture, so file names need
// to be unique only within one test.
class DataSetFiles : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Binary mode keeps the content byte for byte: "\r\n" or a missing final line feed reaches the
  // reader exactly as the test spells it.
  QString write(const char* name, const std::string& content) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary) << content;
    return path;
  }
  // Binary again, so that a comparison with the result also checks the line ends that were
  // written.
  static std::string read(const QString& path) {
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Goes through count(), x() and y(), so one comparison covers the number of points, their order
  // and the pairing of the coordinates.
  static std::vector<std::pair<double, double>> pointsOf(const LvDataSet& d) {
    std::vector<std::pair<double, double>> v;
    for (int i = 0; i < d.count(); ++i) v.emplace_back(d.x(i), d.y(i));
    return v;
  }
};

using Points = std::vector<std::pair<double, double>>;

}  // namespace

TEST(DataSetStorage, AppendAssignAndClearKeepBothCoordinatesTogether) {
  LvDataSet d(QStringLiteral("s"), QPen(), 0, 1.0, QPen());
  EXPECT_EQ(d.count(), 0);
  for (int i = 0; i < 2049; ++i) d.append(i, 2 * i);
  EXPECT_EQ(d.count(), 2049);
  EXPECT_EQ(d.x(2048), 2048);
  EXPECT_EQ(d.y(2048), 4096);
  EXPECT_EQ(d.xValues().size(), 2049u);
  EXPECT_EQ(d.yValues().size(), 2049u);
  // Outside the points there is nothing to read.
  EXPECT_EQ(d.x(2049), 0.0);
  EXPECT_EQ(d.y(-1), 0.0);

  d.assign({1, 2, 3}, {10, 20, 30});
  EXPECT_EQ(d.xValues(), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(d.yValues(), (std::vector<double>{10, 20, 30}));
  // Vectors of different lengths: the points both of them have.
  d.assign({1, 2, 3}, {7});
  EXPECT_EQ(d.count(), 1);
  EXPECT_EQ(d.xValues(), (std::vector<double>{1}));
  EXPECT_EQ(d.yValues(), (std::vector<double>{7}));

  d.clearPoints();
  EXPECT_EQ(d.count(), 0);
  EXPECT_TRUE(d.xValues().empty() && d.yValues().empty());
}

TEST(DataSetRange, ExtremesAndSmallestPositiveValues) {
  LvDataSet empty = points({});
  // The return value tells whether x is non-decreasing, which holds trivially without points. The
  // range then falls back to 0.1 .. 10 on both axes.
  EXPECT_TRUE(empty.updateRange());
  EXPECT_EQ(empty.xMin(), 0.1);
  EXPECT_EQ(empty.xMax(), 10.0);
  EXPECT_EQ(empty.yMin(), 0.1);
  EXPECT_EQ(empty.yMax(), 10.0);

  LvDataSet negative = points({{-3, 0}, {-1, -2}});
  EXPECT_TRUE(negative.updateRange());
  // Neither coordinate has a value above zero (y = 0 does not count as positive), so both smallest
  // positive values fall back to 0.1 while the true minima stay negative.
  EXPECT_EQ(negative.xMinPositive(), 0.1);
  EXPECT_EQ(negative.yMinPositive(), 0.1);
  EXPECT_EQ(negative.xMin(), -3);
  EXPECT_EQ(negative.yMin(), -2);

  LvDataSet mixed = points({{2, 5}, {0.5, -1}, {3, 0.25}, {-1, 8}});
  // x drops from 2 to 0.5, hence false. The extremes must still come from all four points, not
  // just from the sorted start.
  EXPECT_FALSE(mixed.updateRange());
  EXPECT_EQ(mixed.xMin(), -1);
  EXPECT_EQ(mixed.xMax(), 3);
  EXPECT_EQ(mixed.yMin(), -1);
  EXPECT_EQ(mixed.yMax(), 8);
  EXPECT_EQ(mixed.xMinPositive(), 0.5);
  EXPECT_EQ(mixed.yMinPositive(), 0.25);

  LvDataSet equalX = points({{1, 1}, {1, 2}, {2, 0}});
  EXPECT_TRUE(equalX.updateRange());  // non-decreasing counts as sorted
}

// y is a function of x, so a y left behind by a move shows up as a mismatch. Equal x have equal y,
// so the check does not depend on the order the sort gives to duplicates.
TEST(DataSetSort, ShellSortMovesYWithXForEveryGapSequence) {
  // A fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int n : {0, 1, 2, 13, 14, 100, 1000, 29524, 29525, 40000}) {
    LvDataSet d(QStringLiteral("s"), QPen(), 0, 1.0, QPen());
    std::vector<double> xs(n);
    for (int i = 0; i < n; ++i) {
      // Whole numbers from -2500 to 2499: 3x + 1 is exact in a double and can be compared with
      // ASSERT_EQ. With only 5000 possible values, the larger sizes must contain duplicates.
      xs[i] = double(rng() % 5000) - 2500.0;  // many duplicates
      d.append(xs[i], 3.0 * xs[i] + 1.0);
    }
    d.sortByX();
    // The reference sorts x alone; the expected y is computed again from it.
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(d.count(), n);
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(d.x(i), xs[i]) << "n " << n << " i " << i;
      ASSERT_EQ(d.y(i), 3.0 * xs[i] + 1.0) << "n " << n << " i " << i;
    }
  }
}

TEST(DataSetSwap, ExchangesCoordinatesWithoutRecomputingExtremes) {
  LvDataSet d = points({{1, 10}, {2, 20}});
  // Fills the cached extremes while x is still {1, 2}; the last check relies on this.
  d.updateRange();
  d.swapXY();
  EXPECT_EQ(d.x(0), 10);
  EXPECT_EQ(d.y(1), 2);
  // x now holds {10, 20}, yet the cached maximum is still that of the old x. Whoever needs the
  // range after a swap must call updateRange() first.
  EXPECT_EQ(d.xMax(), 2);  // cache untouched until updateRange
}

TEST(DataSetInterpolation, AveragesDuplicatesAndFlagsOutsidePoints) {
  // The two points at x = 1 average to 3, so the curve runs through (0, 0), (1, 3) and (2, 6): 0.5
  // gives 1.5 and 1.5 gives 4.5.
  LvDataSet d = points({{0, 0}, {1, 2}, {1, 4}, {2, 6}});
  const double xs[] = {0.5, 2.5, 0.0, 2.0, 1.5, -0.1};
  double out[6] = {};
  const int flags = d.interpolateAt(6, xs, out, -99);
  // 2.5 and -0.1 lie outside 0 .. 2 and receive the fill value -99. The flag does not stop the
  // call: the other four values are still computed, both end points included.
  EXPECT_EQ(flags, LvDataSet::OutsideRange);
  EXPECT_DOUBLE_EQ(out[0], 1.5);
  EXPECT_EQ(out[1], -99);
  EXPECT_DOUBLE_EQ(out[2], 0.0);
  EXPECT_DOUBLE_EQ(out[3], 6.0);
  EXPECT_DOUBLE_EQ(out[4], 4.5);
  EXPECT_EQ(out[5], -99);
}

TEST(DataSetInterpolation, UnsortedDataThroughSortedCopy) {
  LvDataSet d = points({{2, 20}, {0, 0}, {1, 10}});
  const double xs[] = {0.25, 1.5};
  double out[2];
  // The flag reports that a sorted copy was used. In x order the points are (0, 0), (1, 10), (2,
  // 20), which gives 2.5 at 0.25 and 15 at 1.5.
  EXPECT_EQ(d.interpolateAt(2, xs, out, 0), LvDataSet::InterpolatedSortedCopy);
  EXPECT_DOUBLE_EQ(out[0], 2.5);
  EXPECT_DOUBLE_EQ(out[1], 15.0);
  EXPECT_EQ(d.x(0), 2);  // own order unchanged
  EXPECT_EQ(d.x(1), 0);
}

TEST(DataSetInterpolation, SpecialCasesAndBadParameters) {
  const double xs[] = {1.0, 2.0};
  double out[2] = {7, 7};

  LvDataSet empty = points({});
  // Without points the output is set to 0, not to the fill value 5.
  EXPECT_EQ(empty.interpolateAt(2, xs, out, 5), LvDataSet::NoPoints);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[1], 0.0);

  LvDataSet d = points({{1, 2}, {1, 4}, {1, 9}});  // all x equal: mean where x matches
  out[0] = out[1] = 7;
  // The mean at x = 1 is (2 + 4 + 9) / 3 = 5. The range has no width, so 2.0 is already outside
  // it.
  EXPECT_EQ(d.interpolateAt(2, xs, out, -1), LvDataSet::OutsideRange);
  EXPECT_DOUBLE_EQ(out[0], 5.0);
  EXPECT_EQ(out[1], -1);

  out[0] = out[1] = 7;
  EXPECT_EQ(d.interpolateAt(0, xs, out, 0), LvDataSet::NoAbscissae);
  EXPECT_EQ(d.interpolateAt(-1, xs, out, 0), LvDataSet::BadParameters);
  EXPECT_EQ(d.interpolateAt(2, nullptr, out, 0), LvDataSet::BadParameters);
  EXPECT_EQ(d.interpolateAt(2, xs, nullptr, 0), LvDataSet::BadParameters);
  // With a count of zero, null arrays are no error. The result is a set of bits, so both
  // conditions are reported together.
  EXPECT_EQ(empty.interpolateAt(0, nullptr, nullptr, 0),
            LvDataSet::NoAbscissae | LvDataSet::NoPoints);
  EXPECT_EQ(out[0], 7);  // untouched

  LvDataSet unsortedEmptyRequest = points({{2, 0}, {1, 0}});
  // The sorted-copy bit depends on the order of the data, even when no value is asked for.
  EXPECT_EQ(unsortedEmptyRequest.interpolateAt(0, xs, out, 0),
            LvDataSet::NoAbscissae | LvDataSet::InterpolatedSortedCopy);
}

TEST(DataSetInterpolation, NotANumberInTheDataStaysInsideTheArrays) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN compares false with every number, so it has no defined place in an ordering by x. Only the
  // result for the NaN abscissa is checked below.
  LvDataSet d = points({{1, 1}, {5, 5}, {nan, 0}, {3, 3}});
  const double xs[] = {1.0, 2.0, 4.0, 5.0, nan};
  double out[5];
  d.interpolateAt(5, xs, out, -1);
  EXPECT_EQ(out[4], -1);  // a NaN abscissa is outside every range
  LvDataSet e = points({{nan, 1}, {nan, 2}});
  d.interpolateAt(5, xs, out, -1);
  e.interpolateAt(5, xs, out, -1);
}

// x = 0, 0, 1 with y = 1, 3, 5: the two points at 0 average to 2, so the curve
// runs from (0, 2) to (1, 5). At 0 the first j >= 1 with x[j] >= 0 is j = 1,
// whose x equals x[0]; the value is the mean 2, not 0 / 0.
TEST(DataSetInterpolation, SharedSmallestXGivesTheMeanThere) {
  LvDataSet d = points({{0, 1}, {0, 3}, {1, 5}});
  const double xs[3] = {0.0, 0.5, 1.0};
  double out[3] = {-7, -7, -7};
  // Zero means no flag at all: the data were in order and every abscissa was in range.
  EXPECT_EQ(d.interpolateAt(3, xs, out, -99), 0);
  EXPECT_DOUBLE_EQ(out[0], 2.0);
  EXPECT_DOUBLE_EQ(out[1], 3.5);  // 2 + 0.5 * (5 - 2)
  EXPECT_DOUBLE_EQ(out[2], 5.0);

  // Three points at the smallest x, the data set unsorted: (1 + 3 + 8) / 3 = 4.
  LvDataSet u = points({{1, 5}, {0, 3}, {0, 1}, {0, 8}});
  const double at0[1] = {0.0};
  double v[1] = {-7};
  EXPECT_EQ(u.interpolateAt(1, at0, v, -99), LvDataSet::InterpolatedSortedCopy);
  EXPECT_DOUBLE_EQ(v[0], 4.0);
  EXPECT_EQ(u.x(0), 1.0);  // the data set keeps its order
}

TEST_F(DataSetFiles, ReadColumnsWithRunningIndexAndLineEnds) {
  LvDataSet a = points({});
  // Columns count from 1; column 0 for x stands for the running index, here 0, 1, 2.
  ASSERT_TRUE(a.readColumns(write("one.dat", "5\n7.5\n-2\n"), 0, 1));
  EXPECT_EQ(pointsOf(a), (Points{{0, 5}, {1, 7.5}, {2, -2}}));

  LvDataSet b = points({});
  ASSERT_TRUE(b.readColumns(write("two.dat", "1 2\n3 4\n"), 1, 2));
  EXPECT_EQ(pointsOf(b), (Points{{1, 2}, {3, 4}}));

  LvDataSet c = points({});  // last line without a line feed is lost
  ASSERT_TRUE(c.readColumns(write("nolf.dat", "1 2\n3 4"), 1, 2));
  EXPECT_EQ(pointsOf(c), (Points{{1, 2}}));

  LvDataSet d = points({});  // extra columns ignored, columns chosen freely
  ASSERT_TRUE(d.readColumns(write("three.dat", "1 2 3 4\n5 6 7 8\n"), 3, 1));
  EXPECT_EQ(pointsOf(d), (Points{{3, 1}, {7, 5}}));

  LvDataSet e = points({{100, 100}});  // appends to existing points
  // Tabs separate fields like blanks, and the carriage return before the line feed does not
  // disturb the last number.
  ASSERT_TRUE(e.readColumns(write("tabs.dat", "1\t2\r\n3\t4\r\n"), 1, 2));
  EXPECT_EQ(pointsOf(e), (Points{{100, 100}, {1, 2}, {3, 4}}));

  LvDataSet f = points({});
  // True says that the file could be read, not that it held any points.
  ASSERT_TRUE(f.readColumns(write("empty.dat", ""), 1, 2));
  EXPECT_EQ(f.count(), 0);
}

TEST_F(DataSetFiles, ReadColumnsStopsAtAFieldThatIsNotANumber) {
  LvDataSet d = points({});
  // Reading ends at "abc": the incomplete point is dropped and the good line "7 8" after it is not
  // reached, but the earlier points stay and the result is still true.
  ASSERT_TRUE(d.readColumns(write("text.dat", "1 2\n3 4\n5 abc\n7 8\n"), 1, 2));
  EXPECT_EQ(pointsOf(d), (Points{{1, 2}, {3, 4}}));

  LvDataSet header = points({});
  // A heading line ends the reading at once, so a caller has to look at count() to notice that
  // nothing came in.
  ASSERT_TRUE(header.readColumns(write("header.dat", "depth conc\n1 2\n"), 1, 2));
  EXPECT_EQ(header.count(), 0);
}

TEST_F(DataSetFiles, ReadValuesGivesOnePointPerNumber) {
  LvDataSet a = points({});
  // Line breaks do not matter here: two numbers on one line become two points, with x counting
  // from 0.
  ASSERT_TRUE(a.readValues(write("v1.dat", "3 4\n5\n")));
  EXPECT_EQ(pointsOf(a), (Points{{0, 3}, {1, 4}, {2, 5}}));
  LvDataSet b = points({});
  // Unlike readColumns, a last number without a line feed is kept.
  ASSERT_TRUE(b.readValues(write("v2.dat", "3\n4\n5")));
  EXPECT_EQ(pointsOf(b), (Points{{0, 3}, {1, 4}, {2, 5}}));
  LvDataSet c = points({});
  // Blank lines at the end add no points.
  ASSERT_TRUE(c.readValues(write("v3.dat", "3\n4\n\n  \n")));
  EXPECT_EQ(pointsOf(c), (Points{{0, 3}, {1, 4}}));
  LvDataSet d = points({});
  ASSERT_TRUE(d.readValues(write("v4.dat", "1 2 x 3\n")));
  EXPECT_EQ(pointsOf(d), (Points{{0, 1}, {1, 2}}));
}

TEST_F(DataSetFiles, MissingFilesAddNothing) {
  LvDataSet d = points({{1, 1}});
  EXPECT_FALSE(d.readColumns(dir.filePath(QStringLiteral("missing")), 1, 2));
  EXPECT_FALSE(d.readValues(dir.filePath(QStringLiteral("missing"))));
  EXPECT_EQ(d.count(), 1);
}

TEST_F(DataSetFiles, WriteFileInGFormatAndTakeTheBaseName) {
  // %g keeps six significant digits: 1234567 becomes 1.23457e+06 and 0.1234567 becomes 0.123457.
  LvDataSet d = points({{1, 0.5}, {1.5e7, -3.25e-05}, {1234567, 0.1234567}});
  d.setName(QStringLiteral("old"));
  d.setModified(true);
  EXPECT_EQ(d.displayName(), QStringLiteral("*old"));
  const QString path = dir.filePath(QStringLiteral("out.dat"));
  // A successful write renames the set to the file's base name and clears the modified flag, which
  // also removes the asterisk from the display name.
  ASSERT_TRUE(d.writeFile(path, false));
  EXPECT_EQ(read(path), "1 0.5\n1.5e+07 -3.25e-05\n1.23457e+06 0.123457\n");
  EXPECT_EQ(d.name(), QStringLiteral("out.dat"));
  EXPECT_FALSE(d.isModified());
  EXPECT_EQ(d.displayName(), QStringLiteral("out.dat"));

  LvDataSet back = points({});
  ASSERT_TRUE(back.readColumns(path, 1, 2));
  EXPECT_EQ(back.count(), 3);
  // 1.5e7 survives six digits; 1234567 would come back as 1234570.
  EXPECT_EQ(back.x(1), 1.5e7);
}

TEST_F(DataSetFiles, WriteFileRoundsToIntegersInMemoryToo) {
  // Halves go up, as floor(v + 0.5) gives: 2.5 becomes 3 and -0.5 becomes 0, while -1.6 becomes
  // -2.
  LvDataSet d = points({{1.4, 2.5}, {-0.5, -1.6}});
  d.setModified(true);
  const QString path = dir.filePath(QStringLiteral("int.dat"));
  ASSERT_TRUE(d.writeFile(path, true));
  EXPECT_EQ(read(path), "1 3\n0 -2\n");
  // The points themselves are replaced by the rounded values, so the fractions are gone after the
  // call.
  EXPECT_EQ(d.x(0), 1);
  EXPECT_EQ(d.y(0), 3);
  EXPECT_EQ(d.name(), QStringLiteral("int.dat"));

  // A backslash also separates the base name.
  ASSERT_TRUE(d.writeFile(dir.filePath(QStringLiteral("sub\\b.dat")), false));
  EXPECT_EQ(d.name(), QStringLiteral("b.dat"));
}

TEST_F(DataSetFiles, FailedWriteChangesNothing) {
  LvDataSet d = points({{1.4, 2.5}});
  d.setName(QStringLiteral("keep"));
  d.setModified(true);
  // Rounding is requested, yet x stays 1.4: the points, name and modified flag may change only
  // once the file can be written.
  EXPECT_FALSE(d.writeFile(dir.filePath(QStringLiteral("no/such/dir/x.dat")), true));
  EXPECT_EQ(d.x(0), 1.4);
  EXPECT_EQ(d.name(), QStringLiteral("keep"));
  EXPECT_TRUE(d.isModified());
}

TEST(DataSetObject, CopyTakesNamePensSymbolAndPoints) {
  LvDataSet b(QStringLiteral("b"), QPen(), 0, 5.0, QPen());
  b.append(3, 4);
  b.append(1, 2);
  b.setModified(true);
  b.setSymbolKind(LvDataSet::FilledSquare);
  b.setLinePen(QPen(Qt::red, 3));
  b.setLegendRect(QRect(1, 2, 3, 4));

  LvDataSet copy(b);
  EXPECT_EQ(copy.name(), QStringLiteral("b"));
  EXPECT_EQ(copy.count(), 2);
  EXPECT_EQ(copy.x(1), 1);
  // The copy has valid extremes although this test never calls updateRange().
  EXPECT_EQ(copy.xMin(), 1);
  EXPECT_EQ(copy.xMax(), 3);
  // The modified flag and the legend rectangle are state of the original and start afresh in the
  // copy.
  EXPECT_FALSE(copy.isModified());
  EXPECT_TRUE(copy.legendRect().isNull());
  EXPECT_EQ(copy.symbolKind(), LvDataSet::FilledSquare);
  EXPECT_EQ(copy.linePen().width(), 3);
  // The copy's points are its own.
  copy.append(9, 9);
  EXPECT_EQ(b.count(), 2);
}

TEST(DataSetObject, SymbolSettersCheckTheirRange) {
  LvDataSet d(QStringLiteral("d"), QPen(), 3, 5.0, QPen());
  // A refused value returns false and leaves the previous setting in place. 11 is the largest kind
  // accepted.
  EXPECT_FALSE(d.setSymbolKind(12));
  EXPECT_FALSE(d.setSymbolKind(-1));
  EXPECT_EQ(d.symbolKind(), 3);
  EXPECT_TRUE(d.setSymbolKind(11));
  EXPECT_EQ(d.symbolKind(), 11);
  EXPECT_FALSE(d.setSymbolSize(-1));
  EXPECT_EQ(d.symbolSize(), 5.0);
  // Zero is a valid size; the lower bound is inclusive.
  EXPECT_TRUE(d.setSymbolSize(0));
  EXPECT_EQ(d.symbolSize(), 0.0);
}

// A serial outlives its data set: a caller that remembers one can never mistake
// a later data set (which may take the same address) or a copy for it.
TEST(DataSetSerial, NewSetsAndCopiesNeverRepeatOne) {
  std::vector<quint64> seen;
  for (int i = 0; i < 3; ++i) {
    // Both sets die at the end of each round, so the next one may reuse their addresses while the
    // collected serials must still differ.
    auto d = std::make_unique<LvDataSet>(QStringLiteral("d"), QPen(), 0, 5.0, QPen());
    const LvDataSet copy(*d);
    seen.push_back(d->serial());
    seen.push_back(copy.serial());
  }
  // Sorting brings equal serials next to each other, where adjacent_find detects them.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}
