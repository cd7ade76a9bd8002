// SPDX-License-Identifier: MIT
// The picture's panels: the main one with the points, the fitted values and both curves, the
// residual one (or two) with the differences, and the X axis they share.
#pragma once

#include <string>
#include <string_view>

#include "picture/curve_sampling.h"
#include "picture/panel_marks.h"
#include "picture/picture_scales.h"
#include "picture/picture_view.h"
#include "picture/report_analysis.h"
#include "report/report_parser.h"

namespace curvfit {

// The clip paths of the panels, for the document's definitions: the main panel's and each
// residual panel's.
void write_panel_clips(svg_writer& svg, bool split);

// The residual panels' boxes: RESIDUAL_PANEL whole, or its upper and lower parts when split.
picture_box residual_box(bool split, bool lower);

// Draws the main panel on its scales: grid, the band about the least-squares curve (when the
// view asks for one and the fit has degrees of freedom left), the model's curve and the fitted
// values (not in the least-squares view), the error bars and the given points, the dashed
// least-squares curve (when there is one), the edge markers of the fitted values beyond it
// and the notes counting them, its frame and the Y axis's title (shown text). Returns how many
// fitted values stand beyond it.
edge_counts write_main_panel(svg_writer& svg, const panel_axes& main, const parsed_report& report,
                             const report_analysis& analysis, const picture_view& view,
                             const curve_samples& samples, std::string_view y_title);

struct residual_marks {
    edge_counts fit;        // differences from the fit beyond the panel
    edge_counts reference;  // differences from least squares beyond the panel
};

// "Y − fit", with the units of the Y axis's title when it gives them in brackets at its end
// or anywhere ("Voltage (mV)" gives "Y − fit (mV)").
std::string residual_title(std::string_view y_title);

// "95% confidence band" or "99.9% prediction band": the legend's words for the band the view
// asks for, when the fit leaves what a band needs; else empty.
std::string band_text(const picture_view& view, const least_squares_result& fit);

// Draws the residual panel or panels: grid with the X tick labels under the lowest, the zero
// line and a stem from it to each difference, the differences from the fit as dots and from
// least squares as rings (only these in the least-squares view), the edge markers and the
// notes counting them, the frames and the title. When split, the differences from the fit
// stand in the upper panel and those from least squares in the lower, each on its own scale,
// each panel's note saying whose differences it holds.
residual_marks write_residual_panels(svg_writer& svg, const parsed_report& report,
                                     const report_analysis& analysis, const picture_view& view,
                                     const picture_scales& scales,
                                     const point_differences& differences, std::string_view title);

// The X axis's title (shown text) centred below the tick labels, and the axis's note (its
// power of ten, offset or scale) at its right end.
void write_x_title(svg_writer& svg, const axis_scale& x_axis, std::string_view x_title);

}  // namespace curvfit
