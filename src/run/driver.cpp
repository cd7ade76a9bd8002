// The run driver: the phases of a run, every console message and the exit status.
#include "run/driver.h"

#include <fstream>

#include "fit/simplex_search.h"
#include "report/report_writer.h"
#include "run/command_line.h"
#include "run/data_reader.h"
#include "run/workspace.h"

namespace curvfit {
namespace {

// One workspace for the run, in static storage: a fixed block, never allocated.
fit_workspace the_workspace;

// Returns the status along with printing, so a caller can refuse in one return statement. The
// blanks around the name belong to before and after.
int refuse_data(std::ostream& console, const char* before, const char* name, const char* after) {
    console << before << name << after << NEWLINE;
    return EXIT_REFUSED;
}

// Prints the reader's verdict on the data file; EXIT_FITTED when there is none.
int check_read(std::ostream& console, read_outcome outcome, const char* name) {
    switch (outcome) {
        case read_outcome::complete:
            return EXIT_FITTED;
        case read_outcome::too_many_points:
            return refuse_data(console, "Data file ", name, " holds more than 100 points");
        case read_outcome::lone_x_value:
            return refuse_data(console, "Data file ", name,
                               " ends with an X value that has no Y value");
        case read_outcome::no_points:
            return refuse_data(console, "No data points in data file ", name, "");
        case read_outcome::read_error:
            return refuse_data(console, "Cannot read data file ", name, "");
    }
    // Reached only by a value outside the cases above, which counts as a refusal.
    return EXIT_REFUSED;
}

}  // namespace

// Works in the one static workspace, so two runs must not overlap. Every refusal returns before
// write_report is called.
int run_curvfit(int argc, const char* const* argv, std::ostream& console) {
    fit_workspace& workspace = the_workspace;
    const command_line line = read_command_line(argc, argv);
    if (!line.usable) {
        console << "Usage: curvfit min_index max_index inputfile outputfile" << NEWLINE << argc
                << NEWLINE;
        return EXIT_REFUSED;
    }
    if (!line.indices_valid) {
        console << "X^I limits are  5 >= I >= -2  I must be an integer" << NEWLINE;
        return EXIT_REFUSED;
    }
    // The powers always run upward from the smaller index, whichever was given first.
    workspace.min_index = line.min_index < line.max_index ? line.min_index : line.max_index;
    workspace.max_index = line.min_index < line.max_index ? line.max_index : line.min_index;
    // Powers -1 to 2 give 4 terms and 5 vertices, as a simplex has one corner more than it has
    // coordinates; equal indices give 1 and 2.
    workspace.term_count = static_cast<std::int16_t>(workspace.max_index - workspace.min_index + 1);
    workspace.vertex_count = static_cast<std::int16_t>(workspace.term_count + 1);

    // Both subscripts count on line.usable, tested above.
    const char* data_name = argv[line.first_file_arg];
    const char* report_name = argv[line.first_file_arg + 1];

    read_outcome read;
    {
        // The block closes the data file before the search starts and before the report is opened.
        std::ifstream data(data_name, std::ios::binary);
        if (!data.is_open()) {
            console << "Cannot open data file " << data_name << NEWLINE;
            return EXIT_REFUSED;
        }
        read = read_data_file(data, workspace);
    }
    if (const int status = check_read(console, read, data_name); status != EXIT_FITTED) {
        return status;
    }

    // Two outcomes refuse the data here; not_converged goes on, so the best vertex found is still
    // reported.
    const search_outcome search = simplex_search(workspace);
    if (search == search_outcome::values_too_large) {
        return refuse_data(console, "Values in data file ", data_name, " are too large to fit");
    }
    if (search == search_outcome::all_y_equal) {
        return refuse_data(console, "All Y values in data file ", data_name, " are equal");
    }

    // Opening with trunc empties an existing file, so it waits until the data has been read and
    // fitted: a refused run leaves an earlier report as it was.
    std::ofstream report(report_name, std::ios::binary | std::ios::trunc);
    if (!report.is_open()) {
        console << NEWLINE << "Cannot write to output file " << report_name;
        return EXIT_REFUSED;
    }
    write_report(report, data_name, workspace);
    // Closing flushes what is still buffered, and a failure there shows only in the stream's
    // state, so fail() is asked afterwards. Left to the destructor, the error would go unnoticed.
    report.close();
    int status = report.fail() ? EXIT_REPORT_FAILED : EXIT_FITTED;
    if (search == search_outcome::not_converged) {
        console << "No fit within 1% of the Y range after " << workspace.iteration_count
                << " iterations" << NEWLINE;
        // A failed report outranks a missed fit: the message is printed either way, but
        // EXIT_REPORT_FAILED is kept.
        if (status == EXIT_FITTED) status = EXIT_NOT_CONVERGED;
    }
    return status;
}

}  // namespace curvfit
