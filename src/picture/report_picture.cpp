// SPDX-License-Identifier: MIT
// A report's picture and figures: a report's text in, its picture and figures out.
#include "picture/report_picture.h"

#include <memory>

#include "picture/analysis_text.h"
#include "picture/figures_json.h"
#include "picture/picture.h"
#include "picture/report_analysis.h"
#include "picture/search_coefficients.h"
#include "reference/power_model.h"
#include "report/number_format.h"
#include "report/report_parser.h"

namespace curvfit {
namespace {

// A report field without its padding.
std::string trimmed(const std::string& field) {
    // Only leading spaces are removed. A field of nothing but spaces comes back as it is, since
    // there is no position to cut from.
    const std::size_t first = field.find_first_not_of(' ');
    return first == std::string::npos ? field : field.substr(first);
}

// Declared ahead because take_data calls it before its definition.
void fit_again(parsed_report& report);

// Puts the data file's values in place of the report's columns, or says which point differs.
bool take_data(const plot_data& data, std::string_view report_name, parsed_report& report,
               std::string& message) {
    const std::string names = "data file " + std::string(data.file_name) +
                              " does not match report " + std::string(report_name) + ": ";
    // Must come first: the loops below index the data's and the report's arrays with the same
    // count.
    if (data.point_count != report.point_count) {
        message = names + "it has " + std::to_string(data.point_count) + " points, the report " +
                  std::to_string(report.point_count);
        return false;
    }
    // All points are compared before any is replaced, so a mismatch leaves the report's columns as
    // they were parsed.
    for (int p = 0; p < data.point_count; ++p) {
        // The report's columns hold the values in the report's format, which reads back as a
        // value that formats as the same text.
        const bool x_matches = format_field(data.x[p]) == format_field(report.x[p]);
        const bool y_matches = format_field(data.y[p]) == format_field(report.y[p]);
        if (!x_matches || !y_matches) {
            // When both columns differ at a point, X is the one named.
            const char* column = x_matches ? "Y" : "X";
            const double value = x_matches ? data.y[p] : data.x[p];
            const double reported = x_matches ? report.y[p] : report.x[p];
            message = names + "point " + std::to_string(p + 1) + " has " + column + " " +
                      trimmed(format_field(value)) + " where the report has " +
                      trimmed(format_field(reported));
            return false;
        }
    }
    for (int p = 0; p < data.point_count; ++p) {
        report.x[p] = data.x[p];
        report.y[p] = data.y[p];
    }
    // Needs the new X and Y in place, as it works out both the fitted values and the differences
    // from them.
    fit_again(report);
    return true;
}

// The fitted values and differences from the report's coefficients at its X.
void fit_again(parsed_report& report) {
    // Only fitted and difference are rewritten. The report's mean deviation stays as printed, and
    // analyse_report uses that one for the 1% test.
    model_values(report.coefficients, report.min_index, report.term_count, report.x,
                 report.point_count, report.fitted);
    for (int p = 0; p < report.point_count; ++p) {
        report.difference[p] = report.y[p] - report.fitted[p];
        // The column holds sizes without sign: Y 2 against a fitted 2.5 gives -0.5, stored as 0.5.
        if (report.difference[p] < 0) report.difference[p] = -report.difference[p];
    }
}

// Whether every given value of a logarithmic axis is above 0; else message names the first
// that is not.
bool fits_log_axis(const double* values, int count, std::string_view column, std::string& message) {
    for (int p = 0; p < count; ++p) {
        // Written as "above 0, go on" so that a NaN, which compares false, is refused along with 0
        // and negative values.
        if (values[p] > 0.0) continue;
        message = "cannot draw " + std::string(column) + " on a log scale: point " +
                  std::to_string(p + 1) + " has " + std::string(column) + " " +
                  trimmed(format_field(values[p])) + ", not above 0";
        return false;
    }
    return true;
}

// Only an axis explicitly asked to be logarithmic can be refused; automatic and linear pass. X is
// checked first, and its failure skips Y, so message names X when both are at fault.
bool fits_view(const parsed_report& report, const picture_view& view, std::string& message) {
    return (view.x != axis_choice::logarithmic ||
            fits_log_axis(report.x, report.point_count, "X", message)) &&
           (view.y != axis_choice::logarithmic ||
            fits_log_axis(report.y, report.point_count, "Y", message));
}

}  // namespace

bool plot_report(std::string_view report_text, std::string_view report_name, const plot_data* data,
                 figures_form form, const picture_texts& texts, std::ostream& svg,
                 std::ostream& figures, std::vector<std::string>& notes, std::string& message,
                 const picture_view& view) {
    // Both records hold several arrays of MAX_POINTS values: kept off the stack.
    const auto report = std::make_unique<parsed_report>();
    std::string columns_disagree;
    if (!parse_report(report_text, report_name, *report, message, &columns_disagree)) {
        return false;
    }
    if (data != nullptr && !take_data(*data, report_name, *report, message)) return false;
    // Comes after take_data so that the data file's values are judged when there are any, and
    // before the first write, so that a refusal leaves both streams untouched.
    if (!fits_view(*report, view, message)) return false;
    // Counted now because search_coefficients may put full-precision values over the printed
    // zeros.
    const int printed_zeros = printed_zero_coefficients(*report);
    const bool from_search =
        data != nullptr &&
        search_coefficients(*report, data->x, data->y, data->point_count, report->coefficients);
    // The fitted values still belong to the printed coefficients; they must be renewed before
    // analyse_report computes its figures from them.
    if (from_search) fit_again(*report);
    const auto analysis = std::make_unique<report_analysis>(
        analyse_report(*report, data != nullptr ? data->weights : point_weights{}));
    // Overwrites the count analyse_report took from the coefficients as they stand now, perhaps
    // already replaced. These fields must all be set before the writers and analysis_notes read
    // the analysis.
    analysis->printed_zeros = printed_zeros;
    analysis->search_coefficients = from_search;
    if (data != nullptr) {
        analysis->full_precision = true;
        analysis->left_out = data->left_out;
        analysis->has_sigma = data->weights.sigma != nullptr;
        // Without a SIGMA column the loop ends at once and sigma is never read. The count fits the
        // array because take_data has matched it to the report's.
        for (int p = 0; analysis->has_sigma && p < data->point_count; ++p) {
            analysis->sigma[p] = data->weights.sigma[p];
        }
    }
    write_picture(svg, *report, *analysis, texts, view);
    if (form == figures_form::json) {
        write_figures_json(figures, report_name, *report, *analysis);
    } else {
        write_figures_text(figures, *report, *analysis);
    }
    // notes is assigned only on success; after a refusal it keeps what the caller had in it.
    notes = analysis_notes(*analysis);
    if (!columns_disagree.empty()) notes.insert(notes.begin(), "warning: " + columns_disagree);
    return true;
}

bool plot_report(std::string_view report_text, std::string_view report_name, std::ostream& svg,
                 std::ostream& figures, std::string& message, const picture_texts& texts) {
    std::vector<std::string> notes;
    // Without data the printed columns and coefficients are used as they stand, and no search is
    // run again.
    return plot_report(report_text, report_name, nullptr, figures_form::text, texts, svg, figures,
                       notes, message);
}

}  // namespace curvfit
