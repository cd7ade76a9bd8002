// SPDX-License-Identifier: MIT
// The exact answers the statistics tests compare with (tests/statistics_cases.inc, made by
// tests/tools/statistics_cases.py from rational least squares and exact counts).
#pragma once

#include <limits>

namespace curvfit::statistics_cases {

inline constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
// The most points of a case (R's cars data set has 50).
inline constexpr int MAX_CASE_POINTS = 50;

// A least-squares fit and its scores: AICc and BIC with the variance's scale estimated and
// with the sigmas taken as absolute (without sigmas: all 1), the adjusted R^2 and the
// leave-one-out RMS from refitting without each point.
struct score_case {
    const char* name;
    int point_count;
    int kept_terms;
    double residuals[MAX_CASE_POINTS];
    double leverages[MAX_CASE_POINTS];
    double sigmas[MAX_CASE_POINTS];
    bool weighted;
    double residual_rms;  // sqrt(chi^2 / n)
    double sigma_log_sum;
    double aicc;
    double bic;
    double absolute_aicc;
    double absolute_bic;
    double r_squared;
    bool centred;
    double adjusted_r_squared;
    double loo_rms;
};

// P(at most runs runs) given the counts of each sign.
struct runs_case {
    int runs;
    int positives;
    int negatives;
    double p_too_few;
};

struct quantile_case {
    double probability;
    int degrees_of_freedom;
    double quantile;
};

// The covariance of an exact least-squares fit and the half-widths at one X.
struct interval_case {
    const char* name;
    int term_count;
    double covariance[9];
    double row[3];
    double residual_variance;  // s^2
    double level;
    int degrees_of_freedom;
    double confidence;
    double prediction;
};

#include "statistics_cases.inc"

}  // namespace curvfit::statistics_cases
