// SPDX-License-Identifier: MIT
// The model-selection scores of one range's least-squares fit, as the scan ranks the ranges by
// them.
#pragma once

#include "reference/least_squares.h"
#include "reference/model_scores.h"

namespace curvfit {

// The scores of fit, the least-squares fit of its powers to the point_count points at x (1 to
// MAX_POINTS, as it was fitted): AICc and BIC of its likelihood with every point weighing
// alike, the kept powers counted as its coefficients; the adjusted R^2 of its R^2 (centred or
// not as the fit's); the exact leave-one-out RMS from its residuals and leverages. Every score
// is a NaN when the fit is not ok.
model_scores least_squares_scores(const double* x, int point_count,
                                  const least_squares_result& fit);

}  // namespace curvfit
