// SPDX-License-Identifier: MIT
// The numbers of the picture's figures box.
#include "picture/figure_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "picture/number_text.h"
#include "picture/picture_layout.h"
#include "picture/text_width.h"
#include "text/plain_numbers.h"

namespace curvfit {
namespace {

// Digits of a least-squares coefficient's standard error.
constexpr int ERROR_DIGITS = 2;

// The text of to_chars in scientific form with digits significant digits, split into its
// mantissa (with "-" as U+2212) and decimal exponent.
void scientific_parts(double value, int digits, std::string& mantissa, int& exponent) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::scientific, digits - 1)
                         .ptr;
    const std::string text(buffer, end);
    const std::size_t e = text.find('e');
    mantissa = with_minus_sign(text.substr(0, e));
    exponent = std::stoi(text.substr(e + 1));
}

}  // namespace

std::string figure_text(double value) {
    return number_text(value, FIGURE_DIGITS, notation::natural);
}

std::string coefficient_with_error_text(double value, double error, double room) {
    const std::string alone = figure_text(value);
    if (!std::isfinite(value) || !std::isfinite(error) || !(error > 0.0) || value == 0.0) {
        return alone;
    }
    std::string error_digits;
    int error_exponent = 0;
    scientific_parts(error, ERROR_DIGITS, error_digits, error_exponent);
    error_digits.erase(std::remove(error_digits.begin(), error_digits.end(), '.'),
                       error_digits.end());
    std::string mantissa;
    int exponent = 0;
    scientific_parts(value, MOST_DIGITS, mantissa, exponent);
    const int digits = exponent - error_exponent + ERROR_DIGITS;
    if (digits < ERROR_DIGITS || digits > MOST_DIGITS) return alone;
    int rounded_exponent = 0;
    scientific_parts(value, digits, mantissa, rounded_exponent);
    if (rounded_exponent != exponent) return alone;
    // Plain where the coefficient is short and the error's last digit lies at or below the
    // units, so that the brackets count in decimals the text shows.
    std::string pair;
    if (exponent >= LOWEST_PLAIN_EXPONENT && exponent <= HIGHEST_PLAIN_EXPONENT &&
        error_exponent - ERROR_DIGITS + 1 <= 0) {
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::fixed, ERROR_DIGITS - 1 - error_exponent)
                             .ptr;
        pair = with_minus_sign(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
        pair += "(" + error_digits + ")";
    } else {
        pair = mantissa + "(" + error_digits + ")" + power_of_ten_text(exponent);
    }
    return text_width(pair, FIGURES_FONT) <= room ? pair : alone;
}

}  // namespace curvfit
