// SPDX-License-Identifier: MIT
// The ranges of one scan in the order a criterion ranks them, and the words that name the
// criteria on the command line and in the table.
#pragma once

#include <string_view>
#include <vector>

#include "ranges/range_scan.h"
#include "reference/range_ranking.h"

namespace curvfit {

// What the scan ranks its ranges by unless asked otherwise: the AICc of their least-squares
// fits, the criterion that weighs a better fit against the coefficients it spends and that
// stays sound on a few points.
inline constexpr rank_criterion DEFAULT_CRITERION = rank_criterion::aicc;

// The ranges of one scan ranked, best first.
struct scan_ranking {
    rank_criterion criterion;
    std::vector<int> order;  // indices into the results, each once, best first
    int best;                // the Best range (order[0]), or -1 when no range may be the best
};

// The results of one scan (all of one data set) ranked by criterion as
// rank_ranges orders them: ranges refused by the search have no least-squares fit for the
// scores, and by search the ranges the search fits within 1% come first, then by its RMS
// difference, and ranges not searched (data with more points than the search takes) come last
// as refused ones do. The order is the same whatever order the results came in.
scan_ranking rank_scan(const std::vector<range_result>& results, rank_criterion criterion);

// The score a criterion ranks a range by: its least-squares fit's AICc, BIC or leave-one-out
// RMS (NaN where it has none), or for search its search's RMS difference.
double ranking_score(const range_result& result, rank_criterion criterion);

// The order by the search alone (rank_scan by rank_criterion::search).
std::vector<int> rank_results(const std::vector<range_result>& results);

// The criterion a word of the command line names: aicc, bic, loo or search. False for any
// other word.
bool read_rank_criterion(std::string_view word, rank_criterion& criterion);

// The criterion's word on the command line and in JSON: "aicc", "bic", "loo", "search".
std::string_view criterion_word(rank_criterion criterion);

// The figure the criterion ranks by, as the table names it: "AICc", "BIC", "leave-one-out RMS",
// "search".
std::string_view criterion_title(rank_criterion criterion);

}  // namespace curvfit
