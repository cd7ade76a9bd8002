// SPDX-License-Identifier: MIT
// The numbers of the picture's figures box: each figure plain where it is short, a
// least-squares coefficient with its standard error in the concise form of the sciences.
#pragma once

#include <string>

#include "report/number_format.h"

namespace curvfit {

// Significant digits of the figures, as the report prints its values.
inline constexpr int FIGURE_DIGITS = FIELD_DIGITS;

// A figure of the box in the report's 7 significant digits, in the box's one notation: plain
// when its rounded decimal exponent lies in the range the report writes plainly (-4 to 6:
// "1.875", "10", "0.0084375", "−0.0001157932", "1234567"), else a mantissa times a
// superscript power of ten ("4.163336×10⁻¹⁸", "2.040196×10⁷"). Each figure is chosen on its
// own, so a rounding-noise figure does not turn its neighbours into powers of ten.
std::string figure_text(double value);

// A least-squares coefficient with its standard error, the error rounded to two significant
// digits and the coefficient rounded (correctly, from its exact binary value) to the error's
// last digit, the error's digits in brackets in units of that digit: "1.06(18)",
// "−0.00025001(15)", and an error as large as the coefficient or larger shows how little of
// it is known ("−0.08(16)", "0.2(11)", "0.0(11)"). With a power of ten where the coefficient
// is not short or the error reaches beyond its units ("1.235(23)×10⁴", "2.50010(15)×10⁻⁷",
// "0.3(12)×10⁻⁹"), the power that of the larger of the two, and never more than the 16
// significant digits a double holds. The coefficient alone (figure_text) where the error is
// not a positive finite number, where the error's digits would end below the coefficient's
// 16th (the coefficient is then known to a double's precision), and for a coefficient that is
// not finite.
std::string coefficient_with_error_text(double value, double error);

}  // namespace curvfit
