// SPDX-License-Identifier: MIT
// The picture's side column: the legend of its marks, the figures of the fit and of the
// least-squares reference side by side, and the notes below them.
#pragma once

#include <string>
#include <vector>

#include "picture/picture_frame.h"
#include "picture/report_analysis.h"
#include "picture/svg_writer.h"
#include "report/report_parser.h"

namespace curvfit {

// What the legend tells besides the marks of every picture.
struct legend_content {
    bool curves_coincide = false;  // the least-squares curve lies on the model's
    bool markers = false;          // the picture has edge markers
    // The least-squares view: the fit's rows are left out.
    bool least_squares_only = false;
    std::string band_label;   // the band's words (band_text), or empty when there is none
    bool error_bars = false;  // the given points have error bars
};

// The legend at the top of the side column: a sample of each mark and what it stands for,
// saying when the least-squares curve lies on the model's; the edge markers' row only when
// the picture has some. The band and the error bars share the rows of the least-squares
// curve and of the points. Returns the box's bottom.
double write_legend(svg_writer& svg, const picture_box& side, const legend_content& content);

// The legend of a compact picture, in two rows below its X title: the given points, the
// fitted values, the model and the least-squares curve (the same rows as write_legend's but
// the differences, in fewer words), and the edge markers where the picture has some and a
// row has room for them.
void write_compact_legend(svg_writer& svg, const picture_frame& frame,
                          const legend_content& content);

// The figures in a box of the side column from top down, as tall as its rows: N, mean deviation,
// rms and largest difference (where and at which X), R² (centred, and the reference's
// uncentred one when it has no X⁰) of the fit and of the reference, the reference's residual
// standard deviation s with its degrees of freedom, then each coefficient of both, the
// reference's with its standard error in brackets where the column has room, and the
// reference's rank when it is short of the powers. A dash stands for the reference's figures
// when there is none. Returns the box's bottom.
double write_figures_box(svg_writer& svg, const picture_box& side, const parsed_report& report,
                         const report_analysis& analysis, double top);

// The notes from top down to the side column's bottom: the status notes first, bold in
// STATUS_COLOUR, then the reference's notes (see reference_notes), each broken at spaces over
// as many rows as it needs, as many as the column holds, the last row saying how many more
// there are when they do not all fit.
void write_notes(svg_writer& svg, const picture_box& side, const std::vector<std::string>& status,
                 const report_analysis& analysis, double top);

}  // namespace curvfit
