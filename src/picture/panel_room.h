// SPDX-License-Identifier: MIT
// Where the main panel's marks lie in pixels, to find a corner that none of them is in.
#pragma once

#include <vector>

#include "picture/curve_sampling.h"
#include "picture/panel_axes.h"
#include "picture/picture_view.h"
#include "picture/report_analysis.h"
#include "report/report_parser.h"

namespace curvfit {

// A rectangle in pixels: left <= right, top <= bottom.
struct pixel_span {
    double left;
    double top;
    double right;
    double bottom;
};

// The pixels the main panel's marks cover: the given points with their error bars, the fitted
// values (those beyond the panel at its edge, where their markers stand), the model curve, the
// least-squares curve and its band, each piece of a curve as the rectangle around it.
class panel_room {
  public:
    panel_room(const panel_axes& main, const parsed_report& report, const report_analysis& analysis,
               const picture_view& view, const curve_samples& samples);
    // Whether the box, grown by margin on every side, covers no mark.
    bool free(const pixel_span& box, double margin) const;

  private:
    void add(double x1, double y1, double x2, double y2);
    void add_curve(const panel_axes& main, const double* coefficients, const curve_samples& samples,
                   const double* half_width);
    std::vector<pixel_span> marks_;
};

}  // namespace curvfit
