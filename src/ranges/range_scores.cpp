// SPDX-License-Identifier: MIT
// The model-selection scores of one range's least-squares fit.
#include "ranges/range_scores.h"

#include <cassert>
#include <limits>

namespace curvfit {
namespace {

sigma_kind sigma_kind_of(point_weights weights) {
    if (weights.sigma == nullptr) return sigma_kind::none;
    return weights.absolute_sigma ? sigma_kind::absolute : sigma_kind::relative;
}

}  // namespace

model_scores least_squares_scores(const least_squares_result& fit, point_weights weights) {
    constexpr double NOT_A_SCORE = std::numeric_limits<double>::quiet_NaN();
    if (!fit.ok) return {NOT_A_SCORE, NOT_A_SCORE, NOT_A_SCORE, NOT_A_SCORE};
    assert(fit.weighted == (weights.sigma != nullptr));
    assert(fit.leverages.size() == static_cast<std::size_t>(fit.point_count));
    const int point_count = static_cast<int>(fit.point_count);
    // A weighted fit's rms is sqrt(chi^2 / n), as the likelihood with sigmas takes it.
    const likelihood_input likelihood{
        point_count, fit.rank, fit.rms, sigma_kind_of(weights),
        weights.sigma == nullptr ? 0.0 : sigma_log_sum(weights.sigma, point_count)};
    model_scores scores{};
    scores.aicc = aicc_score(likelihood);
    scores.bic = bic_score(likelihood);
    scores.adjusted_r_squared =
        adjusted_r_squared(fit.r_squared, fit.r_squared_centred, point_count, fit.rank);
    scores.loo_rms =
        leave_one_out_rms(fit.residuals.data(), fit.leverages.data(), weights.sigma, point_count);
    return scores;
}

}  // namespace curvfit
