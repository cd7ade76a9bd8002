// SPDX-License-Identifier: MIT
// Model-selection scores of a least-squares fit: how well a set of powers explains the data
// against how many coefficients it spends, by the information criteria AICc and BIC, the
// adjusted R^2 and the leave-one-out prediction error.
#pragma once

namespace curvfit {

// How per-point standard deviations sigma_i enter a fit's likelihood.
enum class sigma_kind {
    none,      // no sigmas: every point has the same unknown standard deviation
    relative,  // the sigmas weigh the points (1 / sigma_i^2); their common scale is estimated
    absolute,  // the sigmas are the points' standard deviations as they stand
};

// What the information criteria need of one least-squares fit of point_count points.
struct likelihood_input {
    int point_count;  // n >= 1
    int kept_terms;   // k >= 0: the powers with a fitted coefficient (the rank of the design)
    // sqrt(RSS / n), RSS the sum of squared residuals; with sigmas sqrt(chi^2 / n), chi^2 the
    // sum of (residual_i / sigma_i)^2. An RMS rather than the sum itself, so that residuals
    // near 1e300 give a finite figure where their sum of squares would overflow.
    double residual_rms;
    sigma_kind sigmas;
    // The sum over the points of log(sigma_i^2) (sigma_log_sum below); 0 without sigmas.
    double sigma_log_sum;
};

// The scores of one fit; a score that does not exist for the fit is a NaN.
struct model_scores {
    double aicc;
    double bic;
    double adjusted_r_squared;
    double loo_rms;
};

// The conventions, as R documents logLik, AIC and BIC for lm and Burnham & Anderson define
// AICc:
//   log L = -(n/2) (log(2 pi) + 1 + log(sigma^2)), sigma^2 = RSS / n, the maximum-likelihood
//           variance (not RSS / (n - k)), with every additive constant kept.
//   With relative sigmas: sigma_i^2 = sigma^2 * s_i^2, sigma^2 = chi^2 / n, and log L loses
//           (1/2) sum log(s_i^2) (R's lm with weights = 1 / s_i^2).
//   With absolute sigmas: log L = -(1/2) (chi^2 + n log(2 pi) + sum log(sigma_i^2)).
//   K, the number of estimated parameters: k coefficients, plus the variance's scale unless
//           the sigmas are absolute (R counts it: AIC(lm(...)) uses k + 1).
//   AIC = -2 log L + 2 K;  AICc = AIC + 2 K (K + 1) / (n - K - 1);  BIC = -2 log L + K log n.
// statsmodels' OLS counts K = k (not the variance), so its aic is ours minus 2 and its bic
// ours minus log n; differences between fits of the same data, which is all a ranking uses,
// agree for AIC and BIC.
//
// Bits: the scores go through the C library's log (once for the RMS, once for n, once per
// sigma), which is not correctly rounded on every system: the last bit or two of a score may
// differ between C libraries. A ranking must treat scores that close as equal
// (range_ranking.h does).

// -2 log L as above. An RMS of 0 gives -infinity (a fit through every point is infinitely
// likely), an infinite RMS +infinity, a NaN a NaN.
double minus_two_log_likelihood(const likelihood_input& fit);

// K as above: kept_terms, plus 1 unless the sigmas are absolute.
int estimated_parameter_count(const likelihood_input& fit);

// AICc as above; a NaN when n - K - 1 <= 0 (too few points beyond the parameters for the
// correction to exist).
double aicc_score(const likelihood_input& fit);

// BIC as above.
double bic_score(const likelihood_input& fit);

// sum over p < point_count of log(sigmas[p]^2), added in point order, each as 2 log|sigma|.
// A sigma of 0 gives -infinity, a NaN or an infinity a NaN or +infinity, as log gives them.
double sigma_log_sum(const double* sigmas, int point_count);

// 1 - (1 - r_squared) (n - c) / (n - k), c = 1 when r_squared is centred (X^0 among the
// powers: about the mean Y) and 0 when uncentred (about 0), as R's summary.lm and statsmodels
// adjust it; k the kept terms. A NaN when n - k <= 0 (no degree of freedom left) or when
// r_squared is a NaN.
double adjusted_r_squared(double r_squared, bool centred, int point_count, int kept_terms);

// The points whose leverage is this close to 1 or closer count as leverage 1: the hat
// diagonal of a least-squares fit carries rounding of a few units of 1e-16 times the point
// count, and a true leverage below 1 - 1e-12 is a point that the fit without it predicts
// 1e12 times worse than its residual, which no rounding fakes.
inline constexpr double LEVERAGE_ONE_MARGIN = 1e-12;

// The exact leave-one-out RMS of a least-squares fit: the RMS over the points of
// residuals[p] / (1 - leverages[p]), which is y_p minus the prediction at x_p of the same
// powers fitted to every other point (leverages[p] the diagonal of the hat matrix, residuals
// y - fitted of the fit to every point). With sigmas (nullptr: none) the fit is the weighted
// one, leverages are those of the weighted hat matrix, and the mean is weighted by
// 1 / sigma_p^2, so the figure stays in Y's units and does not change with the sigmas' scale.
// A point of leverage 1 (within LEVERAGE_ONE_MARGIN) cannot be predicted without itself
// (without it the powers are not determined): the figure is then +infinity. The squares are
// summed relative to the largest, so the figure overflows only when it is itself beyond the
// doubles. point_count >= 1.
double leave_one_out_rms(const double* residuals, const double* leverages, const double* sigmas,
                         int point_count);

}  // namespace curvfit
