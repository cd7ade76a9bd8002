// SPDX-License-Identifier: MIT
// JSON values as the companions print them: numbers in the shortest form that reads back as
// the same double, strings always valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace curvfit {

// The double in the shortest decimal form that reads back as the same double (as
// std::to_chars gives it, "-0" for negative zero), or null for an infinity or a NaN.
void append_json_number(std::string& out, double value);

// A whole number.
void append_json_integer(std::string& out, long long value);

// The text as a JSON string in quotes: quote, backslash and control characters escaped
// (\n, \r, \t, \b, \f, else \u00XX), bytes that are not well-formed UTF-8 each replaced by
// U+FFFD, everything else as it is.
void append_json_string(std::string& out, std::string_view text);

// A list of doubles as a JSON array, each as append_json_number writes it.
void append_json_numbers(std::string& out, const double* values, int count);

}  // namespace curvfit
