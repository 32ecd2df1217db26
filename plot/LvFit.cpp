/*
 * Selects the points of a data set that take part, smooths them or fits a polynomial or cubic
 * spline to them, and words the results and errors. lvSelectionMask() fills the mask that
 * lvBoxcar() and lvFitCurve() read, so it has to run first on the same points. lvFitCurve() takes
 * logarithms where asked, scales both coordinates to about 0..1, solves the weighted normal
 * equations and maps the curve back. Its status feeds the two error functions and its summary
 * feeds lvFitSummaryText().
 */
#include "LvFit.h"

#include "LvQrSolver.h"
#include "LvSpline.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Boxes take precedence: the range is looked at only when there are none. Box edges are exclusive
// and range ends inclusive, so x = 1 is outside a box from 1 to 3 but inside a range from 1 to 3.
// mask needs room for n entries.
int lvSelectionMask(int n, const double* x, const double* y, const std::vector<LvFitBox>& boxes,
                    bool xLog, bool yLog, char* mask, const LvFitRange* range) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    char flag = 1;
    if (boxes.empty() && range) {
      flag = range->lo <= x[i] && x[i] <= range->hi ? 1 : 0;
    } else if (!boxes.empty()) {
      flag = 0;
      // A value that is not positive has no place on a logarithmic axis, so no box selects it. The
      // range branch has no such test; lvFitCurve() drops those points itself.
      if ((!xLog || x[i] > 0) && (!yLog || y[i] > 0)) {
        for (const LvFitBox& b : boxes) {
          if (b.x1 < x[i] && x[i] < b.x2 && b.y1 < y[i] && y[i] < b.y2) {
            flag = 1;
            break;
          }
        }
      }
    }
    mask[i] = flag;
    m += flag;
  }
  return m;
}

QString lvFitErrorCaption(LvFitStatus status) {
  switch (status) {
    case LvFitNoData:
      return QStringLiteral("fit error");
    case LvFitOrderTooSmall:
    case LvFitTooFewNodes:
      return QStringLiteral("Spline fit error");
    default:
      return QStringLiteral("Fit error");
  }
}

QString lvFitErrorText(LvFitStatus status) {
  switch (status) {
    case LvFitOk:
      return QString();
    case LvFitNoData:
      return QStringLiteral("no data to fit");
    case LvFitOrderTooSmall:
      return QStringLiteral("Order (number of nodes) must be larger than 3");
    case LvFitTooFewNodes:
      return QStringLiteral("Order (number of nodes) must be larger than 5");
    case LvFitTooFewPoints:
      return QStringLiteral("Number of points smaller or equal to fit order");
    case LvFitSameX:
      return QStringLiteral("All data have the same x value");
    case LvFitSingular:
      return QStringLiteral(
          "The fit has no unique solution: too few distinct points between the nodes");
  }
  return QString();
}

// Reads y and writes to a copy, so a mean never includes values already smoothed. Unselected
// points keep their y but still count in their neighbours' means. The window is cut at the ends:
// with order 3, before is 1 and after is 2, so point 0 of a longer series averages indices 0 to 2
// and divides by 3.
void lvBoxcar(int n, double* y, const char* mask, int order) {
  if (n <= 0 || order <= 0) return;
  const int before = order / 2;
  const int after = order - before;  // ceil(order / 2)
  std::vector<double> smoothed(y, y + n);
  for (int i = 0; i < n; ++i) {
    if (!mask[i]) continue;
    const int from = i - before < 0 ? 0 : i - before;
    const int to = i + after > n - 1 ? n - 1 : i + after;
    double sum = 0.0;
    for (int j = from; j <= to; ++j) sum += y[j];
    smoothed[static_cast<size_t>(i)] = sum / (to - from + 1);
  }
  for (int i = 0; i < n; ++i) y[i] = smoothed[static_cast<size_t>(i)];
}

namespace {

// The coordinate used for fitting: log10 on a logarithmic axis; false when it has none.
bool fitCoordinate(double value, bool logarithmic, double* out) {
  if (logarithmic) {
    // Written as a negation so that NaN, for which value > 0 is false, is refused too.
    if (!(value > 0)) return false;
    *out = std::log10(value);
    return true;
  }
  if (!std::isfinite(value)) return false;
  *out = value;
  return true;
}

}  // namespace

