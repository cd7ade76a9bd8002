// SPDX-License-Identifier: MIT
// The model-selection scores of one range's least-squares fit.
#include "ranges/range_scores.h"

#include <limits>

namespace curvfit {

model_scores least_squares_scores(const power_columns& columns, const least_squares_result& fit) {
    constexpr double NOT_A_SCORE = std::numeric_limits<double>::quiet_NaN();
    if (!fit.ok) return {NOT_A_SCORE, NOT_A_SCORE, NOT_A_SCORE, NOT_A_SCORE};
    const int point_count = columns.point_count;
    const likelihood_input likelihood{point_count, fit.rank, fit.rms, sigma_kind::none, 0.0};
    double leverages[MAX_POINTS];
    hat_diagonal(columns, fit, leverages);
    model_scores scores{};
    scores.aicc = aicc_score(likelihood);
    scores.bic = bic_score(likelihood);
    scores.adjusted_r_squared =
        adjusted_r_squared(fit.r_squared, fit.r_squared_centred, point_count, fit.rank);
    scores.loo_rms = leave_one_out_rms(&fit.residuals[0], leverages, nullptr, point_count);
    return scores;
}

}  // namespace curvfit
