// SPDX-License-Identifier: MIT
// Quantiles of Student's t distribution, which turn a standard error into an interval.
#pragma once

namespace curvfit {

// The value t with P(T <= t) = probability for T of Student's t distribution with
// degrees_of_freedom degrees of freedom (any positive real; +infinity gives the normal
// distribution's quantile). From Boost.Math (boost::math::students_t), computed in double
// throughout (never promoted to long double, whose width differs between systems); Boost's
// own series and iterations use the C library's exp, log and pow, so the last bits may
// differ between C libraries. Returns -infinity at probability 0 and +infinity at 1, and a NaN
// when probability is outside [0, 1] or a NaN, or degrees_of_freedom is not above 0 or is a
// NaN. Never throws. Accurate to a few units of 1e-16 wherever an interval's level (0.5 and
// up) takes it; Boost's closed form for exactly 4 degrees of freedom loses digits within 1e-4
// of the median (a level below 0.02%) and gives 0 within 1e-9 of it.
double student_t_quantile(double probability, double degrees_of_freedom);

}  // namespace curvfit
