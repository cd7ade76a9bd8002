// SPDX-License-Identifier: MIT
// Exact weighted least squares of small integer data, for tests: the normal equations in
// 128-bit integers, solved by Cramer's rule, so every figure is a ratio of exact integers.
#pragma once

#include <cassert>
#include <cstdint>
#include <numeric>
#include <vector>

namespace curvfit::testing {

using wide = __int128;

// Integer points with integer sigmas (1 for an unweighted fit), and a range of non-negative
// powers of at most 3 terms: small enough that no determinant leaves 128 bits.
struct integer_data {
    std::vector<long long> x;
    std::vector<long long> y;
    std::vector<long long> sigma;
    int min_index;
    int max_index;
};

// The exact weighted fit, each figure rounded once from its exact ratio into a long double.
struct exact_fit {
    std::vector<long double> coefficients;
    std::vector<std::vector<long double>> unscaled_covariance;  // (A^T W A)^-1
    std::vector<long double> leverages;  // diagonal of W^1/2 A (...) A^T W^1/2
    std::vector<long double> residuals;  // y - model
    long double chi_square;              // sum (residual / sigma)^2
};

inline wide power_of(long long x, int k) {
    wide value = 1;
    for (int i = 0; i < k; ++i) value *= x;
    return value;
}

inline wide determinant(const std::vector<std::vector<wide>>& m) {
    const std::size_t n = m.size();
    if (n == 1) return m[0][0];
    if (n == 2) return m[0][0] * m[1][1] - m[0][1] * m[1][0];
    assert(n == 3);
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The cofactor matrix's transpose: adj(M) with M adj(M) = det(M) I.
inline std::vector<std::vector<wide>> adjugate(const std::vector<std::vector<wide>>& m) {
    const std::size_t n = m.size();
    std::vector<std::vector<wide>> adj(n, std::vector<wide>(n));
    if (n == 1) {
        adj[0][0] = 1;
        return adj;
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            std::vector<std::vector<wide>> minor;
            for (std::size_t r = 0; r < n; ++r) {
                if (r == j) continue;
                std::vector<wide> row;
                for (std::size_t c = 0; c < n; ++c) {
                    if (c != i) row.push_back(m[r][c]);
                }
                minor.push_back(row);
            }
            adj[i][j] = ((i + j) % 2 == 0 ? 1 : -1) * determinant(minor);
        }
    }
    return adj;
}

// With L the least common multiple of the sigma^2, M = L A^T W A and v = L A^T W y are integer;
// c = adj(M) v / det(M), (A^T W A)^-1 = L adj(M) / det(M), and h_i = (L / sigma_i^2) a_i^T
// adj(M) a_i / det(M).
inline exact_fit solve_exactly(const integer_data& data) {
    const std::size_t n = data.x.size();
    const auto terms = static_cast<std::size_t>(data.max_index - data.min_index + 1);
    long long lcm = 1;
    for (long long s : data.sigma) lcm = std::lcm(lcm, s * s);
    std::vector<wide> weight(n);
    for (std::size_t i = 0; i < n; ++i) weight[i] = lcm / (data.sigma[i] * data.sigma[i]);
    std::vector<std::vector<wide>> row(n, std::vector<wide>(terms));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < terms; ++j) {
            row[i][j] = power_of(data.x[i], data.min_index + static_cast<int>(j));
        }
    }
    std::vector<std::vector<wide>> m(terms, std::vector<wide>(terms, 0));
    std::vector<wide> v(terms, 0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < terms; ++j) {
            v[j] += weight[i] * row[i][j] * data.y[i];
            for (std::size_t k = 0; k < terms; ++k) m[j][k] += weight[i] * row[i][j] * row[i][k];
        }
    }
    const wide det = determinant(m);
    const std::vector<std::vector<wide>> adj = adjugate(m);
    exact_fit fit;
    std::vector<wide> numerator(terms, 0);  // det(M) c
    for (std::size_t j = 0; j < terms; ++j) {
        for (std::size_t k = 0; k < terms; ++k) numerator[j] += adj[j][k] * v[k];
        fit.coefficients.push_back(static_cast<long double>(numerator[j]) /
                                   static_cast<long double>(det));
    }
    fit.unscaled_covariance.assign(terms, std::vector<long double>(terms));
    for (std::size_t j = 0; j < terms; ++j) {
        for (std::size_t k = 0; k < terms; ++k) {
            fit.unscaled_covariance[j][k] =
                static_cast<long double>(lcm * adj[j][k]) / static_cast<long double>(det);
        }
    }
    fit.chi_square = 0.0L;
    for (std::size_t i = 0; i < n; ++i) {
        wide quadratic = 0;               // a_i^T adj(M) a_i
        wide residual = det * data.y[i];  // det(M) (y_i - model_i)
        for (std::size_t j = 0; j < terms; ++j) {
            residual -= row[i][j] * numerator[j];
            for (std::size_t k = 0; k < terms; ++k) quadratic += row[i][j] * adj[j][k] * row[i][k];
        }
        fit.leverages.push_back(static_cast<long double>(weight[i] * quadratic) /
                                static_cast<long double>(det));
        const long double r = static_cast<long double>(residual) / static_cast<long double>(det);
        fit.residuals.push_back(r);
        const auto s = static_cast<long double>(data.sigma[i]);
        fit.chi_square += (r / s) * (r / s);
    }
    return fit;
}

}  // namespace curvfit::testing
