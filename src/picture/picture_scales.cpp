// SPDX-License-Identifier: MIT
// The scales of the picture's panels.
#include "picture/picture_scales.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "picture/picture_layout.h"
#include "picture/text_width.h"
#include "picture/uncertainty_marks.h"

namespace curvfit {
namespace {

// Ticks asked of each axis: the residual panel is low, and fewer ticks keep its labels apart.
constexpr int X_TICKS = 8;
constexpr int Y_TICKS = 7;
constexpr int RESIDUAL_TICKS = 5;
// Each part of a split residual panel is half as high, and holds fewer labels.
constexpr int SPLIT_RESIDUAL_TICKS = 3;
// Fitted values farther than this many Y ranges beyond the given Y are left to edge markers.
constexpr double FITTED_REACH = 1.0;
// A residual scale leaves out the largest differences when they stand more than this many
// times beyond the next one, and at most a tenth of them.
constexpr double OUTLIER_FACTOR = 3.0;
constexpr int OUTLIER_SHARE = 10;
// With every difference zero the residual scale reaches 1% of the Y range each side of 0: a
// fiftieth of half the range.
constexpr double EMPTY_RESIDUAL_DIVISOR = 50;
constexpr double LARGEST = std::numeric_limits<double>::max();

// Values that span more than this factor make an axis logarithmic by itself.
constexpr double DECADES_FACTOR = 1000.0;

// An axis of X that fits its labels: as many ticks as leave TEXT_GAP between neighbours.
axis_scale x_axis_for(double low, double high, double width, bool logarithmic) {
    axis_scale axis{};
    for (int ticks = X_TICKS; ticks >= 2; --ticks) {
        axis = logarithmic ? make_log_axis(low, high, ticks) : make_axis(low, high, ticks);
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

bool logarithmic_for(axis_choice choice, const double* values, int count) {
    bool positive = true;
    for (int p = 0; p < count; ++p) positive = positive && !(values[p] <= 0.0);
    if (choice == axis_choice::logarithmic) return positive;
    return choice == axis_choice::automatic && spans_decades(values, count);
}

// Widens low..high (start them empty) to the given Y and to the count values that lie within
// FITTED_REACH Y ranges beyond them; on a logarithmic axis by their logarithms, and only the
// values above 0.
void main_range(const report_analysis& analysis, const double* values, int count, bool logarithmic,
                double& low, double& high) {
    double given_low = analysis.y_low;
    double given_high = analysis.y_high;
    if (!(given_low <= given_high)) {
        given_low = logarithmic ? 1.0 : 0.0;
        given_high = logarithmic ? 10.0 : 1.0;
    }
    low = std::fmin(low, given_low);
    high = std::fmax(high, given_high);
    const double span = logarithmic ? common_log(given_high) - common_log(given_low)
                                    : given_high / 2 - given_low / 2;
    const double lowest = logarithmic ? common_log(given_low) - FITTED_REACH * span
                                      : std::fmax(-LARGEST, given_low - 2 * FITTED_REACH * span);
    const double highest = logarithmic ? common_log(given_high) + FITTED_REACH * span
                                       : std::fmin(LARGEST, given_high + 2 * FITTED_REACH * span);
    for (int p = 0; p < count; ++p) {
        const double value = values[p];
        const double at = logarithmic ? common_log(value) : value;
        if (at >= lowest && at <= highest && !(logarithmic && value <= 0.0)) {
            low = std::fmin(low, value);
            high = std::fmax(high, value);
        }
    }
}

// The main panel's limits widened to the band's edges at every data X, where they lie within
// FITTED_REACH Y ranges of the given Y, so that the band shows whole where it matters.
void band_range(const parsed_report& report, const report_analysis& analysis,
                const picture_view& view, bool logarithmic, double& low, double& high) {
    double half_width[MAX_POINTS];
    if (!band_half_widths(analysis.reference, analysis.sigma, view.band, view.level, report.x,
                          report.point_count, half_width)) {
        return;
    }
    double edges[2 * MAX_POINTS];
    for (int p = 0; p < report.point_count; ++p) {
        edges[2 * p] = analysis.reference_fitted[p] - half_width[p];
        edges[2 * p + 1] = analysis.reference_fitted[p] + half_width[p];
    }
    main_range(analysis, edges, 2 * report.point_count, logarithmic, low, high);
}

// The main panel's limits widened to the ends of the error bars, where they lie within
// FITTED_REACH Y ranges of the given Y.
void error_bar_range(const parsed_report& report, const report_analysis& analysis, bool logarithmic,
                     double& low, double& high) {
    double ends[2 * MAX_POINTS];
    for (int p = 0; p < report.point_count; ++p) {
        ends[2 * p] = report.y[p] - analysis.sigma[p];
        ends[2 * p + 1] = report.y[p] + analysis.sigma[p];
    }
    main_range(analysis, ends, 2 * report.point_count, logarithmic, low, high);
}

// Half the height of a residual scale for one set of differences: the largest, unless at
// most a tenth of the points stand more than OUTLIER_FACTOR times beyond the rest; those are
// left out. With fewer than OUTLIER_SHARE points none is: two points are no crowd to stand out
// of.
double residual_limit(const double* differences, int count) {
    double sizes[MAX_POINTS];
    int n = 0;
    for (int p = 0; p < count; ++p) {
        if (std::isfinite(differences[p])) sizes[n++] = std::fabs(differences[p]);
    }
    if (n == 0) return 0.0;
    std::sort(sizes, sizes + n, [](double a, double b) { return a > b; });
    const int most_left_out = n / OUTLIER_SHARE;
    for (int k = 0; k < most_left_out && k + 1 < n; ++k) {
        if (sizes[k + 1] > 0.0 && sizes[k] > OUTLIER_FACTOR * sizes[k + 1]) return sizes[k + 1];
    }
    return sizes[0];
}

// The symmetric residual axis of half-height limit; an empty limit reaches 1% of the Y range.
axis_scale residual_axis(double limit, double y_low, double y_high, int ticks) {
    if (!(limit > 0.0)) {
        limit = std::fmax((y_high / 2 - y_low / 2) / EMPTY_RESIDUAL_DIVISOR, NARROWEST_RANGE);
    }
    // Twice the limit, the residual axis's span, stays finite.
    limit = std::fmin(limit, LARGEST / 2);
    return make_axis(-limit, limit, ticks);
}

// The finite X of the report: its range into low and high (0..1 when there is none).
void x_range(const parsed_report& report, double& low, double& high) {
    low = std::numeric_limits<double>::infinity();
    high = -std::numeric_limits<double>::infinity();
    for (int p = 0; p < report.point_count; ++p) {
        if (!std::isfinite(report.x[p])) continue;
        low = std::fmin(low, report.x[p]);
        high = std::fmax(high, report.x[p]);
    }
    if (!(low <= high)) {
        low = 0.0;
        high = 1.0;
    }
}

// The residual scales: one for both sets of differences, or one each when split.
void residual_scales(const parsed_report& report, const report_analysis& analysis,
                     const point_differences& differences, const picture_view& view,
                     picture_scales& scales) {
    const int count = report.point_count;
    const bool fit_shown = !view.least_squares_only;
    const bool reference_shown = analysis.reference.ok;
    const double fit_limit = fit_shown ? residual_limit(differences.fit, count) : 0.0;
    const double reference_limit =
        reference_shown ? residual_limit(differences.reference, count) : 0.0;
    const double larger = std::fmax(fit_limit, reference_limit);
    const double smaller = std::fmin(fit_limit, reference_limit);
    scales.split =
        fit_shown && reference_shown && smaller > 0.0 && larger / RESIDUAL_SPLIT_FACTOR > smaller;
    const double y_low = analysis.y_low <= analysis.y_high ? analysis.y_low : 0.0;
    const double y_high = analysis.y_low <= analysis.y_high ? analysis.y_high : 1.0;
    if (!scales.split) {
        scales.residual = residual_axis(larger, y_low, y_high, RESIDUAL_TICKS);
        return;
    }
    scales.residual = residual_axis(fit_limit, y_low, y_high, SPLIT_RESIDUAL_TICKS);
    scales.reference_residual = residual_axis(reference_limit, y_low, y_high, SPLIT_RESIDUAL_TICKS);
}

}  // namespace

bool spans_decades(const double* values, int count) {
    double low = std::numeric_limits<double>::infinity();
    double high = 0.0;
    for (int p = 0; p < count; ++p) {
        if (!std::isfinite(values[p])) continue;
        if (!(values[p] > 0.0)) return false;
        low = std::fmin(low, values[p]);
        high = std::fmax(high, values[p]);
    }
    return high / DECADES_FACTOR > low;
}

point_differences differences_of(const parsed_report& report, const report_analysis& analysis) {
    point_differences differences{};
    for (int p = 0; p < report.point_count; ++p) {
        differences.fit[p] = report.y[p] - report.fitted[p];
        differences.reference[p] = report.y[p] - analysis.reference_fitted[p];
    }
    return differences;
}

picture_scales scales_for(const parsed_report& report, const report_analysis& analysis,
                          const point_differences& differences, const picture_view& view) {
    picture_scales scales{};
    x_range(report, scales.x_low, scales.x_high);
    const bool log_x = logarithmic_for(view.x, report.x, report.point_count);
    scales.x = x_axis_for(scales.x_low, scales.x_high, MAIN_PANEL.width, log_x);
    const bool log_y = logarithmic_for(view.y, report.y, report.point_count);
    const double* fitted = view.least_squares_only && analysis.reference.ok
                               ? analysis.reference_fitted
                               : report.fitted;
    double y_low = std::numeric_limits<double>::infinity();
    double y_high = -std::numeric_limits<double>::infinity();
    main_range(analysis, fitted, report.point_count, log_y, y_low, y_high);
    if (analysis.reference.ok) band_range(report, analysis, view, log_y, y_low, y_high);
    if (analysis.has_sigma) error_bar_range(report, analysis, log_y, y_low, y_high);
    scales.y = log_y ? make_log_axis(y_low, y_high, Y_TICKS) : make_axis(y_low, y_high, Y_TICKS);
    residual_scales(report, analysis, differences, view, scales);
    return scales;
}

}  // namespace curvfit
