// SPDX-License-Identifier: MIT
// The leverages of a least-squares fit, from a Householder QR of its kept powers.
#include "ranges/hat_diagonal.h"

#include <cassert>
#include <cmath>

#include "fit/exact_power.h"

namespace curvfit {
namespace {

// The kept powers' columns, each scaled to a largest magnitude of 1.
struct kept_design {
    int rows;
    int columns;
    double a[MAX_TERMS][MAX_POINTS];  // column-major: a[c][p]
};

// The power k of every X, with X first scaled by a power of two near its largest magnitude
// (k > 0) or its smallest (k < 0): a factor 2^-ek on the whole column, so no power of a
// finite X overflows.
void fill_column(const double* x, int point_count, int k, double* column) {
    int exponent = 0;
    if (k != 0) {
        double pick = std::fabs(x[0]);
        for (int p = 1; p < point_count; ++p) {
            const double size = std::fabs(x[p]);
            pick = k > 0 ? std::fmax(pick, size) : std::fmin(pick, size);
        }
        if (pick > 0.0 && std::isfinite(pick)) std::frexp(pick, &exponent);
    }
    double largest = 0.0;
    for (int p = 0; p < point_count; ++p) {
        column[p] = exact_power(std::ldexp(x[p], -exponent), k);
        largest = std::fmax(largest, std::fabs(column[p]));
    }
    if (largest > 0.0) {
        for (int p = 0; p < point_count; ++p) column[p] /= largest;
    }
}

// Householder reflector c of the factorisation, stored in d.a[c][c..rows) with its factor in
// tau[c], applied to values (rows of them).
void apply_reflector(const kept_design& d, const double* tau, int c, double* values) {
    double dot = 0.0;
    for (int p = c; p < d.rows; ++p) dot += d.a[c][p] * values[p];
    const double factor = tau[c] * dot;
    for (int p = c; p < d.rows; ++p) values[p] -= factor * d.a[c][p];
}

// Factorises d in place: reflector c leaves column c with zeros below row c. Columns the fit
// kept are independent, so no pivoting is needed; a column that is 0 by its remainder gets
// no reflector (tau 0).
void factorise(kept_design& d, double* tau) {
    for (int c = 0; c < d.columns; ++c) {
        double* v = d.a[c];
        double norm_square = 0.0;
        for (int p = c; p < d.rows; ++p) norm_square += v[p] * v[p];
        const double norm = std::sqrt(norm_square);
        tau[c] = 0.0;
        if (norm == 0.0) continue;
        // v = column - alpha e_c with alpha of the opposite sign, so nothing cancels.
        const double alpha = v[c] > 0.0 ? -norm : norm;
        v[c] -= alpha;
        double v_square = 0.0;
        for (int p = c; p < d.rows; ++p) v_square += v[p] * v[p];
        tau[c] = 2.0 / v_square;
        for (int later = c + 1; later < d.columns; ++later) apply_reflector(d, tau, c, d.a[later]);
    }
}

}  // namespace

void fill_power_columns(const double* x, int point_count, power_columns& columns) {
    assert(point_count >= 1 && point_count <= MAX_POINTS);
    columns.point_count = point_count;
    for (int k = LOWEST_INDEX; k <= HIGHEST_INDEX; ++k) {
        fill_column(x, point_count, k, columns.column[k - LOWEST_INDEX]);
    }
}

void hat_diagonal(const power_columns& columns, const least_squares_result& fit,
                  double* leverages) {
    const int point_count = columns.point_count;
    assert(fit.ok && point_count >= 1 && point_count <= MAX_POINTS);
    kept_design d;
    d.rows = point_count;
    d.columns = 0;
    for (int j = 0; j < fit.term_count; ++j) {
        if (!fit.kept[j]) continue;
        const double* power = columns.column[fit.min_index + j - LOWEST_INDEX];
        double* column = d.a[d.columns++];
        for (int p = 0; p < point_count; ++p) column[p] = power[p];
    }
    double tau[MAX_TERMS];
    factorise(d, tau);
    for (int p = 0; p < point_count; ++p) leverages[p] = 0.0;
    // Q's first columns, Q e_c = H_0 H_1 ... H_(c) e_c: a point's leverage is its row's
    // squared length in them.
    double column[MAX_POINTS];
    for (int c = 0; c < d.columns; ++c) {
        if (tau[c] == 0.0) continue;
        for (int p = 0; p < point_count; ++p) column[p] = p == c ? 1.0 : 0.0;
        for (int r = c; r >= 0; --r) apply_reflector(d, tau, r, column);
        for (int p = 0; p < point_count; ++p) leverages[p] += column[p] * column[p];
    }
}

}  // namespace curvfit
