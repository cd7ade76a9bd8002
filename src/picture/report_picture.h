// SPDX-License-Identifier: MIT
// A report's picture and figures, for the companion programs: a report's text (and the data
// file it was made from) in, its picture, figures and notes out.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "picture/picture.h"
#include "reference/least_squares.h"

namespace curvfit {

// The data file a report was made from, as curvfit's reader left it.
struct plot_data {
    const double* x;
    const double* y;
    int point_count;
    std::int64_t left_out;  // pairs dropped for an X practically zero
    std::string_view file_name;
    // The standard deviation of each Y (point_count of them, a SIGMA column) that weighs the
    // least-squares fit and is drawn as error bars, or nullptr to weigh every point alike; the
    // search's own figures never use it.
    point_weights weights = {};
};

// How the figures are written: plain lines (write_figures_text) or one JSON document
// (write_figures_json).
enum class figures_form { text, json };

// Reads report_text as a curvfit report (see parse_report in report/report_parser.h) and, when
// it is one, writes its SVG picture with the user's texts to svg (see write_picture in
// picture/picture.h) and its figures to figures in the form asked for, sets notes to the lines
// for standard error (the parser's warning when the report's columns disagree, then
// analysis_notes in picture/analysis_text.h), then returns true.
// With data, every figure is computed from the data file's full-precision X and Y in place of
// the report's 7-digit columns (the fitted values from the report's coefficients at those X);
// the data must match the report: as many points, and each X and Y rounding to the report's
// X-given and Y-given. When the report is not one, or the data do not match it, writes nothing
// and returns false with message set to one line saying why (naming report_name, and the line
// and column and what is wrong there, or data->file_name and the first point that differs).
// Where some coefficients are printed as 0, the data's values are run through the search
// again, and when the rerun is the report's run its full-precision coefficients stand in for
// the printed ones (search_coefficients in picture/search_coefficients.h).
// The view chooses the axes' scales, the band and what is drawn (see picture_view); a
// logarithmic axis asked for where a given X or Y is not above 0 is refused with message
// naming the first such point.
// Write errors are left in the streams' states for the caller to check.
bool plot_report(std::string_view report_text, std::string_view report_name, const plot_data* data,
                 figures_form form, const picture_texts& texts, std::ostream& svg,
                 std::ostream& figures, std::vector<std::string>& notes, std::string& message,
                 const picture_view& view = {});

// The same without a data file, figures as text, notes dropped.
bool plot_report(std::string_view report_text, std::string_view report_name, std::ostream& svg,
                 std::ostream& figures, std::string& message, const picture_texts& texts = {});

}  // namespace curvfit
