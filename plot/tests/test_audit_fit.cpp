// The QR solver used as its callers use it: solve() hands over a new array of
// r coefficients that the caller frees.
#include "LvQrSolver.h"

#include <gtest/gtest.h>

// x + y = 3, x - y = 1: x = 2, y = 1.
TEST(AuditQrSolver, SolveReturnsANewArrayOwnedByTheCaller)
{
    double rows[2][2] = {{1, 1}, {1, -1}};
    double* A[2] = {rows[0], rows[1]};
    const double b[2] = {3, 1};
    LvQrSolver solver(A, 2);
    double* c = solver.solve(b);
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c[0], 2.0, 1e-12);
    EXPECT_NEAR(c[1], 1.0, 1e-12);
    EXPECT_EQ(b[0], 3.0); // b is left as it was
    // A second solve gives a second array.
    double* d = solver.solve(b);
    EXPECT_NE(c, d);
    EXPECT_NEAR(d[0], 2.0, 1e-12);
    delete[] c;
    delete[] d;
}
