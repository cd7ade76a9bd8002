// SPDX-License-Identifier: MIT
// The scan's table: the ranges ranked, the best one named, as text or CSV.
#include "ranges/scan_table.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>

#include "text/plain_numbers.h"

namespace curvfit {
namespace {

// Columns of the powers, left-aligned: "-2..-1" and two blanks.
constexpr std::size_t POWERS_WIDTH = 8;
// Significant digits of a figure in the table for people: enough to tell ranges apart.
constexpr int SHOWN_DIGITS = 6;
// Columns of a figure in that table: "-1.23457e-05" and two blanks before it.
constexpr int FIGURE_WIDTH = 14;

// Ranges that fit, then those that do not, then those with as many terms as points, then the
// refused ones.
int group_of(const range_result& result) {
    switch (result.verdict) {
        case range_verdict::fits:
            return result.interpolates ? 2 : 0;
        case range_verdict::came_back:
        case range_verdict::iteration_cap:
        case range_verdict::not_searched:
            return result.interpolates ? 2 : 1;
        case range_verdict::refused:
            break;
    }
    return 3;
}

// Marks the terms of a range with as many terms as points in the table for people.
constexpr std::string_view INTERPOLATES_MARK = "*";

// Whether the search ran on the range and has an iteration count.
bool was_searched(const range_result& result) {
    return result.verdict != range_verdict::refused &&
           result.verdict != range_verdict::not_searched;
}

// Whether the data held more points than the search takes, so that no range was searched.
bool none_searched(const std::vector<range_result>& results) {
    return !results.empty() && results.front().verdict == range_verdict::not_searched;
}

// The outcome of a range not searched.
std::string not_searched_text() {
    std::string text = "not searched: more than ";
    append_decimal(text, MAX_POINTS);
    text += " points";
    return text;
}

// Ascending, a NaN after every number; true when a ranks strictly before b.
bool figure_before(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return !std::isnan(a) && std::isnan(b);
    return a < b;
}

// The least-squares fit's RMS in Y's units, beside the search's: a weighted fit's own rms is in
// units of Y / sigma.
double least_squares_rms(const range_result& result) {
    const least_squares_result& fit = result.least_squares;
    if (!fit.ok) return std::numeric_limits<double>::quiet_NaN();
    return fit.weighted ? fit.figures.rms_difference : fit.rms;
}

// The RMS a range is ranked by: the search's, or for data the search did not take the
// least-squares fit's.
double ranking_rms(const range_result& result) {
    return result.verdict == range_verdict::not_searched ? least_squares_rms(result)
                                                         : result.rms_difference;
}

bool ranks_before(const range_result& a, const range_result& b) {
    if (group_of(a) != group_of(b)) return group_of(a) < group_of(b);
    if (figure_before(ranking_rms(a), ranking_rms(b))) return true;
    if (figure_before(ranking_rms(b), ranking_rms(a))) return false;
    if (a.term_count != b.term_count) return a.term_count < b.term_count;
    return a.range.min_index < b.range.min_index;
}

std::string range_text(const power_range& range) {
    std::string text;
    append_decimal(text, range.min_index);
    text += "..";
    append_decimal(text, range.max_index);
    return text;
}

void pad_to(std::string& out, std::string_view text, int width) {
    if (static_cast<int>(text.size()) < width) {
        out.append(static_cast<std::size_t>(width) - text.size(), ' ');
    }
    out += text;
}

std::string shown_figure(double value) {
    if (std::isnan(value)) return "-";
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value,
                                   std::chars_format::general, SHOWN_DIGITS)
                         .ptr;
    return std::string(digits, end);
}

void append_exact_figure(std::string& out, double value) {
    if (std::isnan(value)) return;
    append_shortest(out, value);
}

}  // namespace

std::vector<int> rank_results(const std::vector<range_result>& results) {
    std::vector<int> ranked(results.size());
    for (std::size_t i = 0; i < ranked.size(); ++i) ranked[i] = static_cast<int>(i);
    std::sort(ranked.begin(), ranked.end(), [&](int a, int b) {
        return ranks_before(results[static_cast<std::size_t>(a)],
                            results[static_cast<std::size_t>(b)]);
    });
    return ranked;
}

std::string outcome_text(const range_result& result) {
    switch (result.verdict) {
        case range_verdict::fits:
            return "fits within 1%";
        case range_verdict::came_back:
            return "no fit: came back to an earlier simplex";
        case range_verdict::iteration_cap:
            return "no fit: the iteration cap";
        case range_verdict::not_searched:
            return not_searched_text();
        case range_verdict::refused:
            break;
    }
    return result.search == search_outcome::all_y_equal ? "refused: all Y values are equal"
                                                        : "refused: values too large to fit";
}

