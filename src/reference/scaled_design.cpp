// SPDX-License-Identifier: MIT
// The least-squares design, scaled exactly by powers of two.
#include "reference/scaled_design.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "reference/magnitudes.h"

namespace curvfit {
namespace {

// x^k in double-double for a scaled x, so that the residuals see the exact power to about
// 2^-100 rather than its rounding.
dd_number power_dd(double x, int k) {
    switch (k) {
        case 0:
            return {1.0, 0.0};
        case 1:
            return {x, 0.0};
        case -1:
            return dd_reciprocal(x);
        case -2: {
            const dd_number inverse = dd_reciprocal(x);
            return dd_multiply(inverse, inverse);
        }
        default:
            break;
    }
    const dd_number square = dd_two_product(x, x);
    if (k == 2) return square;
    if (k == 3) return dd_multiply(square, x);
    const dd_number fourth = dd_multiply(square, square);
    if (k == 4) return fourth;
    return dd_multiply(fourth, x);
}

}  // namespace

void scale_design(const double* x, const double* y, int point_count, int min_index, int max_index,
                  scaled_design& d) {
    assert(point_count >= 1 && point_count <= MAX_POINTS);
    const int n = point_count;
    const int terms = max_index - min_index + 1;
    double largest_x = 0.0;
    double smallest_x = std::numeric_limits<double>::infinity();
    double largest_y = 0.0;
    for (int p = 0; p < n; ++p) {
        largest_x = larger(largest_x, std::fabs(x[p]));
        smallest_x = smaller(smallest_x, std::fabs(x[p]));
        largest_y = larger(largest_y, std::fabs(y[p]));
    }
    const int large_exponent = binary_exponent(largest_x);
    const int small_exponent = binary_exponent(smallest_x);
    d.rows = n;
    d.columns = terms;
    d.min_index = min_index;
    d.y_exponent = binary_exponent(largest_y);
    for (int j = 0; j < terms; ++j) {
        const int k = min_index + j;
        const int e = k > 0 ? large_exponent : small_exponent;
        double column[MAX_POINTS];
        for (int p = 0; p < n; ++p) {
            d.power[p][j] = power_dd(scaled_by(x[p], -e), k);
            column[p] = dd_value(d.power[p][j]);
        }
        const int c = binary_exponent(length_of(column, 0, n));
        d.column_exponent[j] = e * k + c;
        for (int p = 0; p < n; ++p) {
            d.power[p][j] = {scaled_by(d.power[p][j].high, -c), scaled_by(d.power[p][j].low, -c)};
            d.a[p][j] = dd_value(d.power[p][j]);
        }
        d.column_of[j] = j;
    }
    for (int p = 0; p < n; ++p) {
        d.row_of[p] = p;
        d.b[p] = scaled_by(y[p], -d.y_exponent);
    }
}

void put_in_pivot_order(scaled_design& d) {
    dd_number power[MAX_POINTS][MAX_TERMS];
    double b[MAX_POINTS];
    for (int r = 0; r < d.rows; ++r) {
        for (int c = 0; c < d.columns; ++c) power[r][c] = d.power[d.row_of[r]][d.column_of[c]];
        b[r] = d.b[d.row_of[r]];
    }
    for (int r = 0; r < d.rows; ++r) {
        d.b[r] = b[r];
        for (int c = 0; c < d.columns; ++c) d.power[r][c] = power[r][c];
    }
}

void put_in_point_order(scaled_design& d) {
    dd_number power[MAX_POINTS][MAX_TERMS];
    double b[MAX_POINTS];
    for (int r = 0; r < d.rows; ++r) {
        for (int c = 0; c < d.columns; ++c) power[d.row_of[r]][d.column_of[c]] = d.power[r][c];
        b[d.row_of[r]] = d.b[r];
    }
    for (int p = 0; p < d.rows; ++p) {
        d.row_of[p] = p;
        d.b[p] = b[p];
        for (int j = 0; j < d.columns; ++j) {
            d.power[p][j] = power[p][j];
            d.a[p][j] = dd_value(power[p][j]);
        }
    }
    for (int j = 0; j < d.columns; ++j) d.column_of[j] = j;
}

}  // namespace curvfit
