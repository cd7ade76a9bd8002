// SPDX-License-Identifier: MIT
// The run driver: the phases of a run, every console message and the exit status.
#include "curvfit/driver.h"

#include <fstream>
#include <string_view>

#include "curvfit/command_line.h"
#include "data/data_reader.h"
#include "data/refusals.h"
#include "fit/simplex_search.h"
#include "fit/workspace.h"
#include "platform/file_names.h"
#include "report/plain_text.h"
#include "report/report_writer.h"

namespace curvfit {
namespace {

// One workspace for the run, in static storage: a fixed block, never allocated.
fit_workspace the_workspace;

// Says a message and its line end on the console, and refuses the run.
int refuse(std::string& console, std::string_view message) {
    append_dos_text(console, message);
    append_dos_text(console, "\n");
    return EXIT_REFUSED;
}

}  // namespace

int run_curvfit(int argc, const char* const* argv, std::string& console) {
    fit_workspace& workspace = the_workspace;
    const command_line line = read_command_line(argc, argv);
    if (!line.usable) {
        std::string usage = "Usage: curvfit min_index max_index inputfile outputfile\n";
        append_decimal(usage, argc);
        return refuse(console, usage);
    }
    if (!line.indices_valid) {
        return refuse(console, "X^I limits are  5 >= I >= -2  I must be an integer");
    }
    // The powers always run upward from the smaller index, whichever was given first.
    workspace.min_index = line.min_index < line.max_index ? line.min_index : line.max_index;
    workspace.max_index = line.min_index < line.max_index ? line.max_index : line.min_index;
    workspace.term_count = static_cast<std::int16_t>(workspace.max_index - workspace.min_index + 1);
    workspace.vertex_count = static_cast<std::int16_t>(workspace.term_count + 1);

    const std::string_view data_name = argv[line.first_file_arg];
    const char* report_name = argv[line.first_file_arg + 1];

    read_outcome read;
    {
        std::ifstream data(file_path(data_name), std::ios::binary);
        if (!data.is_open()) return refuse(console, open_refusal_message(data_name));
        // The report would overwrite the data it was made from.
        if (is_same_file(report_name, data_name)) {
            return refuse(console, std::string("Output file ") + report_name + " is the data file");
        }
        read = read_data_file(data, workspace);
    }
    if (read != read_outcome::complete) {
        return refuse(console, read_refusal_message(read, data_name));
    }

    const search_outcome search = simplex_search(workspace);
    if (search == search_outcome::values_too_large || search == search_outcome::all_y_equal) {
        return refuse(console, search_refusal_message(search, data_name));
    }

    std::ofstream report(file_path(report_name), std::ios::binary | std::ios::trunc);
    if (!report.is_open()) {
        append_dos_text(console, "\nCannot write to output file ");
        append_dos_text(console, report_name);
        return EXIT_REFUSED;
    }
    write_report(report, data_name, workspace);
    report.close();
    int status = report.fail() ? EXIT_REPORT_FAILED : EXIT_FITTED;
    if (search == search_outcome::not_converged) {
        std::string message = "No fit within 1% of the Y range after ";
        append_decimal(message, workspace.iteration_count);
        message += " iterations\n";
        append_dos_text(console, message);
        if (status == EXIT_FITTED) status = EXIT_NOT_CONVERGED;
    }
    return status;
}

}  // namespace curvfit
