/*
 * Reduces the matrix column by column with reflections, then solves by applying them to a copy of
 * b and substituting backwards. The reflection vectors overwrite the diagonal and below, R stays
 * above it, and R's diagonal goes to Rdiag.
 */
#include "LvQrSolver.h"

#include <cmath>

LvQrSolver::LvQrSolver(double** matrix, int size)
    : A(matrix), r(size > 0 ? size : 0), Rdiag(static_cast<size_t>(r > 0 ? r : 0), 0.0) {
  for (int k = 0; k < r; ++k) {
    double nrm = 0.0;
    for (int i = k; i < r; ++i) nrm = std::sqrt(nrm * nrm + A[i][k] * A[i][k]);
    if (nrm != 0.0) {
      // Matching the pivot's sign makes the scaled pivot plus 1 at least 1, so it cannot cancel to
      // zero. Column (3, 4) has norm 5, becomes (1.6, 0.8) and stores -5.
      if (A[k][k] < 0) nrm = -nrm;
      for (int i = k; i < r; ++i) A[i][k] /= nrm;
      A[k][k] += 1.0;
      for (int j = k + 1; j < r; ++j) {
        double s = 0.0;
        for (int i = k; i < r; ++i) s += A[i][k] * A[i][j];
        s = -s / A[k][k];
        for (int i = k; i < r; ++i) A[i][j] += s * A[i][k];
      }
    }
    Rdiag[static_cast<size_t>(k)] = -nrm;
  }
}

std::vector<double> LvQrSolver::solve(const double* b) const {
  std::vector<double> x(b, b + r);
  for (int k = 0; k < r; ++k) {
    if (A[k][k] == 0.0) continue;  // zero column: its reflection was never made
    double s = 0.0;
    for (int i = k; i < r; ++i) s += A[i][k] * x[i];
    s = -s / A[k][k];
    for (int i = k; i < r; ++i) x[i] += s * A[i][k];
  }
  // Runs upwards because each x[k] must be final before it is subtracted from the rows above.
  for (int k = r - 1; k >= 0; --k) {
    x[k] /= Rdiag[static_cast<size_t>(k)];
    for (int i = 0; i < k; ++i) x[i] -= x[k] * A[i][k];
  }
  return x;
}

bool LvQrSolver::singular() const {
  for (double d : Rdiag)
    if (d == 0.0 || !std::isfinite(d)) return true;
  return false;
}
