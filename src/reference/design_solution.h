// SPDX-License-Identifier: MIT
// The least-squares solution of a scaled design: factorised by either pivoting rule, refined,
// and with powers left out where double-double cannot resolve the residuals of them all.
#pragma once

#include "reference/double_double.h"
#include "reference/scaled_design.h"

namespace curvfit {

// What the factorisation and refinement of a design reached.
struct solve_outcome {
    bool converged;  // the refinement settled
    bool resolved;   // double-double resolves the residuals (check_residuals)
    bool dropped;    // powers were left out because their residuals were not resolved
    double upper;    // the sum of squares with all its rounding, scaled units
    // The 2-norm condition number of the whole design, every power's column scaled to length
    // 1 (of as many powers as there are points, when there are fewer).
    double condition;
};

// Factorises d (as scale_design left it) and refines the solution of the kept powers into
// solution[0..d.rank) (in working column order), their residuals into residual (in the
// points' own order). A power is left out only when it depends on the powers before it in
// pivot order to within the precision of the data (column_dependence.h), or when the
// residuals of a solution with it cannot be resolved. The usual pivoting first; when its
// solution does not settle or its residuals are not resolved, the other rule too, and the
// solution whose sum of squares is smallest even with all its rounding is kept, with its
// factorised design in d.
solve_outcome solve_least_squares(scaled_design& d, dd_number* solution, double* residual);

}  // namespace curvfit
