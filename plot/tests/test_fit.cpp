// Fits and smoothing without a display: spline basis, QR solve, point selection,
// boxcar average, polynomial and spline least squares. Expected values are worked
// out by hand from the definitions in the comments.

#include "LvFit.h"
#include "LvQrSolver.h"
#include "LvSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Independent reference: normalised cubic B-spline N_i on the clamped knots
// xi_j = tau_{j-3}, by the Cox-de Boor recursion.
double coxDeBoor(int n, int i, int degree, double u) {
  const double a = splineKnot(n, i - 3), b = splineKnot(n, i - 3 + degree + 1);
  if (degree == 0) {
    if (a == b) return 0.0;
    return (a <= u && u < b) ? 1.0 : 0.0;
  }
  double value = 0.0;
  const double c = splineKnot(n, i - 3 + degree);
  if (c != a) value += (u - a) / (c - a) * coxDeBoor(n, i, degree - 1, u);
  const double d = splineKnot(n, i - 2);
  if (b != d) value += (b - u) / (b - d) * coxDeBoor(n, i + 1, degree - 1, u);
  return value;
}

std::vector<char> allSelected(int n) { return std::vector<char>(static_cast<size_t>(n), 1); }

}  // namespace

TEST(SplineBasis, RefusesTooFewKnotsAndParametersOutsideTheUnitInterval) {
  double B[4] = {7, 7, 7, 7};
  EXPECT_EQ(splineBasis(3, 0.5, B), -1);
  EXPECT_EQ(splineBasis(6, -0.01, B), -2);
  EXPECT_EQ(splineBasis(6, 1.01, B), -2);
  EXPECT_EQ(splineBasis(6, std::nan(""), B), -2);
  for (double b : B) EXPECT_EQ(b, 7.0);  // untouched
  EXPECT_EQ(splineBasis(6, 1.0, B), 5);  // u = 1 lies in the last knot
}

TEST(SplineBasis, ValuesWorkedOutByHand) {
  double B[4];
  // n = 4, h = 1/3. At u = 0 only M_0 lives: N_0 = 1 and M_0 = 4 N_0 / (tau_1 - tau_-3) = 12.
  ASSERT_EQ(splineBasis(4, 0.0, B), 0);
  EXPECT_NEAR(B[0], 12.0, 1e-12);
  EXPECT_NEAR(B[1], 0.0, 1e-12);
  EXPECT_NEAR(B[2], 0.0, 1e-12);
  EXPECT_NEAR(B[3], 0.0, 1e-12);
  // At u = h/2: N_0 = (1 - u/h)^3 = 1/8, M_0 = 4 / 8 / h = 1.5.
  ASSERT_EQ(splineBasis(4, 1.0 / 6.0, B), 0);
  EXPECT_NEAR(B[0], 1.5, 1e-12);
  // n = 10, h = 1/9, u = 4h, away from the clamped ends: the uniform cubic
  // B-spline is 1/6, 2/3, 1/6 at its knots; M = 4 N / 4h = N / h.
  ASSERT_EQ(splineBasis(10, 4.0 / 9.0, B), 4);
  EXPECT_NEAR(B[0], 1.5, 1e-9);
  EXPECT_NEAR(B[1], 6.0, 1e-9);
  EXPECT_NEAR(B[2], 1.5, 1e-9);
  EXPECT_NEAR(B[3], 0.0, 1e-9);
}

TEST(SplineBasis, MatchesCoxDeBoorAndScaledFunctionsSumToOne) {
  for (int n : {4, 5, 7, 12, 18}) {
    for (int step = 0; step < 200; ++step) {
      const double u = step / 200.0;
      double B[4];
      const int k = splineBasis(n, u, B);
      ASSERT_GE(k, 0);
      ASSERT_LE(k, n - 2);
      ASSERT_LE(splineKnot(n, k), u);
      ASSERT_LT(u, splineKnot(n, k + 1));
      double unity = 0.0;
      for (int s = 0; s < 4; ++s) {
        const int i = k + s;
        const double width = splineKnot(n, i + 1) - splineKnot(n, i - 3);
        const double N = B[s] * width / 4.0;
        EXPECT_GE(B[s], 0.0);
        EXPECT_NEAR(N, coxDeBoor(n, i, 3, u), 1e-9) << "n=" << n << " u=" << u << " i=" << i;
        unity += N;
      }
      EXPECT_NEAR(unity, 1.0, 1e-9) << "n=" << n << " u=" << u;
    }
  }
}

