// SPDX-License-Identifier: MIT
// The least-squares design, scaled exactly by powers of two.
#include "reference/scaled_design.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

#include "fit/kernel_hints.h"
#include "reference/design_powers.h"
#include "reference/magnitudes.h"

namespace curvfit {
namespace {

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
    d.row_of.resize(size, for_overwrite);
    d.a.resize(size);
    d.power.resize(size);
    d.b.resize(size, for_overwrite);
    d.b_low.assign(size, 0.0);
    d.weighted = sigma != nullptr;
    d.weight_exponent = 0;
    d.sigma_share.clear();
    if (!d.weighted) return;
    double smallest = std::numeric_limits<double>::infinity();
    for (std::int64_t p = 0; p < n; ++p) smallest = smaller(smallest, sigma[p]);
    d.weight_exponent = binary_exponent(smallest) - 1;
    d.sigma_share.resize(size, for_overwrite);
    weight.resize(size, for_overwrite);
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
    point_array<dd_number> weighted(n, for_overwrite);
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
// Divides each power column by 2^length_exponent[j] in d.power, and d.a the powers rounded.
// The wider clone gives the same bits (as subtract_columns says).
#if defined(CURVFIT_HAVE_TARGET_CLONES)
__attribute__((target_clones("avx2", "default")))
#endif
void scale_columns(const int* length_exponent, scaled_design& d) {
    // scaled_by is the product by 2^-c wherever that is a normal double, as it always is for
    // a length near 1: then each column's factor is made once. The places beyond the columns
    // (zeros, and not used) are multiplied by 1, so that every row's loop is the same.
    double factor[MAX_TERMS];
    bool by_factor = true;
    for (int j = 0; j < MAX_TERMS; ++j) {
        const int c = j < d.columns ? length_exponent[j] : 0;
        factor[j] = scaled_by(1.0, -c);
        by_factor = by_factor && -c >= -1022 && -c <= 1023;
    }
    for (std::int64_t p = 0; by_factor && p < d.rows; ++p) {
        term_row<dd_number>& power = d.power[p];
        term_row<double>& a = d.a[p];
        for (int j = 0; j < MAX_TERMS; ++j) {
            power[j] = {power[j].high * factor[j], power[j].low * factor[j]};
            a[j] = power[j].high + power[j].low;
        }
    }
    for (std::int64_t p = 0; !by_factor && p < d.rows; ++p) {
        for (int j = 0; j < d.columns; ++j) {
            const int c = length_exponent[j];
            const dd_number value = d.power[p][j];
            d.power[p][j] = {scaled_by(value.high, -c), scaled_by(value.low, -c)};
            d.a[p][j] = dd_value(d.power[p][j]);
        }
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
    int length_exponent[MAX_TERMS];
    fill_design_powers(x, large_exponent, small_exponent, weight.data(), min_index, max_index, d,
                       length_exponent);
    for (int j = 0; j < terms; ++j) {
        const int k = min_index + j;
        d.column_exponent[j] = (k > 0 ? large_exponent : small_exponent) * k + length_exponent[j];
        d.column_of[j] = j;
    }
    scale_columns(length_exponent, d);
    scale_y(y, weight, d);
}

void put_in_pivot_order(scaled_design& d) {
    const std::int64_t n = d.rows;
    point_array<term_row<dd_number>> power(n, for_overwrite);
    point_array<double> b(n, for_overwrite);
    point_array<double> b_low(n, for_overwrite);
    d.columns_by_column.resize(2 * d.columns * n, for_overwrite);
    // The arrays' starts once, since the stores into them could otherwise be into d itself.
    const term_row<dd_number>* const point_powers = d.power.data();
    const std::int64_t* const row_of = d.row_of.data();
    double* const columns = d.columns_by_column.data();
    const int column_count = d.columns;
    int column_of[MAX_TERMS];
    for (int c = 0; c < column_count; ++c) column_of[c] = d.column_of[c];
    for (std::int64_t r = 0; r < n; ++r) {
        const term_row<dd_number>& from = point_powers[row_of[r]];
        term_row<dd_number>& to = power[r];
        for (int c = 0; c < column_count; ++c) {
            to[c] = from[column_of[c]];
            columns[2 * c * n + r] = to[c].high;
            columns[(2 * c + 1) * n + r] = to[c].low;
        }
        for (int c = column_count; c < MAX_TERMS; ++c) to[c] = {0.0, 0.0};
        b[r] = d.b[row_of[r]];
        b_low[r] = d.b_low[row_of[r]];
    }
    std::swap(d.power, power);
    std::swap(d.b, b);
    std::swap(d.b_low, b_low);
}

namespace {

// high[r] + low[r] -= column[r] s, for n rows, and magnitude[r] += the term's size unless
// magnitude is nullptr; the column's high and low parts side by side as column_high and
// column_low, and each row's operations those of dd_add(value, dd_negated(dd_multiply(power,
// s))).
template <bool with_magnitude>
CURVFIT_ALWAYS_INLINE void subtract_column(const double* column_high, const double* column_low,
                                           dd_number s, std::int64_t n, double* high, double* low,
                                           double* magnitude) {
    // The loop over the rows runs in vector lanes: every row's operations are independent of
    // the others'.
    if (s.low == 0.0) {
        // A coefficient rounded to a double, as the check of the returned coefficients has:
        // dd_multiply(power, s) then gives the bits of the product by the double s.high. It
        // adds power.high s.low (a zero) to power.low s.high before the sum with the
        // product's error e; the zero changes that term only when both are zeros, and then
        // e + term is e or +0 either way, since e is never -0 (its first partial sum is a
        // difference of two products of the same sign, which is +0 when it is zero, and a sum
        // is -0 only when both its terms are).
        for (std::int64_t r = 0; r < n; ++r) {
            const dd_number term = dd_multiply(dd_number{column_high[r], column_low[r]}, s.high);
            const dd_number value = dd_add(dd_number{high[r], low[r]}, dd_negated(term));
            high[r] = value.high;
            low[r] = value.low;
            if constexpr (with_magnitude) magnitude[r] += std::fabs(term.high);
        }
        return;
    }
    for (std::int64_t r = 0; r < n; ++r) {
        const dd_number term = dd_multiply(dd_number{column_high[r], column_low[r]}, s);
        const dd_number value = dd_add(dd_number{high[r], low[r]}, dd_negated(term));
        high[r] = value.high;
        low[r] = value.low;
        if constexpr (with_magnitude) magnitude[r] += std::fabs(term.high);
    }
}

// subtract_kept_columns over the columns of rank columns_by_column holds for rows rows. The
// wider clone computes each lane with the same IEEE operations, so every clone gives the same
// bits; where the build cannot dispatch at run time (the configure step decides), the plain
// build serves every CPU. A function of its own, declared nowhere else: Clang 14 drops the
// attribute from a function declared before in another namespace block.
#if defined(CURVFIT_HAVE_TARGET_CLONES)
__attribute__((target_clones("avx2", "default")))
#endif
void subtract_columns(const double* columns, int rank, std::int64_t rows,
                      const dd_number* solution, double* high, double* low, double* magnitude) {
    const std::int64_t n = rows;
    for (int c = 0; c < rank; ++c) {
        const double* const column_high = columns + 2 * c * n;
        if (magnitude == nullptr) {
            subtract_column<false>(column_high, column_high + n, solution[c], n, high, low,
                                   nullptr);
        } else {
            subtract_column<true>(column_high, column_high + n, solution[c], n, high, low,
                                  magnitude);
        }
    }
}

}  // namespace

void subtract_kept_columns(const scaled_design& d, const dd_number* solution, double* high,
                           double* low, double* magnitude) {
    subtract_columns(d.columns_by_column.data(), d.rank, d.rows, solution, high, low, magnitude);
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
