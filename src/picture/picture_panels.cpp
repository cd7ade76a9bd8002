// SPDX-License-Identifier: MIT
// The picture's two panels and the X axis they share.
#include "picture/picture_panels.h"

#include <cmath>
#include <string>
#include <vector>

#include "picture/number_text.h"
#include "picture/picture_wording.h"
#include "picture/svg_text.h"
#include "picture/text_width.h"

namespace curvfit {
namespace {

// The clip paths that keep the curves and the stems inside their panels.
constexpr std::string_view MAIN_CLIP = "main-panel";
constexpr std::string_view RESIDUAL_CLIP = "residual-panel";

// The fitted values within the panel, as open squares painted as their group is.
void write_fitted_values(svg_writer& svg, const panel_axes& main, const parsed_report& report) {
    for (int p = 0; p < report.point_count; ++p) {
        if (!std::isfinite(report.x[p]) || !std::isfinite(report.fitted[p])) continue;
        if (main.side(report.fitted[p]) != 0) continue;
        svg.rect(
            {main.px(report.x[p]) - FITTED_HALF_SIDE, main.py(report.fitted[p]) - FITTED_HALF_SIDE},
            2 * FITTED_HALF_SIDE, 2 * FITTED_HALF_SIDE);
    }
}

// The edge markers of the fitted values beyond the panel; returns how many there are.
edge_counts write_fitted_markers(svg_writer& svg, const panel_axes& main,
                                 const parsed_report& report) {
    edge_counts beyond;
    for (int p = 0; p < report.point_count; ++p) {
        if (!std::isfinite(report.x[p]) || !std::isfinite(report.fitted[p])) continue;
        const int side = main.side(report.fitted[p]);
        if (side == 0) continue;
        (side > 0 ? beyond.above : beyond.below) += 1;
        write_edge_marker(svg, main, main.px(report.x[p]), side);
    }
    return beyond;
}

// A stem from the zero line to each difference, or to the foot of its edge marker beyond the
// panel.
void write_stems(svg_writer& svg, const panel_axes& residual, const double* x,
                 const double* difference, int count) {
    const double zero = residual.py(0.0);
    for (int p = 0; p < count; ++p) {
        if (!std::isfinite(x[p]) || !std::isfinite(difference[p])) continue;
        const double at = residual.px(x[p]);
        const int side = residual.side(difference[p]);
        const double end = side > 0   ? residual.top() + MARKER_DEPTH
                           : side < 0 ? residual.bottom() - MARKER_DEPTH
                                      : residual.py(difference[p]);
        svg.line({at, zero}, {at, end});
    }
}

}  // namespace

void write_panel_clips(svg_writer& svg, const picture_frame& frame) {
    svg.clip_path(MAIN_CLIP, frame.main);
    svg.clip_path(RESIDUAL_CLIP, frame.residual);
}

edge_counts write_main_panel(svg_writer& svg, const panel_axes& main, const parsed_report& report,
                             const report_analysis& analysis, const picture_scales& scales,
                             sampled_powers& powers, std::string_view y_title) {
    write_grid(svg, main, false);
    // The model curve and the fitted values, the given points over them, and the dashed
    // least-squares curve over the points, which it often follows closely.
    svg.clipped_group(MAIN_CLIP, {.fill = "none"});
    svg.curve({.stroke = CURVE_COLOUR, .stroke_width = CURVE_STROKE},
              curve_data(main, report.coefficients, powers, scales.x_low, scales.x_high));
    svg.group({.stroke = FITTED_COLOUR, .stroke_width = FITTED_STROKE});
    write_fitted_values(svg, main, report);
    svg.end_group();
    svg.group({.fill = POINT_COLOUR, .stroke = "none"});
    edge_counts points_beyond;  // not told: the scale is made to hold every given Y
    write_values(svg, main, report.x, report.y, report.point_count, POINT_RADIUS, points_beyond);
    svg.end_group();
    if (analysis.reference.ok) {
        svg.curve(
            {.stroke = REFERENCE_COLOUR, .stroke_width = CURVE_STROKE, .dashes = REFERENCE_DASHES},
            curve_data(main, analysis.reference.coefficients, powers, scales.x_low, scales.x_high));
    }
    svg.end_group();
    svg.group({.fill = FITTED_COLOUR});
    const edge_counts fitted = write_fitted_markers(svg, main, report);
    svg.end_group();
    svg.frame(main.box, FRAME_COLOUR);
    write_panel_notes(svg, main, fitted_markers_text(fitted.above, fitted.below));
    write_vertical_title(svg, main, y_title);
    return fitted;
}

residual_marks write_residual_panel(svg_writer& svg, const panel_axes& residual,
                                    const parsed_report& report, const report_analysis& analysis,
                                    const point_differences& differences) {
    write_grid(svg, residual, true);
    svg.clipped_group(RESIDUAL_CLIP, {});
    const double zero = residual.py(0.0);
    svg.line({residual.left(), zero}, {residual.right(), zero}, {.stroke = ZERO_COLOUR});
    svg.group({.stroke = POINT_COLOUR});
    write_stems(svg, residual, report.x, differences.fit, report.point_count);
    svg.end_group();
    svg.end_group();
    residual_marks beyond;
    svg.group({.fill = POINT_COLOUR});
    write_values(svg, residual, report.x, differences.fit, report.point_count, DIFFERENCE_RADIUS,
                 beyond.fit);
    svg.end_group();
    if (analysis.reference.ok) {
        svg.group({.fill = "none", .stroke = REFERENCE_COLOUR});
        write_values(svg, residual, report.x, differences.reference, report.point_count,
                     DIFFERENCE_RADIUS, beyond.reference);
        svg.end_group();
    }
    svg.frame(residual.box, FRAME_COLOUR);
    write_panel_notes(svg, residual,
                      difference_markers_text(beyond.fit.above, beyond.fit.below,
                                              beyond.reference.above, beyond.reference.below));
    write_vertical_title(svg, residual, "difference");
    return beyond;
}

void write_x_title(svg_writer& svg, const picture_frame& frame, const axis_scale& x_axis,
                   std::string_view x_title) {
    const picture_box& panel = frame.residual;
    const double baseline = panel.top + panel.height + X_TITLE_BASELINE_BELOW;
    const double right = panel.left + panel.width;
    const double middle = panel.left + panel.width / 2.0;
    double room = panel.width;
    if (x_axis.scaled) {
        const std::string power = power_of_ten_text(x_axis.power);
        svg.text({right, baseline}, {.size = NOTE_FONT, .anchor = "end"}, power);
        room = 2 * (right - text_width(power, NOTE_FONT) - TEXT_GAP - middle);
    }
    const std::vector<std::string> lines =
        wrapped_to_width(x_title, room, AXIS_TITLE_FONT, false, frame.compact ? 1 : X_TITLE_LINES);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        svg.text({middle, baseline + static_cast<double>(i) * X_TITLE_LINE_STEP},
                 {.size = AXIS_TITLE_FONT, .anchor = "middle", .fill = TEXT_COLOUR}, lines[i]);
    }
}

}  // namespace curvfit
