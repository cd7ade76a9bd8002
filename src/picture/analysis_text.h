// SPDX-License-Identifier: MIT
// A report's analysis told in plain text: the figures as lines, and the notes for standard
// error.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "picture/report_analysis.h"
#include "report/report_parser.h"

namespace curvfit {

// The lines for standard error, without program name or line end: that the reader left points
// out, then the least-squares warnings (least_squares_warnings.h), then why there is no
// least-squares fit, if there is none.
std::vector<std::string> analysis_notes(const report_analysis& analysis);

// The least-squares coefficients with their standard errors first, then the least-squares
// statistics (N, s with its degrees of freedom, RMS, R² named centred or uncentred, rank,
// condition), every value with every digit (shortest round trip), saying which values the
// reference was fitted to; then the simplex search's own fit, the report's, with its
// iterations and verdict, and its figures beside the reference's, each value in the report's
// number format; lines ending in LF.
void write_figures_text(std::ostream& out, const parsed_report& report,
                        const report_analysis& analysis);

}  // namespace curvfit
