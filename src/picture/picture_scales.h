// SPDX-License-Identifier: MIT
// The scales of the picture's panels: X over the points, Y over the given and nearby fitted
// values, and the differences' scale, which leaves far outliers to edge markers.
#pragma once

#include "fit/workspace.h"
#include "picture/axis_scale.h"
#include "picture/picture_frame.h"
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

struct picture_scales {
    double x_low;  // the range of the finite X (0..1 when there is none): where curves run
    double x_high;
    // As many X ticks as leave their labels apart on the panel's width.
    axis_scale x;
    // The given Y, widened to the fitted values within one Y range beyond them.
    axis_scale y;
    // Symmetric about 0: the largest difference, unless at most a tenth of them (two at
    // least) stand more than three times beyond the rest; then the largest of the rest.
    axis_scale residual;
};

picture_scales scales_for(const parsed_report& report, const report_analysis& analysis,
                          const point_differences& differences, const picture_frame& frame);

}  // namespace curvfit
