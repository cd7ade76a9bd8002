// SPDX-License-Identifier: MIT
// A report's analysis told in plain text.
#include "picture/analysis_text.h"

#include <cmath>
#include <string>

#include "reference/least_squares_warnings.h"
#include "report/number_format.h"
#include "text/plain_numbers.h"

namespace curvfit {
namespace {

// Turns a parsed report and its finished analysis into two outputs: lines on a stream and a list
// of notes. write_figures_text writes the verdict on the report's own fit, then a two-column table
// through write_line, and ends with the least-squares block, whose rows go through
// write_statistic. analysis_notes works separately and returns strings for its caller to print.
// Nothing is fitted here and no state is kept between calls; the reference's ok flag decides on
// both paths whether its values are shown or a refusal text stands in.
constexpr std::string_view NOT_AVAILABLE = "  not available";
constexpr int LABEL_WIDTH = 22;
// Columns of a least-squares statistic's label, and of a coefficient before its standard
// error: "-1.2345678901234567e-100" and a blank.
constexpr std::size_t STATISTIC_WIDTH = 30;
constexpr std::size_t COEFFICIENT_WIDTH = 24;

// The label is padded to LABEL_WIDTH, but resize would also cut a longer one, so new labels must
// stay within 22 characters. The fit and reference texts are not padded here: callers pass them
// already at column width.
void write_line(std::ostream& out, std::string_view label, const std::string& fit,
                const std::string& reference) {
    std::string line(label);
    line.resize(LABEL_WIDTH, ' ');
    out << line << fit << ' ' << reference << '\n';
}

// Points are counted from 0 in the analysis and from 1 in the text: index 0 prints as 1,
// right-aligned to FIELD_WIDTH like a number field.
std::string point_field(int point) {
    std::string text = std::to_string(point + 1);
    return std::string(FIELD_WIDTH - text.size(), ' ') + text;
}

// Every digit of a double: the shortest form that reads back as the same value.
std::string exact_text(double value) {
    // NaN is caught first, so a statistic without a value reads as a word; infinities still go to
    // shortest_text.
    if (std::isnan(value)) return "undefined";
    return shortest_text(value);
}

// The width includes the two-blank indent: "residual standard deviation" takes 29 of the 30
// columns, leaving one blank before its value. A longer label would be cut.
void write_statistic(std::ostream& out, std::string_view label, const std::string& value) {
    std::string line = "  ";
    line += label;
    line.resize(STATISTIC_WIDTH, ' ');
    out << line << value << '\n';
}

void write_least_squares_text(std::ostream& out, const parsed_report& report,
                              const report_analysis& analysis) {
    const least_squares_result& fit = analysis.reference;
    if (fit.weighted) {
        // Only a data file's SIGMA column weighs the points.
        out << (fit.absolute_sigma ? "least squares, weighted by 1/SIGMA^2 (SIGMA absolute), "
                                   : "least squares, weighted by 1/SIGMA^2, ")
            << "fitted to the data file's values:\n";
    } else {
        out << (analysis.full_precision
                    ? "least squares, fitted to the data file's values:\n"
                    : "least squares, fitted to the report's 7-digit X and Y values:\n");
    }
    // The heading is already out, so a refused fit shows it with the reason beneath, and no
    // coefficient or statistic is read.
    if (!fit.ok) {
        out << "  " << least_squares_refusal_text(fit.refusal) << '\n';
        return;
    }
    for (int j = 0; j < report.term_count; ++j) {
        // Letters follow the coefficient's position, not its power: with min_index -2, j = 0 gives
        // "a (X^-2)" and j = 3 gives "d (X^1)".
        std::string label(1, static_cast<char>('a' + j));
        label += " (X^" + std::to_string(report.min_index + j) + ")";
        std::string value = exact_text(fit.coefficients[j]);
        if (!fit.kept[j]) {
            value += "  (left out: dependent on the other powers)";
        } else {
            value.resize(COEFFICIENT_WIDTH, ' ');
            value += "  standard error " + exact_text(fit.standard_errors[j]);
        }
        write_statistic(out, label, value);
    }
    // Degrees of freedom are points less rank, not less terms, so dropped powers do not count: 10
    // points at rank 3 leave 7. A negative difference prints as 0.
    const int freedom = static_cast<int>(fit.point_count - fit.rank);
    write_statistic(out, "residual standard deviation",
                    exact_text(fit.residual_sd) + "  (" +
                        std::to_string(freedom > 0 ? freedom : 0) +
                        (freedom == 1 ? " degree" : " degrees") + " of freedom)");
    // A weighted fit's own RMS is that of the differences divided by their SIGMA.
    write_statistic(out, fit.weighted ? "rms of difference / SIGMA" : "rms difference",
                    exact_text(fit.rms));
    write_statistic(out, fit.r_squared_centred ? "R^2 (centred)" : "R^2 (uncentred, no X^0)",
                    exact_text(fit.r_squared));
    write_statistic(out, "rank",
                    std::to_string(fit.rank) + " of " + std::to_string(fit.term_count));
    write_statistic(out, "condition number", exact_text(fit.condition));
}

}  // namespace

void write_figures_text(std::ostream& out, const parsed_report& report,
                        const report_analysis& analysis) {
    out << "powers X^" << report.min_index << " to X^" << report.max_index << ", "
        << report.iteration_count << " iterations, "
        << (analysis.within_one_percent ? "within" : "not within") << " 1% of the Y range\n";
    const bool ok = analysis.reference.ok;
    const fit_figures& a = analysis.fit;
    const fit_figures& b = analysis.reference_figures;
    // Keeps the reference's figures out of the table when its fit was refused. The point number is
    // no double, so its row repeats the test itself.
    const auto other = [ok](double value) {
        return ok ? format_field(value) : std::string(NOT_AVAILABLE);
    };
    write_line(out, "", "       this fit", "  least squares");
    write_line(out, "mean deviation", format_field(a.mean_deviation), other(b.mean_deviation));
    write_line(out, "rms difference", format_field(a.rms_difference), other(b.rms_difference));
    write_line(out, "largest difference", format_field(a.largest_difference),
               other(b.largest_difference));
    write_line(out, "  at point", point_field(a.largest_point),
               ok ? point_field(b.largest_point) : std::string(NOT_AVAILABLE));
    write_line(out, "  with X", format_field(a.largest_x), other(b.largest_x));
    write_line(out, "R^2", format_field(a.r_squared), other(b.r_squared));
    write_least_squares_text(out, report, analysis);
}

// The list is empty when no point was left out, there are no warnings and the reference fit
// succeeded. Only the least-squares warnings get the "warning: " prefix.
std::vector<std::string> analysis_notes(const report_analysis& analysis) {
    std::vector<std::string> notes;
    if (analysis.left_out > 0) notes.push_back(left_out_text(analysis.left_out));
    for (std::string& warning : least_squares_warnings(analysis.reference)) {
        notes.push_back("warning: " + warning);
    }
    if (!analysis.reference.ok) {
        notes.push_back(least_squares_refusal_text(analysis.reference.refusal));
    }
    return notes;
}

}  // namespace curvfit
