// The power model outside a fit workspace: x^k and the model value at any x, for the
// companion programs' reference fit and pictures.
#pragma once

namespace curvfit {

// x^k for -2 <= k <= 5 by repeated multiplication (and one division for k < 0), never the
// C library's pow, so the result is the same on every platform. x^0 is 1, also for x = 0.
double power_of(double x, int k);

// The model value at x: 0.0 plus coefficients[j] * x^(min_index + j), added highest power
// first, for j from term_count - 1 down to 0. At x = 0 with a negative power the result is an
// infinity or a NaN, as the arithmetic gives it.
double model_value(const double* coefficients, int min_index, int term_count, double x);

}  // namespace curvfit
