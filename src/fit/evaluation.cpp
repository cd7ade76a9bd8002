// SPDX-License-Identifier: MIT
// Fitted values and mean deviation of a coefficient set over the data set.
#include "fit/evaluation.h"

#include <cassert>
#include <cmath>

#include "fit/exact_power.h"
#include "fit/kernel_hints.h"

namespace curvfit {
namespace {

// A block of points at a time, its sums held in vector registers: each point still sees 0.0
// plus the products from the highest power down. The differences join the running total
// block by block, still in point order, so that the next block's products are computed while
// the total's additions, which must stay one after another, go on. The term count is a
// template argument so that the loop over terms unrolls whole.
template <int TERMS>
CURVFIT_ALWAYS_INLINE double evaluate_terms(const fit_workspace& workspace,
                                            const power_table& table,
                                            const double* CURVFIT_RESTRICT coefficients,
                                            double* CURVFIT_RESTRICT fitted) {
    const int point_count = workspace.point_count;
    const double* CURVFIT_RESTRICT y = workspace.data_set.y;
    double total = 0.0;
    for (int base = 0; base < point_count; base += POINT_BLOCK) {
        double sum[POINT_BLOCK] = {};
        for (int j = TERMS - 1; j >= 0; --j) {
            const double coefficient = coefficients[j];
            const double* CURVFIT_RESTRICT powers = table.powers[j] + base;
            for (int lane = 0; lane < POINT_BLOCK; ++lane) sum[lane] += coefficient * powers[lane];
        }
        for (int lane = 0; lane < POINT_BLOCK; ++lane) fitted[base + lane] = sum[lane];
        if (point_count - base >= POINT_BLOCK) {
            for (int lane = 0; lane < POINT_BLOCK; ++lane) total += sum[lane] - y[base + lane];
        } else {
            for (int lane = 0; lane < point_count - base; ++lane)
                total += sum[lane] - y[base + lane];
        }
    }
    return std::fabs(total / static_cast<double>(point_count));
}

}  // namespace

void fill_power_table(power_table& table, const fit_workspace& workspace) {
    for (int j = 0; j < MAX_TERMS; ++j) {
        for (int p = 0; p < PADDED_POINTS; ++p) {
            const bool used = j < workspace.term_count && p < workspace.point_count;
            table.powers[j][p] =
                used ? exact_power(workspace.data_set.x[p], workspace.min_index + j) : 0.0;
        }
    }
}

namespace {

// The wider clone computes each lane with the same IEEE operations, so every clone gives the
// same bits; where the build cannot dispatch at run time (the configure step decides), the
// plain build serves every CPU. A switch rather than a table of kernels, so that each kernel
// is inlined into, and compiled for, the clone that calls it. A function of its own, declared
// nowhere else: Clang 14 drops the attribute without a word from a function declared before
// in another namespace block, as evaluate_set is in the header.
#if defined(CURVFIT_HAVE_TARGET_CLONES)
__attribute__((target_clones("avx2", "default")))
#endif
double
evaluate_blocks(const fit_workspace& workspace, const power_table& table,
                const double* coefficients, double* fitted) {
    switch (workspace.term_count) {
        case 1:
            return evaluate_terms<1>(workspace, table, coefficients, fitted);
        case 2:
            return evaluate_terms<2>(workspace, table, coefficients, fitted);
        case 3:
            return evaluate_terms<3>(workspace, table, coefficients, fitted);
        case 4:
            return evaluate_terms<4>(workspace, table, coefficients, fitted);
        case 5:
            return evaluate_terms<5>(workspace, table, coefficients, fitted);
        case 6:
            return evaluate_terms<6>(workspace, table, coefficients, fitted);
        case 7:
            return evaluate_terms<7>(workspace, table, coefficients, fitted);
        default:
            return evaluate_terms<MAX_TERMS>(workspace, table, coefficients, fitted);
    }
}

}  // namespace

double evaluate_set(const fit_workspace& workspace, const power_table& table,
                    const double* coefficients, double* fitted) {
    assert(workspace.point_count > 0);
    return evaluate_blocks(workspace, table, coefficients, fitted);
}

void set_vertex_values(fit_workspace& workspace, int v, const double* fitted, double deviation) {
    for (int p = 0; p < workspace.point_count; ++p) workspace.fitted_table[p][v] = fitted[p];
    workspace.deviation[v] = deviation;
}

void evaluate_vertex(fit_workspace& workspace, const power_table& table, int v) {
    double fitted[PADDED_POINTS];
    const double deviation = evaluate_set(workspace, table, workspace.simplex[v], fitted);
    set_vertex_values(workspace, v, fitted, deviation);
}

}  // namespace curvfit
