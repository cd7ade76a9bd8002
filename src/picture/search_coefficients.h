// SPDX-License-Identifier: MIT
// The search's own coefficients behind a report whose printed ones are 0 for being below the
// smallest the report prints, found again by running the search once more on the data.
#pragma once

#include "report/report_parser.h"

namespace curvfit {

// How many of the report's coefficients are printed as 0: each may stand for a value below
// SMALLEST_PRINTED_COEFFICIENT (report/report_writer.h) rather than for 0 itself.
int printed_zero_coefficients(const parsed_report& report);

// Runs the search again on the data's full-precision x and y (count points) over the report's
// powers, as curvfit runs it, and when it ends after the report's iteration count with
// coefficients the report prints exactly as it does, puts them (every digit) in coefficients
// and returns true; false, and coefficients untouched, when the rerun is not the report's run
// (other data, another build of the search) or no coefficient is printed as 0.
bool search_coefficients(const parsed_report& report, const double* x, const double* y, int count,
                         double* coefficients);

}  // namespace curvfit
