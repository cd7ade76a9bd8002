// SPDX-License-Identifier: MIT
// The report parser: reads back, strictly, the report curvfit writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "../fit/workspace.h"
#include "report_number.h"  // is_report_number, for the users of the parser

namespace curvfit {

// Everything a report says, as written: values are those of the printed digits.
struct parsed_report {
    // The bytes between "file : " and the last " after ", as written: a LF of the name the
    // user typed reads back as the CR LF the writer made of it.
    std::string data_file_name;
    std::uint32_t iteration_count;
    int min_index;  // LOWEST_INDEX <= min_index <= max_index <= HIGHEST_INDEX
    int max_index;
    int term_count;                  // max_index - min_index + 1
    double coefficients[MAX_TERMS];  // coefficient j multiplies X^(min_index + j)
    double mean_deviation;
    int point_count;                // 1 to MAX_POINTS
    double x[MAX_POINTS];           // X-given
    double y[MAX_POINTS];           // Y-given
    double fitted[MAX_POINTS];      // Y-calculated
    double difference[MAX_POINTS];  // Difference (absolute)
};

// True when text is a report in the layout curvfit writes: the results line, the index line,
// an empty line, "Coefficients :", one lettered line per power of the index range, an empty
// line, the mean deviation, an empty line, the table heading and 1 to MAX_POINTS rows numbered
// from 1; every number in the report's number format right-aligned in its 15 columns. Every
// line ends in CR LF as curvfit writes it, or every one in LF (as an editor may save it), and
// the last row may have a line end too. The data file's name may hold any bytes, line ends
// included; it ends at the last " after " of the text. Fills report and returns true, or
// returns false with message set to one line naming the line, the column where there is one,
// and what is wrong: "REPORT_NAME: line 12, column Y-calculated: 9.000000 is not in the
// report's 7-significant-digit form", "REPORT_NAME: line 3: expected an empty line, found
// "x"", LINE counting LF bytes from 1. When a row's Difference is not |Y-given -
// Y-calculated| to the rounding of its 7 digits, the report is still read, and warning (when
// given) is set to one line naming the first such row and how many there are; otherwise it
// is cleared.
bool parse_report(std::string_view text, std::string_view report_name, parsed_report& report,
                  std::string& message, std::string* warning = nullptr);

}  // namespace curvfit
