// SPDX-License-Identifier: MIT
// Iterative refinement in double-double of a least-squares solution from the design's QR.
#pragma once

#include "reference/double_double.h"
#include "reference/scaled_design.h"

namespace curvfit {

// Iterative refinement of the augmented system r + A x = b, A^T r = c over the kept columns
// of the factorised design d (b in working row order, in double-double), c = 0, or c =
// -e_unit_column for unit_column >= 0 (then x = (A^T A)^-1 e_unit_column), with the residuals of
// both equations, the residual r and the solution x all in double-double, each correction from the
// QR. The solution is kept to twice a double's precision because some designs (rows of very
// different sizes) reach their minimum only through coefficients whose large terms cancel beyond a
// double's digits. Stops when a step changes nothing, or is at most settled_share of the
// largest coefficient, or steps shrinking by a steady ratio predict that the next one would
// be, or when steps have reached the rounding of the residuals. Fills solution[0..rank)
// and returns whether the solution settled.
bool refine(const scaled_design& d, const dd_number* b, int unit_column, double settled_share,
            dd_number* solution);

}  // namespace curvfit
