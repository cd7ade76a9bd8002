// SPDX-License-Identifier: MIT
// The orthogonal factor of a factorised design, and the hat matrix's diagonal it gives.
#pragma once

#include "reference/point_array.h"
#include "reference/scaled_design.h"

namespace curvfit {

// The first rank columns of the QR's orthogonal factor, Q1: row r (working order) holds
// entry r of Q1 e_k in place k, for k < rank, and +0 in the places from the rank on.
using orthogonal_rows = point_array<term_row<double>>;

// q := Q1 of the factorised d, from its reflectors.
void orthogonal_factor(const scaled_design& d, orthogonal_rows& q);

// leverages[p] := the hat matrix's diagonal entry of point p (the points' own order): the
// squared length of point p's row of Q1, H = Q1 Q1^T being A (A^T A)^-1 A^T of the kept
// columns. Each is accurate to a few units of a double's rounding.
void hat_diagonal(const scaled_design& d, const orthogonal_rows& q, double* leverages);

}  // namespace curvfit
