// SPDX-License-Identifier: MIT
// The texts of curvfit's refusals that every program reading a data file, and the Python
// module, give word for word: of its power range and of its data file.
#pragma once

#include <string>
#include <string_view>

#include "../fit/simplex_search.h"
#include "data_reader.h"

namespace curvfit {

// The refusal of an index that is no power a model may use (see is_power_index), without a
// line end.
inline constexpr std::string_view LIMIT_MESSAGE =
    "X^I limits are  5 >= I >= -2  I must be an integer";

// The message, without a line end, for a data file that cannot be opened.
std::string open_refusal_message(std::string_view data_file_name);

// The message, without a line end, for a data file the reader refused: any outcome but
// read_outcome::complete.
std::string read_refusal_message(read_outcome outcome, std::string_view data_file_name);

// The message, without a line end, for data the search refused: search_outcome::all_y_equal
// or search_outcome::values_too_large.
std::string search_refusal_message(search_outcome outcome, std::string_view data_file_name);

// One of the refusals above as the companions say it, after their program's name: "No data
// points in data file x" is said "no data points in data file x".
std::string companion_refusal_message(std::string_view curvfit_message);

// A data file a companion cannot open, in the same words in every companion: "cannot open data
// file x: " and the system's reason ("Is a directory" for a folder on every system).
std::string companion_open_refusal_message(std::string_view data_file_name,
                                           std::string_view reason);

}  // namespace curvfit
