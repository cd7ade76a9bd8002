// SPDX-License-Identifier: MIT
// std::to_chars and std::from_chars for doubles as C++17 defines them, for a C++ library that
// lacks them (emscripten's libc++ 13; backports.h makes them the std:: ones there). The same
// characters and values as GCC's library, in their own namespace, so that a native build can
// compile them beside the standard's and compare the two.
#pragma once

#include <charconv>

namespace libcxx13_backports {

// The shortest characters that read back as value: its fixed form when that is no longer than
// its scientific one ("0.1", "123", "1e+23", "1.5e-07"), an integer in its exact digits, "-0"
// for negative zero, "inf", "-inf", "nan" and "-nan". Too little room: {last,
// value_too_large}.
std::to_chars_result to_chars(char* first, char* last, double value);

// As printf's %.*e (chars_format::scientific), %.*f (fixed) or %.*g (any other) with the
// precision given (6 when it is negative): the exact binary value correctly rounded, halfway
// cases to even. Too little room: {last, value_too_large}.
std::to_chars_result to_chars(char* first, char* last, double value, std::chars_format format,
                              int precision);

// The double nearest to the decimal at first (chars_format::general: an optional minus, digits
// with an optional point and exponent, "inf", "infinity" or "nan" with an optional
// parenthesised tail, in either case; no plus, no spaces, no hexadecimal), rounded halfway to
// even. Nothing of the kind: invalid_argument, ptr first. A decimal too large for a double, or
// too small for anything but zero: result_out_of_range, ptr past it. Either way value is left
// as it was.
std::from_chars_result from_chars(const char* first, const char* last, double& value);

}  // namespace libcxx13_backports
