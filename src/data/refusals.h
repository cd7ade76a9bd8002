// SPDX-License-Identifier: MIT
// The texts of the program's refusals of a data file, shared by every program that reads one.
#pragma once

#include <string>
#include <string_view>

#include "../fit/simplex_search.h"
#include "data_reader.h"

namespace curvfit {

// The message, without a line end, for a data file that cannot be opened.
std::string open_refusal_message(std::string_view data_file_name);

// The message, without a line end, for a data file the reader refused: any outcome but
// read_outcome::complete.
std::string read_refusal_message(read_outcome outcome, std::string_view data_file_name);

// The message, without a line end, for data the search refused: search_outcome::all_y_equal
// or search_outcome::values_too_large.
std::string search_refusal_message(search_outcome outcome, std::string_view data_file_name);

}  // namespace curvfit
