// SPDX-License-Identifier: MIT
// The scan's verdict: the Best range, the search's fits and the runs test, in words.
#include "ranges/best_range.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "ranges/scan_wording.h"
#include "reference/least_squares_warnings.h"
#include "text/plain_numbers.h"

namespace curvfit {
namespace {

// Significant digits of the runs test's p in the Best line.
constexpr int P_DIGITS = 2;

// True also for a range with as many terms as points or more, so a caller that wants a fit that
// says something about the data must use search_fits instead.
bool fits_within_one_percent(const range_result& result) {
    return result.verdict == range_verdict::fits;
}

// Calls counts once per result, in order; an empty results gives 0.
int count_where(const std::vector<range_result>& results, bool (*counts)(const range_result&)) {
    int count = 0;
    for (const range_result& result : results) count += counts(result) ? 1 : 0;
    return count;
}

bool fewer_terms_than_points(const range_result& result) {
    return !result.interpolates;
}

// Both conditions are needed: a range of 3 terms on 3 points can have the verdict fits, yet it is
// not counted here because it interpolates.
bool search_fits(const range_result& result) {
    return fits_within_one_percent(result) && !result.interpolates;
}

// Looks at the least-squares fit and not at the verdict, so ranges that were not searched can
// count too.
bool scored_candidate(const range_result& result) {
    return !result.interpolates && result.least_squares.ok;
}

// "no range fits within 1% of the Y range", or, when only ranges with as many terms as points
// or more fit, "no range with fewer terms than points fits within 1% of the Y range".
std::string no_range_fits(const std::vector<range_result>& results) {
    // score_reason calls this only once search_fits has counted 0, so there any range still
    // counted as fitting is one that interpolates.
    return count_where(results, fits_within_one_percent) > 0
               ? "no range with fewer terms than points fits within 1% of the Y range"
               : "no range fits within 1% of the Y range";
}

std::string ranges_text(int count) {
    std::string text;
    append_decimal(text, count);
    text += count == 1 ? " range" : " ranges";
    return text;
}

// Why the best by the search is the best.
std::string search_reason(const std::vector<range_result>& results, const range_result& best) {
    // The returned text is joined directly to the range's name, so each branch starts with its own
    // punctuation.
    if (!fits_within_one_percent(best)) {
        return ": " + no_range_fits(results) + "; this one has the smallest RMS difference";
    }
    const int fitting = count_where(results, search_fits);
    if (fitting == 1) return ", the only range that fits within 1% of the Y range";
    std::string text = ", the smallest RMS difference of the ";
    append_decimal(text, fitting);
    return text + " ranges that fit within 1% of the Y range";
}

// Why the best by a score is the best, and what the search says of it.
std::string score_reason(const std::vector<range_result>& results, const scan_ranking& ranking,
                         const range_result& best) {
    const std::string_view title = criterion_title(ranking.criterion);
    std::string text;
    // Where the best has no score, no range has one and the ranking fell back on the fewest
    // terms.
    if (std::isnan(ranking_score(best, ranking.criterion))) {
        // Counts the scored ranges that tie with the best on term count, the best among them if it
        // is scored: with X^0..X^1 best and X^1..X^2 also scored, both have 2 terms and fewest is
        // 2.
        int fewest = 0;
        for (const range_result& result : results) {
            fewest += scored_candidate(result) && result.term_count == best.term_count ? 1 : 0;
        }
        text = ", the smallest least-squares RMS of the " + ranges_text(fewest) + " of ";
        append_decimal(text, best.term_count);
        text += best.term_count == 1 ? " term: " : " terms: ";
        append_decimal(text, best.point_count);
        text += " points are too few for ";
        text += title;
    } else {
        const int candidates = count_where(results, scored_candidate);
        // title is a string_view, which operator+ does not join to a string, hence the explicit
        // std::string.
        text = candidates == 1 ? ", the only range with fewer terms than points"
                               : ", the lowest " + std::string(title) + " of the " +
                                     ranges_text(candidates) + " with fewer terms than points";
    }
    // Must come before the tests of the fit: a range not searched would otherwise be reported as
    // one the search does not fit.
    if (best.verdict == range_verdict::not_searched) {
        return text + "; the search did not run: it " + search_point_limit_text();
    }
    if (fits_within_one_percent(best))
        return text + "; the search fits it within 1% of the Y range";
    // The best does not fit at this point, so this counts other ranges only.
    const int fitting = count_where(results, search_fits);
    if (fitting == 0) return text + "; " + no_range_fits(results) + " by the search";
    return text + "; the search does not fit it within 1% of the Y range but fits " +
           ranges_text(fitting) + " with fewer terms than points (--rank search ranks them first)";
}

}  // namespace

bool search_fits_a_range(const std::vector<range_result>& results) {
    return count_where(results, search_fits) > 0;
}

// The comparison is strict, so a p of exactly 0.05 is no missed trend; a range whose least-squares
// fit is not ok has p 1 and gives false.
bool misses_a_trend(const range_result& result) {
    return result.runs.p_too_few < MISSED_TREND_P;
}

std::string missed_trend_text(const range_result& result) {
    const runs_test_result& runs = result.runs;
    std::string text = "the residuals of ";
    text += powers_text(result.range.min_index, result.range.max_index);
    text += " change sign ";
    // A sign change lies between two neighbouring runs, so 4 runs make 3 changes; the test keeps 0
    // runs from giving -1.
    const int changes = runs.runs > 0 ? runs.runs - 1 : 0;
    if (changes == 1) {
        text += "once";
    } else {
        append_decimal(text, changes);
        text += " times";
    }
    text += " in ";
    // Residuals of 0 are in neither count: 40 points with 2 such residuals read "in 38 points,
    // leaving out 2 residuals of 0".
    append_decimal(text, runs.positives + runs.negatives);
    text += " points";
    if (runs.left_out > 0) {
        text += ", leaving out ";
        append_decimal(text, runs.left_out);
        text += runs.left_out == 1 ? " residual of 0" : " residuals of 0";
    }
    text += " (runs test p = ";
    text += shown_figure(runs.p_too_few, P_DIGITS);
    text += "): these powers miss a trend";
    return text;
}

std::string best_range_line(const std::vector<range_result>& results, const scan_ranking& ranking) {
    assert(!ranking.order.empty());
    // A negative best means no range was chosen, so this branch must return before best is used as
    // an index.
    if (ranking.best < 0) {
        if (ranking.criterion == rank_criterion::search && none_searched(results)) {
            return "Best: none; the search ranks the ranges, and it " + search_point_limit_text();
        }
        // Tells apart two causes: every range interpolates, or some do not but none of those could
        // be judged.
        return count_where(results, fewer_terms_than_points) == 0
                   ? "Best: none; every range has as many terms as points or more"
                   : "Best: none; no range with fewer terms than points has a fit to judge";
    }
    const range_result& best = results[static_cast<std::size_t>(ranking.best)];
    std::string line = "Best: powers " + range_text(best.range);
    line += ranking.criterion == rank_criterion::search ? search_reason(results, best)
                                                        : score_reason(results, ranking, best);
    // The runs test is on the least-squares residuals, so this can follow even when the search
    // chose the range and fits it.
    if (misses_a_trend(best)) line += "; " + missed_trend_text(best);
    return line;
}

}  // namespace curvfit
