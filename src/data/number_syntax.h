// SPDX-License-Identifier: MIT
// The number syntax of data file tokens, converted one character at a time.
#pragma once

#include <cstdint>
#include <string_view>

namespace curvfit {

// Significant digits of a token that count; later digits only move the decimal point.
inline constexpr int MAX_SIGNIFICANT_DIGITS = 18;
// Largest exponent magnitude that an exponent's digits can express.
inline constexpr int MAX_EXPONENT_DIGITS_VALUE = 9999;

// The state of one token's conversion. A token is an optional sign, decimal digits with at
// most one point, and an optional exponent (e or E, an optional sign, digits); the number ends
// at the first character that does not fit and the rest of the token is ignored. Because only
// the first MAX_SIGNIFICANT_DIGITS digits are kept, a token of any length converts without a
// buffer of its own. The reader and the companions' warnings both read tokens through it, so
// they never differ on what is a number.
struct number_scanner {
    enum class stage : std::uint8_t { sign, mantissa, exponent_sign, exponent, done };
    stage at;
    bool negative;
    bool seen_digit;  // a mantissa digit, significant or not
    bool seen_point;
    bool exponent_negative;
    std::int16_t kept_count;
    std::int16_t exponent;
    // Power of ten that the kept digits, read as an integer, are scaled by.
    std::int64_t decimal_shift;
    char kept[MAX_SIGNIFICANT_DIGITS];
};

void start_number(number_scanner& scanner);
void feed_number(number_scanner& scanner, char c);

// The token's value: the kept digits correctly rounded to a double. A token without mantissa
// digits gives 0.0, or -0.0 when it began with a minus sign. A magnitude of 1e307 or more gives
// the largest double and a non-zero magnitude below 1e-306 gives zero, both with the token's
// sign; so the result is always finite and never subnormal.
double finish_number(const number_scanner& scanner);

// Whether the number took every character fed to it: the token has a mantissa digit and nothing
// after the number ("5", "-.5", "1e", "2E+"), not "1.5abc", "1,5", "-" or ".".
bool took_whole_token(const number_scanner& scanner);

// The value of a whole token, as the scanner gives it.
double convert_number(std::string_view token);

}  // namespace curvfit
