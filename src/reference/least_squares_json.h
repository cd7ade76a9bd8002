// SPDX-License-Identifier: MIT
// The least-squares fit as the JSON object both companions print.
#pragma once

#include <string>

#include "reference/least_squares.h"

namespace curvfit {

// {"coefficients": [...], "standard_errors": [...], "residual_sd": s, "rms": ...,
// "r_squared": ..., "r_squared_kind": "centred" | "uncentred", "rank": r, "condition": c,
// "warnings": [...]} on one line, the arrays in the order X^min_index..X^max_index, every
// number in the shortest form that reads back as the same double and an undefined figure
// (NaN or infinite) as null; null for a refused fit.
void append_least_squares_json(std::string& out, const least_squares_result& fit);

}  // namespace curvfit
