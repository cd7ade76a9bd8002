// SPDX-License-Identifier: MIT
// The picture's side column: the legend of its marks, the figures of the fit and of the
// least-squares reference side by side, and the notes below them.
#pragma once

#include <string_view>

#include "picture/report_analysis.h"
#include "picture/svg_writer.h"
#include "report/report_parser.h"

namespace curvfit {

// The legend in LEGEND_BOX: a sample of each mark and what it stands for, saying when the
// least-squares curve lies on the model's (curves_coincide); the edge markers' row only when
// the picture has some (markers).
// In the least-squares view the fit's rows are left out; a band's row (band_label) stands
// after the least-squares curve's when there is a band, and the error bars' after the
// points' when there are some.
void write_legend(svg_writer& svg, bool curves_coincide, bool markers,
                  bool least_squares_only = false, std::string_view band_label = {},
                  bool error_bars = false);

// The figures in FIGURES_BOX: mean deviation, rms and largest difference (where and at which
// X), R² of the fit and of the reference, then each coefficient of both, the reference's with
// its standard error where the column has room, and the reference's rank when it is short of
// the powers. A dash stands for the reference's figures when there is none.
void write_figures_box(svg_writer& svg, const parsed_report& report,
                       const report_analysis& analysis);

// The notes in NOTES_BOX (see reference_notes), as many as the box holds, the last line
// saying how many more there are when they do not all fit.
void write_reference_notes(svg_writer& svg, const report_analysis& analysis);

}  // namespace curvfit
