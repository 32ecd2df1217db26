#pragma once
// Smoothing and least-squares fits of a data set's points, without any widget:
// the point selection by spots, the boxcar average, the polynomial and the cubic
// spline with uniformly spaced knots. LvGraph::fit() runs the dialog and shows
// the messages; everything it computes is here.

#include <QString>
#include <vector>

// A spot's rectangle in data units, x1 <= x2 and y1 <= y2.
struct LvFitBox {
  double x1, y1, x2, y2;
};

// An x range in data units, lo <= hi: the part of the plot that is shown.
struct LvFitRange {
  double lo, hi;
};

// mask[i] = 1 for the points that take part, 0 for the others; returns their number.
// With boxes, a point takes part when it lies strictly inside one of them and its
// coordinate is positive on a logarithmic axis. Without boxes, the points with
// lo <= x <= hi of the range take part, every point when there is no range.
int lvSelectionMask(int n, const double* x, const double* y, const std::vector<LvFitBox>& boxes,
                    bool xLog, bool yLog, char* mask, const LvFitRange* range = nullptr);

enum LvFitType { LvFitBoxcar = 1, LvFitPolynomial = 2, LvFitSpline = 3 };

enum LvFitStatus {
  LvFitOk = 0,
  LvFitNoData,         // no point selected
  LvFitOrderTooSmall,  // spline with fewer than 4 nodes
  LvFitTooFewNodes,    // spline with 4 or 5 nodes: fewer than 4 knots
  LvFitTooFewPoints,   // coefficients >= selected points
  LvFitSameX,          // all selected x equal
  LvFitSingular        // the normal equations have no unique solution
};

// Caption and text of the warning for a failed fit.
QString lvFitErrorCaption(LvFitStatus status);
QString lvFitErrorText(LvFitStatus status);

// Boxcar (moving) average of the selected points with order r: each new y is the
// mean of the old y over the indices i - floor(r/2) .. i + ceil(r/2) inside the data.
void lvBoxcar(int n, double* y, const char* mask, int order);

struct LvFitRequest {
  LvFitType type = LvFitPolynomial;
  int order = 0;      // degree (polynomial) or number of nodes (spline)
  bool xLog = false;  // fit and evaluate log10 of x
  bool yLog = false;  // fit and evaluate log10 of y
  // The selection is limited (by spots or to the x range shown): the curve is
  // evaluated at the selected points only, unless interpolate or extrapolate.
  bool limited = false;
  double lo = 0, hi = 0;     // smallest and largest x of all spots
  bool interpolate = false;  // evaluate between lo and hi as well
  bool extrapolate = false;  // evaluate at every point of the data set
  // The standard deviation of each point's y (n of them), null when the data
  // set has none: then the fit weighs every point alike. With them each point
  // weighs 1/sigma^2, and a point without a positive, finite sigma is left out.
  const double* sigma = nullptr;
};

// How well a fit went, in the coordinates it was made in (log10 on logarithmic axes).
struct LvFitSummary {
  // Polynomial: a[k] of y = sum a[k] x^k; empty for a spline.
  std::vector<double> coefficients;
  int points = 0;             // selected points the fit used
  int parameters = 0;         // coefficients of the fit
  double chiSquare = 0.0;     // sum of the weighted squared residuals
  bool poisson = false;       // weights 1 / max(y, 1): every y a count (an integer >= 0, linear y)
  bool sigmaWeights = false;  // weights 1 / sigma^2 from the data set's uncertainties
  // chiSquare / (points - parameters).
  double reducedChiSquare() const {
    return points > parameters ? chiSquare / (points - parameters) : 0.0;
  }
};

// Least-squares polynomial or spline through the selected points, evaluated at the
// x of the points chosen by the request (in point order); the curve goes to fx, fy.
// summary, when given, receives the coefficients and the chi-square.
LvFitStatus lvFitCurve(int n, const double* x, const double* y, const char* mask,
                       const LvFitRequest& request, std::vector<double>* fx,
                       std::vector<double>* fy, LvFitSummary* summary = nullptr);

// The dialog's text for a summary: the coefficients one a line ("a0 = 1.5",
// with "x" and "y" read as log10 on logarithmic axes) and the reduced chi-square
// with its weights.
QString lvFitSummaryText(const LvFitSummary& summary, bool xLog, bool yLog);

// Name of a fit's data set: the data set's name, the method and its order
// ("O boxcar 10", "O poly 5", "O spline 12").
QString lvFitName(const QString& dataSetName, LvFitType type, int order);
// How a fit's data set was made, for its origin: "poly 5 fit of OX over 120
// points, extrapolated" ("boxcar 10 smoothing of OX over 120 points").
QString lvFitOrigin(const QString& dataSetName, LvFitType type, int order, int points,
                    bool extrapolate, bool interpolate);
