// SPDX-License-Identifier: MIT
// The scan as one JSON document, for scripts: every range with its least-squares fit, and the
// best range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ranges/range_scan.h"

namespace curvfit {

// The document, ending in a line feed:
// {"data_file": name, "points": n, "points_left_out": k,
//  "ranges": [{"min_index", "max_index", "terms", "outcome", "iterations", "deviation_share",
//              "rms_difference", "largest_difference", "least_squares"}, ...] in ranked order,
//  "best": {"min_index", "max_index", "fits", "reason"}}
// with the figures as the CSV has them (null where the CSV has an empty field) and
// least_squares as append_least_squares_json writes it. ranked's first range is not refused.
std::string table_json(std::string_view data_file_name, std::int64_t point_count,
                       std::int64_t left_out, const std::vector<range_result>& results,
                       const std::vector<int>& ranked);

}  // namespace curvfit
