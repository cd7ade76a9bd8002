// SPDX-License-Identifier: MIT
// The orthogonal factor Q1 of a factorised design and the hat diagonal.
#include "reference/orthogonal_factor.h"

#include <cstdint>

namespace curvfit {

void orthogonal_factor(const scaled_design& d, orthogonal_rows& q) {
    // The reflectors applied to e_k from the last to the first, all columns side by side, each
    // as reflect would. Reflectors after k leave e_k as it is: it is 0 in the rows they change.
    // The loops run over the places from i to the row's end (vector lanes); those from rank on
    // hold 0 and stay 0.
    const int n = d.rank;
    q.resize(d.rows);
    for (std::int64_t r = 0; r < d.rows; ++r) {
        for (int k = 0; k < MAX_TERMS; ++k) q[r][k] = r == k && k < n ? 1.0 : 0.0;
    }
    for (int i = n - 1; i >= 0; --i) {
        double t[MAX_TERMS] = {};
        for (int k = i; k < MAX_TERMS; ++k) t[k] = q[i][k];
        for (std::int64_t r = i + 1; r < d.rows; ++r) {
            const double v = d.a[r][i];
            for (int k = i; k < MAX_TERMS; ++k) t[k] += v * q[r][k];
        }
        for (int k = i; k < n; ++k) {
            t[k] *= d.tau[i];
            q[i][k] -= t[k];
        }
        for (int k = n; k < MAX_TERMS; ++k) t[k] = 0.0;
        for (std::int64_t r = i + 1; r < d.rows; ++r) {
            const double v = d.a[r][i];
            for (int k = i; k < MAX_TERMS; ++k) q[r][k] -= t[k] * v;
        }
    }
}

void hat_diagonal(const scaled_design& d, const orthogonal_rows& q, double* leverages) {
    for (std::int64_t r = 0; r < d.rows; ++r) {
        double sum = 0.0;
        for (int k = 0; k < d.rank; ++k) sum += q[r][k] * q[r][k];
        leverages[d.row_of[r]] = sum;
    }
}

}  // namespace curvfit
