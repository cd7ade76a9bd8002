// SPDX-License-Identifier: MIT
// The side column's figures of the fit and of the least-squares reference side by side, and
// the notes below them.
#pragma once

#include <string>
#include <vector>

#include "picture/picture_layout.h"
#include "picture/report_analysis.h"
#include "picture/svg_writer.h"
#include "report/report_parser.h"

namespace curvfit {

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
