// SPDX-License-Identifier: MIT
// Where the picture puts things: its size, the two panels and the side column, the lines of
// text around them, and the colours of what is drawn, shared by the writer and the tests that
// look at the rendering.
#pragma once

#include <string_view>

namespace curvfit {

struct picture_box {
    int left;
    int top;
    int width;
    int height;
};

inline constexpr int PICTURE_WIDTH = 1000;
inline constexpr int PICTURE_HEIGHT = 600;
// The given points, the fitted values and both curves.
inline constexpr picture_box MAIN_PANEL = {96, 84, 512, 272};
// The signed differences, on the same X axis.
inline constexpr picture_box RESIDUAL_PANEL = {96, 388, 512, 120};
// What each mark means.
inline constexpr picture_box LEGEND_BOX = {636, 84, 350, 134};
// The figures of the fit and of the least-squares reference.
inline constexpr picture_box FIGURES_BOX = {636, 232, 350, 276};
// Below it, what the least-squares figures rest on and what they warn of.
inline constexpr picture_box NOTES_BOX = {636, 520, 350, 76};

// Baselines of the title and the line below it.
inline constexpr int TITLE_BASELINE = 28;
inline constexpr int SUBTITLE_BASELINE = 54;
// Font sizes, in pixels.
inline constexpr double TITLE_FONT = 16;
inline constexpr double SUBTITLE_FONT = 13;
inline constexpr double AXIS_TITLE_FONT = 13;
inline constexpr double TICK_FONT = 11;
inline constexpr double NOTE_FONT = 11;
inline constexpr double LEGEND_FONT = 12;
inline constexpr double FIGURES_FONT = 11;
// Least room between two texts on one line, in pixels.
inline constexpr double TEXT_GAP = 6;

inline constexpr std::string_view POINT_COLOUR = "#1f5fbf";      // given points, differences
inline constexpr std::string_view FITTED_COLOUR = "#e08000";     // fitted values
inline constexpr std::string_view CURVE_COLOUR = "#d62728";      // model of the report
inline constexpr std::string_view REFERENCE_COLOUR = "#2ca02c";  // least-squares reference

}  // namespace curvfit
