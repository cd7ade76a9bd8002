// SPDX-License-Identifier: MIT
// Figures of merit of a set of fitted values: how far they are from the given Y, by the
// program's own figure and by the usual ones.
#pragma once

namespace curvfit {

struct fit_figures {
    double mean_deviation;      // |mean of (fitted - given Y)|, the search's own figure
    double rms_difference;      // square root of the mean of (given Y - fitted)^2
    double largest_difference;  // largest |given Y - fitted|
    int largest_point;          // 0-based point of the largest difference, the first of equals
    double largest_x;           // X of that point
    double r_squared;           // 1 - (sum of squared differences) / (sum of squares about mean Y)
};

// The figures of fitted[p] against y[p] for p < point_count (at least 1), from the values
// at full precision. The sums of squares are taken relative to the largest term, so they
// overflow or underflow only when the result itself does. r_squared is a NaN when every Y is
// the same; a difference that is not finite makes the figures built on it infinite or NaN.
fit_figures compute_fit_figures(const double* x, const double* y, const double* fitted,
                                int point_count);

}  // namespace curvfit
