#pragma once
// Householder QR factorisation of a square r x r matrix, in place, and the
// least-squares solve of A c = b with it (used for the normal equations of fits).

#include <vector>

class LvQrSolver {
 public:
  // Factorises A (rows A[0..r-1], each of r doubles) in place; A must outlive the solver.
  LvQrSolver(double** A, int r);

  // The solution of A c = b (b holds r values), r values. Without a
  // singularity test a singular matrix gives infinite or undefined values;
  // check singular() first.
  std::vector<double> solve(const double* b) const;

  // True when a column was found to be zero (a diagonal element of R is 0).
  bool singular() const;

  int size() const { return r; }
  const std::vector<double>& diagonal() const { return Rdiag; }

 private:
  double** A;
  int r;
  std::vector<double> Rdiag;
};
