// SPDX-License-Identifier: MIT
// Model-selection scores of a least-squares fit.
#include "reference/model_scores.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace curvfit {
namespace {

// log(2 pi), rounded to the nearest double: a constant, so that its bits come from no library.
constexpr double LOG_TWO_PI = 1.8378770664093454835606594728112353;

constexpr double NOT_A_SCORE = std::numeric_limits<double>::quiet_NaN();

}  // namespace

int estimated_parameter_count(const likelihood_input& fit) {
    return fit.sigmas == sigma_kind::absolute ? fit.kept_terms : fit.kept_terms + 1;
}

double minus_two_log_likelihood(const likelihood_input& fit) {
    assert(fit.point_count >= 1 && fit.kept_terms >= 0);
    const double count = fit.point_count;
    if (fit.sigmas == sigma_kind::absolute) {
        // chi^2 = n rms^2, which may overflow to +infinity: the fit is then infinitely unlikely.
        const double chi_square = count * (fit.residual_rms * fit.residual_rms);
        return chi_square + count * LOG_TWO_PI + fit.sigma_log_sum;
    }
    // n log(sigma^2) as 2 n log(rms): the RMS is finite where its square may not be.
    const double log_variance = 2.0 * std::log(fit.residual_rms);
    return count * (LOG_TWO_PI + 1.0 + log_variance) + fit.sigma_log_sum;
}

double aicc_score(const likelihood_input& fit) {
    const int parameters = estimated_parameter_count(fit);
    const int spare = fit.point_count - parameters - 1;
    if (spare <= 0) return NOT_A_SCORE;
    const double k = parameters;
    return minus_two_log_likelihood(fit) + 2.0 * k + 2.0 * k * (k + 1.0) / spare;
}

double bic_score(const likelihood_input& fit) {
    const double k = estimated_parameter_count(fit);
    return minus_two_log_likelihood(fit) + k * std::log(static_cast<double>(fit.point_count));
}

double sigma_log_sum(const double* sigmas, int point_count) {
    double sum = 0.0;
    for (int p = 0; p < point_count; ++p) sum += 2.0 * std::log(std::fabs(sigmas[p]));
    return sum;
}

double adjusted_r_squared(double r_squared, bool centred, int point_count, int kept_terms) {
    const int freedom = point_count - kept_terms;
    if (freedom <= 0) return NOT_A_SCORE;
    const double about = point_count - (centred ? 1 : 0);
    return 1.0 - (1.0 - r_squared) * (about / freedom);
}

double leave_one_out_rms(const double* residuals, const double* leverages, const double* sigmas,
                         int point_count) {
    assert(point_count >= 1);
    // Each point's prediction error and, relative to the smallest sigma, its weight's square
    // root; both scaled to at most 1 before squaring, so that nothing overflows on the way.
    double largest_error = 0.0;
    double smallest_sigma = std::numeric_limits<double>::infinity();
    for (int p = 0; p < point_count; ++p) {
        if (std::isnan(residuals[p])) return NOT_A_SCORE;
        const double remaining = 1.0 - leverages[p];
        if (!(remaining > LEVERAGE_ONE_MARGIN)) {
            return std::isnan(remaining) ? NOT_A_SCORE : std::numeric_limits<double>::infinity();
        }
        largest_error = std::fmax(largest_error, std::fabs(residuals[p] / remaining));
        if (sigmas != nullptr) smallest_sigma = std::fmin(smallest_sigma, std::fabs(sigmas[p]));
    }
    if (largest_error == 0.0 || !std::isfinite(largest_error)) return largest_error;
    double error_sum = 0.0;
    double weight_sum = 0.0;
    for (int p = 0; p < point_count; ++p) {
        const double share = residuals[p] / (1.0 - leverages[p]) / largest_error;
        const double weight_root = sigmas == nullptr ? 1.0 : smallest_sigma / std::fabs(sigmas[p]);
        const double weighted = share * weight_root;
        error_sum += weighted * weighted;
        weight_sum += weight_root * weight_root;
    }
    return largest_error * std::sqrt(error_sum / weight_sum);
}

}  // namespace curvfit
