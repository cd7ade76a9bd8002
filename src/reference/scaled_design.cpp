// SPDX-License-Identifier: MIT
// The least-squares design, scaled exactly by powers of two.
#include "reference/scaled_design.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

#include "reference/magnitudes.h"

namespace curvfit {
namespace {

// The powers x^min_index..x^max_index of one point in double-double, x^k (k > 0) of large
// and x^k (k <= 0) of small (the point's X scaled for each), so that the residuals see the
// exact power to about 2^-100 rather than its rounding. Each power is the same product it
// would be alone (x^3 = x^2 x, x^4 = x^2 x^2, x^5 = x^4 x, x^-2 = x^-1 x^-1); the ones below
// are shared.
void powers_of_point(double large, double small, int min_index, int max_index, dd_number* power) {
    dd_number all[HIGHEST_INDEX - LOWEST_INDEX + 1] = {};  // all[k - LOWEST_INDEX]: x^k
    dd_number* const of = all - LOWEST_INDEX;              // of[k]: x^k
    if (max_index >= 1) of[1] = {large, 0.0};
    if (max_index >= 2) of[2] = dd_two_product(large, large);
    if (max_index >= 3) of[3] = dd_multiply(of[2], large);
    if (max_index >= 4) of[4] = dd_multiply(of[2], of[2]);
    if (max_index >= 5) of[5] = dd_multiply(of[4], large);
    if (min_index <= 0) of[0] = {1.0, 0.0};
    if (min_index <= -1) of[-1] = dd_reciprocal(small);
    if (min_index <= -2) of[-2] = dd_multiply(of[-1], of[-1]);
    for (int j = 0; j <= max_index - min_index; ++j) power[j] = of[min_index + j];
}

// The binary exponent of the 2-norm of each of the first terms columns of values (rows of
// MAX_TERMS), as length_of gives it, the columns side by side.
void column_length_exponents(const point_array<term_row<double>>& values, int terms,
                             int* exponents) {
    double largest[MAX_TERMS] = {};
    for (std::int64_t p = 0; p < values.size(); ++p) {
        for (int j = 0; j < terms; ++j) largest[j] = larger(largest[j], std::fabs(values[p][j]));
    }
    // A column of zeros or with an infinity has its largest magnitude as its length: its
    // sum, over a divisor of 1, is not used, so that the loop has no branch.
    bool plain[MAX_TERMS];
    double divisor[MAX_TERMS];
    for (int j = 0; j < terms; ++j) {
        plain[j] = largest[j] == 0.0 || !std::isfinite(largest[j]);
        divisor[j] = plain[j] ? 1.0 : largest[j];
    }
    double sum[MAX_TERMS] = {};
    for (std::int64_t p = 0; p < values.size(); ++p) {
        for (int j = 0; j < terms; ++j) {
            const double ratio = values[p][j] / divisor[j];
            sum[j] += ratio * ratio;
        }
    }
    for (int j = 0; j < terms; ++j) {
        exponents[j] = binary_exponent(plain[j] ? largest[j] : largest[j] * std::sqrt(sum[j]));
    }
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
    // The powers of each point, then each column scaled by a power of two near its length.
    for (std::int64_t p = 0; p < n; ++p) {
        powers_of_point(scaled_by(x[p], -large_exponent), scaled_by(x[p], -small_exponent),
                        min_index, max_index, d.power[p].data());
        for (int j = 0; j < terms; ++j) {
            if (d.weighted) d.power[p][j] = dd_multiply(d.power[p][j], weight[p]);
            d.a[p][j] = dd_value(d.power[p][j]);
        }
    }
    int length_exponent[MAX_TERMS];
    column_length_exponents(d.a, terms, length_exponent);
    for (int j = 0; j < terms; ++j) {
        const int k = min_index + j;
        d.column_exponent[j] = (k > 0 ? large_exponent : small_exponent) * k + length_exponent[j];
        d.column_of[j] = j;
    }
    // scaled_by is the product by 2^-c wherever that is a normal double, as it always is for
    // a length near 1: then each column's factor is made once.
    double factor[MAX_TERMS];
    bool by_factor = true;
    for (int j = 0; j < terms; ++j) {
        const int c = length_exponent[j];
        factor[j] = scaled_by(1.0, -c);
        by_factor = by_factor && -c >= -1022 && -c <= 1023;
    }
    for (std::int64_t p = 0; p < n; ++p) {
        for (int j = 0; j < terms; ++j) {
            const int c = length_exponent[j];
            const dd_number value = d.power[p][j];
            d.power[p][j] = by_factor
                                ? dd_number{value.high * factor[j], value.low * factor[j]}
                                : dd_number{scaled_by(value.high, -c), scaled_by(value.low, -c)};
            d.a[p][j] = dd_value(d.power[p][j]);
        }
    }
    scale_y(y, weight, d);
}

void put_in_pivot_order(scaled_design& d) {
    point_array<term_row<dd_number>> power(d.rows);
    point_array<double> b(d.rows);
    point_array<double> b_low(d.rows);
    for (int c = 0; c < d.columns; ++c) {
        d.column_high[c].resize(d.rows);
        d.column_low[c].resize(d.rows);
    }
    for (std::int64_t r = 0; r < d.rows; ++r) {
        const std::int64_t p = d.row_of[r];
        for (int c = 0; c < d.columns; ++c) {
            power[r][c] = d.power[p][d.column_of[c]];
            d.column_high[c][r] = power[r][c].high;
            d.column_low[c][r] = power[r][c].low;
        }
        b[r] = d.b[p];
        b_low[r] = d.b_low[p];
    }
    std::swap(d.power, power);
    std::swap(d.b, b);
    std::swap(d.b_low, b_low);
}

namespace {

// subtract_kept_columns, with the terms' sizes or without them.
template <bool with_magnitude>
void subtract_columns(const scaled_design& d, const dd_number* solution, double* high, double* low,
                      double* magnitude) {
    // Column by column over all rows: every row's operations are independent of the others',
    // so the loop over the rows runs in vector lanes, and each row still takes its columns in
    // order.
    const std::int64_t n = d.rows;
    for (int c = 0; c < d.rank; ++c) {
        const double* column_high = d.column_high[c].data();
        const double* column_low = d.column_low[c].data();
        const dd_number s = solution[c];
        for (std::int64_t r = 0; r < n; ++r) {
            const dd_number term = dd_multiply(dd_number{column_high[r], column_low[r]}, s);
            const dd_number value = dd_add(dd_number{high[r], low[r]}, dd_negated(term));
            high[r] = value.high;
            low[r] = value.low;
            if constexpr (with_magnitude) magnitude[r] += std::fabs(term.high);
        }
    }
}

}  // namespace

void subtract_kept_columns(const scaled_design& d, const dd_number* solution, double* high,
                           double* low, double* magnitude) {
    if (magnitude == nullptr) {
        subtract_columns<false>(d, solution, high, low, nullptr);
    } else {
        subtract_columns<true>(d, solution, high, low, magnitude);
    }
}

void put_in_point_order(scaled_design& d) {
    const point_array<term_row<dd_number>> power = d.power;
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
