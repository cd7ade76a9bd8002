// SPDX-License-Identifier: MIT
// The texts of the refusals of a delimited lab file, which the companions and the Python
// module give word for word.
#pragma once

#include <string>
#include <string_view>

#include "delimited_reader.h"

namespace curvfit {

// The message, without a line end, for a refusal other than delimited_problem::none:
// "data.csv, line 4 holds 2 columns: there is no column 3", "data.csv, line 1: the header
// names no column "signal"", "data.csv, line 5, column 2: "1.2.3" is not a number",
// "data.csv, line 5, column 2 is empty", "data.csv, line 7, column 3: "-0.5" is no SIGMA: a
// standard deviation is positive", or curvfit's own "No data points in data file data.csv"
// and "Cannot read data file data.csv".
std::string delimited_refusal_message(const delimited_refusal& refusal,
                                      std::string_view data_file_name);

}  // namespace curvfit
