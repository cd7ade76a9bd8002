// SPDX-License-Identifier: MIT
// The number syntax of data file tokens, converted one character at a time.
#include "data/number_syntax.h"

#include <cassert>
#include <charconv>
#include <limits>

namespace curvfit {
namespace {

// Decimal exponents of the leading digit beyond which a value is clamped rather than
// converted: 1e307 and above reads as the largest double, below 1e-306 as zero.
constexpr std::int64_t LARGEST_CONVERTED_EXPONENT = 306;
constexpr std::int64_t SMALLEST_CONVERTED_EXPONENT = -306;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

void feed_mantissa(number_scanner& scanner, char c) {
    if (is_digit(c)) {
        scanner.seen_digit = true;
        if (scanner.kept_count == 0 && c == '0') {
            // A leading zero is not significant; after the point it still moves the point.
            if (scanner.seen_point) --scanner.decimal_shift;
        } else if (scanner.kept_count < MAX_SIGNIFICANT_DIGITS) {
            scanner.kept[scanner.kept_count++] = c;
            if (scanner.seen_point) --scanner.decimal_shift;
        } else if (!scanner.seen_point) {
            ++scanner.decimal_shift;  // a dropped digit before the point still counts a place
        }
    } else if (c == '.' && !scanner.seen_point) {
        scanner.seen_point = true;
    } else if (c == 'e' || c == 'E') {
        scanner.at = number_scanner::stage::exponent_sign;
    } else {
        scanner.at = number_scanner::stage::done;
    }
}

void feed_exponent(number_scanner& scanner, char c) {
    if (!is_digit(c)) {
        scanner.at = number_scanner::stage::done;
        return;
    }
    int value = scanner.exponent * 10 + (c - '0');
    scanner.exponent = static_cast<std::int16_t>(
        value > MAX_EXPONENT_DIGITS_VALUE ? MAX_EXPONENT_DIGITS_VALUE : value);
}

}  // namespace

void start_number(number_scanner& scanner) {
    scanner = number_scanner{};
    scanner.at = number_scanner::stage::sign;
}

void feed_number(number_scanner& scanner, char c) {
    using stage = number_scanner::stage;
    switch (scanner.at) {
        case stage::sign:
            scanner.at = stage::mantissa;
            if (c == '+' || c == '-') {
                scanner.negative = c == '-';
                return;
            }
            feed_mantissa(scanner, c);
            return;
        case stage::mantissa:
            feed_mantissa(scanner, c);
            return;
        case stage::exponent_sign:
            scanner.at = stage::exponent;
            if (c == '+' || c == '-') {
                scanner.exponent_negative = c == '-';
                return;
            }
            feed_exponent(scanner, c);
            return;
        case stage::exponent:
            feed_exponent(scanner, c);
            return;
        case stage::done:
            return;
    }
}

double finish_number(const number_scanner& scanner) {
    const double zero = scanner.negative ? -0.0 : 0.0;
    if (scanner.kept_count == 0) return zero;

    const std::int64_t exponent =
        scanner.decimal_shift + (scanner.exponent_negative ? -scanner.exponent : scanner.exponent);
    const std::int64_t leading_exponent = exponent + scanner.kept_count - 1;
    if (leading_exponent > LARGEST_CONVERTED_EXPONENT) {
        const double largest = std::numeric_limits<double>::max();
        return scanner.negative ? -largest : largest;
    }
    if (leading_exponent < SMALLEST_CONVERTED_EXPONENT) return zero;

    // The kept digits as an integer, then e and the exponent: from_chars rounds correctly.
    char text[MAX_SIGNIFICANT_DIGITS + 8];
    char* end = text;
    for (int i = 0; i < scanner.kept_count; ++i) *end++ = scanner.kept[i];
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, exponent).ptr;
    double magnitude = 0.0;
    const auto result = std::from_chars(text, end, magnitude);
    assert(result.ec == std::errc{} && result.ptr == end);
    (void)result;
    return scanner.negative ? -magnitude : magnitude;
}

bool took_whole_token(const number_scanner& scanner) {
    return scanner.seen_digit && scanner.at != number_scanner::stage::done;
}

double convert_number(std::string_view token) {
    number_scanner scanner;
    start_number(scanner);
    for (char c : token) feed_number(scanner, c);
    return finish_number(scanner);
}

}  // namespace curvfit
