// SPDX-License-Identifier: MIT
// The scan's table as CSV, for scripts: every figure at full precision.
#pragma once

#include <string>
#include <vector>

#include "ranges/range_scan.h"
#include "ranges/scan_ranking.h"

namespace curvfit {

// The table as CSV: a header row, then one row per range in the ranking's order: min_index,
// max_index, terms, outcome, iterations, deviation_share, rms_difference, largest_difference,
// least_squares_rms, least_squares_x-2 .. least_squares_x5 (the coefficients), then
// least_squares_aicc, least_squares_bic, least_squares_adjusted_r_squared,
// least_squares_loo_rms and least_squares_se_x-2 .. least_squares_se_x5 (the standard
// errors), so that every column a script reads by its position keeps it. Every number is in
// the shortest form that reads back as the same double, without a locale ("inf" and "-inf"
// for an infinite score); a figure that does not exist, the iterations of a refused range
// included, is an empty field, as are the search's columns of data with more points than the
// search takes. least_squares_rms is in Y's units, a weighted fit's too; a weighted fit's
// scores are of its chi-square. Every line ends in a line feed.
std::string table_csv(const std::vector<range_result>& results, const scan_ranking& ranking);

}  // namespace curvfit
