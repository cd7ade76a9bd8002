// SPDX-License-Identifier: MIT
// Which power range explains the data best: the ranges of one data set ordered by a
// model-selection score of their least-squares fits, or by the search's own fits.
#pragma once

#include <vector>

#include "reference/model_scores.h"

namespace curvfit {

// What orders the ranges.
enum class rank_criterion {
    aicc,    // the least-squares fit's AICc, lowest first (the default)
    bic,     // its BIC, lowest first
    loo,     // its leave-one-out RMS, lowest first
    search,  // the search's fit: those within 1% of the Y range first, then by its RMS
};

// How the search ended on a range, as far as the ranking by the search asks.
enum class search_standing {
    fits,     // within 1% of the Y range
    no_fit,   // came back to an earlier simplex or ran to the iteration cap
    refused,  // the search refused the data for this range
};

// One range as the ranking sees it.
struct range_standing {
    int min_index;
    int term_count;  // the powers of the range
    // The least-squares fit exists; the four figures after it belong to it (ignored when not).
    bool least_squares_ok;
    int kept_terms;       // its powers with a coefficient (the rank)
    double residual_rms;  // its RMS (weighted: sqrt(chi^2 / n)), as likelihood_input takes it
    model_scores scores;
    search_standing search;
    double search_rms;  // RMS of (given Y - fitted Y) of the search's fit; NaN when refused
};

// Scores this close count as equal: two within SCORE_TIE * (|a| + |b| + point count) of each
// other. AICc and BIC carry a few units of 1e-16 of those magnitudes from the C library's log,
// so that no ranking hinges on how one library rounds them; and a difference of AICc or BIC
// below 1e-9 of them says nothing about the data (differences below 2 are held to be weak).
inline constexpr double SCORE_TIE = 1e-9;

struct range_ranking {
    std::vector<int> order;  // indices into the ranges, each once, the best first
    int best;                // order[0] when that range may be the best, else -1
};

// The ranges of one data set of point_count points, ordered by criterion:
//  1. Ranges that may be the best: fewer terms than points, and for aicc, bic and loo a
//     least-squares fit, for search a search that was not refused. By the score (aicc, bic,
//     loo), lowest first; a score within the SCORE_TIE of the lowest ties with it (loo, from
//     sqrt alone, ties only when equal), and ties go to fewer terms, then fewer kept terms,
//     then the lower RMS (at equal terms and kept terms AICc and BIC are in the order of the
//     RMS: compared without a log), then the lower MIN. By search: those that fit within 1%
//     first, then by the search's RMS (a NaN last), then fewer terms, then the lower MIN.
//     For aicc and bic, ranges whose score does not exist (AICc with n - K - 1 <= 0) come
//     after those with one, by fewer terms, fewer kept terms, the lower RMS, the lower MIN.
//  2. Ranges with as many terms as points or more (the curve can pass through every point),
//     by fewer terms, then the lower MIN (by search: by the search's RMS first): never the
//     best.
//  3. Ranges without a least-squares fit (for search: refused by the search), the same way.
// By search this is the order the scan has always shown.
// Each position is chosen afresh among the ranges left, as the best of them, so a tie never
// depends on the order the ranges came in. best is -1 when the first range is of groups 2
// or 3: then no range with fewer terms than points has a fit to judge.
range_ranking rank_ranges(const std::vector<range_standing>& ranges, int point_count,
                          rank_criterion criterion);

}  // namespace curvfit
