// SPDX-License-Identifier: MIT
// The pivoted Householder QR against the same factorisation written plainly (every remaining
// column's length worked out on its own at each step, each pass over the rows its own loop),
// bit for bit, signed zeros included, over many generated designs: every power range, with
// and without weights, fewer points than powers, powers left out, both pivoting rules,
// repeated X, X of zero and of minus zero.
#include "reference/householder_qr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "reference/magnitudes.h"
#include "reference/scaled_design.h"

namespace curvfit {
namespace {

// The QR as its contract describes it, one step at a time.
void plain_factorise(scaled_design& d, pivot_rule rule, const bool* left_out) {
    const int steps = d.rows < d.columns ? static_cast<int>(d.rows) : d.columns;
    d.rank = steps;
    for (int k = 0; k < steps; ++k) {
        int pivot = -1;
        double pivot_score = 0.0;
        double pivot_length = 0.0;
        for (int c = k; c < d.columns; ++c) {
            if (left_out[d.column_of[c]]) continue;
            std::vector<double> remainder;
            double largest = 0.0;
            for (std::int64_t r = k; r < d.rows; ++r) {
                remainder.push_back(d.a[r][c]);
                largest = larger(largest, std::fabs(d.a[r][c]));
            }
            const double length =
                length_of(remainder.data(), 0, static_cast<std::int64_t>(remainder.size()));
            if (!(length > 0.0) || !std::isfinite(length)) continue;
            const double score = rule == pivot_rule::longest ? length : largest / length;
            if (score > pivot_score) {
                pivot_score = score;
                pivot_length = length;
                pivot = c;
            }
        }
        if (pivot < 0) {
            d.rank = k;
            return;
        }
        for (std::int64_t r = 0; r < d.rows; ++r) std::swap(d.a[r][k], d.a[r][pivot]);
        std::swap(d.column_of[k], d.column_of[pivot]);
        std::int64_t pivot_row = k;
        for (std::int64_t r = k; r < d.rows; ++r) {
            if (std::fabs(d.a[r][k]) > std::fabs(d.a[pivot_row][k])) pivot_row = r;
        }
        for (int c = 0; c < d.columns; ++c) std::swap(d.a[k][c], d.a[pivot_row][c]);
        std::swap(d.row_of[k], d.row_of[pivot_row]);

        const double first = d.a[k][k];
        const double alpha = first < 0.0 ? pivot_length : -pivot_length;
        const double v_first = first - alpha;
        for (std::int64_t r = k + 1; r < d.rows; ++r) d.a[r][k] /= v_first;
        d.alpha[k] = alpha;
        d.tau[k] = -v_first / alpha;
        for (int c = k + 1; c < d.columns; ++c) {
            double t = d.a[k][c];
            for (std::int64_t r = k + 1; r < d.rows; ++r) t += d.a[r][k] * d.a[r][c];
            t *= d.tau[k];
            d.a[k][c] -= t;
            for (std::int64_t r = k + 1; r < d.rows; ++r) d.a[r][c] -= t * d.a[r][k];
        }
    }
}

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Where two factorisations of the same design differ, or "" when they agree in every bit.
std::string first_difference(const scaled_design& fast, const scaled_design& plain) {
    if (fast.rank != plain.rank) return "rank";
    for (int c = 0; c < fast.columns; ++c) {
        if (fast.column_of[c] != plain.column_of[c]) return "column_of " + std::to_string(c);
    }
    for (int k = 0; k < fast.rank; ++k) {
        if (!same_bits(fast.alpha[k], plain.alpha[k])) return "alpha " + std::to_string(k);
        if (!same_bits(fast.tau[k], plain.tau[k])) return "tau " + std::to_string(k);
    }
    for (std::int64_t r = 0; r < fast.rows; ++r) {
        if (fast.row_of[r] != plain.row_of[r]) return "row_of " + std::to_string(r);
        for (int c = 0; c < MAX_TERMS; ++c) {
            if (!same_bits(fast.a[r][c], plain.a[r][c])) {
                return "a " + std::to_string(r) + " " + std::to_string(c);
            }
        }
    }
    return "";
}

// Generated points: X of a few kinds (spread, clustered, repeated, with zeros of either sign),
// Y from a curve and noise, sigmas over several decades.
struct generated_points {
    std::vector<double> x, y, sigma;
};

generated_points generate(std::mt19937_64& random, std::int64_t count, int kind) {
    const auto unit = [&random] { return static_cast<double>(random() >> 11) * 0x1p-53; };
    generated_points points;
    for (std::int64_t p = 0; p < count; ++p) {
        double x = 0.0;
        if (kind == 0) x = 0.5 + 3.5 * unit();
        if (kind == 1) x = (unit() - 0.5) * 1e3;
        if (kind == 2) x = 1.0 + 1e-6 * unit();
        if (kind == 3) x = std::floor(4.0 * unit()) - 1.5;  // few distinct values
        if (kind == 4) x = p % 5 == 0 ? (p % 10 == 0 ? 0.0 : -0.0) : unit() * 8.0 - 4.0;
        points.x.push_back(x);
        points.y.push_back(std::sin(x) + 1e-3 * (unit() - 0.5));
        points.sigma.push_back(std::exp2(12.0 * unit() - 6.0));
    }
    return points;
}

TEST(HouseholderQr, AgreesBitForBitWithThePlainFactorisation) {
    std::mt19937_64 random(20261226);
    const std::int64_t counts[] = {1, 2, 3, 5, 8, 9, 17, 100};
    int designs = 0;
    for (const std::int64_t count : counts) {
        for (int kind = 0; kind < 5; ++kind) {
            const generated_points points = generate(random, count, kind);
            for (int min_index = LOWEST_INDEX; min_index <= HIGHEST_INDEX; ++min_index) {
                for (int max_index = min_index; max_index <= HIGHEST_INDEX; ++max_index) {
                    const bool has_zero = kind == 4;
                    if (has_zero && min_index < 0) continue;
                    for (int case_number = 0; case_number < 4; ++case_number) {
                        const bool weighted = case_number % 2 == 1;
                        const pivot_rule rule =
                            case_number < 2 ? pivot_rule::longest : pivot_rule::concentrated;
                        bool left_out[MAX_TERMS] = {};
                        if (case_number == 3 && max_index > min_index) left_out[1] = true;
                        scaled_design fast;
                        scale_design(points.x.data(), points.y.data(),
                                     weighted ? points.sigma.data() : nullptr, count, min_index,
                                     max_index, fast);
                        scaled_design plain = fast;
                        factorise(fast, rule, left_out);
                        plain_factorise(plain, rule, left_out);
                        EXPECT_EQ(first_difference(fast, plain), "")
                            << count << " points of kind " << kind << ", powers " << min_index
                            << ".." << max_index << ", case " << case_number;
                        ++designs;
                    }
                }
            }
        }
    }
    EXPECT_GT(designs, 1000);
}

}  // namespace
}  // namespace curvfit
