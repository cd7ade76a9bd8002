// SPDX-License-Identifier: MIT
// Common logarithms and powers of ten for the picture's logarithmic axes, worked out with the
// four exactly rounded operations only, so that every platform places a mark on the same bits.
#pragma once

namespace curvfit {

// log10(value) to within a few units in the last place; minus infinity for 0 and below (a
// value a logarithmic axis puts beyond its low end), NaN for NaN, infinity for infinity.
double common_log(double value);

// 10^exponent to within a few units in the last place; 0 far below the smallest double and
// infinity far above the largest; NaN for NaN.
double ten_to(double exponent);

}  // namespace curvfit
