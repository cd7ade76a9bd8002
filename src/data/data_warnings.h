// SPDX-License-Identifier: MIT
// What in a data file is not plain X Y pairs: tokens that are not numbers, and lines with an
// odd count of them. curvfit reads such files without a word; its companions warn.
#pragma once

#include <istream>
#include <string>
#include <string_view>

namespace curvfit {

enum class data_warning_kind {
    none,          // every token is a number and every line holds an even count of them
    not_a_number,  // a token the number syntax does not read whole (a header, "1,5", "n/a")
    odd_count,     // a line of an odd count of numbers (a third column, a lone value)
};

struct data_warning {
    data_warning_kind kind;
    int line;           // the first line where it happens, counting from 1 (0 for none)
    std::string token;  // not_a_number: the token, as bytes of the file
    int count;          // odd_count: the numbers on that line
};

// Reads the stream from its current position to its end, or to a Ctrl-Z byte, as the data
// file reader does (a byte order mark first is skipped, carriage returns are discarded, tokens
// are separated by blank, tab, line feed, vertical tab and form feed), and returns the first
// line that holds a token that is not wholly a number, or else an odd count of tokens. A
// number is an optional sign, digits with at most one point, and an optional exponent (e or E,
// an optional sign, digits or none). The stream is left at its end.
data_warning first_data_warning(std::istream& stream);

// The warning for people, one line without a line end: "data.csv, line 1: "x,y" is not a
// number (curvfit reads it as 0)" or "data.xy, line 3 holds 3 numbers: an odd count, so X and Y
// pair across the lines after it". Empty for data_warning_kind::none.
std::string data_warning_message(const data_warning& warning, std::string_view data_file_name);

}  // namespace curvfit
