// SPDX-License-Identifier: MIT
// (A^T A)^-1 and the componentwise sensitivity of the coefficients.
#include "reference/coefficient_sensitivity.h"

#include <cmath>

#include "reference/householder_qr.h"
#include "reference/magnitudes.h"
#include "reference/refinement.h"

namespace curvfit {
namespace {

// Up to this condition number (A^T A)^-1 comes from R^-1 alone, to 12 digits or more.
constexpr double PLAIN_INVERSE_CONDITION = 1e3;
// (A^T A)^-1 is wanted to a double's precision, not beyond.
constexpr double INVERSE_SETTLED_SHARE = 0x1p-56;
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

}  // namespace

bool normal_inverse(const scaled_design& d, double condition, double (*inverse)[MAX_TERMS]) {
    if (condition <= PLAIN_INVERSE_CONDITION) {
        double root[MAX_TERMS][MAX_TERMS];  // root[c]: column c of R^-1
        for (int c = 0; c < d.rank; ++c) {
            for (int i = 0; i < d.rank; ++i) root[c][i] = i == c ? 1.0 : 0.0;
            solve_upper(d, root[c]);
        }
        // (A^T A)^-1 = R^-1 R^-T: entry (c, i) is row c of R^-1 times row i.
        for (int c = 0; c < d.rank; ++c) {
            for (int i = 0; i < d.rank; ++i) {
                double sum = 0.0;
                for (int k = 0; k < d.rank; ++k) sum += root[k][c] * root[k][i];
                inverse[c][i] = sum;
            }
        }
        return true;
    }
    const dd_number zero[MAX_POINTS] = {};
    bool settled = true;
    for (int c = 0; c < d.rank; ++c) {
        dd_number column[MAX_TERMS];
        settled = refine(d, zero, c, INVERSE_SETTLED_SHARE, column) && settled;
        for (int i = 0; i < d.rank; ++i) inverse[c][i] = dd_value(column[i]);
    }
    return settled;
}

int reliable_digits_of(const scaled_design& d, const dd_number* solution, const double* residual,
                       const double (*inverse)[MAX_TERMS]) {
    const int n = d.rank;
    double weight[MAX_TERMS];  // |k| for power X^k: X^0 is exact
    double bound[MAX_TERMS] = {};
    double residual_sum[MAX_TERMS] = {};  // sum |dA_rc| |r_r| for each column
    for (int c = 0; c < n; ++c) {
        const int k = d.min_index + d.column_of[c];
        weight[c] = static_cast<double>(k < 0 ? -k : k);
    }
    for (int r = 0; r < d.rows; ++r) {
        double row[MAX_TERMS];
        double change = std::fabs(d.b[r]);  // |b_r| + sum |dA_rc| |x_c|
        for (int c = 0; c < n; ++c) {
            row[c] = dd_value(d.power[r][c]);
            const double entry_change = weight[c] * std::fabs(row[c]);
            change += entry_change * std::fabs(solution[c].high);
            residual_sum[c] += entry_change * std::fabs(residual[d.row_of[r]]);
        }
        for (int c = 0; c < n; ++c) {
            double pseudo_inverse = 0.0;  // (A+)_cr = ((A^T A)^-1 a_r)_c
            for (int i = 0; i < n; ++i) pseudo_inverse += inverse[c][i] * row[i];
            bound[c] += std::fabs(pseudo_inverse) * change;
        }
    }
    int digits = MOST_DIGITS;
    for (int c = 0; c < n; ++c) {
        double total = bound[c];
        for (int i = 0; i < n; ++i) total += std::fabs(inverse[c][i]) * residual_sum[i];
        const int kept = digits_within(DATA_ROUNDING * total, std::fabs(solution[c].high));
        digits = kept < digits ? kept : digits;
    }
    return digits;
}

}  // namespace curvfit
