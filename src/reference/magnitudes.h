// SPDX-License-Identifier: MIT
// Magnitudes of doubles for the least-squares code without library calls where IEEE
// arithmetic gives the same bits: the larger and smaller of two, scaling by powers of two,
// binary exponents and 2-norms that neither overflow nor underflow needlessly.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace curvfit {

inline constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
inline constexpr double DOUBLE_EPSILON = std::numeric_limits<double>::epsilon();  // 2^-52

// std::fmax(largest, magnitude) for a largest that is never NaN, without a library call: a
// NaN magnitude leaves largest, as fmax does.
inline double larger(double largest, double magnitude) {
    return magnitude > largest ? magnitude : largest;
}

// std::fmin(smallest, magnitude) for a smallest that is never NaN, without a library call: a
// NaN magnitude leaves smallest, as fmin does.
inline double smaller(double smallest, double magnitude) {
    return magnitude < smallest ? magnitude : smallest;
}

// std::ldexp(value, exponent). Where 2^exponent is a normal double, the product by it: IEEE
// arithmetic rounds that product exactly as ldexp rounds, and it costs no library call.
inline double scaled_by(double value, int exponent) {
    if (exponent < -1022 || exponent > 1023) return std::ldexp(value, exponent);
    const std::uint64_t bits = static_cast<std::uint64_t>(exponent + 1023) << 52;
    double power = 0.0;
    std::memcpy(&power, &bits, sizeof power);
    return value * power;
}

// The exponent e with |value| in [2^(e-1), 2^e), 0 for 0.
inline int binary_exponent(double value) {
    int exponent = 0;
    if (value != 0.0) std::frexp(value, &exponent);
    return exponent;
}

// The 2-norm of values[first..last) with no square overflowing or underflowing needlessly.
inline double length_of(const double* values, std::int64_t first, std::int64_t last) {
    double largest = 0.0;
    for (std::int64_t i = first; i < last; ++i) largest = larger(largest, std::fabs(values[i]));
    if (largest == 0.0 || !std::isfinite(largest)) return largest;
    double sum = 0.0;
    for (std::int64_t i = first; i < last; ++i) {
        const double ratio = values[i] / largest;
        sum += ratio * ratio;
    }
    return largest * std::sqrt(sum);
}

// sum (values[p] / scale)^2 with scale the largest |values[p]|, which is returned in scale.
inline double scaled_squares(const double* values, std::int64_t count, double& scale) {
    scale = 0.0;
    for (std::int64_t p = 0; p < count; ++p) scale = larger(scale, std::fabs(values[p]));
    if (scale == 0.0) return 0.0;
    double sum = 0.0;
    for (std::int64_t p = 0; p < count; ++p) {
        const double ratio = values[p] / scale;
        sum += ratio * ratio;
    }
    return sum;
}

}  // namespace curvfit
