// SPDX-License-Identifier: MIT
// The picture's frame: its sizes and where its parts stand.
#include "picture/picture_frame.h"

#include <cmath>

#include "picture/svg_text.h"

namespace curvfit {
namespace {

// Above the main panel: the title, the line below it and the panel's notes.
constexpr double HEADING = 84;
constexpr double COMPACT_HEADING = 62;
// Between the two panels: the residual panel's notes.
constexpr double PANELS_GAP = 26;
constexpr double COMPACT_PANELS_GAP = 20;
// Below the residual panel: the X tick labels and the X title's two lines (in a compact
// picture its one line and the legend's two rows).
constexpr double FOOT = 66;
constexpr double COMPACT_FOOT = 78;
// Left of the panels: the Y tick labels and the Y title.
constexpr double LEFT_MARGIN = 96;
constexpr double COMPACT_LEFT_MARGIN = 84;
// Right of the panels: their gap to the side column, the column's width and its margin to
// the picture's right edge; a compact picture's right margin.
constexpr double SIDE_GAP = 28;
constexpr double SIDE_WIDTH = 350;
constexpr double RIGHT_MARGIN = 14;
constexpr double COMPACT_RIGHT_MARGIN = 14;
// The side column ends this far above the picture's bottom.
constexpr double SIDE_FOOT = 4;
// The main panel's share of the two panels' height: 294 of 424 at the default size.
constexpr double MAIN_SHARE = 272.0 / 392.0;
// In a compact picture the residual panel keeps room for three ticks.
constexpr double COMPACT_MAIN_SHARE = 0.6;
// The smallest panels worth drawing, in the picture's own units: room for a few ticks; and
// the side column's content needs this height.
constexpr double LEAST_PANEL_WIDTH = 160;
constexpr double LEAST_MAIN_HEIGHT = 60;
constexpr double LEAST_RESIDUAL_HEIGHT = 30;
constexpr double LEAST_SIDE_HEIGHT = 480;

std::string size_text(double value, bool in_millimetres) {
    std::string text;
    append_coordinate(text, value);
    return in_millimetres ? text + "mm" : text;
}

}  // namespace

picture_frame default_frame() {
    picture_frame frame;
    frame_for(picture_size{}, frame);
    return frame;
}

std::string frame_for(const picture_size& size, picture_frame& frame) {
    const double scale = size.font_pixels / TICK_FONT;
    const double to_pixels = size.in_millimetres ? PIXELS_PER_MILLIMETRE : 1.0;
    // Whole units, rounded down, so that a unit is never shown smaller than asked.
    frame.width = std::floor(size.width * to_pixels / scale);
    frame.height = std::floor(size.height * to_pixels / scale);
    frame.shown_width = size_text(size.width, size.in_millimetres);
    frame.shown_height = size_text(size.height, size.in_millimetres);
    frame.compact = size.compact;
    const bool compact = size.compact;
    const double top = compact ? COMPACT_HEADING : HEADING;
    const double gap = compact ? COMPACT_PANELS_GAP : PANELS_GAP;
    const double left = compact ? COMPACT_LEFT_MARGIN : LEFT_MARGIN;
    const double right = compact ? frame.width - COMPACT_RIGHT_MARGIN
                                 : frame.width - RIGHT_MARGIN - SIDE_WIDTH - SIDE_GAP;
    const double panels = frame.height - top - gap - (compact ? COMPACT_FOOT : FOOT);
    const double main_height = std::round(panels * (compact ? COMPACT_MAIN_SHARE : MAIN_SHARE));
    frame.main = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                  static_cast<int>(main_height)};
    frame.residual = {frame.main.left, static_cast<int>(top + main_height + gap), frame.main.width,
                      static_cast<int>(panels - main_height)};
    frame.side = {static_cast<int>(right + SIDE_GAP), static_cast<int>(top),
                  static_cast<int>(SIDE_WIDTH), static_cast<int>(frame.height - top - SIDE_FOOT)};
    const bool roomy = frame.main.width >= LEAST_PANEL_WIDTH &&
                       frame.main.height >= LEAST_MAIN_HEIGHT &&
                       frame.residual.height >= LEAST_RESIDUAL_HEIGHT;
    if (!roomy) return "leaves the panels too little room";
    if (!compact && frame.side.height < LEAST_SIDE_HEIGHT) {
        return "leaves the figures too little room";
    }
    return "";
}

picture_box residual_box(const picture_box& residual, bool split, bool lower) {
    if (!split) return residual;
    const int height = (residual.height - RESIDUAL_SPLIT_GAP) / 2;
    const int top = lower ? residual.top + residual.height - height : residual.top;
    return {residual.left, top, residual.width, height};
}

}  // namespace curvfit