TEST(QrSolver, SolvesAKnownSystem) {
  // A x = b with x = (1, -1, 2).
  double rows[3][3] = {{4, -2, 1}, {3, 6, -4}, {2, 1, 8}};
  double* A[3] = {rows[0], rows[1], rows[2]};
  const double b[3] = {8, -11, 17};
  LvQrSolver solver(A, 3);
  EXPECT_FALSE(solver.singular());
  // |R00| is the length of the first column, sqrt(16 + 9 + 4).
  EXPECT_NEAR(std::fabs(solver.diagonal()[0]), std::sqrt(29.0), 1e-12);
  const std::vector<double> x = solver.solve(b);
  ASSERT_EQ(x.size(), 3u);
  EXPECT_NEAR(x[0], 1.0, 1e-12);
  EXPECT_NEAR(x[1], -1.0, 1e-12);
  EXPECT_NEAR(x[2], 2.0, 1e-12);
  // b is left as it was, and a second solve with the same factors agrees.
  EXPECT_EQ(b[0], 8.0);
  EXPECT_EQ(solver.solve(b), x);
}

TEST(QrSolver, ZeroColumnIsSingular) {
  double rows[2][2] = {{1, 0}, {2, 0}};
  double* A[2] = {rows[0], rows[1]};
  LvQrSolver solver(A, 2);
  EXPECT_TRUE(solver.singular());
}

TEST(SelectionMask, SpotsAreStrictAndNeedPositiveValuesOnLogAxes) {
  const double x[5] = {-1, 1, 2, 3, 4};
  const double y[5] = {5, 5, -5, 5, 5};
  char mask[5];
  EXPECT_EQ(lvSelectionMask(5, x, y, {}, true, true, mask), 5);  // no spots: all
  const std::vector<LvFitBox> boxes = {{-2, -10, 2, 10}, {2.5, 0, 5, 6}};
  EXPECT_EQ(lvSelectionMask(5, x, y, boxes, false, false, mask), 4);
  EXPECT_EQ(std::vector<char>(mask, mask + 5),
            (std::vector<char>{1, 1, 0, 1, 1}));                     // x = 2 on the edge
  EXPECT_EQ(lvSelectionMask(5, x, y, boxes, true, false, mask), 3);  // x = -1 not on a log x axis
  EXPECT_EQ(mask[0], 0);
  const std::vector<LvFitBox> wide = {{-10, -10, 10, 10}};
  EXPECT_EQ(lvSelectionMask(5, x, y, wide, false, true, mask), 4);  // y = -5 not on a log y axis
  EXPECT_EQ(mask[2], 0);
}

TEST(SelectionMask, WithoutSpotsTheShownRangeInclusiveSpotsFirst) {
  const double x[6] = {0, 1, 2, 3, 4, 5};
  const double y[6] = {0, 0, 7, 8, 0, 0};
  char mask[6];
  const LvFitRange shown{1, 3};
  EXPECT_EQ(lvSelectionMask(6, x, y, {}, false, false, mask, &shown), 3);
  EXPECT_EQ(std::vector<char>(mask, mask + 6), (std::vector<char>{0, 1, 1, 1, 0, 0}));
  // Spots choose the points wherever the plot is.
  EXPECT_EQ(lvSelectionMask(6, x, y, {{3.5, -1, 5.5, 1}}, false, false, mask, &shown), 2);
  EXPECT_EQ(std::vector<char>(mask, mask + 6), (std::vector<char>{0, 0, 0, 0, 1, 1}));
}

TEST(Boxcar, OrdersZeroTwoAndThree) {
  struct Case {
    int order;
    std::vector<char> mask;
    std::vector<double> expected;
  };
  const std::vector<Case> cases = {
      {0, {1, 1, 1, 1}, {1, 2, 4, 8}},
      {2, {1, 1, 1, 1}, {1.5, 7.0 / 3, 14.0 / 3, 6}},       // i-1 .. i+1
      {3, {1, 1, 1, 1}, {7.0 / 3, 15.0 / 4, 14.0 / 3, 6}},  // i-1 .. i+2
      {2, {0, 1, 0, 0}, {1, 7.0 / 3, 4, 8}},                // unflagged points keep y
  };
  for (const Case& c : cases) {
    std::vector<double> y = {1, 2, 4, 8};
    lvBoxcar(4, y.data(), c.mask.data(), c.order);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(y[static_cast<size_t>(i)], c.expected[static_cast<size_t>(i)], 1e-12)
          << "order " << c.order << " point " << i;
  }
}

