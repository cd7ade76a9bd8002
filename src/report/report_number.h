// SPDX-License-Identifier: MIT
// A number as the report prints it: which decimal exponents are written plainly, the form of
// the text, how far the printed value may lie from the one it stands for, and one field of
// the report read back as its number.
#pragma once

#include <string>
#include <string_view>

#include "number_format.h"

namespace curvfit {

// Decimal exponents of the rounded value written plainly (fixed style, "0.0001234" to
// "1234567"): down to -4, where the zeros after the point are still fewer than the digits,
// and up to the last whole number of FIELD_DIGITS digits. Others take the exponent style.
inline constexpr int LOWEST_PLAIN_EXPONENT = -4;
inline constexpr int HIGHEST_PLAIN_EXPONENT = FIELD_DIGITS - 1;
// Digits of the exponent style's exponent, always all of them: a double's decimal exponent
// lies within -324 to 308.
inline constexpr int EXPONENT_DIGITS = 3;

// True when text is one or more decimal digits and nothing else.
bool is_digit_string(std::string_view text);

// True when text (without padding) is a value as the report's number format writes it:
// FIELD_DIGITS significant digits at most, no trailing zeros after a point, plain for decimal
// exponents LOWEST_PLAIN_EXPONENT to HIGHEST_PLAIN_EXPONENT, d.dddddde+XXX otherwise, -0, inf,
// -inf, nan or -nan.
bool is_report_number(std::string_view text);

// The decimal exponent of a report number's text (is_report_number) that is finite and not
// zero: the exponent its exponent style shows or would show.
int printed_exponent(std::string_view number);

// Half a unit in the last of the FIELD_DIGITS significant digits of a finite value as the
// report prints it, given the printed_exponent of its text: how far the printed value may lie
// from the one it stands for. 0 for zero, infinities and NaNs, and where that half unit lies
// below the doubles' range.
double half_unit(double value, int exponent);

// A field of FIELD_WIDTH columns as the report prints a number: spaces, then a report number
// (is_report_number). Returns an empty string when it is one, its value in value, else what
// is wrong with it ("the column is empty", "1.0 is not in the report's 7-significant-digit
// form", digits beyond the doubles' range). Sets exponent to the number's printed_exponent
// when it is finite and not zero.
std::string parse_report_field(std::string_view field, double& value, int& exponent);

}  // namespace curvfit
