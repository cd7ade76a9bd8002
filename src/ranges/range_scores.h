// SPDX-License-Identifier: MIT
// The model-selection scores of one range's least-squares fit, as the scan ranks the ranges by
// them.
#pragma once

#include "ranges/hat_diagonal.h"
#include "reference/least_squares.h"
#include "reference/model_scores.h"

namespace curvfit {

// The scores of fit, the least-squares fit of its powers to the points whose powers columns
// holds: AICc and BIC of its likelihood with every point weighing
// alike, the kept powers counted as its coefficients; the adjusted R^2 of its R^2 (centred or
// not as the fit's); the exact leave-one-out RMS from its residuals and leverages. Every score
// is a NaN when the fit is not ok.
model_scores least_squares_scores(const power_columns& columns, const least_squares_result& fit);

}  // namespace curvfit
