// SPDX-License-Identifier: MIT
// The words and figures every form of the scan's table shares: a range's powers, the search's
// outcome, a figure for people.
#pragma once

#include <string>
#include <vector>

#include "ranges/range_scan.h"

namespace curvfit {

// Significant digits of a figure in the table for people: enough to tell ranges apart.
inline constexpr int SHOWN_DIGITS = 6;

// The powers of a range as the table names them: "-2..1".
std::string range_text(const power_range& range);

// The outcome column of a row: "fits within 1%", "no fit: came back to an earlier simplex",
// "no fit: the iteration cap", "not searched: more than 100 points" or "refused: " and the
// reason.
std::string outcome_text(const range_result& result);

// Whether the search ran on the range to an end of its own, so that it has an iteration count
// and figures: neither refused nor not searched.
bool was_searched(const range_result& result);

// Whether the data held more points than the search takes (MAX_POINTS), so that no range of the
// scan was searched.
bool none_searched(const std::vector<range_result>& results);

// The least-squares fit's RMS of (given Y - fitted Y) in Y's units, every point alike, weighted
// fit or not, beside the search's (a weighted fit's own rms is of the differences over their
// sigmas); NaN without a fit.
double least_squares_rms(const range_result& result);

// Why no range was searched, as the clause after "the search" says it: "takes at most 100
// points".
std::string search_point_limit_text();

// A figure with digits significant digits, trailing zeros dropped, in exponent form only
// below 1e-4 or from 10^digits up ("0.00564651", "0.0004", "1.23457e+08", "inf"), or "-" for a
// NaN: a figure that does not exist.
std::string shown_figure(double value, int digits = SHOWN_DIGITS);

// A figure rounded to digits significant digits, written as shown_figure writes it below 1 and
// from 1 up in the shortest form that reads back as the rounded double: a standard error with
// 2 digits is "220" or "0.0012", not "2.2e+02". "-" for a NaN.
std::string rounded_figure(double value, int digits);

}  // namespace curvfit
