// SPDX-License-Identifier: MIT
// The scales of the picture's panels: X over the points, Y over the given and nearby fitted
// values, and the differences' scale, which leaves far outliers to edge markers.
#pragma once

#include "fit/workspace.h"
#include "picture/axis_scale.h"
#include "picture/picture_view.h"
#include "picture/report_analysis.h"
#include "report/report_parser.h"

namespace curvfit {

// The signed differences Y-given minus the fit's and minus the least-squares reference's
// values, point by point (the reference's only meaningful when there is one).
struct point_differences {
    double fit[MAX_POINTS];
    double reference[MAX_POINTS];
};

point_differences differences_of(const parsed_report& report, const report_analysis& analysis);

// The residual panel is split in two, the differences from the fit above and from least
// squares below, each on its own scale, when their scales differ by more than this factor:
// on one scale the smaller would lie flat on zero.
inline constexpr double RESIDUAL_SPLIT_FACTOR = 10.0;

struct picture_scales {
    double x_low;  // the range of the finite X (0..1 when there is none): where curves run
    double x_high;
    // As many X ticks as leave their labels apart on the panel's width; logarithmic when the
    // view asks for it, or by itself when every X is above 0 and they span more than three
    // decades (unless the view asks for a linear axis).
    axis_scale x;
    // The given Y, widened to the fitted values within one Y range beyond them (in decades on
    // a logarithmic axis, chosen as X's is); in the least-squares view the least-squares
    // fitted values take the fit's place; with a band, its edges at the data X too, and the
    // ends of the error bars.
    axis_scale y;
    // Symmetric about 0: for each set of differences shown (from the fit and from least
    // squares; only least squares' in its view) the largest, unless at most a tenth of the
    // points stand more than three times beyond the rest; then the largest of the rest. Both
    // sets share it unless they are split.
    axis_scale residual;
    // Whether the differences from least squares have a panel and scale of their own
    // (reference_residual): both sets of differences are shown, neither is all zero, and
    // their scales differ by more than RESIDUAL_SPLIT_FACTOR.
    bool split;
    axis_scale reference_residual;
};

// Whether every finite value of the count is above 0 and the largest is more than 1000 times
// the smallest: an axis then chooses a logarithmic scale by itself.
bool spans_decades(const double* values, int count);

picture_scales scales_for(const parsed_report& report, const report_analysis& analysis,
                          const point_differences& differences, const picture_view& view = {});

}  // namespace curvfit
