// SPDX-License-Identifier: MIT
// curvfit-plot's figures as one JSON document.
#include "picture/figures_json.h"

#include <optional>
#include <string>

#include "reference/least_squares_json.h"
#include "text/json_text.h"

namespace curvfit {
namespace {

// Adds the members to an object that the caller has opened and leaves closing it to the caller, so
// that the coefficients can stand before them in "fit". Sharing it keeps names and order the same
// in "fit" and "least_squares_figures".
void append_figures(json_object& object, const fit_figures& figures) {
    object.number("mean_deviation", figures.mean_deviation);
    object.number("rms_difference", figures.rms_difference);
    object.number("largest_difference", figures.largest_difference);
    // Held as an index from 0: the first point, index 0, is written as 1.
    object.integer("largest_point", figures.largest_point + 1);
    object.number("largest_x", figures.largest_x);
    object.number("r_squared", figures.r_squared);
}

}  // namespace

void write_figures_json(std::ostream& out, std::string_view report_name,
                        const parsed_report& report, const report_analysis& analysis) {
    // Collects the whole document, nested objects included, before a single write to out.
    std::string text;
    json_object document(text, json_layout::member_a_line);
    document.string("report_file", report_name);
    document.string("data_file", report.data_file_name);
    document.string("values", analysis.full_precision ? "data file" : "report");
    document.integer("points", report.point_count);
    // A negative left_out means there is no count and becomes null; 0 is a real count and stays 0.
    document.integer_or_null("points_left_out", analysis.left_out < 0
                                                    ? std::nullopt
                                                    : std::optional<long long>(analysis.left_out));
    document.integer("min_index", report.min_index);
    document.integer("max_index", report.max_index);
    document.integer("iterations", report.iteration_count);
    document.boolean("within_one_percent", analysis.within_one_percent);
    // Closed before document gets its next member, since the members stand in the order of the
    // calls.
    json_object fit(document.key("fit"), json_layout::one_line);
    fit.numbers("coefficients", report.coefficients, report.term_count);
    append_figures(fit, analysis.fit);
    fit.close();
    append_least_squares_json(document.key("least_squares"), analysis.reference);
    // Both branches write the key, so a script finds it whether or not there is a solution.
    if (analysis.reference.ok) {
        json_object figures(document.key("least_squares_figures"), json_layout::one_line);
        append_figures(figures, analysis.reference_figures);
        figures.close();
    } else {
        document.null("least_squares_figures");
    }
    document.close();
    text += '\n';
    out << text;
}

}  // namespace curvfit
