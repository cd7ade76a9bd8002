// SPDX-License-Identifier: MIT
// The picture's frame: the size it is shown at, the size of its own units, and where its
// panels and side column stand in them.
#pragma once

#include <string>

#include "picture/picture_layout.h"

namespace curvfit {

// The size a picture is asked for.
struct picture_size {
    double width = PICTURE_WIDTH;  // in pixels, or millimetres when in_millimetres
    double height = PICTURE_HEIGHT;
    bool in_millimetres = false;
    // The pixels of the picture's smallest texts (its tick labels and notes), as shown; the
    // others keep their sizes in proportion.
    double font_pixels = TICK_FONT;
    // The panels alone with the legend, in a corner of the main panel or below them: no
    // figures box, no notes.
    bool compact = false;
};

// Pixels in a millimetre, as browsers and SVG renderers take them (96 to the inch).
inline constexpr double PIXELS_PER_MILLIMETRE = 96 / 25.4;

// Where the picture's parts stand, in its own units: every font size and distance of
// picture_layout.h is in these units, which are shown at font_pixels / TICK_FONT pixels each.
struct picture_frame {
    double width;  // the picture's own size (its viewBox)
    double height;
    std::string shown_width;  // the size it is shown at: "1000", "85mm"
    std::string shown_height;
    picture_box main;      // the given points, the fitted values and both curves
    picture_box residual;  // the signed differences, on the same X axis
    picture_box side;      // the side column: legend, figures and notes (not when compact)
    bool compact;
};

// The frame the default size gives: the picture_layout.h one, 1000 by 600.
picture_frame default_frame();

// The frame for a size, or none (the empty string returned says why not in words, for the
// user: "--size 600x400 leaves the figures too little room: ...") when the size leaves its
// parts too little room.
std::string frame_for(const picture_size& size, picture_frame& frame);

// The residual panels' boxes: the frame's residual panel whole, or its upper and lower parts
// when it is split, RESIDUAL_SPLIT_GAP apart.
picture_box residual_box(const picture_box& residual, bool split, bool lower);

}  // namespace curvfit
