// SPDX-License-Identifier: MIT
// What every panel of the picture is drawn with: its grid and tick labels, its frame, its
// values as dots or as markers at its edge, the notes above it and its axis's title.
#pragma once

#include <string>
#include <string_view>

#include "picture/panel_axes.h"
#include "picture/svg_writer.h"

namespace curvfit {

// How many values stand beyond a panel's top and bottom, each drawn as an edge marker.
struct edge_counts {
    int above = 0;
    int below = 0;

    int total() const {
        return above + below;
    }
};

// Grid lines at the ticks of both axes, short marks at the minor ticks of a logarithmic axis,
// the Y tick labels left of the panel (every second or third only where they would stand
// closer than a label's height, counted from 0), and the X tick labels below it when asked.
void write_grid(svg_writer& svg, const panel_axes& axes, bool x_labels);

// A marker at the panel's edge pointing outwards, for a value above (side 1) or below (-1) at
// pixel x; painted as its group is.
void write_edge_marker(svg_writer& svg, const panel_axes& axes, double x, int side);

// Draws each finite value (x[p], y[p]) as a dot of the radius inside the panel, or as an edge
// marker beyond it, counted in beyond; painted as their group is.
void write_values(svg_writer& svg, const panel_axes& axes, const double* x, const double* y,
                  int count, double radius, edge_counts& beyond);

// The notes above a panel: what it holds (part, when given) and the Y axis's note (its power
// of ten, offset or scale) at the left, and at the right counts (what its edge markers stand
// for), shortened to the room left.
void write_panel_notes(svg_writer& svg, const panel_axes& axes, const std::string& counts,
                       std::string_view part = {});

// A title running upwards, centred on the panel's height, left of the tick labels, shortened
// to the panel's height.
void write_vertical_title(svg_writer& svg, const picture_box& box, std::string_view shown);

}  // namespace curvfit
