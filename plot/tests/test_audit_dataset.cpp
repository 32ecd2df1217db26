// Data set cases checked by hand against the written rules: interpolation where
// several points share the smallest x.
#include "LvDataSet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

LvDataSet points(std::initializer_list<std::pair<double, double>> pts)
{
    LvDataSet d(QStringLiteral("d"), QPen(), 0, 5.0, QPen());
    for (const auto& p : pts)
        d.append(p.first, p.second);
    return d;
}

} // namespace

// x = 0, 0, 1 with y = 1, 3, 5: the two points at 0 average to 2, so the curve
// runs from (0, 2) to (1, 5). At 0 the first j >= 1 with x[j] >= 0 is j = 1,
// whose x equals x[0]; the value is the mean 2, not 0 / 0.
TEST(AuditInterpolation, SharedSmallestXGivesTheMeanThere)
{
    LvDataSet d = points({{0, 1}, {0, 3}, {1, 5}});
    const double xs[3] = {0.0, 0.5, 1.0};
    double out[3] = {-7, -7, -7};
    EXPECT_EQ(d.interpolateAt(3, xs, out, -99), 0);
    EXPECT_DOUBLE_EQ(out[0], 2.0);
    EXPECT_DOUBLE_EQ(out[1], 3.5); // 2 + 0.5 * (5 - 2)
    EXPECT_DOUBLE_EQ(out[2], 5.0);

    // Three points at the smallest x, the data set unsorted: (1 + 3 + 8) / 3 = 4.
    LvDataSet u = points({{1, 5}, {0, 3}, {0, 1}, {0, 8}});
    const double at0[1] = {0.0};
    double v[1] = {-7};
    EXPECT_EQ(u.interpolateAt(1, at0, v, -99), LvDataSet::InterpolatedSortedCopy);
    EXPECT_DOUBLE_EQ(v[0], 4.0);
    EXPECT_EQ(u.x(0), 1.0); // the data set keeps its order
}
