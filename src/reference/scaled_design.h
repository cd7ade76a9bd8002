// SPDX-License-Identifier: MIT
// The least-squares design: the powers of X and Y scaled by powers of two to magnitudes near
// 1, in double for the factorisation and in double-double for the residuals.
#pragma once

#include "fit/workspace.h"
#include "reference/double_double.h"

namespace curvfit {

// The working record of one fit. Entries are held in working order: row i is the point
// row_of[i], column c the power index column_of[c]; the QR reorders them as it pivots.
struct scaled_design {
    int rows;
    int columns;
    int min_index;                           // power index j is the power X^(min_index + j)
    int row_of[MAX_POINTS];                  // the point held in working row i
    double a[MAX_POINTS][MAX_TERMS];         // QR in place: R above, reflector vectors below
    dd_number power[MAX_POINTS][MAX_TERMS];  // the scaled powers, unchanged by the QR
    double b[MAX_POINTS];                    // the scaled Y
    int column_of[MAX_TERMS];                // the power index j of working column c
    double alpha[MAX_TERMS];                 // R's diagonal
    double tau[MAX_TERMS];                   // the reflectors' factors
    int rank;                                // the columns the QR kept, first in working order
    // Y was divided by 2^y_exponent and power j's column by 2^column_exponent[j], so a scaled
    // coefficient of power j times 2^(y_exponent - column_exponent[j]) is the coefficient.
    int y_exponent;
    int column_exponent[MAX_TERMS];
};

// Fills d with the design of y ~ sum of c_j x^(min_index + j) over point_count points (1 to
// MAX_POINTS, every X and Y finite, no X zero when min_index < 0), rows and columns in the
// points' and powers' own order. Scaling by powers of two is exact and so is undoing it: X by
// 2^e with 2^e just above the largest |X| for positive powers and the smallest for negative
// ones, so that each power column's largest magnitude lies within 1/32 to 4; then each column
// by a power of two near its length, and Y by one just above its largest magnitude.
void scale_design(const double* x, const double* y, int point_count, int min_index, int max_index,
                  scaled_design& d);

// Puts the scaled powers and Y in the working order the QR's pivoting left in row_of and
// column_of, so that the refinement reads them beside the factors.
void put_in_pivot_order(scaled_design& d);

// Undoes put_in_pivot_order and the QR: the scaled powers and Y back in the points' and
// powers' own order, and the design to factorise made from them again, as scale_design left it.
void put_in_point_order(scaled_design& d);

}  // namespace curvfit
