// SPDX-License-Identifier: MIT
// A panel of the picture with its two axes: where a value lies in pixels, and whether it lies
// beyond the panel's top or bottom.
#pragma once

#include <cmath>

#include "picture/axis_scale.h"
#include "picture/picture_layout.h"

namespace curvfit {

// Fractions of an axis beyond which a value is held, so that pixel values stay small.
inline constexpr double FARTHEST_FRACTION = 1e4;

struct panel_axes {
    picture_box box;
    const axis_scale* x;
    const axis_scale* y;

    double left() const {
        return box.left;
    }
    double right() const {
        return box.left + box.width;
    }
    double top() const {
        return box.top;
    }
    double bottom() const {
        return box.top + box.height;
    }
    static double held(double fraction) {
        return std::fmax(-FARTHEST_FRACTION, std::fmin(FARTHEST_FRACTION, fraction));
    }
    double px(double value) const {
        return left() + held(axis_fraction(*x, value)) * box.width;
    }
    double py(double value) const {
        return bottom() - held(axis_fraction(*y, value)) * box.height;
    }
    // -1 below the panel, 1 above it, 0 within.
    int side(double value) const {
        const double fraction = axis_fraction(*y, value);
        if (fraction > 1.0) return 1;
        if (fraction < 0.0) return -1;
        return 0;
    }
};

}  // namespace curvfit
