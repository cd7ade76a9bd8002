// SPDX-License-Identifier: MIT
// How the user asks the picture to be drawn: the scale of each axis, the band about the
// least-squares curve, and which fits it shows.
#pragma once

namespace curvfit {

enum class axis_choice {
    automatic,    // logarithmic when every value is above 0 and they span more than 3 decades
    linear,       // --linear
    logarithmic,  // --log-x, --log-y
};

enum class band_choice {
    none,
    confidence,  // --band confidence: where the least-squares curve itself may lie
    prediction,  // --band prediction: where a new measurement may lie
};

// The level of a band unless the user asks for another (--level).
inline constexpr double DEFAULT_BAND_LEVEL = 0.95;

struct picture_view {
    axis_choice x = axis_choice::automatic;
    axis_choice y = axis_choice::automatic;
    band_choice band = band_choice::none;
    double level = DEFAULT_BAND_LEVEL;  // strictly between 0 and 1
    // --view least-squares: only the data, the least-squares curve with its band and its
    // differences; else both fits.
    bool least_squares_only = false;
};

}  // namespace curvfit
