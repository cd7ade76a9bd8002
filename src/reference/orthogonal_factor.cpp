// SPDX-License-Identifier: MIT
// The orthogonal factor Q1 of a factorised design and the hat diagonal.
#include "reference/orthogonal_factor.h"

#include <cstdint>

namespace curvfit {

// The wider clone, chosen at run time where the build can dispatch (the configure step
// decides), computes each vector lane with the same IEEE operations (no FMA, no contraction):
// every clone gives the same bits.
#if defined(CURVFIT_HAVE_TARGET_CLONES)
__attribute__((target_clones("avx2", "default")))
#endif
void orthogonal_factor(const scaled_design& d, orthogonal_rows& q) {
    // The reflectors applied to e_k from the last to the first, all columns side by side, each
    // as reflect would. Reflectors after k leave e_k as it is: it is 0 in the rows they change.
    // The passes over the rows run over every place of a row (vector lanes): a place k that
    // reflector i does not change (k below i - 1, or from the rank on) holds +0 in the rows
    // the pass reads and in t, so that its products are zeros and +0 - (+0 or -0) leaves +0
    // there. Each reflector's change of a row is followed, in the same pass, by the next
    // one's product with it (taken in the order reflect takes the rows).
    const int n = d.rank;
    q.assign(d.rows, term_row<double>{});
    for (int k = 0; k < n; ++k) q[k][k] = 1.0;  // the rank is at most the rows
    if (n == 0) return;
    double t[MAX_TERMS] = {};
    for (int k = n - 1; k < MAX_TERMS; ++k) t[k] = q[n - 1][k];
    for (std::int64_t r = n; r < d.rows; ++r) {
        const double v = d.a[r][n - 1];
        for (int k = n - 1; k < MAX_TERMS; ++k) t[k] += v * q[r][k];
    }
    for (int i = n - 1; i >= 0; --i) {
        for (int k = i; k < n; ++k) {
            t[k] *= d.tau[i];
            q[i][k] -= t[k];
        }
        for (int k = n; k < MAX_TERMS; ++k) t[k] = 0.0;
        // The next reflector, i - 1, reads the places from i - 1 on of rows i on. Place i - 1
        // of t is 0, so that its change of those rows' place i - 1 (0 there) changes nothing.
        double next[MAX_TERMS] = {};
        const int j = i > 0 ? i - 1 : 0;
        if (i > 0) {
            for (int k = j; k < MAX_TERMS; ++k) next[k] = q[j][k] + d.a[i][j] * q[i][k];
        }
        for (std::int64_t r = i + 1; r < d.rows; ++r) {
            const double v = d.a[r][i];
            const double w = d.a[r][j];
            // A row that neither reflector reads is passed over: its pass would add only zeros,
            // which change no entry but the sign of a 0 (and Q1's use is of magnitudes alone).
            if (v == 0.0 && w == 0.0) continue;
            for (int k = 0; k < MAX_TERMS; ++k) {
                q[r][k] -= t[k] * v;
                next[k] += w * q[r][k];
            }
        }
        for (int k = 0; k < MAX_TERMS; ++k) t[k] = next[k];
    }
}

void hat_diagonal(const scaled_design& d, const orthogonal_rows& q, double* leverages) {
    // Over every place of a row: those from the rank on hold +0, whose squares leave a sum of
    // squares as it is.
    for (std::int64_t r = 0; r < d.rows; ++r) {
        double sum = 0.0;
        for (int k = 0; k < MAX_TERMS; ++k) sum += q[r][k] * q[r][k];
        leverages[d.row_of[r]] = sum;
    }
}

}  // namespace curvfit
