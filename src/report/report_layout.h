// SPDX-License-Identifier: MIT
// The report's fixed layout: its words and column widths, named once for writer and parser.
#pragma once

#include <cstddef>
#include <string_view>

#include "number_format.h"

namespace curvfit {

// The results line: RESULTS_START, the data file's name, RESULTS_MIDDLE, the iteration count
// and RESULTS_END.
inline constexpr std::string_view RESULTS_START = "Results of analysis of data file : ";
inline constexpr std::string_view RESULTS_MIDDLE = " after ";
inline constexpr std::string_view RESULTS_END = " iterations";
// The index line: INDEX_START, the highest power, INDEX_MIDDLE, the lowest.
inline constexpr std::string_view INDEX_START = "Index range = X^";
inline constexpr std::string_view INDEX_MIDDLE = " to X^";
// The heading of the coefficients, each then on a line of its letter and one field.
inline constexpr std::string_view COEFFICIENTS_HEADING = "Coefficients :";
// The mean deviation's line: these words and one field.
inline constexpr std::string_view MEAN_DEVIATION = "Mean deviation =";
inline constexpr std::string_view TABLE_HEADING =
    "Point         X-given         Y-given    Y-calculated      Difference";

// Every number of the report is one space and then a field of FIELD_WIDTH columns.
inline constexpr std::size_t SPACED_FIELD_WIDTH = 1 + FIELD_WIDTH;
// A coefficient's line: its letter, then one spaced field.
inline constexpr std::size_t COEFFICIENT_LINE_WIDTH = 1 + SPACED_FIELD_WIDTH;
// A row of the table: the point's number in POINT_NUMBER_WIDTH columns, then ROW_FIELDS
// spaced fields (X-given, Y-given, Y-calculated, Difference), as wide as the heading.
inline constexpr int POINT_NUMBER_WIDTH = 5;
inline constexpr int ROW_FIELDS = 4;
inline constexpr std::size_t ROW_WIDTH = POINT_NUMBER_WIDTH + ROW_FIELDS * SPACED_FIELD_WIDTH;
static_assert(TABLE_HEADING.size() == ROW_WIDTH);

}  // namespace curvfit
