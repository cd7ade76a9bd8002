// SPDX-License-Identifier: MIT
// The powers of the least-squares design's points in double-double, and the binary exponents
// of its columns' lengths.
#pragma once

#include "reference/double_double.h"
#include "reference/scaled_design.h"

namespace curvfit {

// Fills d.power (d.rows rows, d.weighted and d.columns = max_index - min_index + 1 set) with
// the powers x^min_index..x^max_index of each point in double-double, x^k (k > 0) of x[p] /
// 2^large_exponent and x^k (k <= 0) of x[p] / 2^small_exponent, each times weight[p] (in
// double-double) when d.weighted, rows in the points' order; and exponents[j] with the binary
// exponent of power column j's 2-norm, as length_of gives it for the powers rounded to
// doubles. d.a may be overwritten.
void fill_design_powers(const double* x, int large_exponent, int small_exponent,
                        const dd_number* weight, int min_index, int max_index, scaled_design& d,
                        int* exponents);

}  // namespace curvfit