TEST(PolynomialFit, LeastSquaresLineThroughThreePoints) {
  // Mean x 1, mean y 4/3, slope 3/2: y = 4/3 + 1.5 (x - 1).
  const double x[3] = {0, 1, 2}, y[3] = {0, 1, 3};
  LvFitRequest request;
  request.order = 1;
  std::vector<double> fx, fy;
  ASSERT_EQ(lvFitCurve(3, x, y, allSelected(3).data(), request, &fx, &fy), LvFitOk);
  ASSERT_EQ(fy.size(), 3u);
  EXPECT_NEAR(fy[0], -1.0 / 6, 1e-9);
  EXPECT_NEAR(fy[1], 4.0 / 3, 1e-9);
  EXPECT_NEAR(fy[2], 17.0 / 6, 1e-9);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(fx[static_cast<size_t>(i)], x[i], 1e-12);
  EXPECT_EQ(lvFitCurve(2, x, y, allSelected(2).data(), request, &fx, &fy), LvFitTooFewPoints);
}

TEST(PolynomialFit, ReproducesAQuadraticAndFitsLogarithmsOnLogAxes) {
  std::vector<double> x, y, ylog;
  for (int i = 0; i < 10; ++i) {
    x.push_back(i + 0.5);
    y.push_back(1 + 2 * (i + 0.5) + 3 * (i + 0.5) * (i + 0.5));
    ylog.push_back(std::pow(10.0, -0.3 * (i + 0.5) + 1));
  }
  LvFitRequest request;
  request.order = 2;
  std::vector<double> fx, fy;
  ASSERT_EQ(lvFitCurve(10, x.data(), y.data(), allSelected(10).data(), request, &fx, &fy), LvFitOk);
  for (int i = 0; i < 10; ++i)
    EXPECT_NEAR(fy[static_cast<size_t>(i)], y[static_cast<size_t>(i)],
                1e-8 * y[static_cast<size_t>(i)]);
  // On a logarithmic y axis a line fits log10(y) = -0.3 x + 1 exactly.
  request.order = 1;
  request.yLog = true;
  ASSERT_EQ(lvFitCurve(10, x.data(), ylog.data(), allSelected(10).data(), request, &fx, &fy),
            LvFitOk);
  for (int i = 0; i < 10; ++i) {
    EXPECT_GT(fy[static_cast<size_t>(i)], 0.0);
    EXPECT_NEAR(fy[static_cast<size_t>(i)] / ylog[static_cast<size_t>(i)], 1.0, 1e-9);
  }
}

TEST(SplineFit, ReproducesACubicAndRefusesTooFewNodes) {
  // Every cubic lies in the spline space, so least squares gives it back.
  std::vector<double> x, y;
  for (int i = 0; i < 50; ++i) {
    const double v = 0.1 * i;
    x.push_back(v);
    y.push_back(v * v * v - 2 * v + 1);
  }
  LvFitRequest request;
  request.type = LvFitSpline;
  request.order = 7;
  std::vector<double> fx, fy;
  ASSERT_EQ(lvFitCurve(50, x.data(), y.data(), allSelected(50).data(), request, &fx, &fy), LvFitOk);
  ASSERT_EQ(fy.size(), 50u);
  for (int i = 0; i < 50; ++i)
    EXPECT_NEAR(fy[static_cast<size_t>(i)], y[static_cast<size_t>(i)], 1e-7);

  for (int order : {0, 3})
    EXPECT_EQ((request.order = order,
               lvFitCurve(50, x.data(), y.data(), allSelected(50).data(), request, &fx, &fy)),
              LvFitOrderTooSmall);
  for (int order : {4, 5})  // fewer than four knots: no basis
    EXPECT_EQ((request.order = order,
               lvFitCurve(50, x.data(), y.data(), allSelected(50).data(), request, &fx, &fy)),
              LvFitTooFewNodes);
  EXPECT_EQ(lvFitErrorText(LvFitOrderTooSmall),
            QStringLiteral("Order (number of nodes) must be larger than 3"));
  EXPECT_EQ(lvFitErrorCaption(LvFitTooFewNodes), QStringLiteral("Spline fit error"));
}

