// The report writer: the best vertex of the search, its mean deviation and the table of points.
#include "report/report_writer.h"

#include <cmath>
#include <cstdio>

#include "report/number_format.h"

namespace curvfit {
namespace {

constexpr std::string_view TABLE_HEADING =
    "Point         X-given         Y-given    Y-calculated      Difference";

void write_field(std::ostream& stream, double value) {
    stream << ' ' << format_field(value);
}

}  // namespace

void write_report(std::ostream& stream, std::string_view data_file_name,
                  const fit_workspace& workspace) {
    const int best = workspace.vertex_order[0];
    const double* coefficients = workspace.simplex[best];

    stream << "Results of analysis of data file : " << data_file_name << " after "
           << workspace.iteration_count << " iterations" << NEWLINE;
    stream << "Index range = X^" << workspace.max_index << " to X^" << workspace.min_index
           << NEWLINE;
    stream << NEWLINE << "Coefficients :";
    for (int i = 0; i < workspace.term_count; ++i) {
        const double shown =
            std::fabs(coefficients[i]) < SMALLEST_PRINTED_COEFFICIENT ? 0.0 : coefficients[i];
        stream << NEWLINE << static_cast<char>('a' + i);
        write_field(stream, shown);
    }
    stream << NEWLINE << NEWLINE << "Mean deviation =";
    write_field(stream, workspace.deviation[best]);
    stream << NEWLINE << NEWLINE << TABLE_HEADING;
    for (int p = 0; p < workspace.point_count; ++p) {
        const double fitted = workspace.fitted_table[p][best];
        char number[8];
        std::snprintf(number, sizeof number, "%5d", p + 1);
        stream << NEWLINE << number;
        write_field(stream, workspace.data_set.x[p]);
        write_field(stream, workspace.data_set.y[p]);
        write_field(stream, fitted);
        write_field(stream, std::fabs(workspace.data_set.y[p] - fitted));
    }
}

}  // namespace curvfit
