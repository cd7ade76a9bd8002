// SPDX-License-Identifier: MIT
// The plot entry for the companion programs: a report's text in, its picture and figures out.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "picture/picture.h"

namespace curvfit {

// Reads report_text as a curvfit report (see parse_report in report/report_parser.h) and,
// when it is one, writes its SVG picture with the user's texts to svg (see write_picture in
// picture/picture.h) and its figures as plain lines to figures (see write_figures_text in
// picture/report_analysis.h), then returns true; warning (when given) is set to one line
// when the report's columns disagree with each other, and cleared otherwise. When it is not
// a report, writes nothing and returns false with message set to one line naming
// report_name, the line, the column and what is wrong. Write errors are left in the streams'
// states for the caller to check.
bool plot_report(std::string_view report_text, std::string_view report_name, std::ostream& svg,
                 std::ostream& figures, std::string& message, const picture_texts& texts = {},
                 std::string* warning = nullptr);

}  // namespace curvfit