TEST(SplineFit, NodesWithoutPointsGiveAFitErrorInsteadOfNaN) {
  // Points only near both ends of [0, 10]: the basis functions of the empty
  // middle intervals have no data and their columns are zero.
  std::vector<double> x, y;
  for (int i = 0; i <= 10; ++i) {
    x.push_back(0.1 * i);
    y.push_back(i);
    x.push_back(9 + 0.1 * i);
    y.push_back(2 * i);
  }
  LvFitRequest request;
  request.type = LvFitSpline;
  request.order = 12;
  std::vector<double> fx, fy;
  EXPECT_EQ(lvFitCurve(22, x.data(), y.data(), allSelected(22).data(), request, &fx, &fy),
            LvFitSingular);
  EXPECT_TRUE(fy.empty());
  EXPECT_EQ(lvFitErrorCaption(LvFitSingular), QStringLiteral("Fit error"));
}

TEST(Fit, DegenerateData) {
  const double sameX[4] = {2, 2, 2, 2}, y[4] = {1, 2, 3, 4};
  const double x[4] = {1, 2, 3, 4}, flat[4] = {5, 5, 5, 5};
  LvFitRequest request;
  request.order = 1;
  std::vector<double> fx, fy;
  EXPECT_EQ(lvFitCurve(4, sameX, y, allSelected(4).data(), request, &fx, &fy), LvFitSameX);
  EXPECT_EQ(lvFitErrorText(LvFitSameX), QStringLiteral("All data have the same x value"));
  const std::vector<char> none(4, 0);
  EXPECT_EQ(lvFitCurve(4, x, y, none.data(), request, &fx, &fy), LvFitNoData);
  EXPECT_EQ(lvFitErrorCaption(LvFitNoData), QStringLiteral("fit error"));
  EXPECT_EQ(lvFitErrorText(LvFitNoData), QStringLiteral("no data to fit"));
  // All y equal: the constant, for the polynomial and for the spline.
  for (LvFitType type : {LvFitPolynomial, LvFitSpline}) {
    request.type = type;
    request.order = type == LvFitSpline ? 6 : 1;
    const double xs[8] = {0, 1, 2, 3, 4, 5, 6, 7}, ys[8] = {5, 5, 5, 5, 5, 5, 5, 5};
    ASSERT_EQ(lvFitCurve(8, xs, ys, allSelected(8).data(), request, &fx, &fy), LvFitOk);
    ASSERT_EQ(fy.size(), 8u);
    for (double v : fy) EXPECT_EQ(v, 5.0);
  }
  (void)flat;
}

