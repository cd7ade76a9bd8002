// SPDX-License-Identifier: MIT
// The scan's table: the ranges ranked, the best one named, as text for people or CSV for
// scripts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ranges/range_scan.h"

namespace curvfit {

// Indices into results, best first: ranges that fit within 1% of the Y range, then those that
// did not, then those with as many terms as points or more (whatever their outcome), then the
// refused ones; within each group by ascending RMS difference (for data the search did not
// take, the least-squares fit's RMS; a NaN last),
// then fewer terms, then lower MIN. Every range has its own place, so the order is the same
// whatever order the results came in.
std::vector<int> rank_results(const std::vector<range_result>& results);

// The outcome column of a row: "fits within 1%", "no fit: came back to an earlier simplex",
// "no fit: the iteration cap", "not searched: more than 100 points" or "refused: " and the
// reason.
std::string outcome_text(const range_result& result);

// One line, without a line end, naming the best range (the first of ranked, which is not
// refused) and why it is the best; or, when even that one has as many terms as points or no
// range was searched, saying that no range is the best.
std::string best_range_line(const std::vector<range_result>& results,
                            const std::vector<int>& ranked);

// The table for people: a heading line for the data file, a line explaining the columns, then
// one aligned row per range in ranked order with 6 significant digits and - for a figure that
// does not exist (a refused range has neither iterations nor figures) and the terms marked *
// where there are as many as points or more, then a line explaining the mark if any row has
// it, then, when the data held more points than the search takes, a line saying why the
// search's columns hold -, then the best range's line. Every line ends in a line feed.
std::string table_text(std::string_view data_file_name, std::int64_t point_count,
                       const std::vector<range_result>& results, const std::vector<int>& ranked);

// The same table as CSV: a header row, then one row per range in ranked order, every number
// in the shortest form that reads back as the same double, without a locale; a figure that
// does not exist, the iterations of a refused range included, is an empty field. Every line
// ends in a line feed.
std::string table_csv(const std::vector<range_result>& results, const std::vector<int>& ranked);

}  // namespace curvfit
