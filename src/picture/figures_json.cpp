// SPDX-License-Identifier: MIT
// curvfit-plot's figures as one JSON document.
#include "picture/figures_json.h"

#include <string>

#include "reference/least_squares_json.h"
#include "text/json_text.h"

namespace curvfit {
namespace {

void append_figures(std::string& out, const fit_figures& figures) {
    out += "\"mean_deviation\": ";
    append_json_number(out, figures.mean_deviation);
    out += ", \"rms_difference\": ";
    append_json_number(out, figures.rms_difference);
    out += ", \"largest_difference\": ";
    append_json_number(out, figures.largest_difference);
    out += ", \"largest_point\": ";
    append_json_integer(out, figures.largest_point + 1);
    out += ", \"largest_x\": ";
    append_json_number(out, figures.largest_x);
    out += ", \"r_squared\": ";
    append_json_number(out, figures.r_squared);
}

}  // namespace

void write_figures_json(std::ostream& out, std::string_view report_name,
                        const parsed_report& report, const report_analysis& analysis) {
    std::string text = "{\n  \"report_file\": ";
    append_json_string(text, report_name);
    text += ",\n  \"data_file\": ";
    append_json_string(text, report.data_file_name);
    text += ",\n  \"values\": ";
    text += analysis.full_precision ? "\"data file\"" : "\"report\"";
    text += ",\n  \"points\": ";
    append_json_integer(text, report.point_count);
    text += ",\n  \"points_left_out\": ";
    if (analysis.left_out < 0) {
        text += "null";
    } else {
        append_json_integer(text, analysis.left_out);
    }
    text += ",\n  \"min_index\": ";
    append_json_integer(text, report.min_index);
    text += ",\n  \"max_index\": ";
    append_json_integer(text, report.max_index);
    text += ",\n  \"iterations\": ";
    append_json_integer(text, report.iteration_count);
    text += ",\n  \"within_one_percent\": ";
    text += analysis.within_one_percent ? "true" : "false";
    text += ",\n  \"fit\": {\"coefficients\": ";
    append_json_numbers(text, report.coefficients, report.term_count);
    text += ", ";
    append_figures(text, analysis.fit);
    text += "},\n  \"least_squares\": ";
    append_least_squares_json(text, analysis.reference);
    text += ",\n  \"least_squares_figures\": ";
    if (analysis.reference.ok) {
        text += '{';
        append_figures(text, analysis.reference_figures);
        text += '}';
    } else {
        text += "null";
    }
    text += "\n}\n";
    out << text;
}

}  // namespace curvfit
