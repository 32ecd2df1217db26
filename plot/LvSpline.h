#pragma once
// Cubic B-spline basis on n uniformly spaced knots t_i = i / (n - 1) of [0, 1],
// the knots clamped at both ends (n + 2 basis functions M_0 .. M_{n+1}).

// Fills B[0..3] with M_k(u) .. M_{k+3}(u), the only functions that can be non-zero
// at u, and returns k, the largest knot index with t_k <= u (n - 1 when u = 1).
// M_i is 4 x the divided difference of (tau - u)^3, taken only where tau > u, over
// the knots tau_{i-3} .. tau_{i+1}: the cubic B-spline scaled to unit integral.
// Returns -1 for n < 4 and -2 for u outside [0, 1]; B is then left unchanged.
int splineBasis(int n, double u, double* B);

// The clamped knot tau_j of n uniform knots (t_0 for j < 0, t_{n-1} for j > n - 1).
double splineKnot(int n, int j);
