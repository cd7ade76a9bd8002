// SPDX-License-Identifier: MIT
// The picture's two panels: the main one with the points, the fitted values and both curves,
// the residual one with the differences, and the X axis they share.
#pragma once

#include <string_view>

#include "picture/curve_sampling.h"
#include "picture/panel_marks.h"
#include "picture/picture_frame.h"
#include "picture/picture_scales.h"
#include "picture/report_analysis.h"
#include "report/report_parser.h"

namespace curvfit {

// The clip paths of both panels, for the document's definitions.
void write_panel_clips(svg_writer& svg, const picture_frame& frame);

// Draws the main panel on its scales: grid, the model's curve, the fitted values and the given
// points, the dashed least-squares curve (when there is one), the edge markers of the fitted
// values beyond it and the notes counting them, its frame and the Y axis's title (shown
// text). Returns how many fitted values stand beyond it.
edge_counts write_main_panel(svg_writer& svg, const panel_axes& main, const parsed_report& report,
                             const report_analysis& analysis, const picture_scales& scales,
                             sampled_powers& powers, std::string_view y_title);

struct residual_marks {
    edge_counts fit;        // differences from the fit beyond the panel
    edge_counts reference;  // differences from least squares beyond the panel
};

// Draws the residual panel: grid with the X tick labels, the zero line and a stem from it to
// each difference from the fit, the differences from the fit as dots and from least squares
// as rings, the edge markers and the notes counting them, its frame and its title.
residual_marks write_residual_panel(svg_writer& svg, const panel_axes& residual,
                                    const parsed_report& report, const report_analysis& analysis,
                                    const point_differences& differences);

// The X axis's title (shown text) centred below the tick labels, and the
// axis's power of ten at its right end when it is scaled.
void write_x_title(svg_writer& svg, const picture_frame& frame, const axis_scale& x_axis,
                   std::string_view x_title);

}  // namespace curvfit
