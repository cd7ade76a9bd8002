// SPDX-License-Identifier: MIT
// The model's powers of X, exactly rounded, the same on every compiler, C library and CPU.
#pragma once

namespace curvfit {

// x^k for k from -2 to 5: the exact real power rounded to the nearest double, ties to even.
// A result below the normal range is the rounded subnormal or a zero of the power's sign; one
// beyond the largest double is an infinity of that sign. x^0 is 1 and x^1 is x for every x.
// For x = 0, infinity or NaN the result is what IEEE arithmetic gives for repeated products
// and quotients: 0^k is a zero (negative for -0 and odd k) for k > 0 and +infinity for k < 0
// (-infinity for -0 and k = -1); infinity^k is an infinity for k > 0 and a zero for k < 0;
// NaN^k is NaN. Any other k is a bug (asserted) and gives NaN. Allocates nothing, and uses
// neither the C library's pow nor fused multiply-add.
double exact_power(double x, int k);

}  // namespace curvfit
