// SPDX-License-Identifier: MIT
// Iterative refinement of a least-squares solution in double-double.
#include "reference/refinement.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "reference/householder_qr.h"
#include "reference/magnitudes.h"

namespace curvfit {
namespace {

// Refinement steps before the refinement is judged not to settle. Each step gains about
// 16 - log10(condition) digits, so a design the warnings still call solvable settles in a few.
constexpr int MAX_REFINEMENTS = 40;
// A step below this share of the largest coefficient that stops shrinking has reached the
// rounding of the residuals.
constexpr double STALLED_SHARE = 0x1p-53;
// A step that no longer shrinks to below this share of the one before has stopped shrinking.
constexpr double SHRINKING_SHARE = 0.5;
// How far the error left after a step may exceed the last step times its ratio to the one
// before, for the prediction that the solution has settled.
constexpr double PREDICTION_MARGIN = 16.0;

// sum[c] -= the sum over the rows of power(r, c) residual[r] in double-double, for the
// columns of groups groups of 4, each column's terms in row order; the columns side by side
// in vector lanes. The wider clone computes each lane with the same IEEE operations, so every
// clone gives the same bits; where the build cannot dispatch at run time (the configure step
// decides), the plain build serves every CPU. A function of its own, declared nowhere else:
// Clang 14 drops the attribute from a function declared before in another namespace block.
#if defined(CURVFIT_HAVE_TARGET_CLONES)
__attribute__((target_clones("avx2", "default")))
#endif
void subtract_transposed_products(const term_row<dd_number>* power, std::int64_t rows,
                                  const dd_number* residual, int groups, double* sum_high,
                                  double* sum_low) {
    double high[MAX_TERMS];
    double low[MAX_TERMS];
    for (int c = 0; c < MAX_TERMS; ++c) {
        high[c] = sum_high[c];
        low[c] = sum_low[c];
    }
    for (std::int64_t r = 0; r < rows; ++r) {
        const dd_number e = residual[r];
        const dd_number e_halves = dd_split(e.high);
        for (int group = 0; group < groups; ++group) {
            for (int c = 4 * group; c < 4 * group + 4; ++c) {
                // dd_multiply(power(r, c), e), its factors' splits given.
                const dd_number product =
                    dd_multiply_split(power[r][c], dd_split(power[r][c].high), e, e_halves);
                const dd_number sum = dd_add(dd_number{high[c], low[c]}, dd_negated(product));
                high[c] = sum.high;
                low[c] = sum.low;
            }
        }
    }
    for (int c = 0; c < MAX_TERMS; ++c) {
        sum_high[c] = high[c];
        sum_low[c] = low[c];
    }
}

// g = c - A^T r over the kept columns, in double-double and rounded: every column's sum in
// one pass over the rows, its terms in row order. The columns go in groups of 4; a group's
// columns past the kept ones (places of the row, zero or not kept) are worked out and not
// used.
void transposed_misfits(const scaled_design& d, int unit_column, const dd_number* residual,
                        double* g) {
    double sum_high[MAX_TERMS];
    double sum_low[MAX_TERMS];
    for (int c = 0; c < MAX_TERMS; ++c) {
        sum_high[c] = c == unit_column ? -1.0 : 0.0;
        sum_low[c] = 0.0;
    }
    subtract_transposed_products(d.power.data(), d.rows, residual, (d.rank + 3) / 4, sum_high,
                                 sum_low);
    for (int c = 0; c < d.rank; ++c) g[c] = dd_value(dd_number{sum_high[c], sum_low[c]});
}

// The misfits of both equations for the current residual and solution, in double-double and
// rounded: f = b - r - A x (per row) and g = c - A^T r (per kept column). low is room for a
// value per row.
void misfits(const scaled_design& d, const dd_number* b, int unit_column, const dd_number* residual,
             const dd_number* solution, double* f, double* g, double* low) {
    const std::int64_t n = d.rows;
    for (std::int64_t r = 0; r < n; ++r) {
        const dd_number start = dd_add(b[r], dd_negated(residual[r]));
        f[r] = start.high;
        low[r] = start.low;
    }
    subtract_kept_columns(d, solution, f, low, nullptr);
    for (std::int64_t r = 0; r < n; ++r) f[r] = f[r] + low[r];
    transposed_misfits(d, unit_column, residual, g);
}

// The correction of the solution for the misfits f and g, from the QR; f becomes Q^T f and g
// becomes h = R^-T g, from which correct_residual takes the residual's correction.
void correct_solution(const scaled_design& d, double* f, double* g, double* correction) {
    reflect_forward(d, f);
    solve_upper_transposed(d, g);  // g is now h
    for (int c = 0; c < d.rank; ++c) correction[c] = f[c] - g[c];
    solve_upper(d, correction);
}

// f := the correction of the residual, from Q^T f and h as correct_solution left them. Only
// a step that is followed by another needs it.
void correct_residual(const scaled_design& d, double* f, const double* h) {
    for (int c = 0; c < d.rank; ++c) f[c] = h[c];
    reflect_backward(d, f);
}

}  // namespace

bool refine(const scaled_design& d, const dd_number* b, int unit_column, double settled_share,
            dd_number* solution) {
    point_array<dd_number> residual(d.rows, dd_number{0.0, 0.0});
    point_array<double> f(d.rows, for_overwrite);
    point_array<double> low(d.rows, for_overwrite);
    for (int c = 0; c < d.rank; ++c) solution[c] = {0.0, 0.0};
    double previous_step = std::numeric_limits<double>::infinity();
    for (int step = 0; step < MAX_REFINEMENTS; ++step) {
        double g[MAX_TERMS];
        double correction[MAX_TERMS];
        if (step == 0) {
            // The residual and solution start at 0: the misfits are b and c themselves.
            for (std::int64_t r = 0; r < d.rows; ++r) f[r] = dd_value(b[r]);
            for (int c = 0; c < d.rank; ++c) g[c] = c == unit_column ? -1.0 : 0.0;
        } else {
            misfits(d, b, unit_column, residual.data(), solution, f.data(), g, low.data());
        }
        correct_solution(d, f.data(), g, correction);

        bool changed = false;
        double largest_step = 0.0;
        double largest_value = 0.0;
        for (int c = 0; c < d.rank; ++c) {
            const dd_number updated = dd_add(solution[c], correction[c]);
            changed = changed || updated.high != solution[c].high || updated.low != solution[c].low;
            largest_step = larger(largest_step, std::fabs(correction[c]));
            largest_value = larger(largest_value, std::fabs(updated.high));
            solution[c] = updated;
        }
        if (!changed || largest_step <= settled_share * largest_value) return true;
        if (!std::isfinite(largest_step)) return false;
        // Steps far below a double's precision that no longer shrink are the rounding of the
        // double-double residuals: settled.
        if (largest_step <= STALLED_SHARE * largest_value &&
            largest_step > SHRINKING_SHARE * previous_step) {
            return true;
        }
        // Steps that shrink by a steady ratio leave an error of about the ratio times the last
        // one: when even PREDICTION_MARGIN times that is settled, another step is not needed.
        const double ratio = largest_step / previous_step;
        if (step > 0 && ratio <= SHRINKING_SHARE &&
            PREDICTION_MARGIN * ratio * largest_step <= settled_share * largest_value) {
            return true;
        }
        previous_step = largest_step;
        if (step + 1 == MAX_REFINEMENTS) break;
        correct_residual(d, f.data(), g);
        for (std::int64_t r = 0; r < d.rows; ++r) residual[r] = dd_add(residual[r], f[r]);
    }
    return false;
}

}  // namespace curvfit
