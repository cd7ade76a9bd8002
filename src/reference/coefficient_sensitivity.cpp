// SPDX-License-Identifier: MIT
// (A^T A)^-1 and the componentwise sensitivity of the coefficients.
#include "reference/coefficient_sensitivity.h"

#include <cmath>
#include <cstdint>

#include "reference/householder_qr.h"
#include "reference/magnitudes.h"
#include "reference/refinement.h"

namespace curvfit {
namespace {

// Up to this condition number (A^T A)^-1 comes from R^-1 alone, to 12 digits or more.
constexpr double PLAIN_INVERSE_CONDITION = 1e3;
// (A^T A)^-1 is wanted to a double's precision, not beyond.
constexpr double INVERSE_SETTLED_SHARE = 0x1p-56;
// Up to this condition number (A^T A)^-1 is refined in the normal equations' own space, whose
// steps gain about 16 - 2 log10(condition) digits each; beyond it column by column through
// the augmented system, whose steps gain 16 - log10(condition).
constexpr double GRAM_INVERSE_CONDITION = 1e5;
// Newton steps for (A^T A)^-1 before it is judged not to settle: up to the condition above,
// 2 or 3 settle it.
constexpr int MAX_GRAM_STEPS = 8;
// The data's own rounding: half a unit in the last place.
constexpr double DATA_ROUNDING = 0.5 * DOUBLE_EPSILON;
// The most digits a coefficient can keep, a double's 16.
constexpr int MOST_DIGITS = 16;

// The whole digits d (0 to MOST_DIGITS) with error <= 10^-d size.
int digits_within(double error, double size) {
    if (!(size > 0.0)) return MOST_DIGITS;
    double share = error / size;
    int digits = 0;
    while (digits < MOST_DIGITS && share * 10.0 <= 1.0) {
        share *= 10.0;
        ++digits;
    }
    return digits;
}

// inverse := R^-1 R^-T, from the QR alone (root its R^-1).
void plain_inverse(const scaled_design& d, const double (*root)[MAX_TERMS],
                   double (*inverse)[MAX_TERMS]) {
    // Entry (c, i) of R^-1 R^-T is row c of R^-1 times row i, summed in the order of k: the
    // entries of a row of the inverse side by side, over every place (vector lanes; those
    // from the rank on are not kept).
    for (int c = 0; c < d.rank; ++c) {
        double sum[MAX_TERMS] = {};
        for (int k = 0; k < d.rank; ++k) {
            for (int i = 0; i < MAX_TERMS; ++i) sum[i] += root[k][c] * root[k][i];
        }
        for (int i = 0; i < d.rank; ++i) inverse[c][i] = sum[i];
    }
}

// Refines inverse (R^-1 R^-T to start with) towards (A^T A)^-1 by Newton's corrections
// inverse += R^-1 R^-T (I - A^T A inverse), with A^T A and the misfit in double-double: each
// step shrinks the error by about condition^2 times a double's rounding. Returns whether it
// settled to INVERSE_SETTLED_SHARE of each column's largest entry.
bool refine_by_gram(const scaled_design& d, double (*inverse)[MAX_TERMS]) {
    const int n = d.rank;
    dd_number gram[MAX_TERMS][MAX_TERMS];  // every entry's sum in one pass over the rows
    for (int i = 0; i < n; ++i) {
        for (int k = i; k < n; ++k) gram[i][k] = {0.0, 0.0};
    }
    for (std::int64_t r = 0; r < d.rows; ++r) {
        dd_number halves[MAX_TERMS];  // each power's split, once for all its products
        for (int i = 0; i < n; ++i) halves[i] = dd_split(d.power[r][i].high);
        for (int i = 0; i < n; ++i) {
            for (int k = i; k < n; ++k) {
                const dd_number product =
                    dd_multiply_split(d.power[r][i], halves[i], d.power[r][k], halves[k]);
                gram[i][k] = dd_add(gram[i][k], product);
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < i; ++k) gram[i][k] = gram[k][i];
    }
    dd_number refined[MAX_TERMS][MAX_TERMS];  // kept beyond a double, so that steps can shrink
    for (int c = 0; c < n; ++c) {
        for (int i = 0; i < n; ++i) refined[c][i] = {inverse[c][i], 0.0};
    }
    bool settled = false;
    for (int step = 0; step < MAX_GRAM_STEPS && !settled; ++step) {
        settled = true;
        for (int c = 0; c < n; ++c) {
            double misfit[MAX_TERMS];  // column c of I - A^T A inverse
            double largest = 0.0;
            // Every entry's sum over k side by side (each in the order of k), so that their
            // chains of dependent operations overlap.
            dd_number sums[MAX_TERMS];
            for (int i = 0; i < n; ++i) sums[i] = {i == c ? 1.0 : 0.0, 0.0};
            for (int k = 0; k < n; ++k) {
                for (int i = 0; i < n; ++i) {
                    sums[i] = dd_add(sums[i], dd_negated(dd_multiply(gram[i][k], refined[c][k])));
                }
            }
            for (int i = 0; i < n; ++i) {
                misfit[i] = dd_value(sums[i]);
                largest = larger(largest, std::fabs(refined[c][i].high));
            }
            solve_upper_transposed(d, misfit);
            solve_upper(d, misfit);
            double largest_step = 0.0;
            for (int i = 0; i < n; ++i) {
                refined[c][i] = dd_add(refined[c][i], misfit[i]);
                largest_step = larger(largest_step, std::fabs(misfit[i]));
            }
            settled = settled && largest_step <= INVERSE_SETTLED_SHARE * largest;
        }
    }
    for (int c = 0; c < n; ++c) {
        for (int i = 0; i < n; ++i) inverse[c][i] = dd_value(refined[c][i]);
    }
    return settled;
}

}  // namespace

upper_inverse invert_upper(const scaled_design& d) {
    // Each column k of R^-1 solved as solve_upper solves R x = e_k, all columns side by side:
    // solved[i][k] is entry i of column k, every place k in the same order of operations.
    const int n = d.rank;
    double solved[MAX_TERMS][MAX_TERMS];
    for (int i = n - 1; i >= 0; --i) {
        double sum[MAX_TERMS];
        for (int k = 0; k < MAX_TERMS; ++k) sum[k] = i == k ? 1.0 : 0.0;
        for (int j = i + 1; j < n; ++j) {
            const double entry = r_entry(d, i, j);
            for (int k = 0; k < MAX_TERMS; ++k) sum[k] -= entry * solved[j][k];
        }
        for (int k = 0; k < MAX_TERMS; ++k) solved[i][k] = sum[k] / d.alpha[i];
    }
    upper_inverse root{};
    for (int k = 0; k < n; ++k) {
        for (int i = 0; i < n; ++i) root.column[k][i] = solved[i][k];
    }
    return root;
}

bool normal_inverse(const scaled_design& d, const upper_inverse& root, double condition,
                    double (*inverse)[MAX_TERMS]) {
    const int n = d.rank;
    plain_inverse(d, root.column, inverse);
    if (condition <= PLAIN_INVERSE_CONDITION) return true;
    if (condition <= GRAM_INVERSE_CONDITION) return refine_by_gram(d, inverse);
    const point_array<dd_number> zero(d.rows, dd_number{0.0, 0.0});
    bool settled = true;
    for (int c = 0; c < n; ++c) {
        dd_number column[MAX_TERMS];
        settled = refine(d, zero.data(), c, INVERSE_SETTLED_SHARE, column) && settled;
        for (int i = 0; i < n; ++i) inverse[c][i] = dd_value(column[i]);
    }
    return settled;
}

// The wider clone, chosen at run time where the build can dispatch (the configure step
// decides), computes each vector lane with the same IEEE operations (no FMA, no contraction):
// every clone gives the same bits.
#if defined(CURVFIT_HAVE_TARGET_CLONES)
__attribute__((target_clones("avx2", "default")))
#endif
int reliable_digits_of(const scaled_design& d, const orthogonal_rows& q,
                       const upper_inverse& inverse, const dd_number* solution,
                       const double* residual) {
    const int n = d.rank;
    // Every per-column loop over the rows runs over all MAX_TERMS places (vector lanes): the
    // places from the rank on have weight 0 and a solution of 0, and their sums are not read.
    double weight[MAX_TERMS] = {};  // |k| for power X^k: X^0 is exact
    double solution_size[MAX_TERMS] = {};
    double bound[MAX_TERMS] = {};
    double residual_sum[MAX_TERMS] = {};  // sum |dA_rc| |r_r| for each column
    for (int c = 0; c < n; ++c) {
        const int k = d.min_index + d.column_of[c];
        weight[c] = static_cast<double>(k < 0 ? -k : k);
        solution_size[c] = std::fabs(solution[c].high);
    }
    // A+ = R^-1 Q1^T, from the reflectors: (A^T A)^-1 a_r would cancel as badly as the
    // condition number is large.
    const double(*root)[MAX_TERMS] = inverse.column;  // root[k]: column k of R^-1
    for (std::int64_t r = 0; r < d.rows; ++r) {
        double entry_change[MAX_TERMS];  // |dA_rc|
        for (int c = 0; c < MAX_TERMS; ++c) {
            entry_change[c] = weight[c] * std::fabs(dd_value(d.power[r][c]));
        }
        double change = std::fabs(d.b[r]);  // |b_r| + sum |dA_rc| |x_c|, in the order of c
        for (int c = 0; c < n; ++c) change += entry_change[c] * solution_size[c];
        const double residual_size = std::fabs(residual[d.row_of[r]]);
        for (int c = 0; c < MAX_TERMS; ++c) residual_sum[c] += entry_change[c] * residual_size;
        // Entry c of column r of A+ is the sum over k from c on of root[k][c] q[r][k], in the
        // order of k: every entry side by side (vector lanes). R^-1 is upper triangular, its
        // entries root[k][c] for c > k are +0 or -0, so that each sum takes the terms from k = c
        // on in the same order as the sum from k = c alone, and before them only zeros; a
        // place k whose entry of Q1 is 0 (those from the rank on) gives only zeros. Zeros
        // change no sum but the sign of a sum of 0, and only |A+| is used.
        double pseudo_inverse[MAX_TERMS] = {};
        for (int k = 0; k < MAX_TERMS; ++k) {
            const double q_entry = q[r][k];
            if (q_entry == 0.0) continue;
            for (int c = 0; c < MAX_TERMS; ++c) pseudo_inverse[c] += root[k][c] * q_entry;
        }
        for (int c = 0; c < MAX_TERMS; ++c) bound[c] += std::fabs(pseudo_inverse[c]) * change;
    }
    // The residual's part |(A^T A)^-1| v, v = |dA|^T |r|, bounded by |R^-1| |R^-T| v: the
    // small entries of (A^T A)^-1 are not known to their own precision, those of R^-1 are.
    double spread[MAX_TERMS];  // |R^-T| v
    for (int k = 0; k < n; ++k) {
        spread[k] = 0.0;
        for (int i = 0; i < n; ++i) spread[k] += std::fabs(root[k][i]) * residual_sum[i];
    }
    int digits = MOST_DIGITS;
    for (int c = 0; c < n; ++c) {
        double total = bound[c];
        for (int k = 0; k < n; ++k) total += std::fabs(root[k][c]) * spread[k];
        const int kept = digits_within(DATA_ROUNDING * total, std::fabs(solution[c].high));
        digits = kept < digits ? kept : digits;
    }
    return digits;
}

}  // namespace curvfit
