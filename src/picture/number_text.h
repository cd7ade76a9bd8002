// SPDX-License-Identifier: MIT
// Numbers as the picture writes them: a value in a given number of significant digits, in
// plain decimals or as a mantissa times a power of ten with a superscript exponent.
#pragma once

#include <limits>
#include <string>

// LOWEST_PLAIN_EXPONENT and HIGHEST_PLAIN_EXPONENT: natural notation writes plainly the
// decimal exponents the report's number format writes plainly.
#include "report/report_number.h"

namespace curvfit {

// The most significant digits a number is written with: enough to tell every double apart.
inline constexpr int MOST_DIGITS = std::numeric_limits<double>::max_digits10;

enum class notation {
    natural,     // plain for LOWEST_PLAIN_EXPONENT to HIGHEST_PLAIN_EXPONENT, else scientific
    scientific,  // always d.ddd×10ⁿ
};

// The value rounded to digits (1 to MOST_DIGITS) significant digits, correctly, from its exact
// binary value, trailing zeros dropped: "0.0090729", "1.7125×10⁹", "−2.5×10⁻⁷"; zero is "0", a
// negative zero "0" too; infinities and NaNs "∞", "−∞" and "not a number". The minus sign is
// U+2212 throughout.
std::string number_text(double value, int digits, notation style = notation::natural);

// The superscript text of a power of ten: "×10⁷", "×10⁻¹²".
std::string power_of_ten_text(int exponent);

// The superscript digits and minus of an integer: "⁻²", "⁵".
std::string superscript(int value);

}  // namespace curvfit
