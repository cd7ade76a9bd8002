// SPDX-License-Identifier: MIT
// Numbers as the picture writes them.
#include "picture/number_text.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "text/plain_numbers.h"

namespace curvfit {
namespace {

// Turns a double into display text in two stages: the value is rounded once into bare digits and a
// decimal exponent, then those digits are laid out around a decimal point or before a power of
// ten. Since the exponent is read after rounding, a carry is already in it: 9.99 in two digits
// gives digit 1 and exponent 1, so "10". Special values leave before the rounding stage.
const char* const SUPERSCRIPT_DIGITS[] = {"\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
                                          "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};

// The rounded digits (no trailing zeros, at least one) and the decimal exponent of the first.
void rounded_digits(double value, int digits, std::string& kept, int& exponent) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, digits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    kept.clear();
    for (char c : text.substr(0, e)) {
        if (c != '.') kept += c;
    }
    while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
    // The text after the e carries a sign and leading zeros, such as "+09", which atoi reads as 9.
    exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
}

}  // namespace

std::string superscript(int value) {
    std::string text = value < 0 ? "\u207b" : "";
    const std::string digits = std::to_string(std::abs(value));
    for (char c : digits) text += SUPERSCRIPT_DIGITS[c - '0'];
    return text;
}

std::string power_of_ten_text(int exponent) {
    std::string text = "\u00d710";
    return text += superscript(exponent);
}

std::string number_text(double value, int digits, notation style) {
    assert(digits >= 1 && digits <= MOST_DIGITS);
    // Tested before the sign is looked at, so a NaN with its sign bit set gets no minus.
    if (std::isnan(value)) return "not a number";
    std::string text =
        std::signbit(value) && value != 0.0 ? std::string(MINUS_SIGN) : std::string();
    if (std::isinf(value)) return text + "\u221e";
    if (value == 0.0) return "0";
    std::string kept;
    int exponent = 0;
    rounded_digits(value, digits, kept, exponent);
    const int count = static_cast<int>(kept.size());
    if (style == notation::scientific || exponent < LOWEST_PLAIN_EXPONENT ||
        exponent > HIGHEST_PLAIN_EXPONENT) {
        text += kept[0];
        if (count > 1) {
            text += '.';
            text += kept.substr(1);
        }
        return text + power_of_ten_text(exponent);
    }
    // For 0.0090729 the exponent is -3: two zeros follow the point, then the digits 90729.
    if (exponent < 0) {
        return text + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + kept;
    }
    // Whole numbers get back the zeros that rounding dropped: 1200 is kept as "12" with exponent
    // 3, so two zeros are added.
    if (count <= exponent + 1) {
        return text + kept + std::string(static_cast<std::size_t>(exponent + 1 - count), '0');
    }
    return text + kept.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
           kept.substr(static_cast<std::size_t>(exponent + 1));
}

}  // namespace curvfit
