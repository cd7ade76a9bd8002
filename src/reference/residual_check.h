// SPDX-License-Identifier: MIT
// The residuals of a least-squares solution, and whether double-double resolves them.
#pragma once

#include "reference/double_double.h"
#include "reference/scaled_design.h"

namespace curvfit {

// How well double-double resolves the residuals of a solution.
struct residual_check {
    bool resolved;  // rounding moves the sum of squares by less than it matters
    double upper;   // the sum of squares plus what rounding can add to it (scaled units)
    double sum;     // the sum of squares (scaled units)
};

// The residuals b - A x of the solution (of the kept columns of d, in working order) into
// residual, in the points' own order, computed in double-double from the scaled powers, and
// whether they are resolved: whether the rounding of that arithmetic moves their sum of
// squares by less than a small share of it or than a double's rounding of the data does.
residual_check check_residuals(const scaled_design& d, const dd_number* solution, double* residual);

// The coefficients returned for the solution (working order, scaled): each rounded to a
// double, and those whose terms are below half a unit of the sum of the terms' sizes at every
// point set to 0 when that leaves the sum of squares no larger, so that exact data fitted
// exactly give their exact coefficients. Their residuals go into residual, as
// check_residuals gives them.
void round_solution(const scaled_design& d, const dd_number* solution, dd_number* returned,
                    double* residual);

// The residuals y - model of the solution (working order, scaled) of a weighted design in Y's
// units, each scaled by 2^-plain_y_exponent, in the points' own order: each weighted residual,
// in double-double as check_residuals works it out, times its point's sigma share.
void residuals_in_y_units(const scaled_design& d, const dd_number* solution, double* residual);

}  // namespace curvfit
