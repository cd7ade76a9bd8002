// SPDX-License-Identifier: MIT
// The table of a report read back for the parser: its rows, and the warning of rows whose
// Difference disagrees with their Y columns.
#pragma once

#include <string>

#include "report/report_lines.h"
#include "report/report_parser.h"

namespace curvfit {

// Reads the rows after the table heading into report's columns and point_count: 1 to
// MAX_POINTS of them numbered from 1, the point's number in its columns and then the four
// fields, each a report number; every row but the last ends in the report's line end, and the
// last may have one too. Returns false, refused through lines, at the first line that is no
// such row. Sets warning to the line naming the first row whose Difference is not
// |Y-given - Y-calculated| to the rounding of its digits and how many there are, or clears it
// when every row agrees.
bool read_report_rows(report_lines& lines, parsed_report& report, std::string& warning);

}  // namespace curvfit
