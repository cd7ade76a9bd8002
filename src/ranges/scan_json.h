// SPDX-License-Identifier: MIT
// The scan as one JSON document, for scripts: every range with its least-squares fit and its
// scores, and the best range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ranges/range_scan.h"
#include "ranges/scan_ranking.h"

namespace curvfit {

// The document, ending in a line feed:
// {"data_file": name, "points": n, "points_left_out": k, "ranked_by": "aicc" | "bic" | "loo"
//  | "search",
//  "ranges": [{"min_index", "max_index", "terms", "outcome", "iterations", "deviation_share",
//              "rms_difference", "largest_difference", "least_squares"}, ...] in ranked order,
//  "best": {"min_index", "max_index", "fits", "reason", "runs_test"}}
// with the figures as the CSV has them (null where the CSV has an empty field),
// least_squares as append_least_squares_json writes it with the range's scores, and
// "runs_test": {"runs", "positives", "negatives", "left_out", "p", "misses_trend"} of the
// best range's least-squares residuals. "fits" says whether the search fits the best range
// within 1% of the Y range and "reason" is the Best line; when no range may be the best, the
// indices are null, fits false and runs_test null. The results are not all refused.
std::string table_json(std::string_view data_file_name, std::int64_t point_count,
                       std::int64_t left_out, const std::vector<range_result>& results,
                       const scan_ranking& ranking);

}  // namespace curvfit
