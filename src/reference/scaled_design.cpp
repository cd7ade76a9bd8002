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

// A weight of 2^weight_exponent / sigma in double-double, for a sigma share of at least 1. Far
// beyond any sensible spread of sigmas the reciprocal's splitting would overflow: a weight
// that small is kept as a double (such a row adds nothing a double can hold to the sums), and
// an infinite share weighs 0.
dd_number weight_of(double share) {
    constexpr double LARGEST_EXACT_SHARE = 0x1p900;
    if (share <= LARGEST_EXACT_SHARE) return dd_reciprocal(share);
    return {1.0 / share, 0.0};
}

// Sizes d for n points and fills in its weights: sigma_share and weight[p] for each point.
void size_design(const double* sigma, std::int64_t n, scaled_design& d,
                 point_array<dd_number>& weight) {
    const std::int64_t size = n;
    d.rows = n;
    d.row_of.resize(size);
    d.a.resize(size);
    d.power.resize(size);
    d.b.resize(size);
    d.b_low.assign(size, 0.0);
    d.weighted = sigma != nullptr;
    d.weight_exponent = 0;
    d.sigma_share.clear();
    if (!d.weighted) return;
    double smallest = std::numeric_limits<double>::infinity();
    for (std::int64_t p = 0; p < n; ++p) smallest = smaller(smallest, sigma[p]);
    d.weight_exponent = binary_exponent(smallest) - 1;
    d.sigma_share.resize(size);
    weight.resize(size);
    for (std::int64_t p = 0; p < n; ++p) {
        d.sigma_share[p] = scaled_by(sigma[p], -d.weight_exponent);
        weight[p] = weight_of(d.sigma_share[p]);
    }
}

// The scaled Y: Y over 2^y_exponent just above its largest magnitude; with weights each Y
// times its weight in double-double, and that scaled again to a largest magnitude near 1.
void scale_y(const double* y, const point_array<dd_number>& weight, scaled_design& d) {
    const std::int64_t n = d.rows;
    double largest_y = 0.0;
    for (std::int64_t p = 0; p < n; ++p) largest_y = larger(largest_y, std::fabs(y[p]));
    d.y_exponent = binary_exponent(largest_y);
    d.plain_y_exponent = d.y_exponent;
    for (std::int64_t p = 0; p < n; ++p) {
        d.row_of[p] = p;
        d.b[p] = scaled_by(y[p], -d.y_exponent);
    }
    if (!d.weighted) return;
    double largest = 0.0;
    point_array<dd_number> weighted(n);
    for (std::int64_t p = 0; p < n; ++p) {
        weighted[p] = dd_multiply(weight[p], d.b[p]);
        largest = larger(largest, std::fabs(dd_value(weighted[p])));
    }
    const int e = binary_exponent(largest);
    d.y_exponent += e;
    for (std::int64_t p = 0; p < n; ++p) {
        d.b[p] = scaled_by(weighted[p].high, -e);
        d.b_low[p] = scaled_by(weighted[p].low, -e);
    }
}

}  // namespace

void scale_design(const double* x, const double* y, const double* sigma, std::int64_t point_count,
                  int min_index, int max_index, scaled_design& d) {
    assert(point_count >= 1);
    const std::int64_t n = point_count;
    const int terms = max_index - min_index + 1;
    point_array<dd_number> weight;
    size_design(sigma, n, d, weight);
    double largest_x = 0.0;
    double smallest_x = std::numeric_limits<double>::infinity();
    for (std::int64_t p = 0; p < n; ++p) {
        largest_x = larger(largest_x, std::fabs(x[p]));
        smallest_x = smaller(smallest_x, std::fabs(x[p]));
    }
    const int large_exponent = binary_exponent(largest_x);
    const int small_exponent = binary_exponent(smallest_x);
    d.columns = terms;
    d.min_index = min_index;
    point_array<double> column(n);
    for (int j = 0; j < terms; ++j) {
        const int k = min_index + j;
        const int e = k > 0 ? large_exponent : small_exponent;
        for (std::int64_t p = 0; p < n; ++p) {
            d.power[p][j] = power_dd(scaled_by(x[p], -e), k);
            if (d.weighted) d.power[p][j] = dd_multiply(d.power[p][j], weight[p]);
            column[p] = dd_value(d.power[p][j]);
        }
        const int c = binary_exponent(length_of(column.data(), 0, n));
        d.column_exponent[j] = e * k + c;
        for (std::int64_t p = 0; p < n; ++p) {
            d.power[p][j] = {scaled_by(d.power[p][j].high, -c), scaled_by(d.power[p][j].low, -c)};
            d.a[p][j] = dd_value(d.power[p][j]);
        }
        d.column_of[j] = j;
    }
    scale_y(y, weight, d);
}

void put_in_pivot_order(scaled_design& d) {
    const point_array<std::array<dd_number, MAX_TERMS>> power = d.power;
    const point_array<double> b = d.b;
    const point_array<double> b_low = d.b_low;
    for (std::int64_t r = 0; r < d.rows; ++r) {
        const std::int64_t p = d.row_of[r];
        for (int c = 0; c < d.columns; ++c) d.power[r][c] = power[p][d.column_of[c]];
        d.b[r] = b[p];
        d.b_low[r] = b_low[p];
    }
}

void put_in_point_order(scaled_design& d) {
    const point_array<std::array<dd_number, MAX_TERMS>> power = d.power;
    const point_array<double> b = d.b;
    const point_array<double> b_low = d.b_low;
    for (std::int64_t r = 0; r < d.rows; ++r) {
        const std::int64_t p = d.row_of[r];
        for (int c = 0; c < d.columns; ++c) d.power[p][d.column_of[c]] = power[r][c];
        d.b[p] = b[r];
        d.b_low[p] = b_low[r];
    }
    for (std::int64_t p = 0; p < d.rows; ++p) {
        d.row_of[p] = p;
        for (int j = 0; j < d.columns; ++j) d.a[p][j] = dd_value(d.power[p][j]);
    }
    for (int j = 0; j < d.columns; ++j) d.column_of[j] = j;
}

}  // namespace curvfit
