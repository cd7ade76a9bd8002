// SPDX-License-Identifier: MIT
// Figures of merit of a set of fitted values.
#include "reference/fit_figures.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "reference/magnitudes.h"
#include "reference/point_array.h"

namespace curvfit {
namespace {

// The sum of squares of values[p] divided by scale^2, scale being the largest |values[p]|: no
// square can overflow. Returns 0 when scale is 0.
double scaled_square_sum(const double* values, int count, double scale) {
    if (scale == 0.0 || !std::isfinite(scale)) return scale == 0.0 ? 0.0 : scale;
    double sum = 0.0;
    for (int p = 0; p < count; ++p) {
        const double ratio = values[p] / scale;
        sum += ratio * ratio;
    }
    return sum;
}

}  // namespace

fit_figures compute_fit_figures(const double* x, const double* y, const double* fitted,
                                int point_count) {
    assert(point_count > 0);
    const double count = static_cast<double>(point_count);
    fit_figures figures{};

    // The same sum, in the same order, as the search's mean deviation.
    double signed_total = 0.0;
    for (int p = 0; p < point_count; ++p) signed_total += fitted[p] - y[p];
    figures.mean_deviation = std::fabs(signed_total / count);

    point_array<double> difference(point_count);
    double largest = -1.0;
    for (int p = 0; p < point_count; ++p) {
        difference[p] = y[p] - fitted[p];
        const double magnitude = std::fabs(difference[p]);
        // A NaN difference is the largest, so that it cannot hide behind finite ones.
        if (magnitude > largest || (std::isnan(magnitude) && !std::isnan(largest))) {
            largest = magnitude;
            figures.largest_point = p;
        }
    }
    figures.largest_difference = largest;
    figures.largest_x = x[figures.largest_point];
    const double residual_sum = scaled_square_sum(difference.data(), point_count, largest);
    figures.rms_difference = largest * std::sqrt(residual_sum / count);

    // Mean Y: the plain mean, or, if the sum overflows, the mean of Y / count.
    double y_total = 0.0;
    for (int p = 0; p < point_count; ++p) y_total += y[p];
    double y_mean = y_total / count;
    if (!std::isfinite(y_mean)) {
        y_mean = 0.0;
        for (int p = 0; p < point_count; ++p) y_mean += y[p] / count;
    }
    point_array<double> spread(point_count);
    double largest_spread = 0.0;
    for (int p = 0; p < point_count; ++p) {
        spread[p] = y[p] - y_mean;
        largest_spread = larger(largest_spread, std::fabs(spread[p]));
    }
    const double total_sum = scaled_square_sum(spread.data(), point_count, largest_spread);
    if (largest_spread == 0.0) {
        figures.r_squared = std::numeric_limits<double>::quiet_NaN();
    } else {
        const double ratio = largest / largest_spread;
        figures.r_squared = 1.0 - residual_sum / total_sum * ratio * ratio;
    }
    return figures;
}

}  // namespace curvfit
