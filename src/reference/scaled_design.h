// SPDX-License-Identifier: MIT
// The least-squares design: the powers of X and Y scaled by powers of two to magnitudes near
// 1, in double for the factorisation and in double-double for the residuals.
#pragma once

#include <cstdint>

#include "fit/workspace.h"
#include "reference/double_double.h"
#include "reference/point_array.h"

namespace curvfit {

// The working record of one fit, sized to its points. Entries are held in working order: row
// i is the point row_of[i], column c the power index column_of[c]; the QR reorders them as it
// pivots.
struct scaled_design {
    std::int64_t rows;
    int columns;
    int min_index;                           // power j is X^(min_index + j)
    point_array<std::int64_t> row_of;        // the point held in working row i
    point_array<term_row<double>> a;         // QR in place: R above, reflectors below
    point_array<term_row<dd_number>> power;  // the scaled powers, kept by the QR
    point_array<double> b;                   // the scaled Y
    point_array<double> b_low;               // its low part (0 without sigmas)
    // The scaled powers again, column by column in working order (put_in_pivot_order makes
    // them), so that the residuals of every row are worked out side by side: the high parts
    // of working column c from entry 2 c rows on, their low parts from (2 c + 1) rows on.
    point_array<double> columns_by_column;
    int column_of[MAX_TERMS];  // the power index j of working column c
    double alpha[MAX_TERMS];   // R's diagonal
    double tau[MAX_TERMS];     // the reflectors' factors
    int rank;                  // the columns the QR kept, first in working order
    // Y was divided by 2^y_exponent and power j's column by 2^column_exponent[j], so a scaled
    // coefficient of power j times 2^(y_exponent - column_exponent[j]) is the coefficient.
    int y_exponent;
    int column_exponent[MAX_TERMS];
    // Y's own exponent before any weighting: residuals in Y's units are kept scaled by
    // 2^plain_y_exponent (y_exponent itself without sigmas).
    int plain_y_exponent;
    // With sigmas, each row and its Y are multiplied by 2^weight_exponent / sigma, and
    // sigma_share[p] = sigma_p / 2^weight_exponent (at least 1) gives point p's residual in
    // Y's units back from its weighted one. Empty without sigmas (weight_exponent 0).
    bool weighted;
    int weight_exponent;
    point_array<double> sigma_share;  // in the points' own order
};

// Fills d with the design of y ~ sum of c_j x^(min_index + j) over point_count points (at
// least 1, every X and Y finite, no X zero when min_index < 0, every sigma finite and above 0),
// rows and columns in the points' and powers' own order. Scaling by powers of two is exact and
// so is undoing it: X by 2^e with 2^e just above the largest |X| for positive powers and the
// smallest for negative ones, so that each power column's largest magnitude lies within 1/32
// to 4; then each column by a power of two near its length, and Y by one just above its
// largest magnitude. With sigma (nullptr: none) each row's powers and Y are first multiplied,
// in double-double, by 2^weight_exponent / sigma, at most 1.
void scale_design(const double* x, const double* y, const double* sigma, std::int64_t point_count,
                  int min_index, int max_index, scaled_design& d);

// Puts the scaled powers and Y in the working order the QR's pivoting left in row_of and
// column_of, so that the refinement reads them beside the factors; columns_by_column too.
void put_in_pivot_order(scaled_design& d);

// values[r] -= sum over the kept columns c of power(r, c) solution[c], for every working row r,
// in double-double (values[r] = high[r] + low[r]), the columns in working order, each row's
// operations in the same order as a row-by-row loop takes them; magnitude[r] += the sum of
// the terms' sizes |power(r, c) solution[c]| unless magnitude is nullptr.
void subtract_kept_columns(const scaled_design& d, const dd_number* solution, double* high,
                           double* low, double* magnitude);

// Undoes put_in_pivot_order and the QR: the scaled powers and Y back in the points' and
// powers' own order, and the design to factorise made from them again, as scale_design left it.
void put_in_point_order(scaled_design& d);

}  // namespace curvfit
