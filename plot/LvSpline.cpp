#include "LvSpline.h"

#include <cmath>

double splineKnot(int n, int j) {
  if (j <= 0) return 0.0;
  if (j >= n - 1) return 1.0;
  return static_cast<double>(j) / (n - 1);
}

namespace {

// j-th derivative of f(tau) = (tau - u)^3 over j!, zero where tau <= u.
double truncatedPowerTerm(double tau, double u, int j) {
  if (tau <= u) return 0.0;
  const double d = tau - u;
  switch (j) {
    case 0:
      return d * d * d;
    case 1:
      return 3.0 * d * d;
    case 2:
      return 3.0 * d;
    case 3:
      return 1.0;
    default:
      return 0.0;
  }
}

// Divided difference of the truncated power over the five sorted knots t[0..4];
// coincident knots use the derivatives.
double dividedDifference(const double* t, double u) {
  double table[5];
  for (int i = 0; i < 5; ++i) table[i] = truncatedPowerTerm(t[i], u, 0);
  for (int order = 1; order < 5; ++order) {
    for (int i = 0; i + order < 5; ++i) {
      const double span = t[i + order] - t[i];
      if (span == 0.0)
        table[i] = truncatedPowerTerm(t[i], u, order);
      else
        table[i] = (table[i + 1] - table[i]) / span;
    }
  }
  return table[0];
}

}  // namespace

int splineBasis(int n, double u, double* B) {
  if (n < 4) return -1;
  if (!(u >= 0.0 && u <= 1.0)) return -2;
  int k = (u >= 1.0) ? n - 1 : static_cast<int>(std::floor(u * (n - 1)));
  if (k > n - 1) k = n - 1;
  // Guard the rounding of u * (n - 1) against the knots themselves.
  while (k < n - 1 && splineKnot(n, k + 1) <= u) ++k;
  while (k > 0 && splineKnot(n, k) > u) --k;
  for (int s = 0; s < 4; ++s) {
    const int i = k + s;
    double knots[5];
    for (int j = 0; j < 5; ++j) knots[j] = splineKnot(n, i - 3 + j);
    const double value = 4.0 * dividedDifference(knots, u);
    B[s] = value < 0.0 ? 0.0 : value;
  }
  return k;
}
