// SPDX-License-Identifier: MIT
// The model-selection scores of one range's least-squares fit, as the scan ranks the ranges by
// them.
#pragma once

#include "reference/least_squares.h"
#include "reference/model_scores.h"

namespace curvfit {

// The scores of fit, a least-squares fit weighed by weights (the same weights, sigma holding
// one per point of the fit): AICc and BIC of its likelihood, the kept powers counted as its
// coefficients, with every point weighing alike or, weighted, of its chi-square (relative
// sigmas, or absolute ones as weights say); the adjusted R^2 of its R^2 (centred or not as the
// fit's, weighted as the fit's); the exact leave-one-out RMS from its residuals and its
// leverages, in Y's units, a weighted fit's weighted by 1 / sigma^2. Every score is a NaN when
// the fit is not ok.
model_scores least_squares_scores(const least_squares_result& fit, point_weights weights);

}  // namespace curvfit
