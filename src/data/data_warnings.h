// SPDX-License-Identifier: MIT
// What in a data file is not plain X Y pairs: tokens that are not numbers, and lines with an
// odd count of them. curvfit reads such files without a word; its companions warn.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "../fit/workspace.h"
#include "data_reader.h"
#include "token_splitter.h"

namespace curvfit {

enum class data_warning_kind {
    none,          // every token is a number and every line holds an even count of them
    not_a_number,  // a token the number syntax does not read whole (a header, "1,5", "n/a")
    odd_count,     // a line of an odd count of numbers (a third column, a lone value)
    comma,         // a token that is not a number and holds a comma ("1,5", "x,y")
};

struct data_warning {
    data_warning_kind kind;
    std::int64_t line;          // the first line where it happens, counting from 1 (0 for none)
    std::string token;          // not_a_number, comma: its first bytes (data/token_splitter.h)
    std::int64_t token_length;  // not_a_number, comma: the token's whole length in bytes
    double value;               // not_a_number, comma: what curvfit reads the token as
    std::int64_t count;         // odd_count: the numbers on that line
};

// The search for the first warning, token by token, as the tokens are split.
struct warning_watch {
    std::int64_t line = 1;     // the line of the tokens counted in on_line
    std::int64_t on_line = 0;  // tokens on that line so far
    data_warning found{data_warning_kind::none, 0, {}, 0, 0.0, 0};
};

// Takes the next token of the data; once a warning is found, the others change nothing.
void watch_token(warning_watch& watch, const data_token& token);

// The first warning of the tokens watched, once the data have ended.
data_warning watched_warning(const warning_watch& watch);

// Reads the stream as read_data_file does, and in the same pass over its tokens finds the
// warning first_data_warning would find in them: a stream read once, a pipe or a FIFO, is
// warned of like a file. The warning is for the tokens read, so it is of use only when the
// outcome is read_outcome::complete, which reads them all.
read_outcome read_data_file(std::istream& stream, fit_workspace& workspace,
                            std::int64_t& left_out_count, data_warning& warning);

// Reads the stream from its current position to its end, or to a Ctrl-Z byte, with the data
// file reader's own splitter and number syntax (data/token_splitter.h), and returns the first
// line that holds a token the number syntax does not take whole, or else an odd count of
// tokens. However long a token or a line, only a token's first bytes are kept. The stream is
// left at its end.
data_warning first_data_warning(std::istream& stream);

// How a program asks for the reader of delimited lab files, in the comma's warning.
inline constexpr std::string_view COLUMNS_OPTION = "--columns 1,2";

// The warning for people, one line without a line end: "data.xy, line 1: "x" is not a number
// (curvfit reads it as 0)", "data.xy, line 3 holds 3 numbers: an odd count, so X and Y pair
// across the lines after it" or "data.csv, line 1: "1,5" holds a comma, which ends a number
// for curvfit (it reads it as 1): read comma-separated columns with --columns 1,2", the
// last with columns_option in place of COLUMNS_OPTION. Empty for data_warning_kind::none.
std::string data_warning_message(const data_warning& warning, std::string_view data_file_name,
                                 std::string_view columns_option = COLUMNS_OPTION);

}  // namespace curvfit
