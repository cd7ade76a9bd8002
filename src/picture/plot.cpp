// SPDX-License-Identifier: MIT
// The plot entry: a report's text in, its picture and figures out.
#include "picture/plot.h"

#include <memory>

#include "picture/picture.h"
#include "picture/report_analysis.h"
#include "report/report_parser.h"

namespace curvfit {

bool plot_report(std::string_view report_text, std::string_view report_name, std::ostream& svg,
                 std::ostream& figures, std::string& message, const picture_texts& texts,
                 std::string* warning) {
    // Both records hold several arrays of MAX_POINTS values: kept off the stack.
    const auto report = std::make_unique<parsed_report>();
    if (!parse_report(report_text, report_name, *report, message, warning)) return false;
    const auto analysis = std::make_unique<report_analysis>(analyse_report(*report));
    write_picture(svg, *report, *analysis, texts);
    write_figures_text(figures, *report, *analysis);
    return true;
}

}  // namespace curvfit
