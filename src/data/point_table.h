// SPDX-License-Identifier: MIT
// The points of a data file as the companions and the Python module hold them: any number of
// them, for the least-squares fit, which has no limit of its own; the search takes them into its
// workspace only while they fit there.
#pragma once

#include <cstdint>
#include <istream>
#include <vector>

#include "../fit/workspace.h"
#include "data_reader.h"
#include "data_warnings.h"

namespace curvfit {

struct point_table {
    std::vector<double> x;      // X of each accepted point, in file order; never practically zero
    std::vector<double> y;      // Y of each accepted point
    std::vector<double> sigma;  // empty, or the standard deviation of each Y (finite, above 0)
};

// Reads the stream as read_data_file does, with its warning (data/data_warnings.h), into
// table: the same tokens, conversions, pairs and left-out pairs, but every point, however many;
// the outcome is never read_outcome::too_many_points. sigma is left empty. The stream is left
// open.
read_outcome read_point_table(std::istream& stream, point_table& table,
                              std::int64_t& left_out_count, data_warning& warning);

// The number of points in table.
std::int64_t point_count_of(const point_table& table);

// Whether the search can take table's points: at least one and at most MAX_POINTS.
bool fits_workspace(const point_table& table);

// Puts table's X and Y into workspace's data set and point_count, as the reader leaves them;
// table must fit the workspace (fits_workspace).
void fill_workspace(const point_table& table, fit_workspace& workspace);

}  // namespace curvfit
