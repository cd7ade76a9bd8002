// SPDX-License-Identifier: MIT
// Where the main panel's marks lie in pixels.
#include "picture/panel_room.h"

#include <algorithm>
#include <cmath>

#include "picture/picture_layout.h"
#include "picture/uncertainty_marks.h"

namespace curvfit {

// Collects pixel rectangles for the marks once, at construction, so that free can then test any
// number of boxes against the same list. Points, error bars and fitted values come first, then the
// curves, which are followed sample by sample. The view decides whether the fit's marks count, as
// a place under a mark that is not drawn is still usable. The axes, report and samples are only
// read here and not kept.
panel_room::panel_room(const panel_axes& main, const parsed_report& report,
                       const report_analysis& analysis, const picture_view& view,
                       const curve_samples& samples) {
    for (int p = 0; p < report.point_count; ++p) {
        const double x = report.x[p];
        if (!std::isfinite(x)) continue;
        const double at = main.px(x);
        if (std::isfinite(report.y[p])) {
            const double y = main.py(report.y[p]);
            add(at - POINT_RADIUS, y - POINT_RADIUS, at + POINT_RADIUS, y + POINT_RADIUS);
            if (analysis.has_sigma && std::isfinite(analysis.sigma[p])) {
                add(at - ERROR_BAR_CAP, main.py(report.y[p] + analysis.sigma[p]),
                    at + ERROR_BAR_CAP, main.py(report.y[p] - analysis.sigma[p]));
            }
        }
        if (!view.least_squares_only && std::isfinite(report.fitted[p])) {
            // Beyond the panel a fitted value is its marker at the edge.
            const double y = std::clamp(main.py(report.fitted[p]), main.top(), main.bottom());
            // One rectangle serves both the dot and the marker, reaching a marker's depth to every
            // side of the point.
            add(at - MARKER_DEPTH, y - MARKER_DEPTH, at + MARKER_DEPTH, y + MARKER_DEPTH);
        }
    }
    if (!view.least_squares_only) add_curve(main, report.coefficients, samples, nullptr);
    // Without a reference there are no coefficients to follow and no band to work out.
    if (!analysis.reference.ok) return;
    std::vector<double> half_width(samples.size());
    std::vector<double> sample_x(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) sample_x[i] = samples.x(i);
    const bool band =
        band_half_widths(analysis.reference, analysis.sigma, view.band, view.level, sample_x.data(),
                         static_cast<int>(samples.size()), half_width.data());
    add_curve(main, analysis.reference.coefficients, samples, band ? half_width.data() : nullptr);
}

void panel_room::add(double x1, double y1, double x2, double y2) {
    // Sorting the corners here keeps left <= right and top <= bottom whatever order callers use: y
    // values of 120 and 80 become top 80 and bottom 120.
    marks_.push_back({std::fmin(x1, x2), std::fmin(y1, y2), std::fmax(x1, x2), std::fmax(y1, y2)});
}

// Each piece of the curve (with its band, when half_width is given) as the rectangle around
// its two ends; a sample that is not finite ends a piece.
void panel_room::add_curve(const panel_axes& main, const double* coefficients,
                           const curve_samples& samples, const double* half_width) {
    // True while the previous sample was finite; only then do the last_ values belong to a piece
    // that can be continued.
    bool drawn = false;
    double last_x = 0;
    double last_high = 0;
    double last_low = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double value = samples.model_value(coefficients, i);
        const double width = half_width == nullptr ? 0.0 : half_width[i];
        if (!std::isfinite(value) || !std::isfinite(width)) {
            drawn = false;
            continue;
        }
        const double x = main.px(samples.x(i));
        const double high = main.py(value + width);
        const double low = main.py(value - width);
        // Each sample gets a rectangle of its own, so one standing alone between gaps still
        // counts.
        add(x, high, x, low);
        if (drawn && !samples.lifted_before(i)) {
            // The higher edge has the smaller pixel y, hence fmin for the top: 40 after 50 gives
            // 40.
            add(last_x, std::fmin(high, last_high), x, std::fmax(low, last_low));
        }
        drawn = true;
        last_x = x;
        last_high = high;
        last_low = low;
    }
}

bool panel_room::free(const pixel_span& box, double margin) const {
    return std::none_of(marks_.begin(), marks_.end(), [&](const pixel_span& mark) {
        // Touching counts as covering: with a margin of 4 and a box starting at 100, a mark ending
        // at 96 blocks it and one ending at 95 does not. With no marks, every box is free.
        return mark.right >= box.left - margin && mark.left <= box.right + margin &&
               mark.bottom >= box.top - margin && mark.top <= box.bottom + margin;
    });
}

}  // namespace curvfit
