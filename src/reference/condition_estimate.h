// SPDX-License-Identifier: MIT
// The condition number of a factorised design.
#pragma once

#include "reference/scaled_design.h"

namespace curvfit {

// The 2-norm condition number of R (of the factorised d) with each column scaled to length 1,
// by one-sided Jacobi rotations of its columns until they are orthogonal: their lengths are
// then the singular values. Infinity when a singular value is 0; 0 when no column is kept.
double condition_of(const scaled_design& d);

}  // namespace curvfit
