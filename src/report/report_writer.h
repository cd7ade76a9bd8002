// SPDX-License-Identifier: MIT
// The report writer: the best vertex of the search, its mean deviation and the table of points.
#pragma once

#include <ostream>
#include <string_view>

#include "../fit/workspace.h"

namespace curvfit {

// Coefficients of a smaller magnitude than this, the smallest double above 1e-20, print as 0.
inline constexpr double SMALLEST_PRINTED_COEFFICIENT = 1.0000000000000001e-20;

// Writes the whole report for vertex_order[0] to the stream: the data file's name and the
// iteration count, the index range highest power first, the coefficients lettered from a for
// X^min_index up, the mean deviation, and one row per point with the given X and Y, the fitted
// Y and their absolute difference. It is MS-DOS text: every line feed, also one in the file
// name, is written as CR LF, and the last row has none. Numbers are written without the
// stream's locale. Write errors are left in the stream's state for the caller to check.
void write_report(std::ostream& stream, std::string_view data_file_name,
                  const fit_workspace& workspace);

}  // namespace curvfit