TEST(Fit, EvaluationSetWithSpots) {
  // y = x on x = 0..9; the spot selects 2..5 (x strictly inside 1.5 .. 5.5),
  // a second spot spans to x = 7.5, so lo = 1.5 and hi = 7.5.
  std::vector<double> x, y;
  for (int i = 0; i < 10; ++i) {
    x.push_back(i);
    y.push_back(i);
  }
  const std::vector<LvFitBox> boxes = {{1.5, -1, 5.5, 100}, {6.5, 100, 7.5, 200}};
  std::vector<char> mask(10);
  ASSERT_EQ(lvSelectionMask(10, x.data(), y.data(), boxes, false, false, mask.data()), 4);
  LvFitRequest request;
  request.order = 1;
  request.limited = true;
  request.lo = 1.5;
  request.hi = 7.5;
  std::vector<double> fx, fy;
  ASSERT_EQ(lvFitCurve(10, x.data(), y.data(), mask.data(), request, &fx, &fy), LvFitOk);
  EXPECT_EQ(fx, (std::vector<double>{2, 3, 4, 5}));
  request.interpolate = true;
  ASSERT_EQ(lvFitCurve(10, x.data(), y.data(), mask.data(), request, &fx, &fy), LvFitOk);
  ASSERT_EQ(fx.size(), 6u);  // 2 .. 7
  EXPECT_NEAR(fx.front(), 2, 1e-12);
  EXPECT_NEAR(fx.back(), 7, 1e-12);
  EXPECT_NEAR(fy.back(), 7, 1e-9);  // the line continues
  request.interpolate = false;
  request.extrapolate = true;
  ASSERT_EQ(lvFitCurve(10, x.data(), y.data(), mask.data(), request, &fx, &fy), LvFitOk);
  ASSERT_EQ(fx.size(), 10u);
  EXPECT_NEAR(fy[0], 0, 1e-9);
  EXPECT_NEAR(fy[9], 9, 1e-9);
  // A spline cannot be evaluated outside its knots: those points are left out.
  request.type = LvFitSpline;
  request.order = 6;
  std::vector<double> xs, ys;
  for (int i = 0; i < 40; ++i) {
    xs.push_back(0.25 * i);
    ys.push_back(0.25 * i);
  }
  std::vector<char> m2(40);
  ASSERT_EQ(
      lvSelectionMask(40, xs.data(), ys.data(), {{1.9, -1, 6.1, 100}}, false, false, m2.data()),
      17);
  ASSERT_EQ(lvFitCurve(40, xs.data(), ys.data(), m2.data(), request, &fx, &fy), LvFitOk);
  ASSERT_EQ(fx.size(), 17u);
  EXPECT_NEAR(fx.front(), 2.0, 1e-12);
  EXPECT_NEAR(fy.back(), 6.0, 1e-8);
}

TEST(SplineFit, NegativeLargestXStillFitsEveryPoint) {
  // xmax * 1.0001 would shrink the range for xmax < 0; every point must still count.
  std::vector<double> x, y;
  for (int i = 0; i < 30; ++i) {
    x.push_back(-10 + 0.3 * i);
    y.push_back(2 * x.back() + 1);
  }
  LvFitRequest request;
  request.type = LvFitSpline;
  request.order = 6;
  std::vector<double> fx, fy;
  ASSERT_EQ(lvFitCurve(30, x.data(), y.data(), allSelected(30).data(), request, &fx, &fy), LvFitOk);
  ASSERT_EQ(fx.size(), 30u);
  EXPECT_NEAR(fy.back(), y.back(), 1e-8);
}

TEST(FitSummary, CoefficientsInDataUnitsAndChiSquare) {
  // An exact cubic far from the origin: the coefficients come back in x, not
  // in the normalised abscissa the fit works in.
  std::vector<double> x, y;
  for (int i = 0; i < 30; ++i) {
    const double v = 100 + i;
    x.push_back(v);
    y.push_back(7 - 0.5 * v + 0.01 * v * v);
  }
  std::vector<char> mask(x.size(), 1);
  LvFitRequest request;
  request.type = LvFitPolynomial;
  request.order = 2;
  std::vector<double> fx, fy;
  LvFitSummary s;
  ASSERT_EQ(lvFitCurve(int(x.size()), x.data(), y.data(), mask.data(), request, &fx, &fy, &s),
            LvFitOk);
  ASSERT_EQ(s.coefficients.size(), 3u);
  EXPECT_NEAR(s.coefficients[0], 7, 1e-6);
  EXPECT_NEAR(s.coefficients[1], -0.5, 1e-8);
  EXPECT_NEAR(s.coefficients[2], 0.01, 1e-10);
  EXPECT_EQ(s.points, 30);
  EXPECT_EQ(s.parameters, 3);
  EXPECT_NEAR(s.reducedChiSquare(), 0, 1e-12);
  EXPECT_FALSE(s.poisson);

  // Counts scattered by their square root about a constant: Poisson weights,
  // reduced chi-square near 1.
  std::vector<double> cx, cy;
  for (int i = 0; i < 400; ++i) {
    cx.push_back(i);
    cy.push_back(i % 2 ? 110 : 90);  // 100 +- 10 = sqrt(100)
  }
  std::vector<char> all(cx.size(), 1);
  request.order = 0;
  ASSERT_EQ(lvFitCurve(int(cx.size()), cx.data(), cy.data(), all.data(), request, &fx, &fy, &s),
            LvFitOk);
  EXPECT_TRUE(s.poisson);
  EXPECT_NEAR(s.coefficients[0], 100, 1e-9);
  // sum over 200 points of 100/90 and 200 of 100/110, over 399.
  EXPECT_NEAR(s.reducedChiSquare(), (200 * 100.0 / 90 + 200 * 100.0 / 110) / 399, 1e-9);

  // A spline has no coefficients to show, only its chi-square.
  request.type = LvFitSpline;
  request.order = 8;
  ASSERT_EQ(lvFitCurve(int(x.size()), x.data(), y.data(), mask.data(), request, &fx, &fy, &s),
            LvFitOk);
  EXPECT_TRUE(s.coefficients.empty());
  EXPECT_EQ(s.parameters, 8);
  EXPECT_LT(s.reducedChiSquare(), 1e-6);
}

