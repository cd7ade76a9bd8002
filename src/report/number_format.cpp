// SPDX-License-Identifier: MIT
// The report's number format: a value in 7 significant digits, right-aligned in 15 columns.
#include "report/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "report/report_number.h"

namespace curvfit {
namespace {

// Drops zeros at the end of the digits after the point, then a point left at the end.
void trim_fraction(std::string& text) {
    if (text.find('.') == std::string::npos) return;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
}

std::string unpadded_text(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

    // to_chars rounds the exact binary value, halfway cases to even, and gives the exponent
    // of the rounded value: "-d.dddddde-XX".
    char scientific[32];
    const auto result = std::to_chars(scientific, scientific + sizeof scientific, value,
                                      std::chars_format::scientific, FIELD_DIGITS - 1);
    const char* end = result.ptr;
    const char* cursor = scientific;
    std::string text;
    if (*cursor == '-') text += *cursor++;
    char digits[FIELD_DIGITS];
    digits[0] = *cursor++;
    ++cursor;  // the point
    for (int i = 1; i < FIELD_DIGITS; ++i) digits[i] = *cursor++;
    ++cursor;  // the e
    int exponent = 0;
    const bool negative_exponent = *cursor == '-';
    std::from_chars(cursor + 1, end, exponent);
    if (negative_exponent) exponent = -exponent;

    if (exponent >= LOWEST_PLAIN_EXPONENT && exponent <= HIGHEST_PLAIN_EXPONENT) {
        if (exponent < 0) {
            text += "0.";
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text.append(digits, FIELD_DIGITS);
        } else {
            text.append(digits, static_cast<std::size_t>(exponent) + 1);
            text += '.';
            text.append(digits + exponent + 1,
                        static_cast<std::size_t>(HIGHEST_PLAIN_EXPONENT - exponent));
        }
        trim_fraction(text);
        return text;
    }
    text += digits[0];
    text += '.';
    text.append(digits + 1, FIELD_DIGITS - 1);
    trim_fraction(text);
    text += 'e';
    text += exponent < 0 ? '-' : '+';
    int magnitude = std::abs(exponent);
    char exponent_digits[EXPONENT_DIGITS];
    for (int i = EXPONENT_DIGITS - 1; i >= 0; --i, magnitude /= 10) {
        exponent_digits[i] = static_cast<char>('0' + magnitude % 10);
    }
    text.append(exponent_digits, EXPONENT_DIGITS);
    return text;
}

}  // namespace

std::string format_field(double value) {
    std::string text = unpadded_text(value);
    if (text.size() < FIELD_WIDTH) text.insert(0, FIELD_WIDTH - text.size(), ' ');
    return text;
}

}  // namespace curvfit
