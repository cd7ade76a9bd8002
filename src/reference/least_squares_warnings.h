// SPDX-License-Identifier: MIT
// The least-squares fit's warnings and refusals in words a user reads, the same in every
// companion and in every output form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reference/least_squares.h"

namespace curvfit {

// One sentence, without a line end or a final full stop, for each condition the fit flags, in
// this order: dependent powers left out, as many terms as points or more, a condition above
// ILL_CONDITIONED, a refinement that did not settle, a coefficient beyond the double range.
// Empty when the fit has none of them, or is refused.
std::vector<std::string> least_squares_warnings(const least_squares_result& fit);

// The same warnings in a few words each, for a picture's line (at most about 60 characters).
std::vector<std::string> least_squares_short_warnings(const least_squares_result& fit);

// Why a refused fit has no figures, as one sentence without a full stop ("" for none).
std::string least_squares_refusal_text(least_squares_refusal refusal);

// The note for points the reader left out: "1 point with X = 0 left out, as curvfit leaves it
// out", "3 points with X = 0 left out, as curvfit leaves them out" (count >= 1).
std::string left_out_text(std::int64_t count);

// The powers of the fit as the warnings name them: "X^m..X^n", or "X^m" for one power.
std::string powers_text(int min_index, int max_index);

}  // namespace curvfit