// Each failure returns before the first append(), so fx and fy are empty unless the status is
// LvFitOk. The summary is reset at the start, and a singular fit leaves its point and parameter
// counts filled in.
LvFitStatus lvFitCurve(int n, const double* x, const double* y, const char* mask,
                       const LvFitRequest& request, std::vector<double>* fx,
                       std::vector<double>* fy, LvFitSummary* summary) {
  fx->clear();
  fy->clear();
  LvFitSummary local;
  LvFitSummary& sum = summary ? *summary : local;
  sum = LvFitSummary();
  const bool spline = request.type == LvFitSpline;
  const int order = request.order;

  // The selected points, as logarithms on logarithmic axes (points without one are left out),
  // with their weights: 1 / sigma^2 in the fit's coordinates when the data set has
  // uncertainties (sigma / (y ln 10) for log10 y), else 1.
  std::vector<double> us, vs, ws;
  for (int i = 0; i < n; ++i) {
    double u, v;
    if (!mask[i] || !fitCoordinate(x[i], request.xLog, &u) ||
        !fitCoordinate(y[i], request.yLog, &v))
      continue;
    double w = 1.0;
    if (request.sigma) {
      double sv = request.sigma[i];
      // y[i] is positive here, as fitCoordinate() accepted it. With y = 100 and sigma = 10, sv
      // becomes 10 / (100 * 2.3026) = 0.0434 and the weight about 530.
      if (request.yLog) sv /= y[i] * std::log(10.0);
      if (!(sv > 0) || !std::isfinite(sv)) continue;
      w = 1.0 / (sv * sv);
      if (!std::isfinite(w)) continue;
    }
    us.push_back(u);
    vs.push_back(v);
    ws.push_back(w);
  }
  const int m = static_cast<int>(us.size());
  if (m == 0) return LvFitNoData;
  if (spline && order < 4) return LvFitOrderTooSmall;
  if (spline && order < 6) return LvFitTooFewNodes;
  // A polynomial of degree 2 has 3 coefficients and needs at least 4 points; a spline has one
  // coefficient per node. The strict test leaves at least one degree of freedom for the reduced
  // chi-square.
  const int r = spline ? order : order + 1;
  if (r >= m) return LvFitTooFewPoints;

  double xmin = us[0], xmax = us[0], ymin = vs[0], ymax = vs[0];
  for (int i = 1; i < m; ++i) {
    xmin = std::min(xmin, us[static_cast<size_t>(i)]);
    xmax = std::max(xmax, us[static_cast<size_t>(i)]);
    ymin = std::min(ymin, vs[static_cast<size_t>(i)]);
    ymax = std::max(ymax, vs[static_cast<size_t>(i)]);
  }
  if (xmin == xmax) return LvFitSameX;
  // Stretch the x range a little so that u stays below 1 at the largest x (the
  // spline basis is defined on [0, 1) only); for a largest x <= 0 the factor
  // would shrink the range, so the stretch is taken from the range itself.
  const double xmaxp = xmax > 0 ? xmax * 1.0001 : xmax + 0.0001 * (xmax - xmin);
  // For x from 0 to 10, xmaxp is 10.001 and the largest u is about 0.9999.
  const double xspan = xmaxp - xmin;
  const double yspan = ymax - ymin;

  // The points at which the curve is evaluated, in point order.
  std::vector<double> at;
  for (int i = 0; i < n; ++i) {
    // lo and hi are compared in data units, before any logarithm. A selected point is evaluated
    // even when its sigma kept it out of the fit.
    const bool wanted = !request.limited || request.extrapolate ||
                        (request.interpolate && request.lo <= x[i] && x[i] <= request.hi) ||
                        mask[i];
    double u;
    if (wanted && fitCoordinate(x[i], request.xLog, &u)) at.push_back(u);
  }

  auto append = [&](double u, double v) {
    double px = xmin + xspan * u;
    double py = ymin + yspan * v;
    if (request.xLog) px = std::pow(10.0, px);
    if (request.yLog) py = std::pow(10.0, py);
    fx->push_back(px);
    fy->push_back(py);
  };

  sum.points = m;
  sum.parameters = r;
  sum.sigmaWeights = request.sigma != nullptr;
  sum.poisson = !request.yLog && !sum.sigmaWeights;
  // One negative or fractional y turns Poisson weights off for the whole fit. They enter the
  // chi-square only; the normal equations use ws, which is 1 throughout when there are no sigmas.
  for (double v : vs) sum.poisson = sum.poisson && v >= 0.0 && v == std::floor(v);
  // The squared residual of point p in the fit's coordinates, weighted.
  auto residual = [&](int p, double f) {
    const double v = vs[static_cast<size_t>(p)];
    // max(v, 1) keeps a count of 0 from dividing by zero: a count of 4 weighs 0.25, a count of 0
    // weighs 1.
    const double w = sum.sigmaWeights ? ws[static_cast<size_t>(p)]
                     : sum.poisson    ? 1.0 / std::max(v, 1.0)
                                      : 1.0;
    return (v - f) * (v - f) * w;
  };
  // The weights of the normal equations, relative to the largest (only their
  // ratios matter for the solution).
  const double wmax = *std::max_element(ws.begin(), ws.end());

  // Handled apart because the scaling below divides by yspan. The chi-square stays 0, as the
  // constant meets the points exactly.
  if (yspan == 0.0) {
    // All selected y are equal: the best curve of either kind is that constant.
    if (!spline) {
      sum.coefficients.assign(static_cast<size_t>(r), 0.0);
      sum.coefficients[0] = ymin;
    }
    for (double a : at) append((a - xmin) / xspan, 0.0);
    return LvFitOk;
  }

  std::vector<std::vector<double>> A(static_cast<size_t>(r),
                                     std::vector<double>(static_cast<size_t>(r), 0.0));
  std::vector<double> b(static_cast<size_t>(r), 0.0);
  // A needs the sums of u^(t+s) with t+s up to 2r-2, so 2r-1 powers are computed: for degree 2,
  // u^0 to u^4.
  std::vector<double> powers(static_cast<size_t>(2 * r), 0.0);
  for (int p = 0; p < m; ++p) {
    const double u = (us[static_cast<size_t>(p)] - xmin) / xspan;
    const double v = (vs[static_cast<size_t>(p)] - ymin) / yspan;
    const double weight = ws[static_cast<size_t>(p)] / wmax;
    if (spline) {
      double B[4];
      // The point touches at most four neighbouring coefficients from k on, so it adds to a 4 x 4
      // block of A and four entries of b. With a negative k it is passed over.
      const int k = splineBasis(r - 2, u, B);
      if (k < 0) continue;
      for (int o = k; o <= k + 3 && o < r; ++o) {
        b[static_cast<size_t>(o)] += weight * v * B[o - k];
        for (int s = k; s <= k + 3 && s < r; ++s)
          A[static_cast<size_t>(o)][static_cast<size_t>(s)] += weight * B[o - k] * B[s - k];
      }
    } else {
      double w = 1.0;
      for (int t = 0; t < 2 * r - 1; ++t) {
        powers[static_cast<size_t>(t)] = w;
        w *= u;
      }
      for (int t = 0; t < r; ++t) {
        b[static_cast<size_t>(t)] += weight * powers[static_cast<size_t>(t)] * v;
        for (int s = 0; s < r; ++s)
          A[static_cast<size_t>(t)][static_cast<size_t>(s)] +=
              weight * powers[static_cast<size_t>(t + s)];
      }
    }
  }

  std::vector<double*> rows(static_cast<size_t>(r));
  for (int i = 0; i < r; ++i) rows[static_cast<size_t>(i)] = A[static_cast<size_t>(i)].data();
  LvQrSolver solver(rows.data(), r);
  if (solver.singular()) return LvFitSingular;
  const std::vector<double> solution = solver.solve(b.data());
  const double* c = solution.data();
  // Catches infinities and NaN that got past singular(), before they reach the curve or the
  // summary.
  for (int t = 0; t < r; ++t)
    if (!std::isfinite(c[t])) return LvFitSingular;

  // The model at a normalised abscissa u, normalised (NaN outside a spline's knots).
  auto model = [&](double u) {
    double v = 0.0;
    if (spline) {
      double B[4];
      const int k = splineBasis(r - 2, u, B);
      if (k < 0 || k + 3 >= r) return std::nan("");
      for (int t = 0; t < 4; ++t) v += c[static_cast<size_t>(k + t)] * B[t];
    } else {
      double w = 1.0;
      for (int t = 0; t < r; ++t) {
        v += c[static_cast<size_t>(t)] * w;
        w *= u;
      }
    }
    return v;
  };
  for (int p = 0; p < m; ++p) {
    const double f = model((us[static_cast<size_t>(p)] - xmin) / xspan);
    if (std::isfinite(f)) sum.chiSquare += residual(p, ymin + yspan * f);
  }
  if (!spline) {
    // y = ymin + yspan * sum c_t u^t with u = a + b x: the powers of x.
    const double a0 = -xmin / xspan, b0 = 1.0 / xspan;
    sum.coefficients.assign(static_cast<size_t>(r), 0.0);
    // Binomial expansion of (a0 + b0 x)^t: with xmin = 2 and xspan = 4, a0 is -0.5 and b0 is 0.25,
    // so u^2 adds 0.25, -0.25 and 0.0625 times yspan * c[2] to the coefficients of 1, x and x^2.
    for (int t = 0; t < r; ++t) {
      double binomial = 1.0;  // C(t, k)
      for (int k = 0; k <= t; ++k) {
        sum.coefficients[static_cast<size_t>(k)] +=
            yspan * c[static_cast<size_t>(t)] * binomial * std::pow(a0, t - k) * std::pow(b0, k);
        binomial = binomial * (t - k) / (k + 1);
      }
    }
    sum.coefficients[0] += ymin;
  }

  // A polynomial is evaluated at any u, also outside 0..1 when extrapolating; a spline drops such
  // points, so the curve can be shorter than at.
  for (double a : at) {
    const double u = (a - xmin) / xspan;
    double v = 0.0;
    if (spline) {
      double B[4];
      const int k = splineBasis(r - 2, u, B);
      if (k < 0 || k + 3 >= r)
        continue;  // outside the fitted range: the spline is not defined there
      for (int s = 0; s < 4; ++s) v += c[static_cast<size_t>(k + s)] * B[s];
    } else {
      double w = 1.0;
      for (int t = 0; t < r; ++t) {
        v += c[static_cast<size_t>(t)] * w;
        w *= u;
      }
    }
    append(u, v);
  }
  return LvFitOk;
}

