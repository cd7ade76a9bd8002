// SPDX-License-Identifier: MIT
// The numbers of the picture's figures box.
#include "picture/figure_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "picture/number_text.h"
#include "text/plain_numbers.h"

namespace curvfit {
namespace {

// Digits of a least-squares coefficient's standard error.
constexpr int ERROR_DIGITS = 2;
// The most significant digits a coefficient is shown with beside its error: a double holds
// every decimal of 15 digits and most of 16; a 17th would be its binary rounding's.
constexpr int HELD_DIGITS = std::numeric_limits<double>::digits10 + 1;
// Significant digits that write every double's exact binary value in decimal.
constexpr int EXACT_DIGITS = 767;

// A magnitude in decimal: digits (no leading zero) times 10^(exponent - digits.size() + 1).
struct decimal_value {
    std::string digits;
    int exponent;
};

// The exact decimal value of |value| (finite and not zero), trailing zeros dropped.
decimal_value exact_decimal(double value) {
    char buffer[EXACT_DIGITS + 16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::scientific, EXACT_DIGITS - 1)
                         .ptr;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = text.find('e');
    decimal_value exact{"", 0};
    for (const char c : text.substr(0, e)) {
        if (c != '.') exact.digits += c;
    }
    while (exact.digits.size() > 1 && exact.digits.back() == '0') exact.digits.pop_back();
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    exact.exponent);
    return exact;
}

// |value| rounded half to even to a whole number of units of 10^place: its decimal digits
// ("0" for none).
std::string units_of(const decimal_value& exact, int place) {
    const int kept = exact.exponent - place + 1;
    if (kept < 0) return "0";
    std::string digits = exact.digits;
    if (static_cast<int>(digits.size()) < kept + 1) {
        digits.resize(static_cast<std::size_t>(kept + 1), '0');
    }
    std::string units = digits.substr(0, static_cast<std::size_t>(kept));
    const char next = digits[static_cast<std::size_t>(kept)];
    const bool beyond_half =
        digits.find_first_not_of('0', static_cast<std::size_t>(kept) + 1) != std::string::npos;
    const bool odd = !units.empty() && (units.back() - '0') % 2 == 1;
    if (next > '5' || (next == '5' && (beyond_half || odd))) {
        std::size_t at = units.size();
        while (at > 0 && units[at - 1] == '9') units[--at] = '0';
        if (at == 0) {
            units = "1" + units;
        } else {
            ++units[at - 1];
        }
    }
    return units.empty() ? "0" : units;
}

// Units of 10^place written with decimals digits after the point: "1234", 2 -> "12.34".
std::string with_decimals(const std::string& units, int decimals) {
    if (decimals <= 0) return units + std::string(static_cast<std::size_t>(-decimals), '0');
    const auto after = static_cast<std::size_t>(decimals);
    const std::string padded =
        units.size() > after ? units : std::string(after + 1 - units.size(), '0') + units;
    const std::size_t point = padded.size() - after;
    return padded.substr(0, point) + "." + padded.substr(point);
}

}  // namespace

std::string figure_text(double value) {
    return number_text(value, FIGURE_DIGITS, notation::natural);
}

std::string coefficient_with_error_text(double value, double error) {
    const std::string alone = figure_text(value);
    if (!std::isfinite(value) || !std::isfinite(error) || !(error > 0.0)) return alone;
    // The error's two digits end at place; the coefficient is rounded to the same place.
    const decimal_value exact_error = exact_decimal(error);
    std::string error_digits = units_of(exact_error, exact_error.exponent - ERROR_DIGITS + 1);
    int place = exact_error.exponent - ERROR_DIGITS + 1;
    if (static_cast<int>(error_digits.size()) > ERROR_DIGITS) {  // 9.96 became 10.0
        ++place;
        error_digits.pop_back();
    }
    const int error_exponent = place + ERROR_DIGITS - 1;
    std::string units = "0";
    int value_exponent = std::numeric_limits<int>::min();
    if (value != 0.0) {
        const decimal_value exact_value = exact_decimal(value);
        if (exact_value.exponent - place + 1 > HELD_DIGITS) return alone;
        units = units_of(exact_value, place);
        if (units != "0") value_exponent = place + static_cast<int>(units.size()) - 1;
    }
    const std::string sign = std::signbit(value) && units != "0" ? std::string(MINUS_SIGN) : "";
    const std::string brackets = "(" + error_digits + ")";
    const int shown_exponent = std::max(value_exponent, error_exponent);
    // Plain where the coefficient is short and the error's last digit lies at or below the
    // units, so that the brackets count in decimals the text shows.
    if (shown_exponent >= LOWEST_PLAIN_EXPONENT && shown_exponent <= HIGHEST_PLAIN_EXPONENT &&
        place <= 0) {
        return sign + with_decimals(units, -place) + brackets;
    }
    return sign + with_decimals(units, shown_exponent - place) + brackets +
           power_of_ten_text(shown_exponent);
}

}  // namespace curvfit
