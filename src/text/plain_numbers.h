// SPDX-License-Identifier: MIT
// Numbers as plain text, the same on every platform: integers in decimal, doubles in the
// shortest form that reads back as the same value, and the minus sign of the picture.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace curvfit {

// The minus sign of the picture's numbers, U+2212: as wide as a plus and the digits, where a
// hyphen would be short and could break the line.
inline constexpr std::string_view MINUS_SIGN = "\u2212";

// Appends an integer in decimal, right-aligned in width columns: plain digits and a leading
// minus sign, never the digit grouping of a locale.
inline void append_decimal(std::string& out, long long value, int width = 0) {
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = static_cast<int>(end - digits);
    if (length < width) out.append(static_cast<std::size_t>(width - length), ' ');
    out.append(digits, static_cast<std::size_t>(length));
}

// Appends a double in the shortest decimal form that reads back as the same double, as
// std::to_chars gives it: "0.1", "1e+300", "-0" for negative zero, "inf", "-inf" and "nan"
// for the values that are no number (callers that must not write those test for them first).
inline void append_shortest(std::string& out, double value) {
    // The longest shortest form: a sign, 17 digits, a point, "e-" and 3 exponent digits.
    char digits[32];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// The double as append_shortest writes it.
inline std::string shortest_text(double value) {
    std::string text;
    append_shortest(text, value);
    return text;
}

// The text of a number with a leading hyphen-minus written as MINUS_SIGN: "-2.5" as "−2.5".
inline std::string with_minus_sign(std::string_view text) {
    if (text.empty() || text[0] != '-') return std::string(text);
    std::string out(MINUS_SIGN);
    return out.append(text.substr(1));
}

}  // namespace curvfit
