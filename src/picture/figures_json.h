// SPDX-License-Identifier: MIT
// curvfit-plot's figures as one JSON document, for scripts.
#pragma once

#include <ostream>
#include <string_view>

#include "picture/report_analysis.h"
#include "report/report_parser.h"

namespace curvfit {

// The document, ending in a line feed:
// {"report_file": name, "data_file": the data file the report names,
//  "values": "data file" | "report" (what the figures were computed from),
//  "points": n, "points_left_out": k or null (null when no data file was read),
//  "min_index": m, "max_index": n, "iterations": i, "within_one_percent": true | false,
//  "fit": {"coefficients": [...], "mean_deviation", "rms_difference", "largest_difference",
//          "largest_point", "largest_x", "r_squared"},
//  "least_squares": the object of append_least_squares_json,
//  "least_squares_figures": the same figures as "fit" has, of the least-squares solution,
//                           or null when there is none}
// largest_point counts from 1; every double in the shortest round-trip form, an undefined one
// as null.
void write_figures_json(std::ostream& out, std::string_view report_name,
                        const parsed_report& report, const report_analysis& analysis);

}  // namespace curvfit
