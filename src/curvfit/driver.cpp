// SPDX-License-Identifier: MIT
// The run driver: the phases of a run, every console message and the exit status.
#include "curvfit/driver.h"

#include <fstream>
#include <new>
#include <sstream>
#include <string_view>

#include "curvfit/command_line.h"
#include "curvfit/messages.h"
#include "data/data_reader.h"
#include "data/refusals.h"
#include "fit/power_range.h"
#include "fit/simplex_search.h"
#include "fit/workspace.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/output_file.h"
#include "report/report_writer.h"
#include "text/plain_text.h"

namespace curvfit {
namespace {

// One workspace for the run, in static storage: a fixed block, never allocated.
fit_workspace the_workspace;

// curvfit's messages stand alone, without the program's name before them.
constexpr std::string_view PREFIX = "";

// The run, its messages appended to said with plain line feeds.
int run(int argc, const char* const* argv, std::string& said) {
    fit_workspace& workspace = the_workspace;
    const command_line line = read_command_line(argc, argv);
    if (!line.usable) return refuse(said, PREFIX, usage_message(argc));
    if (!line.indices_valid || !set_power_range(workspace, line.min_index, line.max_index)) {
        return refuse(said, PREFIX, LIMIT_MESSAGE);
    }

    const std::string_view data_name = argv[line.first_file_arg];
    const std::string_view report_name = argv[line.first_file_arg + 1];

    read_outcome read;
    {
        std::ifstream data(file_path(data_name), std::ios::binary);
        if (!data.is_open()) return refuse(said, PREFIX, open_refusal_message(data_name));
        // The report would overwrite the data it was made from.
        if (is_same_file(report_name, data_name)) {
            return refuse(said, PREFIX, report_is_data_message(report_name));
        }
        read = read_data_file(data, workspace);
    }
    if (read != read_outcome::complete) {
        return refuse(said, PREFIX, read_refusal_message(read, data_name));
    }

    const search_outcome search = simplex_search(workspace);
    if (search == search_outcome::values_too_large || search == search_outcome::all_y_equal) {
        return refuse(said, PREFIX, search_refusal_message(search, data_name));
    }

    // The whole report is made first and then written as one file, so that a failed write
    // leaves the file that was there (or none) rather than a report cut short.
    std::ostringstream report;
    write_report(report, data_name, workspace);
    const output_result written = report ? write_output_file(report_name, report.str())
                                         : output_result{output_outcome::refused, {}};
    if (written.outcome == output_outcome::refused) {
        said += cannot_write_message(report_name);
        return EXIT_REFUSED;
    }
    int status = written.outcome == output_outcome::written ? EXIT_FITTED : EXIT_REPORT_FAILED;
    if (search == search_outcome::not_converged) {
        said += not_converged_message(workspace.iteration_count);
        said += '\n';
        if (status == EXIT_FITTED) status = EXIT_NOT_CONVERGED;
    }
    return status;
}

}  // namespace

int run_curvfit(int argc, const char* const* argv, std::string& console) {
    std::string said;
    int status = EXIT_REFUSED;
    try {
        status = run(argc, argv, said);
    } catch (const std::bad_alloc&) {
        std::string().swap(said);  // gives back what it held before the message is made
        refuse(said, PREFIX, OUT_OF_MEMORY_MESSAGE);
        status = EXIT_REFUSED;
    }
    append_dos_text(console, said);
    return status;
}

}  // namespace curvfit
