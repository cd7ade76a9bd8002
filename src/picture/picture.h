// SPDX-License-Identifier: MIT
// The picture of a report: an SVG image of the points, the fit, the least-squares reference
// and the differences, with the figures of both.
#pragma once

#include <ostream>
#include <string_view>

#include "picture/picture_view.h"
#include "picture/report_analysis.h"
#include "report/report_parser.h"

namespace curvfit {

// Texts the user gives the picture, as bytes of any kind (escaped as the data file's name
// is); an empty one leaves the picture's own.
struct picture_texts {
    std::string_view title;    // instead of "curvfit fit of NAME" (the name then follows)
    std::string_view x_label;  // instead of "X"
    std::string_view y_label;  // instead of "Y"
};

// Writes one self-contained SVG document (UTF-8, LF line ends) for the report: the title with
// the data file's name (shortened from the middle, the file's own name kept whole, when it is
// too long), the powers, the iteration count, the report's mean deviation beside 1% of the Y
// range and the verdict; the given points, the fitted values, the model curve from the
// report's coefficients and the least-squares curve (both sampled densely over the X range of
// the points, broken at X = 0 when a power is negative and wherever they leave the panel); the
// signed differences in a panel below on the same X axis; a legend; the figures of the fit and
// of the reference side by side in one notation; <title> and <desc> for screen readers.
// Both panels' limits hug their values, with ticks at round values and one notation per axis.
// The main panel's scale holds the given Y and the fitted values within one Y range of them;
// the residual panel's scale leaves out up to a tenth of the differences that stand far beyond
// the rest. A value outside its panel is drawn as a marker at the edge pointing outwards, and
// the panel says how many there are. Values that are not finite are left out. The same report
// gives the same bytes on every platform. Write errors are left in the stream's state.
// The view chooses each axis's scale, the band about the least-squares curve and whether the
// search's fit is shown (see picture_view).
void write_picture(std::ostream& out, const parsed_report& report, const report_analysis& analysis,
                   const picture_texts& texts = {}, const picture_view& view = {});

}  // namespace curvfit
