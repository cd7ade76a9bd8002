// SPDX-License-Identifier: MIT
// Common logarithms and powers of ten from the four exactly rounded operations.
#include "picture/common_log.h"

#include <cmath>
#include <limits>

namespace curvfit {
namespace {

// ln 2, log10(e) and log2(10), rounded to the nearest double.
constexpr double LN2 = 0.69314718055994530942;
constexpr double LOG10_E = 0.43429448190325182765;
constexpr double LOG2_10 = 3.32192809488736234787;
// sqrt(1/2): a mantissa below it is doubled, so that it lies within sqrt(1/2)..sqrt(2).
constexpr double HALF_SQRT2 = 0.70710678118654752440;
// ln m = 2 atanh(s), s = (m - 1) / (m + 1) and |s| <= 0.172 for m within sqrt(1/2)..sqrt(2):
// the series s^(2k+1) / (2k+1) falls below a double's precision by its 12th term.
constexpr int ATANH_TERMS = 12;
// exp(y) for 0 <= y < ln 2: the Taylor series falls below a double's precision by y^19 / 19!.
constexpr int EXP_TERMS = 20;
// Beyond these binary exponents 2^u is 0 or infinite.
constexpr double LOWEST_BINARY_EXPONENT = -1100;
constexpr double HIGHEST_BINARY_EXPONENT = 1100;

}  // namespace

double common_log(double value) {
    if (std::isnan(value)) return value;
    if (!(value > 0.0)) return -std::numeric_limits<double>::infinity();
    if (std::isinf(value)) return value;
    int exponent = 0;
    double mantissa = std::frexp(value, &exponent);
    if (mantissa < HALF_SQRT2) {
        mantissa *= 2.0;
        exponent -= 1;
    }
    const double s = (mantissa - 1.0) / (mantissa + 1.0);
    const double z = s * s;
    double sum = 1.0 / (2 * ATANH_TERMS - 1);
    for (int k = ATANH_TERMS - 2; k >= 0; --k) sum = sum * z + 1.0 / (2 * k + 1);
    const double ln = exponent * LN2 + 2.0 * s * sum;
    return ln * LOG10_E;
}

double ten_to(double exponent) {
    if (std::isnan(exponent)) return exponent;
    const double u = exponent * LOG2_10;
    if (u < LOWEST_BINARY_EXPONENT) return 0.0;
    if (u > HIGHEST_BINARY_EXPONENT) return std::numeric_limits<double>::infinity();
    const double whole = std::floor(u);
    const double y = (u - whole) * LN2;
    double sum = 1.0;
    for (int k = EXP_TERMS; k >= 1; --k) sum = 1.0 + sum * y / k;
    return std::ldexp(sum, static_cast<int>(whole));
}

}  // namespace curvfit
