// SPDX-License-Identifier: MIT
// The least-squares reference: the best coefficients of a power model in the sense of the sum
// of squared differences, as a yardstick for the simplex search's result.
#pragma once

#include "fit/workspace.h"

namespace curvfit {

struct least_squares_fit {
    // Coefficient j multiplies X^(min_index + j); entries from term_count on are 0.
    double coefficients[MAX_TERMS];
    // Numerical rank of the scaled design matrix: term_count when the powers are independent
    // over the given X values, less when they are not (fewer distinct X than terms, or columns
    // that agree to rounding). Then the coefficients are the least-squares solution of
    // smallest norm in the scaled columns.
    int rank;
    // false when there are no points, an X is 0 while min_index is negative, or a coefficient
    // does not fit in a double; the coefficients are then all 0.
    bool ok;
};

// Fits y ~ sum of coefficients[j] * x^(min_index + j) over the first point_count points
// (0 <= point_count <= MAX_POINTS, LOWEST_INDEX <= min_index <= max_index <= HIGHEST_INDEX).
// X and Y are scaled by powers of two, each column to a largest magnitude near 1, before a complete
// orthogonal decomposition (column-pivoted QR), so that wide X ranges and the full power range
// stay solvable and no intermediate overflows for any finite input. The same input gives the
// same bits on every platform.
least_squares_fit fit_least_squares(const double* x, const double* y, int point_count,
                                    int min_index, int max_index);

}  // namespace curvfit
