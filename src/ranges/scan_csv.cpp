// SPDX-License-Identifier: MIT
// The scan's table as CSV.
#include "ranges/scan_csv.h"

#include <cmath>
#include <cstddef>

#include "ranges/scan_wording.h"
#include "text/plain_numbers.h"

namespace curvfit {
namespace {

// Builds the scan's table as one string, a header and then one row per entry of the ranking's
// order, each field appended to the same buffer. The header and the rows are written by separate
// code, so a column added or moved in table_csv must be added or moved in append_row too. Both
// walk the powers from LOWEST_INDEX to HIGHEST_INDEX, which keeps their fields lined up. A NaN
// means that the figure does not exist: nothing is appended, and the comma already written leaves
// the field empty.
void append_exact_figure(std::string& out, double value) {
    if (std::isnan(value)) return;
    append_shortest(out, value);
}

void append_power_columns(std::string& out, const char* prefix) {
    for (int k = LOWEST_INDEX; k <= HIGHEST_INDEX; ++k) {
        out += ',';
        out += prefix;
        append_decimal(out, k);
    }
}

// One column per power, empty where the range lacks it or has no least-squares fit.
void append_per_power(std::string& out, const least_squares_result& fit, const double* values) {
    for (int k = LOWEST_INDEX; k <= HIGHEST_INDEX; ++k) {
        out += ',';
        if (fit.ok && fit.min_index <= k && k <= fit.max_index) {
            // The values start at the fit's own lowest power: with a min_index of -1, power 2 is
            // values[3]. The test above keeps the subscript within the range's powers.
            append_exact_figure(out, values[k - fit.min_index]);
        }
    }
}

void append_row(std::string& text, const range_result& result) {
    append_decimal(text, result.range.min_index);
    text += ',';
    append_decimal(text, result.range.max_index);
    text += ',';
    append_decimal(text, result.term_count);
    text += ',';
    text += outcome_text(result);
    text += ',';
    // The commas on both sides are written regardless, so an unsearched range keeps its place for
    // this column.
    if (was_searched(result)) append_decimal(text, result.iteration_count);
    const least_squares_result& fit = result.least_squares;
    for (const double figure : {result.deviation_share, result.rms_difference,
                                result.largest_difference, least_squares_rms(result)}) {
        text += ',';
        append_exact_figure(text, figure);
    }
    append_per_power(text, fit, fit.coefficients);
    for (const double score : {result.scores.aicc, result.scores.bic,
                               result.scores.adjusted_r_squared, result.scores.loo_rms}) {
        text += ',';
        append_exact_figure(text, score);
    }
    append_per_power(text, fit, fit.standard_errors);
    text += '\n';
}

}  // namespace

std::string table_csv(const std::vector<range_result>& results, const scan_ranking& ranking) {
    // No field can hold a comma, a quote or a line end, so none is quoted.
    std::string text =
        "min_index,max_index,terms,outcome,iterations,deviation_share,rms_difference,"
        "largest_difference,least_squares_rms";
    append_power_columns(text, "least_squares_x");
    text +=
        ",least_squares_aicc,least_squares_bic,least_squares_adjusted_r_squared,"
        "least_squares_loo_rms";
    append_power_columns(text, "least_squares_se_x");
    text += '\n';
    for (const int i : ranking.order) append_row(text, results[static_cast<std::size_t>(i)]);
    return text;
}

}  // namespace curvfit
