// The power model outside a fit workspace: x^k and the model value at any x.
#include "reference/power_model.h"

#include <cassert>

namespace curvfit {

double power_of(double x, int k) {
    assert(k >= -2 && k <= 5);
    const int magnitude = k < 0 ? -k : k;
    double result = 1.0;
    for (int i = 0; i < magnitude; ++i) result *= x;
    return k < 0 ? 1.0 / result : result;
}

double model_value(const double* coefficients, int min_index, int term_count, double x) {
    double sum = 0.0;
    for (int j = term_count - 1; j >= 0; --j) sum += coefficients[j] * power_of(x, min_index + j);
    return sum;
}

}  // namespace curvfit
