// SPDX-License-Identifier: MIT
// The report writer: the best vertex of the search, its mean deviation and the table of points.
#include "report/report_writer.h"

#include <cmath>
#include <string>

#include "report/number_format.h"
#include "report/report_layout.h"
#include "text/plain_numbers.h"
#include "text/plain_text.h"

namespace curvfit {
namespace {

// Composes the whole report in memory from the workspace, which it only reads, then turns the line
// feeds into CR LF and writes the result in one call. A finished search must have left
// vertex_order, simplex, deviation and fitted_table in step, as all are read for the same vertex.
// Coefficient lines and rows put their line feed in front, which leaves the last row without one.
void append_field(std::string& text, double value) {
    text += ' ';
    text += format_field(value);
}

}  // namespace

void write_report(std::ostream& stream, std::string_view data_file_name,
                  const fit_workspace& workspace) {
    const int best = workspace.vertex_order[0];
    const double* coefficients = workspace.simplex[best];

    // Composed with line feeds, then written once as MS-DOS text.
    std::string text(RESULTS_START);
    text += data_file_name;
    text += RESULTS_MIDDLE;
    append_decimal(text, workspace.iteration_count);
    text += RESULTS_END;
    text += '\n';
    text += INDEX_START;
    append_decimal(text, workspace.max_index);
    text += INDEX_MIDDLE;
    append_decimal(text, workspace.min_index);
    text += "\n\n";
    text += COEFFICIENTS_HEADING;
    for (int i = 0; i < workspace.term_count; ++i) {
        // Tiny negative values also become a plain 0 here, while a NaN fails the comparison and is
        // printed as it is.
        const double shown =
            std::fabs(coefficients[i]) < SMALLEST_PRINTED_COEFFICIENT ? 0.0 : coefficients[i];
        text += '\n';
        text += static_cast<char>('a' + i);
        append_field(text, shown);
    }
    text += "\n\n";
    text += MEAN_DEVIATION;
    append_field(text, workspace.deviation[best]);
    text += "\n\n";
    text += TABLE_HEADING;
    for (int p = 0; p < workspace.point_count; ++p) {
        const double fitted = workspace.fitted_table[p][best];
        text += '\n';
        append_decimal(text, p + 1, POINT_NUMBER_WIDTH);
        append_field(text, workspace.data_set.x[p]);
        append_field(text, workspace.data_set.y[p]);
        append_field(text, fitted);
        // Taken from the unrounded values, so it can differ in its last digits from the difference
        // of the two printed columns.
        append_field(text, std::fabs(workspace.data_set.y[p] - fitted));
    }
    std::string dos_text;
    dos_text.reserve(text.size() + text.size() / 32);
    append_dos_text(dos_text, text);
    stream.write(dos_text.data(), static_cast<std::streamsize>(dos_text.size()));
}

}  // namespace curvfit
