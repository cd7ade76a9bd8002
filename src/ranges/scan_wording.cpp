// SPDX-License-Identifier: MIT
// The words and figures every form of the scan's table shares.
#include "ranges/scan_wording.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "text/plain_numbers.h"

namespace curvfit {

std::string range_text(const power_range& range) {
    std::string text;
    append_decimal(text, range.min_index);
    text += "..";
    append_decimal(text, range.max_index);
    return text;
}

std::string outcome_text(const range_result& result) {
    switch (result.verdict) {
        case range_verdict::fits:
            return "fits within 1%";
        case range_verdict::came_back:
            return "no fit: came back to an earlier simplex";
        case range_verdict::iteration_cap:
            return "no fit: the iteration cap";
        // The braces give text a scope of its own, since the jump to the later case label may not
        // cross its initialisation.
        case range_verdict::not_searched: {
            std::string text = "not searched: more than ";
            append_decimal(text, MAX_POINTS);
            return text + " points";
        }
        case range_verdict::refused:
            break;
    }
    // Only a refused range gets here, and any search outcome but all_y_equal reads as values too
    // large.
    return result.search == search_outcome::all_y_equal ? "refused: all Y values are equal"
                                                        : "refused: values too large to fit";
}

bool was_searched(const range_result& result) {
    // Ranges that came back or hit the iteration cap count as searched, though neither fits.
    return result.verdict != range_verdict::refused &&
           result.verdict != range_verdict::not_searched;
}

bool none_searched(const std::vector<range_result>& results) {
    // The point limit concerns the data, not the range, so the first result speaks for all; the
    // empty check must precede front().
    return !results.empty() && results.front().verdict == range_verdict::not_searched;
}

double least_squares_rms(const range_result& result) {
    const least_squares_result& fit = result.least_squares;
    // The NaN shows up as "-" once shown_figure writes it.
    if (!fit.ok) return std::numeric_limits<double>::quiet_NaN();
    return fit.weighted ? fit.figures.rms_difference : fit.rms;
}

std::string search_point_limit_text() {
    std::string text = "takes at most ";
    append_decimal(text, MAX_POINTS);
    return text + " points";
}

std::string shown_figure(double value, int digits) {
    if (std::isnan(value)) return "-";
    char text[32];
    // to_chars writes no terminating zero, so the string is built from the end pointer.
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits).ptr;
    return std::string(text, end);
}

std::string rounded_figure(double value, int digits) {
    if (std::isnan(value)) return "-";
    if (!std::isfinite(value)) return shown_figure(value);
    char text[32];
    // One digit stands before the point, hence digits - 1 after it: 216.4 with 2 digits gives
    // "2.2e+02", read back as 220.
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1)
            .ptr;
    // Stays the unrounded value if from_chars finds the text out of range, as when the largest
    // double rounds up to 1.8e+308.
    double rounded = value;
    std::from_chars(text, end, rounded);
    // Below 1 the general form never needs an exponent above 0; from 1 up it would write 220
    // as 2.2e+02, which the shortest form writes as it is.
    if (std::fabs(rounded) < 1.0) return shown_figure(rounded, digits);
    // The rounded value picks the form: 0.996 with 2 digits has become 1 and is written here as
    // "1".
    std::string shortest;
    append_shortest(shortest, rounded);
    return shortest;
}

}  // namespace curvfit
