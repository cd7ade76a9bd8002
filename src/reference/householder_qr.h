// SPDX-License-Identifier: MIT
// Householder QR of the scaled design with row and column pivoting, and the products and
// solves with its factors that the refinement takes its corrections from.
#pragma once

#include "reference/scaled_design.h"

namespace curvfit {

// How the QR picks its next column.
enum class pivot_rule {
    longest,       // the longest remainder: the usual choice
    concentrated,  // the remainder most concentrated in one row: keeps rows of very different
                   // sizes apart when each power is large on other rows
};

// Householder QR of d.a in place, with column pivoting (by the rule) and row pivoting (the
// row with the largest entry of the pivot column first), which keeps rows of very different
// magnitude accurate each to its own scale. The powers j with left_out[j] take no part, nor
// does a column whose remainder is 0; the QR stops when only such columns are left, and d.rank
// says how many it kept. Whether a small remainder is dependence or merely small is for the
// caller to judge (column_dependence.h). Swaps rows and columns of d.a and records them in
// d.row_of and d.column_of; leaves d.power and d.b as they are.
void factorise(scaled_design& d, pivot_rule rule, const bool* left_out);

// Applies reflector k (k < rank) to values, d.rows of them in working row order.
void reflect(const scaled_design& d, int k, double* values);

// Applies reflectors 0, 1, .., rank - 1 in turn to values (Q^T values), as reflect would
// one by one, with the same bits, in one pass over the rows per reflector.
void reflect_forward(const scaled_design& d, double* values);

// Applies reflectors rank - 1, .., 1, 0 in turn to values (Q values), as reflect would.
void reflect_backward(const scaled_design& d, double* values);

// R's entry (i, j) for i <= j < rank.
inline double r_entry(const scaled_design& d, int i, int j) {
    return i == j ? d.alpha[i] : d.a[i][j];
}

// values[0..rank) := R^-1 values.
void solve_upper(const scaled_design& d, double* values);

// values[0..rank) := R^-T values.
void solve_upper_transposed(const scaled_design& d, double* values);

}  // namespace curvfit
