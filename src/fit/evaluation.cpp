// Fitted values and mean deviation of a coefficient set over the data set.
#include "fit/evaluation.h"

#include <cassert>
#include <cmath>

namespace curvfit {
namespace {

void direct_fitted_values(const fit_workspace& workspace, const double* coefficients,
                          double* fitted) {
    for (int p = 0; p < workspace.point_count; ++p) {
        fitted[p] = term_sum(workspace, coefficients, workspace.data_set.x[p]);
    }
}

double deviation_of_fitted(const fit_workspace& workspace, const double* fitted) {
    assert(workspace.point_count > 0);
    double total = 0.0;
    for (int p = 0; p < workspace.point_count; ++p) total += fitted[p] - workspace.data_set.y[p];
    return std::fabs(total / static_cast<double>(workspace.point_count));
}

// A block of points at a time, its sums held in vector registers: each point still sees 0.0
// plus the products from the highest power down, as in term_sum. The differences join the
// running total block by block, still in point order, so that the next block's products are
// computed while the total's additions, which must stay one after another, go on. The term
// count is a template argument so that the loop over terms unrolls whole.
template <int TERMS>
[[gnu::always_inline]] inline double table_evaluate_terms(const fit_workspace& workspace,
                                                          const double* __restrict coefficients,
                                                          double* __restrict fitted) {
    const int point_count = workspace.point_count;
    const double* __restrict y = workspace.data_set.y;
    double total = 0.0;
    for (int base = 0; base < point_count; base += POINT_BLOCK) {
        double sum[POINT_BLOCK] = {};
        for (int j = TERMS - 1; j >= 0; --j) {
            const double coefficient = coefficients[j];
            const double* __restrict powers = workspace.power_table[j] + base;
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

// The wider clone computes each lane with the same IEEE operations, so every clone gives the
// same bits. A switch rather than a table of kernels, so that each kernel is inlined into, and
// compiled for, the clone that calls it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
double
table_evaluate_set(const fit_workspace& workspace, const double* coefficients, double* fitted) {
    assert(workspace.point_count > 0);
    switch (workspace.term_count) {
        case 1:
            return table_evaluate_terms<1>(workspace, coefficients, fitted);
        case 2:
            return table_evaluate_terms<2>(workspace, coefficients, fitted);
        case 3:
            return table_evaluate_terms<3>(workspace, coefficients, fitted);
        case 4:
            return table_evaluate_terms<4>(workspace, coefficients, fitted);
        case 5:
            return table_evaluate_terms<5>(workspace, coefficients, fitted);
        case 6:
            return table_evaluate_terms<6>(workspace, coefficients, fitted);
        case 7:
            return table_evaluate_terms<7>(workspace, coefficients, fitted);
        default:
            return table_evaluate_terms<MAX_TERMS>(workspace, coefficients, fitted);
    }
}

}  // namespace

double term_sum(const fit_workspace& workspace, const double* coefficients, double x) {
    double sum = 0.0;
    for (int j = workspace.term_count - 1; j >= 0; --j) {
        sum += coefficients[j] * std::pow(x, static_cast<double>(workspace.min_index + j));
    }
    return sum;
}

double mean_deviation(const fit_workspace& workspace, const double* coefficients) {
    double fitted[PADDED_POINTS];
    direct_fitted_values(workspace, coefficients, fitted);
    return deviation_of_fitted(workspace, fitted);
}

void set_vertex_values(fit_workspace& workspace, int v, const double* fitted, double deviation) {
    for (int p = 0; p < workspace.point_count; ++p) workspace.fitted_table[p][v] = fitted[p];
    workspace.deviation[v] = deviation;
}

void evaluate_vertex(fit_workspace& workspace, int v, compute_path path) {
    double fitted[PADDED_POINTS];
    const double deviation = evaluate_set(workspace, path, workspace.simplex[v], fitted);
    set_vertex_values(workspace, v, fitted, deviation);
}

void fill_power_table(fit_workspace& workspace) {
    for (int j = 0; j < workspace.term_count; ++j) {
        const double exponent = static_cast<double>(workspace.min_index + j);
        for (int p = 0; p < PADDED_POINTS; ++p) {
            workspace.power_table[j][p] =
                p < workspace.point_count ? std::pow(workspace.data_set.x[p], exponent) : 0.0;
        }
    }
}

double evaluate_set(const fit_workspace& workspace, compute_path path, const double* coefficients,
                    double* fitted) {
    if (path == compute_path::fast) {
        return table_evaluate_set(workspace, coefficients, fitted);
    }
    direct_fitted_values(workspace, coefficients, fitted);
    return deviation_of_fitted(workspace, fitted);
}

}  // namespace curvfit