std::string best_range_line(const std::vector<range_result>& results,
                            const std::vector<int>& ranked) {
    assert(!ranked.empty());
    const range_result& best = results[static_cast<std::size_t>(ranked.front())];
    assert(best.verdict != range_verdict::refused);
    if (best.verdict == range_verdict::not_searched) {
        std::string line = "Best: none; the search ranks the ranges, and it takes at most ";
        append_decimal(line, MAX_POINTS);
        return line + " points";
    }
    if (best.interpolates) {
        return "Best: none; every range has as many terms as points or more";
    }
    int fitting = 0;
    for (const range_result& result : results) {
        fitting += result.verdict == range_verdict::fits && !result.interpolates;
    }
    std::string line = "Best: powers ";
    line += range_text(best.range);
    if (best.verdict == range_verdict::fits) {
        line += fitting == 1 ? ", the only range that fits within 1% of the Y range"
                             : ", the smallest RMS difference of the ";
        if (fitting > 1) {
            append_decimal(line, fitting);
            line += " ranges that fit within 1% of the Y range";
        }
    } else {
        line +=
            ": no range fits within 1% of the Y range; this one has the smallest RMS difference";
    }
    return line;
}

std::string table_text(std::string_view data_file_name, std::int64_t point_count,
                       const std::vector<range_result>& results, const std::vector<int>& ranked) {
    std::string text = "Scan of data file ";
    text += data_file_name;
    text += ": ";
    append_decimal(text, point_count);
    text += point_count == 1 ? " point, " : " points, ";
    append_decimal(text, static_cast<long long>(results.size()));
    text += results.size() == 1 ? " power range\n" : " power ranges\n";
    text +=
        "Deviation: mean deviation / Y range; RMS, Largest: of (given Y - fitted Y); "
        "LSq RMS: RMS of the least-squares fit\n\n";
    text +=
        "Powers  Terms  Iterations     Deviation           RMS       Largest       LSq RMS  "
        "Outcome\n";
    bool marked = false;
    for (const int i : ranked) {
        const range_result& result = results[static_cast<std::size_t>(i)];
        const std::string powers = range_text(result.range);
        text += powers;
        text.append(POWERS_WIDTH - powers.size(), ' ');
        std::string number;
        append_decimal(number, result.term_count);
        if (result.interpolates && result.verdict != range_verdict::refused) {
            number += INTERPOLATES_MARK;
            marked = true;
        } else {
            number += ' ';
        }
        pad_to(text, number, 6);
        number.clear();
        if (was_searched(result)) {
            append_decimal(number, result.iteration_count);
        } else {
            number += '-';
        }
        pad_to(text, number, 11);
        pad_to(text, shown_figure(result.deviation_share), FIGURE_WIDTH);
        pad_to(text, shown_figure(result.rms_difference), FIGURE_WIDTH);
        pad_to(text, shown_figure(result.largest_difference), FIGURE_WIDTH);
        pad_to(text, shown_figure(least_squares_rms(result)), FIGURE_WIDTH);
        text.append(2, ' ');
        text += outcome_text(result);
        text += '\n';
    }
    text += '\n';
    if (marked) {
        text += INTERPOLATES_MARK;
        text +=
            " as many terms as points or more: the curve can pass through every point, so the "
            "range is never the best\n";
    }
    if (none_searched(results)) {
        text += "- in the search's columns: the search takes at most ";
        append_decimal(text, MAX_POINTS);
        text += " points; least squares takes every one\n";
    }
    text += best_range_line(results, ranked);
    text += '\n';
    return text;
}

std::string table_csv(const std::vector<range_result>& results, const std::vector<int>& ranked) {
    // No field can hold a comma, a quote or a line end, so none is quoted.
    std::string text =
        "min_index,max_index,terms,outcome,iterations,deviation_share,rms_difference,"
        "largest_difference,least_squares_rms";
    for (int k = LOWEST_INDEX; k <= HIGHEST_INDEX; ++k) {
        text += ",least_squares_x";
        append_decimal(text, k);
    }
    text += '\n';
    for (const int i : ranked) {
        const range_result& result = results[static_cast<std::size_t>(i)];
        append_decimal(text, result.range.min_index);
        text += ',';
        append_decimal(text, result.range.max_index);
        text += ',';
        append_decimal(text, result.term_count);
        text += ',';
        text += outcome_text(result);
        text += ',';
        if (was_searched(result)) append_decimal(text, result.iteration_count);
        for (const double figure : {result.deviation_share, result.rms_difference,
                                    result.largest_difference, least_squares_rms(result)}) {
            text += ',';
            append_exact_figure(text, figure);
        }
        // One column per power, empty where the range lacks it or has no least-squares fit.
        const least_squares_result& fit = result.least_squares;
        for (int k = LOWEST_INDEX; k <= HIGHEST_INDEX; ++k) {
            text += ',';
            if (fit.ok && fit.min_index <= k && k <= fit.max_index) {
                append_exact_figure(text, fit.coefficients[k - fit.min_index]);
            }
        }
        text += '\n';
    }
    return text;
}

}  // namespace curvfit
