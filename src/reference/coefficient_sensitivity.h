// SPDX-License-Identifier: MIT
// (A^T A)^-1 of the kept powers, and the digits the coefficients keep against the data's own
// rounding.
#pragma once

#include "reference/double_double.h"
#include "reference/orthogonal_factor.h"
#include "reference/scaled_design.h"

namespace curvfit {

// R^-1 of the factorised d, column by column: column[k][i] is entry i of R^-1 e_k, for i and
// k below the rank.
struct upper_inverse {
    double column[MAX_TERMS][MAX_TERMS];
};

// R^-1 of the factorised d, each column solved from R (solve_upper).
upper_inverse invert_upper(const scaled_design& d);

// inverse[c][i] := ((A^T A)^-1)_ci over the kept columns of the factorised d (working order,
// scaled units). Up to a condition number of 1e3 from R^-1 alone, to 12 digits or more; up
// to 1e5 refined from it by Newton's corrections with A^T A in double-double; beyond, from
// the refinement of A^T r = -e_c, column by column; both to a double's precision. Returns
// false when a refinement does not settle.
// root is invert_upper(d).
bool normal_inverse(const scaled_design& d, const upper_inverse& root, double condition,
                    double (*inverse)[MAX_TERMS]);

// The whole decimal digits (0 to 16) every kept coefficient keeps against a change of half a
// unit in the last place of each X and Y: for each coefficient the first-order componentwise
// bound |A+| (|b| + |dA| |x|) + |R^-1| |R^-T| |dA|^T |r| of its change, with |dA| the change
// of each power X^k that such a change of X makes (|k| half units), against its own size;
// the fewest digits of all. A+ is R^-1 Q1^T, with q the design's Q1 and root its R^-1
// (invert_upper). solution is the
// coefficients as returned (working order, scaled), residual the residuals of the refined
// solution (the points' own order, scaled): those of the minimum, not of its rounding.
int reliable_digits_of(const scaled_design& d, const orthogonal_rows& q, const upper_inverse& root,
                       const dd_number* solution, const double* residual);

}  // namespace curvfit
