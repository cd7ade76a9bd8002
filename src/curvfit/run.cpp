// SPDX-License-Identifier: MIT
// curvfit's run: the phases of a run, every console message and the exit status.
#include "curvfit/run.h"

#include <cstdio>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <string_view>

#include "curvfit/messages.h"
#include "curvfit/options.h"
#include "data/data_reader.h"
#include "data/refusals.h"
#include "fit/power_range.h"
#include "fit/simplex_search.h"
#include "fit/workspace.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "report/report_writer.h"
#include "text/plain_text.h"

namespace curvfit {
namespace {

namespace says = curvfit_messages;

// One workspace for the run, in static storage: a fixed block, never allocated.
fit_workspace the_workspace;

// curvfit's messages stand alone, without the program's name before them.
constexpr std::string_view PREFIX = "";

// The run, its messages appended to said with plain line feeds.
int run(int argc, const char* const* argv, std::string& said) {
    fit_workspace& workspace = the_workspace;
    const curvfit_options options = read_curvfit_options(argc, argv);
    if (!options.usable) return refuse(said, PREFIX, says::usage_message(argc));
    if (!options.indices_valid ||
        !set_power_range(workspace, options.min_index, options.max_index)) {
        return refuse(said, PREFIX, LIMIT_MESSAGE);
    }

    const std::string_view data_name = argv[options.first_file_arg];
    const std::string_view report_name = argv[options.first_file_arg + 1];

    read_outcome read;
    {
        std::ifstream data;
        std::string reason;
        const input_opening opening = open_input_file(data_name, data, reason);
        if (opening == input_opening::not_opened ||
            (opening == input_opening::folder && !FOLDER_OPENS_FOR_READING)) {
            return refuse(said, PREFIX, open_refusal_message(data_name));
        }
        // The report would overwrite the data it was made from.
        if (is_same_file(report_name, data_name)) {
            return refuse(said, PREFIX, says::report_is_data_message(report_name));
        }
        // A folder has a name but no data to read.
        read = opening == input_opening::folder ? read_outcome::read_error
                                                : read_data_file(data, workspace);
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
        said += says::cannot_write_message(report_name);
        return REFUSED_STATUS;
    }
    int status =
        written.outcome == output_outcome::written ? CURVFIT_FITTED : CURVFIT_REPORT_FAILED;
    if (search == search_outcome::not_converged) {
        said += says::not_converged_message(workspace.iteration_count);
        said += '\n';
        if (status == CURVFIT_FITTED) status = CURVFIT_NOT_CONVERGED;
    }
    return status;
}

}  // namespace

int run_curvfit(int argc, const char* const* argv, std::string& console) {
    std::string said;
    int status = REFUSED_STATUS;
    try {
        status = run(argc, argv, said);
    } catch (const std::bad_alloc&) {
        std::string().swap(said);  // gives back what it held before the message is made
        status = refuse(said, PREFIX, says::OUT_OF_MEMORY_MESSAGE);
    }
    append_dos_text(console, said);
    return status;
}

int run_curvfit_program(int argc, const char* const* argv) {
    std::string console;
    const int status = run_curvfit(argc, argv, console);
    std::string ignored;
    write_whole(stdout, console, ignored);
    return status;
}

}  // namespace curvfit
