// SPDX-License-Identifier: MIT
// The picture's legend: at the top of the side column, or in two rows below a compact
// picture's panels.
#pragma once

#include <string>

#include "picture/panel_room.h"
#include "picture/picture_frame.h"
#include "picture/svg_writer.h"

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

// The legend of a compact picture: the given points, the fitted values, the model and the
// least-squares curve (the same rows as write_legend's but the differences, in fewer words),
// and the edge markers where the picture has some. It stands in a framed box inside the main
// panel, in the first of its corners (top left, top right, bottom left, bottom right) where the
// box covers none of the marks in room; where none is free, in two rows below the X title,
// the edge markers' row only where a row has room for it.
void write_compact_legend(svg_writer& svg, const picture_frame& frame,
                          const legend_content& content, const panel_room& room);

}  // namespace curvfit
