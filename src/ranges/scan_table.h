// SPDX-License-Identifier: MIT
// The scan's table for people: the ranges ranked, the least-squares fits and their scores
// first, the search's figures after them, the best range named.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ranges/best_range.h"
#include "ranges/range_scan.h"
// The ranking and the words the table shares with the CSV and the JSON.
#include "ranges/scan_ranking.h"
#include "ranges/scan_wording.h"

namespace curvfit {

// The table for people: a heading line for the data file and one for the ranking; then the
// least-squares part, a line explaining its columns and one aligned row per range in ranked
// order (the scores, the RMS, then the coefficients with their standard errors, X^MIN first),
// with a line after the first when the fits were weighted saying what the scores are of; then
// the search's part the same way (iterations, deviation share, RMS, largest difference,
// outcome). Figures have 6 significant digits, standard errors 2, and - stands for a figure
// that does not exist (a refused range has neither iterations nor figures, nor has a range of
// data with more points than the search takes); the terms are marked * where there are as
// many as points or more, and a line explaining the mark follows if any row has it; then, when
// no range was searched, a line saying why the search's columns hold -; the Best line ends the
// table. Every line ends in a line feed.
std::string table_text(std::string_view data_file_name, std::int64_t point_count,
                       const std::vector<range_result>& results, const scan_ranking& ranking);

}  // namespace curvfit
