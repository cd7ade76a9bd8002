// SPDX-License-Identifier: MIT
// Which columns of a delimited lab file hold X, Y and SIGMA: "2,3", "time,signal", "1,2,4".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace curvfit {

// Bytes of a column name at most: a header field is compared with the names by the bytes kept
// of it, so a name may be as long as that and no longer.
inline constexpr std::size_t LONGEST_COLUMN_NAME = 128;

// One column: by its number, counting from 1, or by the name a header line gives it.
struct column_choice {
    std::int64_t number;  // 0 when it is chosen by name
    std::string name;     // empty when it is chosen by number
};

struct column_list {
    column_choice x;
    column_choice y;
    column_choice sigma;
    bool has_sigma;
};

// Parses "X,Y" or "X,Y,SIGMA": each item, blanks around it ignored, is a column number (decimal
// digits, from 1) or else a header name of 1 to LONGEST_COLUMN_NAME bytes. Returns the empty
// string and sets columns_chosen, or the problem in words without a line end:
// "columns "1,0": give X,Y or X,Y,SIGMA, each a column number from 1 or a header name".
std::string parse_column_list(std::string_view text, column_list& columns_chosen);

// Whether the columns_chosen names a column by its header name, so that the file must start with
// one.
bool names_a_column(const column_list& columns_chosen);

}  // namespace curvfit
