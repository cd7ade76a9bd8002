// Fitted values and mean deviation of a coefficient set over the data set.
#include "fit/evaluation.h"

#include <cassert>
#include <cmath>

namespace curvfit {

double term_sum(const fit_workspace& workspace, const double* coefficients, double x) {
    double sum = 0.0;
    for (int j = workspace.term_count - 1; j >= 0; --j) {
        sum += coefficients[j] * std::pow(x, static_cast<double>(workspace.min_index + j));
    }
    return sum;
}

double deviation_of_fitted(const fit_workspace& workspace, const double* fitted) {
    assert(workspace.point_count > 0);
    double total = 0.0;
    for (int p = 0; p < workspace.point_count; ++p) total += fitted[p] - workspace.data_set.y[p];
    return std::fabs(total / static_cast<double>(workspace.point_count));
}

double mean_deviation(const fit_workspace& workspace, const double* coefficients) {
    double fitted[MAX_POINTS];
    for (int p = 0; p < workspace.point_count; ++p) {
        fitted[p] = term_sum(workspace, coefficients, workspace.data_set.x[p]);
    }
    return deviation_of_fitted(workspace, fitted);
}

void evaluate_vertex(fit_workspace& workspace, int v) {
    double fitted[MAX_POINTS];
    for (int p = 0; p < workspace.point_count; ++p) {
        fitted[p] = term_sum(workspace, workspace.simplex[v], workspace.data_set.x[p]);
        workspace.fitted_table[p][v] = fitted[p];
    }
    workspace.deviation[v] = deviation_of_fitted(workspace, fitted);
}

void fill_power_table(fit_workspace& workspace) {
    for (int j = 0; j < workspace.term_count; ++j) {
        const double exponent = static_cast<double>(workspace.min_index + j);
        for (int p = 0; p < workspace.point_count; ++p) {
            workspace.power_table[j][p] = std::pow(workspace.data_set.x[p], exponent);
        }
    }
}

void table_fitted_values(const fit_workspace& workspace, const double* coefficients,
                         double* fitted) {
    // Term by term over all points at once, so the loop over points vectorizes; each point
    // still sees 0.0 plus the products from the highest power down, as term_sum adds them.
    const int point_count = workspace.point_count;
    for (int p = 0; p < point_count; ++p) fitted[p] = 0.0;
    for (int j = workspace.term_count - 1; j >= 0; --j) {
        const double coefficient = coefficients[j];
        const double* powers = workspace.power_table[j];
        for (int p = 0; p < point_count; ++p) fitted[p] += coefficient * powers[p];
    }
}

double table_mean_deviation(const fit_workspace& workspace, const double* coefficients) {
    double fitted[MAX_POINTS];
    table_fitted_values(workspace, coefficients, fitted);
    return deviation_of_fitted(workspace, fitted);
}

void table_evaluate_vertex(fit_workspace& workspace, int v) {
    double fitted[MAX_POINTS];
    table_fitted_values(workspace, workspace.simplex[v], fitted);
    for (int p = 0; p < workspace.point_count; ++p) workspace.fitted_table[p][v] = fitted[p];
    workspace.deviation[v] = deviation_of_fitted(workspace, fitted);
}

}  // namespace curvfit
