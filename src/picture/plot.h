// SPDX-License-Identifier: MIT
// The plot entry for the companion programs: a report's text in, its picture and figures out.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace curvfit {

// Reads report_text strictly as a curvfit report (see parse_report in plot/report_parser.h)
// and, when it is one, writes its SVG picture to svg (see write_picture in plot/picture.h)
// and its figures as plain lines to figures (see write_figures_text in
// plot/report_analysis.h), then returns true. When it is not, writes nothing and returns
// false with message set to one line naming report_name, the line and what was expected.
// Write errors are left in the streams' states for the caller to check.
bool plot_report(std::string_view report_text, std::string_view report_name, std::ostream& svg,
                 std::ostream& figures, std::string& message);

}  // namespace curvfit
