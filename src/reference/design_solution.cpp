// SPDX-License-Identifier: MIT
// The least-squares solution of a scaled design by either pivoting rule.
#include "reference/design_solution.h"

#include <cstdint>
#include <limits>
#include <memory>

#include "reference/column_dependence.h"
#include "reference/condition_estimate.h"
#include "reference/householder_qr.h"
#include "reference/magnitudes.h"
#include "reference/refinement.h"
#include "reference/residual_check.h"

namespace curvfit {
namespace {

// The solution is rounded to doubles: settled to this share of the largest coefficient, a
// coefficient rounds otherwise than the exact one only when that lies within 2^-80 of its
// own size from a point halfway between two doubles.
constexpr double SETTLED_SHARE = 0x1p-80;

// Factorises d by the rule, leaving out each power that depends on the ones before it in pivot
// order and factorising again without it, until no kept power depends on the others. Returns
// the condition number of the first factorisation, which takes every power it can (as many as
// there are points at most): infinite when the QR found a remainder of 0.
double factorise_independent(scaled_design& d, pivot_rule rule) {
    bool left_out[MAX_TERMS] = {};
    double condition = NOT_A_NUMBER;
    for (bool first = true;; first = false) {
        factorise(d, rule, left_out);
        put_in_pivot_order(d);
        if (first) {
            const int steps = d.rows < d.columns ? static_cast<int>(d.rows) : d.columns;
            condition = d.rank < steps ? std::numeric_limits<double>::infinity() : condition_of(d);
        }
        const int dependent = first_dependent_column(d);
        if (dependent < 0) return condition;
        left_out[d.column_of[dependent]] = true;
        put_in_point_order(d);
    }
}

// Factorises d by the rule and refines the solution of the kept powers. A solution whose
// residuals double-double cannot resolve (its terms cancel beyond 32 digits) may be worse than
// one without the last kept power: then the powers are dependent to within the arithmetic's
// precision, and of the solutions with fewer powers the one whose sum of squares is smallest
// even with all its rounding is kept.
solve_outcome solve_by_rule(scaled_design& d, pivot_rule rule, dd_number* solution,
                            double* residual) {
    const double condition = factorise_independent(d, rule);
    const std::int64_t n = d.rows;
    point_array<dd_number> b(n);
    for (std::int64_t r = 0; r < n; ++r) b[r] = {d.b[r], d.b_low[r]};
    const int full_rank = d.rank;
    int best_rank = full_rank;
    double best_upper = std::numeric_limits<double>::infinity();
    bool best_resolved = false;
    bool best_converged = false;
    dd_number best_solution[MAX_TERMS] = {};
    point_array<double> best_residual;
    for (int rank = full_rank; rank >= 1; --rank) {
        d.rank = rank;
        const bool converged = refine(d, b.data(), -1, SETTLED_SHARE, solution);
        const residual_check check = check_residuals(d, solution, residual);
        // The usual case, every kept power resolved: that solution is the one kept, as it
        // stands in solution and residual.
        if (rank == full_rank && check.resolved) {
            return {converged, true, false, check.upper, condition};
        }
        if (check.upper < best_upper || rank == full_rank) {
            best_rank = rank;
            best_upper = check.upper;
            best_resolved = check.resolved;
            best_converged = converged;
            for (int c = 0; c < rank; ++c) best_solution[c] = solution[c];
            best_residual.resize(n);
            for (std::int64_t p = 0; p < n; ++p) best_residual[p] = residual[p];
        }
        if (check.resolved) break;
    }
    best_residual.resize(n);  // zeros when no power was kept
    d.rank = best_rank;
    for (int c = 0; c < best_rank; ++c) solution[c] = best_solution[c];
    for (std::int64_t p = 0; p < n; ++p) residual[p] = best_residual[p];
    return {best_converged, best_resolved, best_rank < full_rank, best_upper, condition};
}

}  // namespace

solve_outcome solve_least_squares(scaled_design& d, dd_number* solution, double* residual) {
    solve_outcome outcome = solve_by_rule(d, pivot_rule::longest, solution, residual);
    if (outcome.resolved && outcome.converged) return outcome;
    const auto other = std::make_unique<scaled_design>(d);
    put_in_point_order(*other);  // the design as scale_design left it
    dd_number other_solution[MAX_TERMS];
    point_array<double> other_residual(d.rows);
    const solve_outcome second =
        solve_by_rule(*other, pivot_rule::concentrated, other_solution, other_residual.data());
    if (second.upper < outcome.upper) {
        d = *other;
        outcome = second;
        for (int c = 0; c < d.rank; ++c) solution[c] = other_solution[c];
        for (std::int64_t p = 0; p < d.rows; ++p) residual[p] = other_residual[p];
    }
    return outcome;
}

}  // namespace curvfit
