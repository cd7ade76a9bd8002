// SPDX-License-Identifier: MIT
// The ranges of one scan ranked by a criterion.
#include "ranges/scan_ranking.h"

#include <cassert>
#include <cstddef>

namespace curvfit {
namespace {

// Ranks a scan by reducing each range_result to a range_standing, passing the standings to
// rank_ranges and returning its order together with the criterion. The standings are built in the
// order of the results, so the indices that come back address the results directly. The CRITERIA
// table serves both to read a criterion's word and to print its names. A new criterion needs a row
// there, and a case in ranking_score unless it ranks by the search's RMS difference.
search_standing standing_of(range_verdict verdict) {
    switch (verdict) {
        case range_verdict::fits:
            return search_standing::fits;
        case range_verdict::came_back:
        case range_verdict::iteration_cap:
            return search_standing::no_fit;
        // A range not searched has no search to rank it by, as one refused.
        case range_verdict::not_searched:
        case range_verdict::refused:
            break;
    }
    return search_standing::refused;
}

range_standing standing_of(const range_result& result) {
    range_standing standing{};
    standing.min_index = result.range.min_index;
    standing.term_count = result.term_count;
    standing.least_squares_ok = result.least_squares.ok;
    // The rank, not the term count, is what the fit spends: with 4 powers and one left out as
    // dependent, kept_terms is 3 while term_count stays 4.
    standing.kept_terms = result.least_squares.rank;
    standing.residual_rms = result.least_squares.rms;
    standing.scores = result.scores;
    standing.search = standing_of(result.verdict);
    standing.search_rms = result.rms_difference;
    return standing;
}

struct criterion_names {
    rank_criterion criterion;
    std::string_view word;
    std::string_view title;
};

constexpr criterion_names CRITERIA[] = {
    {rank_criterion::aicc, "aicc", "AICc"},
    {rank_criterion::bic, "bic", "BIC"},
    {rank_criterion::loo, "loo", "leave-one-out RMS"},
    {rank_criterion::search, "search", "search"},
};

// The reference is into a constant table with static lifetime, so the views taken from it stay
// valid. Where asserts are compiled out, a value without a row gets the first row.
const criterion_names& names_of(rank_criterion criterion) {
    for (const criterion_names& names : CRITERIA) {
        if (names.criterion == criterion) return names;
    }
    assert(false && "every criterion has its names");
    return CRITERIA[0];
}

}  // namespace

scan_ranking rank_scan(const std::vector<range_result>& results, rank_criterion criterion) {
    std::vector<range_standing> standings;
    standings.reserve(results.size());
    for (const range_result& result : results) standings.push_back(standing_of(result));
    // One data set lies behind all the results, so the first one's point count holds for each. An
    // empty scan passes 0, because front() needs an element.
    range_ranking ranking =
        rank_ranges(standings, results.empty() ? 0 : results.front().point_count, criterion);
    return {criterion, std::move(ranking.order), ranking.best};
}

double ranking_score(const range_result& result, rank_criterion criterion) {
    switch (criterion) {
        case rank_criterion::aicc:
            return result.scores.aicc;
        case rank_criterion::bic:
            return result.scores.bic;
        case rank_criterion::loo:
            return result.scores.loo_rms;
        case rank_criterion::search:
            break;
    }
    return result.rms_difference;
}

std::vector<int> rank_results(const std::vector<range_result>& results) {
    return rank_scan(results, rank_criterion::search).order;
}

// The match is exact, case included: "aicc" is found, "AICc" is not. On false, criterion keeps the
// value the caller gave it.
bool read_rank_criterion(std::string_view word, rank_criterion& criterion) {
    for (const criterion_names& names : CRITERIA) {
        if (names.word == word) {
            criterion = names.criterion;
            return true;
        }
    }
    return false;
}

std::string_view criterion_word(rank_criterion criterion) {
    return names_of(criterion).word;
}

std::string_view criterion_title(rank_criterion criterion) {
    return names_of(criterion).title;
}

}  // namespace curvfit
