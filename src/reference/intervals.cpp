// SPDX-License-Identifier: MIT
// Confidence and prediction half-widths of a least-squares curve.
#include "reference/intervals.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "reference/student_t.h"

namespace curvfit {

// Turns a coefficient covariance and a row of powers into interval half-widths. The quadratic form
// computed here is the variance that both widths share, and interval_quantile supplies their
// common factor t. interval_half_widths_at chains the two steps for a single X, while a caller
// with many X values can take t once and pass it on.
double fitted_value_variance(const double* covariance, const double* row, int term_count) {
    assert(term_count >= 1);
    double form = 0.0;
    for (int i = 0; i < term_count; ++i) {
        double inner = 0.0;
        for (int j = 0; j < term_count; ++j) inner += covariance[i * term_count + j] * row[j];
        form += row[i] * inner;
    }
    return form < 0.0 ? 0.0 : form;
}

double interval_quantile(double level, double degrees_of_freedom) {
    // Negating the range test also turns away a NaN level, for which both comparisons are false.
    if (!(level > 0.0 && level < 1.0)) return std::numeric_limits<double>::quiet_NaN();
    // (1 + level) / 2 as 0.5 + level / 2: the halving is exact, one rounding in all.
    return student_t_quantile(0.5 + 0.5 * level, degrees_of_freedom);
}

interval_half_widths interval_half_widths_for(const double* covariance, const double* row,
                                              int term_count, double observation_variance,
                                              double t) {
    if (std::isnan(t)) return {t, t};
    const double variance = fitted_value_variance(covariance, row, term_count);
    // The prediction adds the variances before the root, not the half-widths: with t = 2, variance
    // 9 and observation_variance 16 the two results are 6 and 10.
    return {t * std::sqrt(variance), t * std::sqrt(observation_variance + variance)};
}

interval_half_widths interval_half_widths_at(const double* covariance, const double* row,
                                             int term_count, double observation_variance,
                                             double level, double degrees_of_freedom) {
    return interval_half_widths_for(covariance, row, term_count, observation_variance,
                                    interval_quantile(level, degrees_of_freedom));
}

}  // namespace curvfit
