// SPDX-License-Identifier: MIT
// The scales of the picture's panels.
#include "picture/picture_scales.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "picture/picture_layout.h"
#include "picture/text_width.h"

namespace curvfit {
namespace {

// Ticks asked of each axis: the residual panel is low, and fewer ticks keep its labels apart.
constexpr int X_TICKS = 8;
constexpr int Y_TICKS = 7;
constexpr int RESIDUAL_TICKS = 5;
// A Y tick label's height and the gap below it: Y ticks stand at least this far apart.
constexpr double LEAST_Y_TICK_STEP = 20;

// At most most ticks, and no more than a panel this tall holds LEAST_Y_TICK_STEP apart.
int ticks_for(int height, int most) {
    const int room = static_cast<int>(height / LEAST_Y_TICK_STEP) + 1;
    return room < 2 ? 2 : (room < most ? room : most);
}
// Fitted values farther than this many Y ranges beyond the given Y are left to edge markers.
constexpr double FITTED_REACH = 1.0;
// The residual scale leaves out the largest differences when they stand more than this many
// times beyond the next one, and at most a tenth of them (at least two: a point's difference
// from the fit and from least squares).
constexpr double OUTLIER_FACTOR = 3.0;
constexpr int OUTLIER_SHARE = 10;
constexpr int LEAST_OUTLIERS = 2;
// With every difference zero the residual scale reaches 1% of the Y range each side of 0: a
// fiftieth of half the range.
constexpr double EMPTY_RESIDUAL_DIVISOR = 50;
constexpr double LARGEST = std::numeric_limits<double>::max();

// An axis of X that fits its labels: as many ticks as leave TEXT_GAP between neighbours.
axis_scale x_axis_for(double low, double high, double width) {
    axis_scale axis{};
    for (int ticks = X_TICKS; ticks >= 2; --ticks) {
        axis = make_axis(low, high, ticks);
        bool apart = true;
        for (int i = 0; i + 1 < axis.tick_count; ++i) {
            const double distance = (axis_fraction(axis, axis.ticks[i + 1].value) -
                                     axis_fraction(axis, axis.ticks[i].value)) *
                                    width;
            const double needed = text_width(axis.ticks[i].label, TICK_FONT) / 2 +
                                  text_width(axis.ticks[i + 1].label, TICK_FONT) / 2 + TEXT_GAP;
            if (distance < needed) apart = false;
        }
        if (apart) break;
    }
    return axis;
}

// Limits of the main panel's values: the given Y, widened to the fitted values that lie within
// FITTED_REACH Y ranges beyond them.
void main_range(const parsed_report& report, const report_analysis& analysis, double& low,
                double& high) {
    low = analysis.y_low;
    high = analysis.y_high;
    if (!(low <= high)) {
        low = 0.0;
        high = 1.0;
    }
    const double span = high / 2 - low / 2;
    const double lowest = std::fmax(-LARGEST, low - 2 * FITTED_REACH * span);
    const double highest = std::fmin(LARGEST, high + 2 * FITTED_REACH * span);
    for (int p = 0; p < report.point_count; ++p) {
        const double value = report.fitted[p];
        if (value >= lowest && value <= highest) {
            low = std::fmin(low, value);
            high = std::fmax(high, value);
        }
    }
}

// Half the height of the residual panel's scale: the largest difference, unless at most a
// tenth of them stand more than OUTLIER_FACTOR times beyond the rest; those are left out.
double residual_limit(const double* fit, const double* reference, int count, bool with_reference) {
    double sizes[2 * MAX_POINTS];
    int n = 0;
    for (int p = 0; p < count; ++p) {
        if (std::isfinite(fit[p])) sizes[n++] = std::fabs(fit[p]);
        if (with_reference && std::isfinite(reference[p])) sizes[n++] = std::fabs(reference[p]);
    }
    if (n == 0) return 0.0;
    std::sort(sizes, sizes + n, [](double a, double b) { return a > b; });
    const int most_left_out = std::max(LEAST_OUTLIERS, n / OUTLIER_SHARE);
    for (int k = 0; k < most_left_out && k + 1 < n; ++k) {
        if (sizes[k + 1] > 0.0 && sizes[k] > OUTLIER_FACTOR * sizes[k + 1]) return sizes[k + 1];
    }
    return sizes[0];
}

}  // namespace

point_differences differences_of(const parsed_report& report, const report_analysis& analysis) {
    point_differences differences{};
    for (int p = 0; p < report.point_count; ++p) {
        differences.fit[p] = report.y[p] - report.fitted[p];
        differences.reference[p] = report.y[p] - analysis.reference_fitted[p];
    }
    return differences;
}

picture_scales scales_for(const parsed_report& report, const report_analysis& analysis,
                          const point_differences& differences, const picture_frame& frame) {
    picture_scales scales{};
    scales.x_low = std::numeric_limits<double>::infinity();
    scales.x_high = -std::numeric_limits<double>::infinity();
    for (int p = 0; p < report.point_count; ++p) {
        if (!std::isfinite(report.x[p])) continue;
        scales.x_low = std::fmin(scales.x_low, report.x[p]);
        scales.x_high = std::fmax(scales.x_high, report.x[p]);
    }
    if (!(scales.x_low <= scales.x_high)) {
        scales.x_low = 0.0;
        scales.x_high = 1.0;
    }
    scales.x = x_axis_for(scales.x_low, scales.x_high, frame.main.width);
    double y_low = 0.0;
    double y_high = 0.0;
    main_range(report, analysis, y_low, y_high);
    scales.y = make_axis(y_low, y_high, ticks_for(frame.main.height, Y_TICKS));

    double limit = residual_limit(differences.fit, differences.reference, report.point_count,
                                  analysis.reference.ok);
    if (!(limit > 0.0)) {
        limit = std::fmax((y_high / 2 - y_low / 2) / EMPTY_RESIDUAL_DIVISOR, NARROWEST_RANGE);
    }
    // Twice the limit, the residual axis's span, stays finite.
    limit = std::fmin(limit, LARGEST / 2);
    scales.residual = make_axis(-limit, limit, ticks_for(frame.residual.height, RESIDUAL_TICKS));
    return scales;
}

}  // namespace curvfit
