// SPDX-License-Identifier: MIT
// The orthogonal factor Q1 of a factorised design and the hat diagonal.
#include "reference/orthogonal_factor.h"

#include <cstdint>

namespace curvfit {

void orthogonal_factor(const scaled_design& d, orthogonal_rows& q) {
    // The reflectors applied to e_k from the last to the first, all columns side by side, each
    // as reflect would. Reflectors after k leave e_k as it is: it is 0 in the rows they change.
    const int n = d.rank;
    q.resize(d.rows);
    for (std::int64_t r = 0; r < d.rows; ++r) {
        for (int k = 0; k < n; ++k) q[r][k] = r == k ? 1.0 : 0.0;
    }
    for (int i = n - 1; i >= 0; --i) {
        double t[MAX_TERMS];
        for (int k = i; k < n; ++k) t[k] = q[i][k];
        for (std::int64_t r = i + 1; r < d.rows; ++r) {
            for (int k = i; k < n; ++k) t[k] += d.a[r][i] * q[r][k];
        }
        for (int k = i; k < n; ++k) {
            t[k] *= d.tau[i];
            q[i][k] -= t[k];
        }
        for (std::int64_t r = i + 1; r < d.rows; ++r) {
            for (int k = i; k < n; ++k) q[r][k] -= t[k] * d.a[r][i];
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
