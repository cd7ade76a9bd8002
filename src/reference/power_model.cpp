// SPDX-License-Identifier: MIT
// The power model outside a fit workspace: the model value at any x.
#include "reference/power_model.h"

#include "fit/exact_power.h"

namespace curvfit {

double model_value(const double* coefficients, int min_index, int term_count, double x) {
    double sum = 0.0;
    for (int j = term_count - 1; j >= 0; --j)
        sum += coefficients[j] * exact_power(x, min_index + j);
    return sum;
}

void model_values(const double* coefficients, int min_index, int term_count, const double* x,
                  int point_count, double* fitted) {
    for (int p = 0; p < point_count; ++p) {
        fitted[p] = model_value(coefficients, min_index, term_count, x[p]);
    }
}

}  // namespace curvfit
