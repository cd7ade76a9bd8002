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

// The figures of the fit and of the reference side by side, each value in the report's number
// format, then the least-squares coefficients with their standard errors and the least-squares
// statistics with every digit (shortest round trip), saying which values the reference was
// fitted to; lines ending in LF.
void write_figures_text(std::ostream& out, const parsed_report& report,
                        const report_analysis& analysis);

}  // namespace curvfit
