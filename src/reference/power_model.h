// SPDX-License-Identifier: MIT
// The power model outside a fit workspace: the model value at any x, for the
// companion programs' reference fit and pictures.
#pragma once

namespace curvfit {

// The model value at x: 0.0 plus coefficients[j] * x^(min_index + j), added highest power
// first, each power exactly rounded as the fit computes it (exact_power), for j from term_count - 1
// down to 0. At x = 0 with a negative power the result is an infinity or a NaN, as the arithmetic
// gives it.
double model_value(const double* coefficients, int min_index, int term_count, double x);

// The model values at the first point_count X values, into fitted.
void model_values(const double* coefficients, int min_index, int term_count, const double* x,
                  int point_count, double* fitted);

}  // namespace curvfit
