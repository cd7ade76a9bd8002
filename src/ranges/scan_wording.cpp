// SPDX-License-Identifier: MIT
// The words and figures every form of the scan's table shares.
#include "ranges/scan_wording.h"

#include <charconv>
#include <cmath>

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
        case range_verdict::refused:
            break;
    }
    return result.search == search_outcome::all_y_equal ? "refused: all Y values are equal"
                                                        : "refused: values too large to fit";
}

std::string shown_figure(double value, int digits) {
    if (std::isnan(value)) return "-";
    char text[32];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits).ptr;
    return std::string(text, end);
}

std::string rounded_figure(double value, int digits) {
    if (std::isnan(value)) return "-";
    if (!std::isfinite(value)) return shown_figure(value);
    char text[32];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1)
            .ptr;
    double rounded = value;
    std::from_chars(text, end, rounded);
    // Below 1 the general form never needs an exponent above 0; from 1 up it would write 220
    // as 2.2e+02, which the shortest form writes as it is.
    if (std::fabs(rounded) < 1.0) return shown_figure(rounded, digits);
    std::string shortest;
    append_shortest(shortest, rounded);
    return shortest;
}

}  // namespace curvfit
