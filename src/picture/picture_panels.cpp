// SPDX-License-Identifier: MIT
// The picture's panels and the X axis they share.
#include "picture/picture_panels.h"

#include <cmath>
#include <string>

#include "picture/number_text.h"
#include "picture/picture_wording.h"
#include "picture/svg_text.h"
#include "picture/text_width.h"
#include "picture/uncertainty_marks.h"

namespace curvfit {
namespace {

// The clip paths that keep the curves and the stems inside their panels.
constexpr std::string_view MAIN_CLIP = "main-panel";
// This name stands for the whole residual panel, or for its upper part when the panel is split,
// since write_panel_clips takes the box from residual_box(split, false).
constexpr std::string_view RESIDUAL_CLIP = "residual-panel";
// Defined only for a split picture, and referred to only in the split branch of
// write_residual_panels.
constexpr std::string_view LOWER_RESIDUAL_CLIP = "residual-panel-lower";
// What each part of a split residual panel holds, in its note.
constexpr std::string_view FIT_PART = "fit";
// An unsplit panel passes an empty part instead, as it may hold both sets of differences.
constexpr std::string_view REFERENCE_PART = "least squares";
// A band's level is said in percent, in at most this many significant digits ("99.95%").
constexpr double PERCENT = 100.0;
constexpr int BAND_LEVEL_DIGITS = 6;
// The residual axis's title before its units.
constexpr std::string_view RESIDUAL_TITLE = "Y \u2212 fit";

// The fitted values within the panel, as open squares painted as their group is.
void write_fitted_values(svg_writer& svg, const panel_axes& main, const parsed_report& report) {
    for (int p = 0; p < report.point_count; ++p) {
        // A NaN or infinite coordinate has no place on the axes. write_fitted_markers makes the
        // same test, so such a point gets neither a square nor a marker.
        if (!std::isfinite(report.x[p]) || !std::isfinite(report.fitted[p])) continue;
        // Values beyond the panel are left to write_fitted_markers, which skips exactly those
        // drawn here, so no fitted value shows twice.
        if (main.side(report.fitted[p]) != 0) continue;
        // The rectangle is given by its corner, so half a side is taken off both coordinates to
        // centre the square on the value.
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
        // Side is 0 within the panel, above 0 over its top and below 0 under its bottom.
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
    // Zero is inside the panel on every residual scale, because residual_axis makes them symmetric
    // about 0.
    const double zero = residual.py(0.0);
    for (int p = 0; p < count; ++p) {
        if (!std::isfinite(x[p]) || !std::isfinite(difference[p])) continue;
        const double at = residual.px(x[p]);
        const int side = residual.side(difference[p]);
        // Pixels grow downwards, so a stem going up ends at the top plus the marker's depth: with
        // a top of 400 and a depth of 8 it stops at 408, where the marker begins. The difference
        // itself is turned into pixels only when it lies within the panel.
        const double end = side > 0   ? residual.top() + MARKER_DEPTH
                           : side < 0 ? residual.bottom() - MARKER_DEPTH
                                      : residual.py(difference[p]);
        svg.line({at, zero}, {at, end});
    }
}

// One set of differences in a residual panel: stems in the clip, then the marks, dots for the
// fit's and rings for least squares', counted in beyond when they stand beyond it.
void write_differences(svg_writer& svg, const panel_axes& residual, std::string_view clip,
                       const double* x, const double* difference, int count, bool reference,
                       bool stems, edge_counts& beyond) {
    const std::string_view colour = reference ? REFERENCE_COLOUR : POINT_COLOUR;
    // One set of stems is drawn per panel. Where both sets share a panel, the fit's differences
    // have them and the rings of least squares stand without.
    if (stems) {
        // Two groups are opened, the outer one for the clip and the inner one for the colour, so
        // two have to be ended before the marks begin.
        svg.clipped_group(clip, {});
        svg.group({.stroke = colour});
        write_stems(svg, residual, x, difference, count);
        svg.end_group();
        svg.end_group();
    }
    // The marks are written after the clip group has ended, so a dot or ring centred near the
    // frame is not cut, nor are the edge markers. They also paint over the stems, as SVG draws
    // later elements on top.
    svg.group(reference ? svg_paint{.fill = "none", .stroke = colour} : svg_paint{.fill = colour});
    write_values(svg, residual, x, difference, count, DIFFERENCE_RADIUS, beyond);
    svg.end_group();
}

// A residual panel's grid, zero line, differences, frame and notes.
void write_residual_panel(svg_writer& svg, const panel_axes& residual, std::string_view clip,
                          bool x_labels, std::string_view part, const parsed_report& report,
                          const double* fit, const double* reference, residual_marks& beyond) {
    write_grid(svg, residual, x_labels);
    svg.clipped_group(clip, {});
    const double zero = residual.py(0.0);
    svg.line({residual.left(), zero}, {residual.right(), zero}, {.stroke = ZERO_COLOUR});
    svg.end_group();
    // A null pointer means that this set is not shown in this panel. Its counts in beyond are then
    // left as they came in.
    if (fit != nullptr) {
        write_differences(svg, residual, clip, report.x, fit, report.point_count, false, true,
                          beyond.fit);
    }
    // Written after the fit's dots, so the rings lie on top where both fall together. Least
    // squares gets the stems only when the fit's differences are absent.
    if (reference != nullptr) {
        write_differences(svg, residual, clip, report.x, reference, report.point_count, true,
                          fit == nullptr, beyond.reference);
    }
    svg.frame(residual.box, FRAME_COLOUR);
    // The notes must come after both calls of write_differences, which fill the counts they tell.
    write_panel_notes(svg, residual,
                      difference_markers_text(beyond.fit.above, beyond.fit.below,
                                              beyond.reference.above, beyond.reference.below),
                      part);
}

}  // namespace

// The value of split must be that of the scales later given to write_residual_panels. Otherwise
// the lower panel would refer to a clip path that was never defined, or the one panel would be
// clipped to its upper half.
void write_panel_clips(svg_writer& svg, bool split) {
    svg.clip_path(MAIN_CLIP, MAIN_PANEL);
    svg.clip_path(RESIDUAL_CLIP, residual_box(split, false));
    if (split) svg.clip_path(LOWER_RESIDUAL_CLIP, residual_box(true, true));
}

picture_box residual_box(bool split, bool lower) {
    if (!split) return RESIDUAL_PANEL;
    // Both parts get the same whole height, rounded down. The lower part is placed from the
    // panel's bottom, so a unit lost in rounding widens the gap: a height of 101 with a gap of 20
    // gives two parts of 40, 21 apart.
    const int height = (RESIDUAL_PANEL.height - RESIDUAL_SPLIT_GAP) / 2;
    const int top =
        lower ? RESIDUAL_PANEL.top + RESIDUAL_PANEL.height - height : RESIDUAL_PANEL.top;
    return {RESIDUAL_PANEL.left, top, RESIDUAL_PANEL.width, height};
}

edge_counts write_main_panel(svg_writer& svg, const panel_axes& main, const parsed_report& report,
                             const report_analysis& analysis, const picture_view& view,
                             const curve_samples& samples, std::string_view y_title) {
    write_grid(svg, main, false);
    // The band behind everything; the model curve and the fitted values, the given points over
    // them, and the dashed least-squares curve over the points, which it often follows closely.
    svg.clipped_group(MAIN_CLIP, {.fill = "none"});
    // A band belongs to the least-squares curve, so there is none without that fit.
    if (analysis.reference.ok && view.band != band_choice::none) {
        const svg_path band =
            band_data(main, analysis.reference, analysis.sigma, view.band, view.level, samples);
        if (!band.empty()) svg.shape(band, {.fill = BAND_COLOUR});
    }
    if (!view.least_squares_only) {
        svg.curve({.stroke = CURVE_COLOUR, .stroke_width = CURVE_STROKE},
                  curve_data(main, report.coefficients, samples));
        svg.group({.stroke = FITTED_COLOUR, .stroke_width = FITTED_STROKE});
        write_fitted_values(svg, main, report);
        svg.end_group();
    }
    if (analysis.has_sigma) {
        svg.group({.stroke = POINT_COLOUR});
        write_error_bars(svg, main, report.x, report.y, analysis.sigma, report.point_count);
        svg.end_group();
    }
    // The enclosing clip group sets the fill to none for the curves, so the points have to name
    // their own fill.
    svg.group({.fill = POINT_COLOUR, .stroke = "none"});
    edge_counts points_beyond;  // not told: the scale is made to hold every given Y
    write_values(svg, main, report.x, report.y, report.point_count, POINT_RADIUS, points_beyond);
    svg.end_group();
    if (analysis.reference.ok) {
        svg.curve(
            {.stroke = REFERENCE_COLOUR, .stroke_width = CURVE_STROKE, .dashes = REFERENCE_DASHES},
            curve_data(main, analysis.reference.coefficients, samples));
    }
    // Ends the clip group before the edge markers, which are drawn unclipped at the panel's edge.
    svg.end_group();
    // In the least-squares view these counts stay as they start, since the fitted values are not
    // drawn there.
    edge_counts fitted;
    if (!view.least_squares_only) {
        svg.group({.fill = FITTED_COLOUR});
        fitted = write_fitted_markers(svg, main, report);
        svg.end_group();
    }
    svg.frame(main.box, FRAME_COLOUR);
    write_panel_notes(svg, main, fitted_markers_text(fitted.above, fitted.below));
    write_vertical_title(svg, main.box, y_title);
    return fitted;
}

std::string band_text(const picture_view& view, const least_squares_result& fit) {
    // An empty string tells the legend that there is no band.
    if (view.band == band_choice::none || !band_possible(fit)) return {};
    // Rounding to six digits hides the tiny error of the multiplication, so a level of 0.999 reads
    // "99.9%".
    return number_text(view.level * PERCENT, BAND_LEVEL_DIGITS) +
           (view.band == band_choice::confidence ? "% confidence band" : "% prediction band");
}

std::string residual_title(std::string_view y_title) {
    std::string title(RESIDUAL_TITLE);
    // Round brackets are tried before square ones, so they win when a title has both, wherever
    // they stand.
    for (const auto& [open, close] : {std::pair{'(', ')'}, std::pair{'[', ']'}}) {
        const std::size_t end = y_title.rfind(close);
        if (end == std::string_view::npos) continue;
        const std::size_t start = y_title.rfind(open, end);
        // A distance below 2 means empty brackets, which hold no units; the search then goes on to
        // the next pair. In "Voltage (mV)" the brackets are at 8 and 11, so four characters,
        // "(mV)", are taken.
        if (start == std::string_view::npos || end - start < 2) continue;
        return title + " " + std::string(y_title.substr(start, end - start + 1));
    }
    return title;
}

residual_marks write_residual_panels(svg_writer& svg, const parsed_report& report,
                                     const report_analysis& analysis, const picture_view& view,
                                     const picture_scales& scales,
                                     const point_differences& differences, std::string_view title) {
    residual_marks beyond;
    // Null pointers carry the choice of view down to write_residual_panel, which leaves out a set
    // given as null.
    const double* fit = view.least_squares_only ? nullptr : differences.fit;
    const double* reference = analysis.reference.ok ? differences.reference : nullptr;
    if (!scales.split) {
        const panel_axes residual{RESIDUAL_PANEL, &scales.x, &scales.residual};
        write_residual_panel(svg, residual, RESIDUAL_CLIP, true, {}, report, fit, reference,
                             beyond);
    } else {
        const panel_axes upper{residual_box(true, false), &scales.x, &scales.residual};
        const panel_axes lower{residual_box(true, true), &scales.x, &scales.reference_residual};
        // The upper panel counts into a set of its own. With a shared one, the lower panel's note
        // would repeat the fit's counts, as it tells whatever beyond holds.
        residual_marks upper_beyond;
        write_residual_panel(svg, upper, RESIDUAL_CLIP, false, FIT_PART, report, fit, nullptr,
                             upper_beyond);
        write_residual_panel(svg, lower, LOWER_RESIDUAL_CLIP, true, REFERENCE_PART, report, nullptr,
                             reference, beyond);
        beyond.fit = upper_beyond.fit;
    }
    // The title is set against the whole residual panel, so a split one still has a single title
    // for both parts.
    write_vertical_title(svg, RESIDUAL_PANEL, title);
    return beyond;
}

void write_x_title(svg_writer& svg, const axis_scale& x_axis, std::string_view x_title) {
    const double baseline = RESIDUAL_PANEL.top + RESIDUAL_PANEL.height + X_TITLE_BASELINE_BELOW;
    const double right = RESIDUAL_PANEL.left + RESIDUAL_PANEL.width;
    const double middle = MAIN_PANEL.left + MAIN_PANEL.width / 2.0;
    double room = MAIN_PANEL.width;
    if (!x_axis.note.empty()) {
        svg.text({right, baseline}, {.size = NOTE_FONT, .anchor = "end"}, x_axis.note);
        // The title is centred, so it may reach as far left of the middle as right, and its room
        // is twice the free distance to the note. With the right end at 600, a note 80 wide, a gap
        // of 10 and the middle at 350, that is 2 * 160 = 320.
        room = 2 * (right - text_width(x_axis.note, NOTE_FONT) - TEXT_GAP - middle);
    }
    svg.text({middle, baseline}, {.size = AXIS_TITLE_FONT, .anchor = "middle", .fill = TEXT_COLOUR},
             shortened_to_width(x_title, room, AXIS_TITLE_FONT));
}

}  // namespace curvfit
