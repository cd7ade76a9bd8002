// SPDX-License-Identifier: MIT
// The least-squares fit as the JSON object both companions print.
#pragma once

#include <string>

#include "reference/least_squares.h"
#include "reference/model_scores.h"

namespace curvfit {

// {"coefficients": [...], "standard_errors": [...], "residual_sd": s, "rms": ...,
// "r_squared": ..., "r_squared_kind": "centred" | "uncentred", "rank": r, "condition": c,
// "warnings": [...], "covariance": [[...], ...]} on one line, the arrays in the order
// X^min_index..X^max_index (covariance a row per power, row j the covariances of
// coefficient j with each), every number in the shortest form that reads back as the same
// double and an undefined figure (NaN or infinite) as null; null for a refused fit. A fit
// weighted by sigmas adds "weighted": true and "absolute_sigma" after the covariance: its rms,
// residual_sd and r_squared are then of the residuals over their sigmas. With scores, "aicc",
// "bic", "adjusted_r_squared" and "loo_rms" follow (a weighted fit's of its chi-square).
void append_least_squares_json(std::string& out, const least_squares_result& fit,
                               const model_scores* scores = nullptr);

}  // namespace curvfit
