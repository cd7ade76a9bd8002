// SPDX-License-Identifier: MIT
// The scan's scores and verdict in the process: every range's AICc, BIC, adjusted R^2 and
// leave-one-out RMS against plain formulas and refits without each point, the ranking on data
// whose best powers are known, and the Best line's words for each case it tells apart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ranges/best_range.h"
#include "ranges/range_scan.h"
#include "ranges/scan_json.h"
#include "ranges/scan_ranking.h"
#include "reference/least_squares.h"

namespace curvfit {
namespace {

// Standard C++ defines no M_PI, so the constant is written out. It enters the Gaussian
// log-likelihood in plain_scores_of, where it shifts AICc and BIC by the same amount for every
// range.
constexpr double PI = 3.14159265358979323846;

// y = 2 + 0.5 x - 0.3 x^2 at x = 0.5, 1, ..., 12, with noise of about 0.05 from a fixed
// linear congruential sequence: powers 0..2 explain it and no other range does.
fit_workspace noisy_quadratic() {
    // The braces zero the whole workspace, so the slots beyond the 24 points filled below hold 0
    // rather than leftover memory.
    fit_workspace data{};
    std::uint32_t state = 12345;
    for (int p = 0; p < 24; ++p) {
        // Unsigned 32-bit arithmetic wraps modulo 2^32 by definition, so the sequence, and with it
        // the data, is the same on every platform and in every run. The tests below rely on that,
        // because they pin exact counts such as the three runs.
        state = state * 1664525u + 1013904223u;
        // The shift drops the 8 low bits, which repeat soonest in a generator of this kind. The 24
        // bits left, divided by 2^24 = 16777216, lie in [0, 1); less 0.5 and times 0.1 they give
        // noise in [-0.05, 0.05).
        const double noise = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 0.1;
        // Starting at 0.5 instead of 0 keeps X^-1 and X^-2 finite, so ranges with negative powers
        // can be fitted to the same data.
        const double x = 0.5 * (p + 1);
        data.data_set.x[p] = x;
        data.data_set.y[p] = 2.0 + 0.5 * x - 0.3 * x * x + noise;
    }
    data.point_count = 24;
    return data;
}

// Evaluates the fitted sum at x. The coefficients are stored from the lowest power up, so
// coefficients[j] belongs to X^(min_index + j): for the range -1..1, entry 0 goes with X^-1 and
// entry 2 with X^1. With a negative min_index, x must not be 0.
double model_at(const least_squares_result& fit, double x) {
    double sum = 0.0;
    for (int j = 0; j < fit.term_count; ++j) {
        sum += fit.coefficients[j] * std::pow(x, fit.min_index + j);
    }
    return sum;
}

// The scores by the textbook formulas, from the coefficients alone.
struct plain_scores {
    double aicc;
    double bic;
    double adjusted_r_squared;
    // Root mean square, in units of Y, of the errors at points that the fit predicting them has
    // not seen.
    double loo_rms;
};

// Needs more points than the rank plus 2, or the AICc divisor is zero or negative, and residuals
// that are not all 0, or the logarithm of rss / n is minus infinity. With 24 points and at most 8
// powers the smallest divisor is 24 - 9 - 1 = 14.
plain_scores plain_scores_of(const fit_workspace& data, const least_squares_result& fit) {
    const int n = data.point_count;
    const double* x = data.data_set.x;
    const double* y = data.data_set.y;
    double rss = 0.0;
    double mean = 0.0;
    for (int p = 0; p < n; ++p) {
        const double r = y[p] - model_at(fit, x[p]);
        rss += r * r;
        mean += y[p] / n;
    }
    double about = 0.0;
    for (int p = 0; p < n; ++p) {
        // The total sum of squares must be taken about the same origin as in the fit's own R^2:
        // about the mean of Y when r_squared_centred is set, about 0 otherwise. Mixing the two
        // would compare different quantities.
        about += fit.r_squared_centred ? (y[p] - mean) * (y[p] - mean) : y[p] * y[p];
    }
    const int k = fit.rank;
    const double parameters = k + 1.0;  // the coefficients and the variance
    // Minus twice the log-likelihood of Gaussian residuals at its maximum, where the variance is
    // rss / n. The 1.0 is what remains of the sum of squared residuals over that variance, which
    // is n, once n is taken out as a factor.
    const double minus_two_log_l = n * (std::log(2.0 * PI) + 1.0 + std::log(rss / n));
    plain_scores scores{};
    // For powers 0..2 on 24 points, k = 3 and parameters = 4: the penalty is 8, and the
    // small-sample correction adds 2 * 4 * 5 / 19, about 2.1.
    scores.aicc = minus_two_log_l + 2.0 * parameters +
                  2.0 * parameters * (parameters + 1.0) / (n - parameters - 1.0);
    // The BIC penalty grows with the points: 4 parameters on 24 points cost 4 * ln 24, about 12.7,
    // against about 10.1 for AICc.
    scores.bic = minus_two_log_l + parameters * std::log(static_cast<double>(n));
    // Each sum of squares is divided by its degrees of freedom. A centred total loses one to the
    // mean, so three coefficients on 24 points give the factor 23 / 21, and an uncentred one gives
    // 24 / 21.
    scores.adjusted_r_squared =
        1.0 - (rss / about) * (n - (fit.r_squared_centred ? 1.0 : 0.0)) / (n - k);
    // Each point predicted by the same powers fitted to all the others.
    double loo = 0.0;
    // One complete refit per point. This is slow but uses no shortcut from the full fit, so it is
    // an independent check on the scan's figure.
    for (int left = 0; left < n; ++left) {
        double xs[MAX_POINTS];
        double ys[MAX_POINTS];
        int m = 0;
        for (int p = 0; p < n; ++p) {
            if (p == left) continue;
            xs[m] = x[p];
            ys[m] = y[p];
            ++m;
        }
        // The refit keeps the powers of the full fit and sees n - 1 points, so n must exceed the
        // number of terms for the coefficients to stay determined.
        const least_squares_result without =
            fit_least_squares(xs, ys, m, fit.min_index, fit.max_index);
        const double error = y[left] - model_at(without, x[left]);
        loo += error * error;
    }
    scores.loo_rms = std::sqrt(loo / n);
    return scores;
}

// Scans the ranges once and recomputes the four scores of each from its coefficients. Agreement
// shows that the scores and the coefficients stored in one result belong together, whichever of
// the 4 threads worked on it.
TEST(RangeScores, EveryRangesScoresAreThoseOfThePlainFormulas) {
    const fit_workspace data = noisy_quadratic();
    std::vector<fit_workspace> workspaces;
    std::vector<range_result> results;
    scan_ranges(data, ranges_within(LOWEST_INDEX, HIGHEST_INDEX), 4, workspaces, results);
    for (const range_result& result : results) {
        SCOPED_TRACE(std::to_string(result.range.min_index) + ".." +
                     std::to_string(result.range.max_index));
        ASSERT_TRUE(result.least_squares.ok);
        // The formulas take k from the rank while the refits use the full set of powers. The two
        // describe the same model only at full rank, so the test stops here if a rank falls short.
        ASSERT_EQ(result.least_squares.rank, result.term_count);
        const plain_scores plain = plain_scores_of(data, result.least_squares);
        // The plain sums carry rounding of their own, and a refit without a point that of
        // the design's condition.
        const double loose = 1e-15 * result.least_squares.condition + 1e-9;
        // AICc and BIC are 24 times a sum of logarithms that can cancel to nearly 0. Adding the
        // point count to the magnitude keeps the tolerance from vanishing with the score.
        EXPECT_NEAR(result.scores.aicc, plain.aicc, 1e-9 * (std::fabs(plain.aicc) + 24));
        EXPECT_NEAR(result.scores.bic, plain.bic, 1e-9 * (std::fabs(plain.bic) + 24));
        EXPECT_NEAR(result.scores.adjusted_r_squared, plain.adjusted_r_squared, 1e-9);
        EXPECT_NEAR(result.scores.loo_rms, plain.loo_rms, loose * plain.loo_rms);
    }
}

TEST(RangeScores, TheCriteriaNameThePowersThatMadeTheData) {
    const fit_workspace data = noisy_quadratic();
    std::vector<fit_workspace> workspaces;
    std::vector<range_result> results;
    scan_ranges(data, ranges_within(LOWEST_INDEX, HIGHEST_INDEX), 4, workspaces, results);
    // The search criterion is left out: these three are computed from the least-squares fits, and
    // the expectations below are about those.
    for (const rank_criterion criterion :
         {rank_criterion::aicc, rank_criterion::bic, rank_criterion::loo}) {
        SCOPED_TRACE(std::string(criterion_word(criterion)));
        const scan_ranking ranking = rank_scan(results, criterion);
        // Checked before the index is cast, because a negative one would turn into a huge
        // std::size_t and read far outside the results.
        ASSERT_GE(ranking.best, 0);
        const range_result& best = results[static_cast<std::size_t>(ranking.best)];
        if (criterion == rank_criterion::loo) {
            // Leave-one-out errors are noisier than the information criteria and lean to a
            // few powers too many (here 0..4, by 2%), but never to too few.
            EXPECT_LE(best.range.min_index, 0);
            EXPECT_GE(best.range.max_index, 2);
        } else {
            EXPECT_EQ(best.range.min_index, 0);
            EXPECT_EQ(best.range.max_index, 2);
        }
        // Every range in the order of its score, the best first.
        double previous = -std::numeric_limits<double>::infinity();
        for (const int i : ranking.order) {
            const double score = ranking_score(results[static_cast<std::size_t>(i)], criterion);
            // A NaN score would fail here as well, since comparisons with NaN are false. Equal
            // scores may follow one another.
            EXPECT_GE(score, previous);
            previous = score;
        }
    }
    // The residuals of the right powers are noise: no trend is missed.
    const scan_ranking ranking = rank_scan(results, DEFAULT_CRITERION);
    EXPECT_FALSE(misses_a_trend(results[static_cast<std::size_t>(ranking.best)]));
}

TEST(RangeScores, AStraightLineThroughACurveMissesATrend) {
    fit_workspace data = noisy_quadratic();
    std::vector<fit_workspace> workspaces;
    std::vector<range_result> results;
    // A single range on one thread, so the line's result is the front one and no ranking is needed
    // to find it.
    scan_ranges(data, {{0, 1}}, 1, workspaces, results);
    const range_result& line = results.front();
    // Below the curve's ends and above its middle: three runs in 24 points.
    EXPECT_EQ(line.runs.runs, 3);
    // Positives and negatives together make up the 24 points, so no residual is exactly 0 and none
    // is left out of the runs test.
    EXPECT_EQ(line.runs.positives + line.runs.negatives, 24);
    EXPECT_TRUE(misses_a_trend(line));
    // rfind with position 0 can match at the very start alone, which makes this a prefix test. The
    // text is cut before the digits of p, which are not pinned here.
    EXPECT_EQ(missed_trend_text(line).rfind("the residuals of X^0..X^1 change sign 2 times in 24 "
                                            "points (runs test p = ",
                                            0),
              0u)
        << missed_trend_text(line);
}

// A range as the scan leaves it, with the figures the verdict reads.
range_result made(int min_index, int max_index, int point_count, range_verdict verdict,
                  double search_rms, double aicc, double ls_rms) {
    range_result result{};
    result.range = {min_index, max_index};
    // Both ends count: 0..2 has 3 terms. With as many terms as points or more, the curve can pass
    // through the points whatever they are, so such a range is flagged as interpolating and its
    // fit proves nothing.
    result.term_count = max_index - min_index + 1;
    result.point_count = point_count;
    result.interpolates = result.term_count >= point_count;
    result.verdict = verdict;
    // Every verdict other than fits gets not_converged, also the one for a range that was not
    // searched, so the cases below tell those apart by the verdict.
    result.search =
        verdict == range_verdict::fits ? search_outcome::converged : search_outcome::not_converged;
    result.rms_difference = search_rms;
    result.least_squares.ok = true;
    result.least_squares.min_index = min_index;
    result.least_squares.max_index = max_index;
    result.least_squares.term_count = result.term_count;
    result.least_squares.rank = result.term_count;
    result.least_squares.rms = ls_rms;
    // One number serves as AICc and BIC alike and the least-squares RMS doubles as the
    // leave-one-out RMS, so a case can switch criterion without more arguments.
    result.scores = {aicc, aicc, 0.9, ls_rms};
    // Five residuals of each sign in six runs with p = 0.5: nothing unusual, so no clause about a
    // missed trend is added to the lines expected below.
    result.runs = {5, 5, 0, 6, 0.5};
    return result;
}

constexpr range_verdict FITS = range_verdict::fits;
constexpr range_verdict NO_FIT = range_verdict::came_back;
constexpr range_verdict NOT_SEARCHED = range_verdict::not_searched;
// NaN marks a figure that does not exist: a score on too few points, or the search RMS of a range
// that was not searched.
constexpr double NO_SCORE = std::numeric_limits<double>::quiet_NaN();

// The criterion chooses the range that is named, while the status depends on the search alone. By
// AICc the best can be 0..2, which the search does not fit, and the status still reports a fit
// because 0..1 has one. A range with as many terms as points does not count: 0..1 on 2 points
// fits, yet found_fit is false.
TEST(BestRange, TheLineSaysWhyAndTheStatusFollowsTheSearch) {
    const struct {
        const char* name;
        std::vector<range_result> results;
        rank_criterion criterion;
        bool found_fit;  // exit status 0
        const char* line;
    } cases[] = {
        {"by the search, the only range that fits",
         {made(0, 1, 10, FITS, 1.0, 5.0, 0.5), made(1, 1, 10, NO_FIT, 0.5, 9.0, 0.9)},
         rank_criterion::search,
         true,
         "Best: powers 0..1, the only range that fits within 1% of the Y range"},
        {"by the search, the smallest RMS of those that fit",
         {made(0, 1, 10, FITS, 1.0, 5.0, 0.5), made(1, 1, 10, FITS, 0.5, 9.0, 0.9)},
         rank_criterion::search,
         true,
         "Best: powers 1..1, the smallest RMS difference of the 2 ranges that fit within 1% of "
         "the Y range"},
        {"by the search, only a curve through every point fits",
         {made(1, 1, 2, NO_FIT, 0.5, NO_SCORE, 0.2), made(0, 1, 2, FITS, 0.0, NO_SCORE, 0.0)},
         rank_criterion::search,
         false,
         "Best: powers 1..1: no range with fewer terms than points fits within 1% of the Y "
         "range; this one has the smallest RMS difference"},
        {"by the search, none fits",
         {made(1, 1, 10, NO_FIT, 0.5, 3.0, 0.2), made(0, 1, 10, NO_FIT, 0.7, 2.0, 0.1)},
         rank_criterion::search,
         false,
         "Best: powers 1..1: no range fits within 1% of the Y range; this one has the smallest "
         "RMS difference"},
        {"by AICc, a range the search fits",
         {made(0, 1, 10, FITS, 1.0, 5.0, 0.5), made(1, 1, 10, FITS, 0.5, 9.0, 0.9)},
         rank_criterion::aicc,
         true,
         "Best: powers 0..1, the lowest AICc of the 2 ranges with fewer terms than points; the "
         "search fits it within 1% of the Y range"},
        {"by AICc, a range the search does not fit while it fits another",
         {made(0, 2, 10, NO_FIT, 3.0, 1.0, 0.1), made(0, 1, 10, FITS, 1.0, 5.0, 0.5),
          made(1, 1, 10, NO_FIT, 0.5, 9.0, 0.9)},
         rank_criterion::aicc,
         true,
         "Best: powers 0..2, the lowest AICc of the 3 ranges with fewer terms than points; the "
         "search does not fit it within 1% of the Y range but fits 1 range with fewer terms "
         "than points (--rank search ranks them first)"},
        {"by BIC, no range fits and only one is scored",
         {made(0, 0, 10, NO_FIT, 3.0, 1.0, 0.1)},
         rank_criterion::bic,
         false,
         "Best: powers 0..0, the only range with fewer terms than points; no range fits within "
         "1% of the Y range by the search"},
        {"by AICc on two points: no score, the fewest terms and the smallest RMS",
         {made(1, 1, 2, NO_FIT, 0.5, NO_SCORE, 0.2), made(0, 0, 2, NO_FIT, 0.7, NO_SCORE, 0.5),
          made(0, 1, 2, FITS, 0.0, NO_SCORE, 0.0)},
         rank_criterion::aicc,
         false,
         "Best: powers 1..1, the smallest least-squares RMS of the 2 ranges of 1 term: 2 points "
         "are too few for AICc; no range with fewer terms than points fits within 1% of the Y "
         "range by the search"},
        {"by AICc, points too many for the search",
         {made(0, 0, 150, NOT_SEARCHED, NO_SCORE, 9.0, 0.5),
          made(0, 1, 150, NOT_SEARCHED, NO_SCORE, 4.0, 0.1)},
         rank_criterion::aicc,
         false,
         "Best: powers 0..1, the lowest AICc of the 2 ranges with fewer terms than points; the "
         "search did not run: it takes at most 100 points"},
        {"by the leave-one-out RMS, points too many for the search",
         {made(0, 0, 150, NOT_SEARCHED, NO_SCORE, 9.0, 0.5)},
         rank_criterion::loo,
         false,
         "Best: powers 0..0, the only range with fewer terms than points; the search did not "
         "run: it takes at most 100 points"},
        {"by the search, points too many for it",
         {made(0, 0, 150, NOT_SEARCHED, NO_SCORE, 9.0, 0.5),
          made(0, 1, 150, NOT_SEARCHED, NO_SCORE, 4.0, 0.1)},
         rank_criterion::search,
         false,
         "Best: none; the search ranks the ranges, and it takes at most 100 points"},
        {"no range with fewer terms than points",
         {made(0, 0, 1, FITS, 0.0, NO_SCORE, 0.0)},
         rank_criterion::aicc,
         false,
         "Best: none; every range has as many terms as points or more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const scan_ranking ranking = rank_scan(c.results, c.criterion);
        EXPECT_EQ(best_range_line(c.results, ranking), c.line);
        // Takes no ranking, so the answer cannot change with the criterion used for the line
        // above.
        EXPECT_EQ(search_fits_a_range(c.results), c.found_fit);
    }
}

TEST(BestRange, SaysWhenTheResidualsChangeSignTooSeldom) {
    const struct {
        int min_index;
        int max_index;
        // In order: positives, negatives, zeros, runs and p. Sign changes are one fewer than the
        // runs, so 4 runs read as 3 times and 2 runs as once. The points named are positives plus
        // negatives, with zeros told apart: 10 + 9 = 19, leaving out 2. The p of 2 / 252 is that
        // of 5 and 5 signs in two runs: 2 orders out of 252.
        runs_test_result runs;
        bool misses;
        const char* text;
    } cases[] = {
        {0,
         2,
         {20, 20, 0, 4, 0.0004},
         true,
         "the residuals of X^0..X^2 change sign 3 times in 40 points (runs test p = 0.0004): "
         "these powers miss a trend"},
        {2,
         2,
         {5, 5, 0, 2, 2.0 / 252.0},
         true,
         "the residuals of X^2 change sign once in 10 points (runs test p = 0.0079): these "
         "powers miss a trend"},
        {-1,
         1,
         {10, 9, 2, 3, 3.2e-05},
         true,
         "the residuals of X^-1..X^1 change sign 2 times in 19 points, leaving out 2 residuals "
         "of 0 (runs test p = 3.2e-05): these powers miss a trend"},
        {0,
         1,
         {10, 9, 1, 3, 0.00043},
         true,
         "the residuals of X^0..X^1 change sign 2 times in 19 points, leaving out 1 residual of "
         "0 (runs test p = 0.00043): these powers miss a trend"},
        // At the threshold and above it the signs are left to chance.
        {0, 1, {10, 10, 0, 7, 0.05}, false, nullptr},
        {0, 1, {10, 10, 0, 7, 0.2}, false, nullptr},
        // One sign alone is nothing to test.
        {0, 1, {10, 0, 0, 1, 1.0}, false, nullptr},
    };
    for (const auto& c : cases) {
        // The point count stays 40 while some cases have 10 or 19 signs, so the expected texts
        // also show that their count comes from the runs test.
        range_result result = made(c.min_index, c.max_index, 40, FITS, 1.0, 5.0, 0.5);
        result.runs = c.runs;
        SCOPED_TRACE(c.runs.p_too_few);
        EXPECT_EQ(misses_a_trend(result), c.misses);
        if (c.text != nullptr) {
            EXPECT_EQ(missed_trend_text(result), c.text);
        }
        // The Best line carries the clause exactly when the trend is missed.
        const std::vector<range_result> results{result};
        const std::string line = best_range_line(results, rank_scan(results, DEFAULT_CRITERION));
        EXPECT_EQ(line.find("these powers miss a trend") != std::string::npos, c.misses) << line;
    }
}

// Where no range may be the best, the JSON names none, rather than the first row.
TEST(BestRange, NoBestRangeIsNullInTheJson) {
    // One term on one point: the verdict is fits, but the curve passes through the point by
    // construction, so the range may not be the best.
    const std::vector<range_result> results{made(0, 0, 1, FITS, 0.0, NO_SCORE, 0.0)};
    // One criterion that ranks by a score and one that ranks by the search must both end in the
    // same null entry.
    for (const rank_criterion criterion : {rank_criterion::aicc, rank_criterion::search}) {
        const std::string json = table_json("one.xy", 1, 0, results, rank_scan(results, criterion));
        EXPECT_NE(json.find("\"best\": {\"min_index\": null, \"max_index\": null, \"fits\": "
                            "false, \"reason\": \"Best: none; every range has as many terms as "
                            "points or more\", \"runs_test\": null}"),
                  std::string::npos)
            << json;
    }
}

// Writes each criterion as its word and reads it back, so the two functions must agree on the
// spelling.
TEST(RankCriterion, ReadsEachWordAndNoOther) {
    for (const rank_criterion criterion :
         {rank_criterion::aicc, rank_criterion::bic, rank_criterion::loo, rank_criterion::search}) {
        rank_criterion read = rank_criterion::search;
        EXPECT_TRUE(read_rank_criterion(criterion_word(criterion), read));
        EXPECT_EQ(read, criterion);
    }
    // The match is exact: other capitals, a shortened word, a trailing space and the empty word
    // are all refused.
    for (const char* word : {"", "AICc", "aic", "aicc ", "loo-rms", "Search"}) {
        rank_criterion read = rank_criterion::bic;
        EXPECT_FALSE(read_rank_criterion(word, read)) << word;
        // A refused word leaves the caller's criterion as it was, so a default set beforehand
        // survives.
        EXPECT_EQ(read, rank_criterion::bic);
    }
}

}  // namespace
}  // namespace curvfit