// A spline's summary has no coefficients, so its text is the chi-square line alone. On logarithmic
// axes the coefficients relate the logarithms, not the raw values.
QString lvFitSummaryText(const LvFitSummary& summary, bool xLog, bool yLog) {
  QString text;
  const QString x = xLog ? QStringLiteral("log\u2081\u2080 x") : QStringLiteral("x");
  const QString y = yLog ? QStringLiteral("log\u2081\u2080 y") : QStringLiteral("y");
  if (!summary.coefficients.empty()) {
    text += QStringLiteral("%1 = \u03a3 a\u2096 (%2)\u1d4f\n").arg(y, x);
    for (size_t k = 0; k < summary.coefficients.size(); ++k)
      text += QStringLiteral("a%1 = %2\n").arg(k).arg(summary.coefficients[k], 0, 'g', 8);
  }
  text += QStringLiteral("\u03c7\u00b2/\u03bd = %1 (\u03bd = %2, %3 weights)")
              .arg(summary.reducedChiSquare(), 0, 'g', 5)
              .arg(summary.points - summary.parameters)
              .arg(summary.sigmaWeights ? QStringLiteral("1/\u03c3\u00b2")
                   : summary.poisson    ? QStringLiteral("Poisson")
                                        : QStringLiteral("unit"));
  return text;
}

QString lvFitOrigin(const QString& dataSetName, LvFitType type, int order, int points,
                    bool extrapolate, bool interpolate) {
  const char* method = type == LvFitBoxcar ? "boxcar" : type == LvFitSpline ? "spline" : "poly";
  QString s = QStringLiteral("%1 %2 %3 of %4 over %5 points")
                  .arg(QLatin1String(method))
                  .arg(order)
                  .arg(type == LvFitBoxcar ? QStringLiteral("smoothing") : QStringLiteral("fit"),
                       dataSetName)
                  .arg(points);
  // extrapolate is tested first because lvFitCurve() then evaluates at the whole data set, which
  // includes the points interpolate would add.
  if (type != LvFitBoxcar && extrapolate)
    s += QStringLiteral(", extrapolated");
  else if (type != LvFitBoxcar && interpolate)
    s += QStringLiteral(", interpolated");
  return s;
}

// Uses the same method words as lvFitOrigin(), so the two have to change together.
QString lvFitName(const QString& dataSetName, LvFitType type, int order) {
  const char* method = type == LvFitBoxcar ? "boxcar" : type == LvFitSpline ? "spline" : "poly";
  return QStringLiteral("%1 %2 %3").arg(dataSetName, QLatin1String(method)).arg(order);
}
