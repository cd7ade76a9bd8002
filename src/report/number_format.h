// SPDX-License-Identifier: MIT
// The report's number format: a value in 7 significant digits, right-aligned in 15 columns.
#pragma once

#include <string>

namespace curvfit {

inline constexpr int FIELD_WIDTH = 15;
// Significant digits a report value is rounded to.
inline constexpr int FIELD_DIGITS = 7;

// The value rounded to FIELD_DIGITS significant digits (correctly, from its exact binary
// value, halfway cases to even), written plainly when the rounded value's decimal exponent
// lies within LOWEST_PLAIN_EXPONENT to HIGHEST_PLAIN_EXPONENT (report_number.h: -4 to 6) and as
// d.dddddde+XXX otherwise (a sign and EXPONENT_DIGITS exponent digits always), with trailing zeros
// and a trailing point removed, and padded on the left to FIELD_WIDTH. Negative zero prints as -0.
// Infinities and NaNs, which a report never holds for a converged fit, print as inf, -inf, nan and
// -nan.
std::string format_field(double value);

}  // namespace curvfit
