// SPDX-License-Identifier: MIT
// The condition number of the kept powers' design, and the digits it leaves the coefficients.
#pragma once

#include "reference/scaled_design.h"

namespace curvfit {

// The 2-norm condition number of R (of the factorised d) with each column scaled to length 1,
// by one-sided Jacobi rotations of its columns until they are orthogonal: their lengths are
// then the singular values. Infinity when a singular value is 0; 0 when no column is kept.
double condition_of(const scaled_design& d);

// 16 - log10(condition) rounded down, at least 0: the whole decimal digits coefficients keep
// against a change in the data's last digit. 16 for a NaN condition.
int reliable_digits_of(double condition);

}  // namespace curvfit