// A line through points of unit sigma, and one far point whose sigma is
// huge: weighted, the line goes through the others; unweighted the far point
// pulls it. Points without a positive sigma are left out.
TEST(FitSigma, PointsWeighByTheirUncertainty) {
  std::vector<double> x, y, sigma;
  for (int i = 0; i < 10; ++i) {
    x.push_back(i);
    y.push_back(1 + 2 * i + (i % 2 ? 0.5 : -0.5));
    sigma.push_back(0.5);
  }
  y[5] = 100;
  sigma[5] = 1e6;
  y[7] = -50;
  sigma[7] = 0;  // no uncertainty: not a measured point
  std::vector<char> mask(x.size(), 1);
  LvFitRequest request;
  request.order = 1;
  std::vector<double> fx, fy;
  LvFitSummary s;
  ASSERT_EQ(lvFitCurve(10, x.data(), y.data(), mask.data(), request, &fx, &fy, &s), LvFitOk);
  EXPECT_GT(std::fabs(s.coefficients[0] - 1), 1.0);  // unit weights: pulled away
  EXPECT_FALSE(s.sigmaWeights);
  request.sigma = sigma.data();
  ASSERT_EQ(lvFitCurve(10, x.data(), y.data(), mask.data(), request, &fx, &fy, &s), LvFitOk);
  EXPECT_TRUE(s.sigmaWeights);
  EXPECT_FALSE(s.poisson);
  EXPECT_EQ(s.points, 9);
  EXPECT_NEAR(s.coefficients[1], 2, 0.1);
  EXPECT_NEAR(s.coefficients[0], 1, 0.5);
  // Residuals of one sigma each: chi-square near the number of points less
  // what the line absorbs (the far point adds almost nothing).
  EXPECT_NEAR(s.chiSquare, 8 * 1.0, 1.5);
  EXPECT_TRUE(lvFitSummaryText(s, false, false)
                  .endsWith(QString::fromUtf8("(\u03bd = 7, 1/\u03c3\u00b2 weights)")));

  // On a logarithmic y axis the sigma of log10 y is sigma / (y ln 10): a
  // constant of relative uncertainty 10% gives chi-square 0 for exact points.
  std::vector<double> ey(10, 50.0), es(10, 5.0);
  request.yLog = true;
  request.order = 0;
  request.sigma = es.data();
  ASSERT_EQ(lvFitCurve(10, x.data(), ey.data(), mask.data(), request, &fx, &fy, &s), LvFitOk);
  EXPECT_EQ(s.points, 10);
  EXPECT_NEAR(fy.front(), 50, 1e-9);
}

TEST(FitSummary, NamesCarryTheMethod) {
  EXPECT_EQ(lvFitName(QStringLiteral("O"), LvFitBoxcar, 10), QStringLiteral("O boxcar 10"));
  EXPECT_EQ(lvFitName(QStringLiteral("O"), LvFitPolynomial, 5), QStringLiteral("O poly 5"));
  EXPECT_EQ(lvFitName(QStringLiteral("O"), LvFitSpline, 12), QStringLiteral("O spline 12"));
  LvFitSummary s;
  s.coefficients = {1.5, -2};
  s.points = 10;
  s.parameters = 2;
  s.chiSquare = 4;
  s.poisson = true;
  EXPECT_EQ(lvFitSummaryText(s, false, true),
            QString::fromUtf8("log\u2081\u2080 y = \u03a3 a\u2096 (x)\u1d4f\na0 = 1.5\na1 = -2\n"
                              "\u03c7\u00b2/\u03bd = 0.5 (\u03bd = 8, Poisson weights)"));
}
