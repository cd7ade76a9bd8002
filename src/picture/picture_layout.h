// SPDX-License-Identifier: MIT
// Where the picture puts things: its size, the two panels and the side column, and the
// colours of what is drawn, shared by the writer and the tests that look at the rendering.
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
inline constexpr picture_box MAIN_PANEL = {80, 80, 560, 300};
// The signed differences, on the same X axis.
inline constexpr picture_box RESIDUAL_PANEL = {80, 410, 560, 120};
// What each mark means.
inline constexpr picture_box LEGEND_BOX = {670, 80, 310, 132};
// The figures of the fit and of the least-squares reference.
inline constexpr picture_box FIGURES_BOX = {670, 230, 310, 300};

inline constexpr std::string_view POINT_COLOUR = "#1f5fbf";      // given points, differences
inline constexpr std::string_view FITTED_COLOUR = "#e08000";     // fitted values
inline constexpr std::string_view CURVE_COLOUR = "#d62728";      // model of the report
inline constexpr std::string_view REFERENCE_COLOUR = "#2ca02c";  // least-squares reference

}  // namespace curvfit
