// SPDX-License-Identifier: MIT
// Axes of the picture: a value range widened to round tick values, and the tick labels.
#pragma once

#include <string>

namespace curvfit {

// Most intervals between ticks an axis is asked for; with the two ends rounded outwards it
// gets at most two more ticks than that.
inline constexpr int MOST_INTERVALS = 7;
inline constexpr int MAX_TICKS = MOST_INTERVALS + 3;

struct axis_tick {
    double value;
    std::string label;  // the exact decimal value, e.g. 0.25, -1500, 2e-07 -> 2e-7
};

struct axis_scale {
    double low;   // where the axis starts: the first tick's value, or the lowest double
    double high;  // where it ends: the last tick's value, or the largest double
    int tick_count;
    axis_tick ticks[MAX_TICKS];
};

// An axis covering low..high whose ends are ticks, the step the smallest of 1, 2 or 5 times a
// power of ten that divides the range into at most intervals (1 to MOST_INTERVALS) parts; a
// range too narrow to divide is first widened around its middle. Any ends give at least two
// ticks: a NaN end takes the other end (both NaN: 0..1), infinities are held at the largest
// doubles, ends the wrong way round are swapped, and where the next round value lies beyond
// the largest double the axis ends there, without a tick. Built from decimal digits and
// correctly rounded conversions only, so the same on every platform.
axis_scale make_axis(double low, double high, int intervals = MOST_INTERVALS);

// Where value lies along the axis: 0 at low, 1 at high; computed so that no step overflows.
double axis_fraction(const axis_scale& axis, double value);

}  // namespace curvfit
