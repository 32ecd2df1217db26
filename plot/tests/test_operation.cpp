// Data set arithmetic without a display: constants on x and y, other data sets
// interpolated at the selected points, and the "Interpolation error" lines.

#include "LvDataSet.h"
#include "LvOperation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Runs lvApplyOperation on small in-memory data sets and compares the changed coordinates and the
// reported issues with values worked out by hand. A test builds its sets with makeSet, fills an
// LvOperationRequest, passes a mask of one char per point together with the number of flagged
// points, and reads the selection back through xs and ys. The inputs give results that a double
// holds exactly, so plain equality is enough. The last test turns the same kind of flag bits into
// text with lvInterpolationMessage.
std::unique_ptr<LvDataSet> makeSet(const QString& name, const std::vector<double>& x,
                                   const std::vector<double>& y) {
  auto d = std::make_unique<LvDataSet>(name, QPen(), 0, 5, QPen());
  // x sets the number of points, so y must be at least as long. Points go in as given, without
  // sorting, which the test with the unsorted operand relies on.
  for (size_t i = 0; i < x.size(); ++i) d->append(x[i], y[i]);
  return d;
}

std::vector<double> ys(const LvDataSet& d) { return d.yValues(); }
std::vector<double> xs(const LvDataSet& d) { return d.xValues(); }

}  // namespace

TEST(Operation, ConstantOnTheCheckedCoordinatesOfFlaggedPoints) {
  struct Case {
    const char* what;
    LvArithmetic op;
    double c;
    bool onX, onY;
    std::vector<double> x, y;
  };
  const std::vector<Case> cases = {
      {"add y", LvArithmetic::Add, 10, false, true, {1, 2, 3}, {11, 14, 16}},
      {"subtract x and y", LvArithmetic::Subtract, 1, true, true, {0, 1, 2}, {0, 3, 5}},
      {"multiply y", LvArithmetic::Multiply, 2, false, true, {1, 2, 3}, {2, 8, 12}},
      {"multiply x", LvArithmetic::Multiply, 2, true, false, {2, 4, 6}, {1, 4, 6}},
      {"divide y", LvArithmetic::Divide, 2, false, true, {1, 2, 3}, {0.5, 2, 3}},
      {"divide by zero is skipped", LvArithmetic::Divide, 0, true, true, {1, 2, 3}, {1, 4, 6}},
  };
  const char mask[3] = {1, 1, 1};
  for (const Case& c : cases) {
    // A fresh set for each row, since the operation changes it in place and the expected values
    // all start from y = 1, 4, 6.
    auto d = makeSet("s", {1, 2, 3}, {1, 4, 6});
    LvOperationRequest request;
    request.arithmetic = c.op;
    request.constant = c.c;
    request.onX = c.onX;
    request.onY = c.onY;
    // A constant needs no interpolation, so no issue may come back, not even for the zero divisor,
    // which just leaves x and y as they were.
    EXPECT_TRUE(lvApplyOperation(d.get(), mask, 3, request).empty()) << c.what;
    EXPECT_EQ(xs(*d), c.x) << c.what;
    EXPECT_EQ(ys(*d), c.y) << c.what;
  }
  // Unflagged points keep their values.
  auto d = makeSet("s", {1, 2, 3}, {1, 4, 6});
  // The count passed below is the number of flagged points, 1, not the mask length of 3. Operand,
  // onX and onY keep their defaults, under which the constant acts on y: 4 becomes 8.
  const char some[3] = {0, 1, 0};
  LvOperationRequest request;
  request.arithmetic = LvArithmetic::Multiply;
  request.constant = 2;
  lvApplyOperation(d.get(), some, 1, request);
  EXPECT_EQ(ys(*d), (std::vector<double>{1, 8, 6}));
}

TEST(Operation, SubtractAnotherDataSetInsideASpot) {
  // Selected: y = 10 at x = 0..5; the other: y = 2x on 0..10. Only x = 3, 4, 5 flagged.
  auto sel = makeSet("sel", {0, 1, 2, 3, 4, 5}, {10, 10, 10, 10, 10, 10});
  // Two points suffice: the line between them gives 6, 8 and 10 at x = 3, 4 and 5, so the flagged
  // tens become 4, 2 and 0.
  auto other = makeSet("other", {0, 10}, {0, 20});
  const char mask[6] = {0, 0, 0, 1, 1, 1};
  LvOperationRequest request;
  request.arithmetic = LvArithmetic::Subtract;
  request.operand = LvOperand::DataSets;
  // The request holds plain pointers, so the operand must stay alive until the call is done.
  request.dataSets = {other.get()};
  EXPECT_TRUE(lvApplyOperation(sel.get(), mask, 3, request).empty());
  EXPECT_EQ(ys(*sel), (std::vector<double>{10, 10, 10, 4, 2, 0}));
}

