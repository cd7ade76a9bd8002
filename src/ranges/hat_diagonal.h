// SPDX-License-Identifier: MIT
// The leverages of a least-squares fit: how much each point's own Y decides the fitted value
// at its X, the diagonal of the hat matrix of the powers the fit kept.
#pragma once

#include "reference/least_squares.h"

namespace curvfit {

// leverages[p] for p < point_count (1 to MAX_POINTS): the diagonal of A (A^T A)^-1 A^T, A the
// design of the powers fit kept (fit.ok) over x. Each lies between 0 and 1 (up to rounding);
// they add up to the kept powers' count. A leverage of 1 is a point the other points cannot
// predict: without it the powers are not determined. Every power column is scaled by powers
// of two and then to a largest magnitude of 1 before the factorisation, which leaves the
// leverages as they are and keeps every square finite for any finite X.
void hat_diagonal(const double* x, int point_count, const least_squares_result& fit,
                  double* leverages);

}  // namespace curvfit
