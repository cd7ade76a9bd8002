// SPDX-License-Identifier: MIT
// The scan's table for people.
#include "ranges/scan_table.h"

#include <cmath>
#include <cstddef>

#include "text/plain_numbers.h"

namespace curvfit {
namespace {

// Columns of the powers, left-aligned: "-2..-1" and two blanks.
constexpr std::size_t POWERS_WIDTH = 8;
// Columns of the terms, right-aligned with the mark or a blank after the number.
constexpr int TERMS_WIDTH = 6;
// Columns of the iterations, right-aligned.
constexpr int ITERATIONS_WIDTH = 11;
// Columns of a figure: "-1.23457e-05" and two blanks before it.
constexpr int FIGURE_WIDTH = 14;
// Significant digits of a standard error: enough to say which digits of its coefficient count.
constexpr int ERROR_DIGITS = 2;

// Marks the terms of a range with as many terms as points in the table for people.
constexpr std::string_view INTERPOLATES_MARK = "*";

void pad_to(std::string& out, std::string_view text, int width) {
    if (static_cast<int>(text.size()) < width) {
        out.append(static_cast<std::size_t>(width) - text.size(), ' ');
    }
    out += text;
}

// The powers and terms columns of a row; true when the terms are marked.
bool append_range_columns(std::string& out, const range_result& result) {
    const std::string powers = range_text(result.range);
    out += powers;
    out.append(POWERS_WIDTH - powers.size(), ' ');
    std::string number;
    append_decimal(number, result.term_count);
    const bool marked = result.interpolates && result.verdict != range_verdict::refused;
    number += marked ? INTERPOLATES_MARK : " ";
    pad_to(out, number, TERMS_WIDTH);
    return marked;
}

// "3.00012 ± 0.0012, -2 ± 0.00045": each coefficient from X^MIN up with its standard error
// where it has one, "0 (left out)" for a power left out as dependent, "-" without a fit.
std::string coefficients_text(const least_squares_result& fit) {
    if (!fit.ok) return "-";
    std::string text;
    for (int j = 0; j < fit.term_count; ++j) {
        if (j > 0) text += ", ";
        if (!fit.kept[j]) {
            text += "0 (left out)";
            continue;
        }
        text += shown_figure(fit.coefficients[j]);
        if (!std::isnan(fit.standard_errors[j])) {
            text += " \u00b1 ";
            text += rounded_figure(fit.standard_errors[j], ERROR_DIGITS);
        }
    }
    return text;
}

std::string ranking_text(rank_criterion criterion) {
    if (criterion == rank_criterion::search) {
        return "Ranked by the search (--rank search): the ranges it fits within 1% of the Y range "
               "first, then by its RMS difference\n";
    }
    return "Ranked by the " + std::string(criterion_title(criterion)) +
           " of each range's least-squares fit, lowest first (--rank " +
           std::string(criterion_word(criterion)) + ")\n";
}

// Whether the least-squares fits were weighted by sigmas: all of them are, or none.
bool any_weighted(const std::vector<range_result>& results) {
    for (const range_result& result : results) {
        if (result.least_squares.ok && result.least_squares.weighted) return true;
    }
    return false;
}

// The line under the least-squares part's first that says what weighted fits' scores are of.
std::string weighted_scores_text(const std::vector<range_result>& results) {
    bool absolute = false;
    for (const range_result& result : results) {
        absolute = absolute || (result.least_squares.ok && result.least_squares.absolute_sigma);
    }
    return std::string("Weighted by 1/SIGMA^2") + (absolute ? " (SIGMA absolute)" : "") +
           ": AICc, BIC and Adj R^2 are of chi^2, the sum of ((given Y - fitted Y) / SIGMA)^2; "
           "LOO RMS weighs each point by 1/SIGMA^2, RMS every point alike\n";
}

// The least-squares part; true when a row is marked.
bool append_least_squares_part(std::string& text, const std::vector<range_result>& results,
                               const std::vector<int>& order) {
    text +=
        "Least squares: AICc, BIC: information criteria, lower is better; Adj R^2: adjusted "
        "R^2; RMS: of (given Y - fitted Y); LOO RMS: of each Y less its fit without that "
        "point\n";
    if (any_weighted(results)) text += weighted_scores_text(results);
    text +=
        "Powers  Terms          AICc           BIC       Adj R^2           RMS       LOO RMS  "
        "Coefficients \u00b1 standard errors, X^MIN first\n";
    bool marked = false;
    for (const int i : order) {
        const range_result& result = results[static_cast<std::size_t>(i)];
        marked = append_range_columns(text, result) || marked;
        const least_squares_result& fit = result.least_squares;
        for (const double figure :
             {result.scores.aicc, result.scores.bic, result.scores.adjusted_r_squared,
              least_squares_rms(result), result.scores.loo_rms}) {
            pad_to(text, shown_figure(figure), FIGURE_WIDTH);
        }
        text += "  ";
        text += coefficients_text(fit);
        text += '\n';
    }
    return marked;
}

// The search's part, named as the specified method's.
void append_search_part(std::string& text, const std::vector<range_result>& results,
                        const std::vector<int>& order) {
    text +=
        "Search (specified method): Deviation: mean deviation / Y range; RMS, Largest: of "
        "(given Y - fitted Y)\n";
    text += "Powers  Terms  Iterations     Deviation           RMS       Largest  Outcome\n";
    for (const int i : order) {
        const range_result& result = results[static_cast<std::size_t>(i)];
        append_range_columns(text, result);
        std::string number;
        if (was_searched(result)) {
            append_decimal(number, result.iteration_count);
        } else {
            number += '-';
        }
        pad_to(text, number, ITERATIONS_WIDTH);
        for (const double figure :
             {result.deviation_share, result.rms_difference, result.largest_difference}) {
            pad_to(text, shown_figure(figure), FIGURE_WIDTH);
        }
        text += "  ";
        text += outcome_text(result);
        text += '\n';
    }
}

}  // namespace

std::string table_text(std::string_view data_file_name, std::int64_t point_count,
                       const std::vector<range_result>& results, const scan_ranking& ranking) {
    std::string text = "Scan of data file ";
    text += data_file_name;
    text += ": ";
    append_decimal(text, point_count);
    text += point_count == 1 ? " point, " : " points, ";
    append_decimal(text, static_cast<long long>(results.size()));
    text += results.size() == 1 ? " power range\n" : " power ranges\n";
    text += ranking_text(ranking.criterion);
    text += '\n';
    const bool marked = append_least_squares_part(text, results, ranking.order);
    text += '\n';
    append_search_part(text, results, ranking.order);
    text += '\n';
    if (marked) {
        text += INTERPOLATES_MARK;
        text +=
            " as many terms as points or more: the curve can pass through every point, so the "
            "range is never the best\n";
    }
    if (none_searched(results)) {
        text += "- in the search's columns: the search " + search_point_limit_text() +
                "; least squares takes every one\n";
    }
    text += best_range_line(results, ranking);
    text += '\n';
    return text;
}

}  // namespace curvfit