TEST(Operation, DivisionByAnInterpolatedZeroLeavesThePoint) {
  auto sel = makeSet("sel", {0, 1, 2}, {6, 6, 6});
  auto other = makeSet("d", {0, 1, 2}, {2, 0, 3});
  const char mask[3] = {1, 1, 1};
  LvOperationRequest request;
  request.arithmetic = LvArithmetic::Divide;
  request.operand = LvOperand::DataSets;
  request.dataSets = {other.get()};
  lvApplyOperation(sel.get(), mask, 3, request);
  // 6 / 2 = 3 and 6 / 3 = 2; the middle point meets the divisor 0 and keeps its 6.
  EXPECT_EQ(ys(*sel), (std::vector<double>{3, 6, 2}));
}

TEST(Operation, SeveralDataSetsInTurnAndTheirProblems) {
  // Add an unsorted data set (sorted copy, bit 1), then one narrower than the
  // selected range (0 outside, bit 2), then multiply-style outside values.
  auto sel = makeSet("sel", {0, 1, 2, 3}, {1, 1, 1, 1});
  auto unsorted = makeSet("u", {3, 0, 2, 1}, {3, 0, 2, 1});
  auto narrow = makeSet("n", {1, 2}, {5, 5});
  const char mask[4] = {1, 1, 1, 1};
  LvOperationRequest request;
  request.arithmetic = LvArithmetic::Add;
  request.operand = LvOperand::DataSets;
  request.dataSets = {unsorted.get(), narrow.get()};
  const std::vector<LvOperationIssue> issues = lvApplyOperation(sel.get(), mask, 4, request);
  // The first operand has y = x once sorted, giving 1, 2, 3, 4; the second then adds 0, 5, 5, 0,
  // as x = 0 and x = 3 lie outside its range 1..2.
  EXPECT_EQ(ys(*sel), (std::vector<double>{1, 7, 8, 4}));
  // Stops the test here on a wrong count, because the lines below index the vector. Issues come in
  // the order of the operands, one for each that had a problem.
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_EQ(issues[0].dataSet, unsorted.get());
  EXPECT_EQ(issues[0].flags, 1);
  EXPECT_EQ(issues[1].dataSet, narrow.get());
  EXPECT_EQ(issues[1].flags, 2);
  EXPECT_EQ(xs(*unsorted), (std::vector<double>{3, 0, 2, 1}));  // its own order is kept

  // Multiplying by the narrow one gives 1 outside its range.
  auto sel2 = makeSet("sel2", {0, 1, 2, 3}, {2, 2, 2, 2});
  request.arithmetic = LvArithmetic::Multiply;
  request.dataSets = {narrow.get()};
  lvApplyOperation(sel2.get(), mask, 4, request);
  // 2 * 1, 2 * 5, 2 * 5, 2 * 1: outside the range a product uses 1 where a sum uses 0, so both
  // leave the point as it was.
  EXPECT_EQ(ys(*sel2), (std::vector<double>{2, 10, 10, 2}));

  // An empty operand: every value 0, so a product sets the flagged y to 0.
  auto empty = makeSet("e", {}, {});
  request.dataSets = {empty.get()};
  const std::vector<LvOperationIssue> none = lvApplyOperation(sel2.get(), mask, 4, request);
  ASSERT_EQ(none.size(), 1u);
  // Only bit 4 is set: an empty operand is not also reported as too narrow, and unlike a narrow
  // one it does change the points.
  EXPECT_EQ(none[0].flags, 4);
  EXPECT_EQ(ys(*sel2), (std::vector<double>{0, 0, 0, 0}));
}

TEST(Operation, InterpolationMessageLines) {
  // The selected set's name comes before the operand's; which of them appears in the text depends
  // on the bit.
  EXPECT_EQ(lvInterpolationMessage(1, "sel", "other"),
            QStringLiteral("\"other\" sorted prior to interpolation\n"));
  EXPECT_EQ(lvInterpolationMessage(2, "sel", "other"),
            QStringLiteral("\"sel\" has data defined outside \"other\" range\n"));
  EXPECT_EQ(lvInterpolationMessage(4, "sel", "other"), QStringLiteral("\"other\" has no data\n"));
  EXPECT_EQ(lvInterpolationMessage(8, "sel", "other"), QStringLiteral("\"sel\" has no data\n"));
  // This text has no line break at its end, unlike those for the lower bits.
  EXPECT_EQ(lvInterpolationMessage(16, "sel", "other"),
            QStringLiteral("interpolation function called with bad parameters"));
  // 3 = 1 + 2: each set bit adds its own line, the lowest bit first.
  EXPECT_EQ(
      lvInterpolationMessage(3, "a", "b"),
      QStringLiteral(
          "\"b\" sorted prior to interpolation\n\"a\" has data defined outside \"b\" range\n"));
}
