// SPDX-License-Identifier: MIT
// The scan's verdict: which range is the best and why, whether the search fits any range that
// can say something, and whether even the best range's powers miss a trend.
#pragma once

#include <string>
#include <vector>

#include "ranges/range_scan.h"
#include "ranges/scan_ranking.h"

namespace curvfit {

// Whether the search fits a range with fewer terms than points within 1% of the Y range: what
// the scan's exit status 0 says. A range with as many terms as points or more fits by passing
// through every point, which says nothing about the data.
bool search_fits_a_range(const std::vector<range_result>& results);

// A runs test p below this says the residuals' signs are too orderly to be noise: fewer runs
// than one data set in 20 shows where the powers leave no trend behind, the conventional level
// of a single test (only the best range is tested).
inline constexpr double MISSED_TREND_P = 0.05;

// Whether the signs of the range's least-squares residuals along X form too few runs
// (result.runs.p_too_few below MISSED_TREND_P). Residuals of 0 have no sign and take no part.
bool misses_a_trend(const range_result& result);

// "the residuals of X^0..X^2 change sign 3 times in 40 points (runs test p = 0.0004): these
// powers miss a trend", the count of points those with a sign, and ", leaving out 2 residuals
// of 0" after it when some are 0; p with 2 significant digits.
std::string missed_trend_text(const range_result& result);

// One line, without a line end, naming the Best range of the ranking and why it is the best:
// by the search, that it is the only one or the smallest RMS difference of those that fit
// within 1% of the Y range, or that none fits; by a score, that it has the lowest (or, where
// no range has the score, the smallest least-squares RMS of the fewest terms), and whether
// the search fits it, or else how many other ranges it fits, or that the search did not run
// (data with more points than it takes). When no range may be the best, says why. When the Best
// range misses a trend, missed_trend_text follows.
std::string best_range_line(const std::vector<range_result>& results, const scan_ranking& ranking);

}  // namespace curvfit
