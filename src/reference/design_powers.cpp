// SPDX-License-Identifier: MIT
// The powers of the least-squares design's points in double-double, and the binary exponents
// of its columns' lengths.
#include "reference/design_powers.h"

#include <cmath>
#include <cstdint>

#include "fit/kernel_hints.h"
#include "reference/magnitudes.h"

namespace curvfit {
namespace {

// The points' powers are worked out a block of points at a time, power by power, so that each
// power's loop over the points runs in vector lanes while the block stays in the cache.
constexpr std::int64_t POINT_BLOCK = 64;
constexpr int POWER_COUNT = HIGHEST_INDEX - LOWEST_INDEX + 1;

// The powers x^LOWEST_INDEX..x^HIGHEST_INDEX of a block of points in double-double, entry
// [k - LOWEST_INDEX][i] for x^k of point i; only those a range needs are filled in.
struct block_powers {
    double high[POWER_COUNT][POINT_BLOCK];
    double low[POWER_COUNT][POINT_BLOCK];
};

CURVFIT_ALWAYS_INLINE dd_number power_at(const block_powers& b, int k, std::int64_t i) {
    return {b.high[k - LOWEST_INDEX][i], b.low[k - LOWEST_INDEX][i]};
}

// x^k of the block's count points as power(i) gives it.
template <class power_of_point>
CURVFIT_ALWAYS_INLINE void fill_power(block_powers& b, int k, std::int64_t count,
                                      power_of_point power) {
    double* const high = b.high[k - LOWEST_INDEX];
    double* const low = b.low[k - LOWEST_INDEX];
    for (std::int64_t i = 0; i < count; ++i) {
        const dd_number value = power(i);
        high[i] = value.high;
        low[i] = value.low;
    }
}

// The powers x^min_index..x^max_index of count points in double-double, x^k (k > 0) of
// large[i] and x^k (k <= 0) of small[i] (the point's X scaled for each), so that the residuals
// see the exact power to about 2^-100 rather than its rounding. Each power is the same product
// it would be alone (x^3 = x^2 x, x^4 = x^2 x^2, x^5 = x^4 x, x^-2 = x^-1 x^-1); the ones below
// are shared, and those neither in the range nor below one in it are not worked out.
CURVFIT_ALWAYS_INLINE void powers_of_block(const double* large, const double* small,
                                           std::int64_t count, int min_index, int max_index,
                                           block_powers& b) {
    const auto wanted = [&](int k) { return min_index <= k && k <= max_index; };
    if (wanted(1))
        fill_power(b, 1, count, [&](std::int64_t i) { return dd_number{large[i], 0.0}; });
    if (max_index >= 2) {
        fill_power(b, 2, count, [&](std::int64_t i) { return dd_two_product(large[i], large[i]); });
    }
    if (wanted(3)) {
        fill_power(b, 3, count,
                   [&](std::int64_t i) { return dd_multiply(power_at(b, 2, i), large[i]); });
    }
    if (max_index >= 4) {
        fill_power(b, 4, count, [&](std::int64_t i) {
            return dd_multiply(power_at(b, 2, i), power_at(b, 2, i));
        });
    }
    if (wanted(5)) {
        fill_power(b, 5, count,
                   [&](std::int64_t i) { return dd_multiply(power_at(b, 4, i), large[i]); });
    }
    if (wanted(0)) fill_power(b, 0, count, [](std::int64_t) { return dd_number{1.0, 0.0}; });
    if (min_index <= -1) {
        fill_power(b, -1, count, [&](std::int64_t i) { return dd_reciprocal(small[i]); });
    }
    if (wanted(-2)) {
        fill_power(b, -2, count, [&](std::int64_t i) {
            return dd_multiply(power_at(b, -1, i), power_at(b, -1, i));
        });
    }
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

// The binary exponent of a column's 2-norm as column_length_exponents gives it, from the plain
// sum of its entries' squares (count of them), when that sum settles it; false when it does
// not. Both ways of working out the length are within (count + 6) 2^-52 of the exact length,
// relative: in column_length_exponents the quotients by the largest magnitude, their squares,
// the sum of count terms (at least 1, since one quotient is 1), the square root and the
// product each add at most a unit of 2^-53 per term, and the plain squares, their sum and its
// square root the same, as long as no square overflows and those that underflow move the sum
// by a negligible share: both hold for a sum from 2^-800 to 2^800 (which also keeps the
// largest magnitude and the length normal). So where sqrt(sum) lies farther than (count + 16)
// 2^-49 of itself, 8 times that, from each end of its binade, both lengths lie in the binade
// and have the same exponent; the roundings of the test itself only narrow it.
bool certain_length_exponent(double sum, std::int64_t count, int& exponent) {
    if (!(sum >= 0x1p-800 && sum <= 0x1p800)) return false;
    const double length = std::sqrt(sum);
    const int e = binary_exponent(length);
    const double margin = length * ((static_cast<double>(count) + 16.0) * 0x1p-49);
    exponent = e;
    return length - margin > scaled_by(1.0, e - 1) && length + margin < scaled_by(1.0, e);
}

// Multiplies the block's powers x^min_index..x^max_index of count points by their weights,
// dd_multiply(power, weight[i]): each weight's parts and its high part's split once for all its
// powers.
CURVFIT_ALWAYS_INLINE void weigh_block(const dd_number* weight, std::int64_t count, int min_index,
                                       int max_index, block_powers& b) {
    double weight_high[POINT_BLOCK];
    double weight_low[POINT_BLOCK];
    double halves_high[POINT_BLOCK];
    double halves_low[POINT_BLOCK];
    for (std::int64_t i = 0; i < count; ++i) {
        weight_high[i] = weight[i].high;
        weight_low[i] = weight[i].low;
        const dd_number halves = dd_split(weight[i].high);
        halves_high[i] = halves.high;
        halves_low[i] = halves.low;
    }
    for (int k = min_index; k <= max_index; ++k) {
        fill_power(b, k, count, [&](std::int64_t i) {
            const dd_number power = power_at(b, k, i);
            return dd_multiply_split(power, dd_split(power.high),
                                     dd_number{weight_high[i], weight_low[i]},
                                     dd_number{halves_high[i], halves_low[i]});
        });
    }
}

// fill_design_powers's powers, and sum with each column's sum of squares of the powers rounded
// to doubles. The wider clone computes each lane with the same IEEE operations, so every clone
// gives the same bits; where the build cannot dispatch at run time (the configure step
// decides), the plain build serves every CPU. A function of its own, declared nowhere else:
// Clang 14 drops the attribute from a function declared before in another namespace block.
#if defined(CURVFIT_HAVE_TARGET_CLONES)
__attribute__((target_clones("avx2", "default")))
#endif
void fill_powers(const double* x, int large_exponent, int small_exponent, const dd_number* weight,
                 int min_index, int max_index, scaled_design& d, double* sum) {
    const int terms = max_index - min_index + 1;
    for (int j = 0; j < terms; ++j) sum[j] = 0.0;
    block_powers b;
    for (std::int64_t first = 0; first < d.rows; first += POINT_BLOCK) {
        const std::int64_t count = d.rows - first < POINT_BLOCK ? d.rows - first : POINT_BLOCK;
        double large[POINT_BLOCK];
        double small[POINT_BLOCK];
        for (std::int64_t i = 0; i < count; ++i) {
            large[i] = scaled_by(x[first + i], -large_exponent);
            small[i] = scaled_by(x[first + i], -small_exponent);
        }
        powers_of_block(large, small, count, min_index, max_index, b);
        if (d.weighted) weigh_block(weight + first, count, min_index, max_index, b);
        // Each column's sum takes the points in order.
        for (int j = 0; j < terms; ++j) {
            const double* const high = b.high[min_index + j - LOWEST_INDEX];
            const double* const low = b.low[min_index + j - LOWEST_INDEX];
            double column_sum = sum[j];
            for (std::int64_t i = 0; i < count; ++i) {
                d.power[first + i][j] = {high[i], low[i]};
                const double value = high[i] + low[i];
                column_sum += value * value;
            }
            sum[j] = column_sum;
        }
    }
}

}  // namespace

void fill_design_powers(const double* x, int large_exponent, int small_exponent,
                        const dd_number* weight, int min_index, int max_index, scaled_design& d,
                        int* exponents) {
    double sum[MAX_TERMS];
    fill_powers(x, large_exponent, small_exponent, weight, min_index, max_index, d, sum);
    // From the columns' sums of squares where they settle it, else as length_of works it out.
    bool certain = true;
    for (int j = 0; j < d.columns; ++j) {
        certain = certain_length_exponent(sum[j], d.rows, exponents[j]) && certain;
    }
    if (certain) return;
    for (std::int64_t p = 0; p < d.rows; ++p) {
        for (int j = 0; j < d.columns; ++j) d.a[p][j] = dd_value(d.power[p][j]);
    }
    column_length_exponents(d.a, d.columns, exponents);
}

}  // namespace curvfit
