// SPDX-License-Identifier: MIT
// The leverages of a least-squares fit: how much each point's own Y decides the fitted value
// at its X, the diagonal of the hat matrix of the powers the fit kept.
#pragma once

#include "reference/least_squares.h"

namespace curvfit {

// The powers X^LOWEST_INDEX..X^HIGHEST_INDEX of one data set's points, each column scaled to
// a largest magnitude of 1: what every range's leverages are taken from. A column's scale is
// no part of a leverage, and the scaling keeps every square finite for any finite X.
struct power_columns {
    int point_count;                       // 1 to MAX_POINTS
    double column[MAX_TERMS][MAX_POINTS];  // column[k - LOWEST_INDEX][p]: X_p^k scaled
};

// Fills columns from the point_count points at x (1 to MAX_POINTS, every X finite and not 0):
// each power exactly rounded, of X scaled by a power of two near its largest magnitude (for
// positive powers) or its smallest (negative ones), then divided by the column's largest.
void fill_power_columns(const double* x, int point_count, power_columns& columns);

// leverages[p] for p < columns.point_count: the diagonal of A (A^T A)^-1 A^T, A the design of
// the powers fit kept (fit.ok, a fit to the points of columns). Each lies between 0 and 1 (up
// to rounding); they add up to the kept powers' count. A leverage of 1 is a point the other
// points cannot predict: without it the powers are not determined.
void hat_diagonal(const power_columns& columns, const least_squares_result& fit, double* leverages);

}  // namespace curvfit
