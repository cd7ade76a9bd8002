// SPDX-License-Identifier: MIT
// The picture of a report: an SVG image of the points, the fit, the least-squares reference
// and the differences, with the figures of both.
#pragma once

#include <ostream>

#include "picture/report_analysis.h"
#include "report/report_parser.h"

namespace curvfit {

// Writes one self-contained SVG document (UTF-8, LF line ends) for the report: the title with
// the data file's name, the powers, the iteration count and the 1% verdict; the given points,
// the fitted values, the model curve from the report's coefficients and the least-squares
// curve (both sampled densely over the X range of the points, broken at X = 0 when a power is
// negative, and clipped to the panel); the signed differences in a panel below on the same X
// axis; a legend; the figures of the fit and of the reference side by side; <title> and
// <desc> for screen readers. Values that are not finite are left out. The same report gives
// the same bytes on every platform. Write errors are left in the stream's state.
void write_picture(std::ostream& out, const parsed_report& report, const report_analysis& analysis);

}  // namespace curvfit
