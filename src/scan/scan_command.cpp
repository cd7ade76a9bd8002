// SPDX-License-Identifier: MIT
// The scan's command line and run: options, the data file, the table, the best range's files.
#include "scan/scan_command.h"

#include <charconv>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include "data/data_reader.h"
#include "data/data_warnings.h"
#include "data/refusals.h"
#include "fit/workspace.h"
#include "picture/existing_picture.h"
#include "picture/report_picture.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "ranges/range_scan.h"
#include "ranges/scan_json.h"
#include "ranges/scan_table.h"
#include "reference/least_squares_warnings.h"
#include "report/report_writer.h"
#include "scan/messages.h"

namespace curvfit {
namespace {

namespace says = scan_messages;

// The most searches run at a time: more threads than ranges would have nothing to do.
constexpr int MAX_THREADS = MAX_RANGES;

struct scan_options {
    bool csv = false;
    bool json = false;
    int lowest = LOWEST_INDEX;
    int highest = HIGHEST_INDEX;
    const char* report_name = nullptr;
    const char* plot_name = nullptr;
    int thread_count = 0;  // 0: one per processor
    const char* data_name = nullptr;
    picture_texts texts;  // for --plot: --title, --xlabel, --ylabel
};

int usage_error(std::string& err, std::string_view message) {
    return refuse(err, says::PREFIX, says::usage_error(message));
}

int refused(std::string& err, std::string_view message) {
    return refuse(err, says::PREFIX, message);
}

// A whole decimal integer, an optional minus sign and digits, nothing else.
bool read_integer(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc{} && stop == end && !text.empty();
}

bool read_powers(std::string_view text, scan_options& options) {
    const std::size_t dots = text.find("..");
    if (dots == std::string_view::npos) return false;
    int lo = 0;
    int hi = 0;
    if (!read_integer(text.substr(0, dots), lo) || !read_integer(text.substr(dots + 2), hi)) {
        return false;
    }
    if (lo < LOWEST_INDEX || lo > hi || hi > HIGHEST_INDEX) return false;
    options.lowest = lo;
    options.highest = hi;
    return true;
}

// Whether an output name stands for standard output rather than a file: "-", or standard
// output's own open file by another name (/dev/stdout).
bool names_standard_output(const char* name) {
    return name != nullptr &&
           (name == STANDARD_OUTPUT_NAME || standard_stream_named(name) == standard_stream::output);
}

enum class parse_result { run, done, refused };

parse_result parse_options(int argc, const char* const* argv, scan_options& options,
                           std::string& out, std::string& err) {
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options_end || arg.size() < 2 || arg[0] != '-') {
            if (options.data_name != nullptr) {
                usage_error(err, says::more_than_one_data_file(arg));
                return parse_result::refused;
            }
            options.data_name = argv[i];
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        if (arg == "--help") {
            out += says::USAGE;
            out += says::HELP;
            return parse_result::done;
        }
        if (arg == "--version") {
            out += says::version_text();
            return parse_result::done;
        }
        if (arg == "--csv" || arg == "--json") {
            (arg == "--csv" ? options.csv : options.json) = true;
            if (options.csv && options.json) {
                usage_error(err, says::CSV_AND_JSON);
                return parse_result::refused;
            }
            continue;
        }
        // The options with a value take it from the next argument or after an =.
        const std::string_view name = arg.substr(0, arg.find('='));
        if (name != "--powers" && name != "--report" && name != "--plot" && name != "--threads" &&
            name != "--title" && name != "--xlabel" && name != "--ylabel") {
            usage_error(err, says::unknown_option(arg));
            return parse_result::refused;
        }
        const char* value = nullptr;
        if (name.size() < arg.size()) {
            value = argv[i] + name.size() + 1;
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            usage_error(err, says::option_needs_a_value(name));
            return parse_result::refused;
        }
        if (name == "--powers") {
            if (!read_powers(value, options)) {
                usage_error(err, says::bad_powers(value));
                return parse_result::refused;
            }
        } else if (name == "--threads") {
            if (!read_integer(value, options.thread_count) || options.thread_count < 1) {
                usage_error(err, says::bad_thread_count(value));
                return parse_result::refused;
            }
        } else if (name == "--report") {
            options.report_name = value;
        } else if (name == "--title") {
            options.texts.title = value;
        } else if (name == "--xlabel") {
            options.texts.x_label = value;
        } else if (name == "--ylabel") {
            options.texts.y_label = value;
        } else {
            options.plot_name = value;
        }
    }
    if (options.data_name == nullptr) {
        usage_error(err, says::NO_DATA_FILE);
        return parse_result::refused;
    }
    // A file on standard output sends the table to standard error, where JSON would share the
    // stream with the warnings and be no document a script can read.
    if (options.json &&
        (names_standard_output(options.report_name) || names_standard_output(options.plot_name))) {
        usage_error(err, says::JSON_AND_FILE_ON_STANDARD_OUTPUT);
        return parse_result::refused;
    }
    return parse_result::run;
}

int thread_count_for(const scan_options& options) {
    int count = options.thread_count;
    if (count == 0) count = static_cast<int>(std::thread::hardware_concurrency());
    if (count < 1) count = 1;
    return count < MAX_THREADS ? count : MAX_THREADS;
}

// The lines for standard error after the table: the points the reader left out, the best
// range's least-squares warnings, and how many other ranges have warnings of their own.
void write_notes(std::string& err, std::int64_t left_out, const std::vector<range_result>& results,
                 const std::vector<int>& ranked) {
    if (left_out > 0) refused(err, left_out_text(left_out));
    const range_result& best = results[static_cast<std::size_t>(ranked.front())];
    for (const std::string& warning : least_squares_warnings(best.least_squares)) {
        refused(err, says::range_warning(best.range.min_index, best.range.max_index, warning));
    }
    int others = 0;
    for (std::size_t i = 1; i < ranked.size(); ++i) {
        const range_result& result = results[static_cast<std::size_t>(ranked[i])];
        others += !least_squares_warnings(result.least_squares).empty();
    }
    if (others > 0) refused(err, says::other_ranges_warned(others));
}

// Whether an output name is standard error's own open file (/dev/stderr), which the output
// policy writes through that stream.
bool names_standard_error(const char* name) {
    return name != nullptr && standard_stream_named(name) == standard_stream::error;
}

// Whether an output name stands for a file to be checked against the data and the other
// output before it is written.
bool names_a_file(const char* name) {
    return name != nullptr && !names_standard_output(name) && !names_standard_error(name);
}

// Whether the outputs named can all be written; else the refusal is said on err: one over the
// data file, both on one file or stream, a picture over a file that is no picture. Checked
// before the scan, so that nothing is written.
bool outputs_acceptable(const scan_options& options, std::string& err) {
    const std::string_view data_name = options.data_name;
    const bool report_to_file = names_a_file(options.report_name);
    const bool plot_to_file = names_a_file(options.plot_name);
    if (report_to_file && is_same_file(options.report_name, data_name)) {
        refused(err, says::output_is_the_data(says::REPORT, options.report_name));
        return false;
    }
    if (plot_to_file && is_same_file(options.plot_name, data_name)) {
        refused(err, says::output_is_the_data(says::PICTURE, options.plot_name));
        return false;
    }
    const bool report_out = names_standard_output(options.report_name);
    const bool plot_out = names_standard_output(options.plot_name);
    if ((report_out && plot_out) ||
        (options.report_name != nullptr && options.plot_name != nullptr && !report_out &&
         !plot_out && is_same_output(options.report_name, options.plot_name))) {
        usage_error(err, says::OUTPUTS_NAME_ONE_FILE);
        return false;
    }
    // With one output on standard output the table goes to standard error: not beside another.
    if ((report_out || plot_out) &&
        (names_standard_error(options.report_name) || names_standard_error(options.plot_name))) {
        usage_error(err, says::table_and_output_name_one_file(report_out ? "--plot" : "--report"));
        return false;
    }
    if (plot_to_file) {
        std::string reason;
        switch (check_picture_target(options.plot_name, reason)) {
            case picture_target::free:
                break;
            case picture_target::another_file:
                refused(err, says::picture_over_other_file(options.plot_name));
                return false;
            case picture_target::unreadable:
                refused(err, says::cannot_write(says::PICTURE, options.plot_name, reason));
                return false;
        }
    }
    return true;
}

// Writes the best range's files: those named "-" (or standard output by another name) to
// out, the others together by write_output_files. False, with the message, when they could
// not be written.
bool write_made_files(const scan_options& options, const std::string& report,
                      const std::string& picture, std::string& out, std::string& err) {
    std::vector<output_request> files;
    std::vector<std::string_view> what;
    const auto add = [&](std::string_view kind, const char* name, const std::string& bytes) {
        if (name == nullptr) return;
        if (names_standard_output(name)) {
            out += bytes;
            return;
        }
        files.push_back({name, bytes});
        what.push_back(kind);
    };
    add(says::REPORT, options.report_name, report);
    add(says::PICTURE, options.plot_name, picture);
    std::size_t failed = 0;
    const output_result written = write_output_files(files, failed);
    if (written.outcome == output_outcome::written) return true;
    refused(err, says::cannot_write(what[failed], files[failed].utf8_name, written.reason));
    return false;
}

// The run, with out-of-memory left to the caller.
int run(int argc, const char* const* argv, std::string& out, std::string& err) {
    scan_options options;
    switch (parse_options(argc, argv, options, out, err)) {
        case parse_result::done:
            return SCAN_FOUND_FIT;
        case parse_result::refused:
            return SCAN_REFUSED;
        case parse_result::run:
            break;
    }
    const std::string_view data_name = options.data_name;
    if (!outputs_acceptable(options, err)) return SCAN_REFUSED;

    // The data are read as curvfit reads them, with its refusals in its words.
    const auto data_holder = std::make_unique<fit_workspace>();
    fit_workspace& data = *data_holder;
    std::int64_t left_out = 0;
    {
        std::ifstream file;
        std::string reason;
        if (!open_input_file(data_name, file, reason)) {
            return refused(err, companion_open_refusal_message(data_name, reason));
        }
        const read_outcome read = read_data_file(file, data, left_out);
        if (read != read_outcome::complete)
            return refused(err, companion_refusal_message(read_refusal_message(read, data_name)));
        // What curvfit reads without a word, the scan says, and goes on.
        file.clear();
        file.seekg(0);
        const data_warning warning = first_data_warning(file);
        if (warning.kind != data_warning_kind::none) {
            refused(err, says::warning(data_warning_message(warning, data_name)));
        }
    }

    const std::vector<power_range> ranges = ranges_within(options.lowest, options.highest);
    std::vector<fit_workspace> searched;
    std::vector<range_result> results;
    scan_ranges(data, ranges, thread_count_for(options), searched, results);
    const std::vector<int> ranked = rank_results(results);
    const range_result& best = results[static_cast<std::size_t>(ranked.front())];
    if (best.verdict == range_verdict::refused) {
        // Every range was refused: the data cannot be fitted at all, and curvfit would have
        // refused each range with this message.
        return refused(err,
                       companion_refusal_message(search_refusal_message(best.search, data_name)));
    }

    std::string& table =
        names_standard_output(options.report_name) || names_standard_output(options.plot_name)
            ? err
            : out;
    if (options.json) {
        table += table_json(data_name, data.point_count, left_out, results, ranked);
    } else {
        table += options.csv ? table_csv(results, ranked)
                             : table_text(data_name, data.point_count, results, ranked);
    }
    write_notes(err, left_out, results, ranked);

    if (best.interpolates) {
        // Not one range has fewer terms than points: none is the best, and none is written.
        if (options.report_name != nullptr || options.plot_name != nullptr) {
            refused(err, says::NO_BEST_RANGE);
        }
        return SCAN_FOUND_NO_FIT;
    }
    const fit_workspace& best_workspace = searched[static_cast<std::size_t>(ranked.front())];
    std::ostringstream report;
    write_report(report, data_name, best_workspace);
    // A string stream that could not get memory only says so in its state.
    if (!report) throw std::bad_alloc();
    std::ostringstream picture;
    if (options.plot_name != nullptr) {
        // The picture is drawn from the report's text and the data file's values, as
        // curvfit-plot --data draws it.
        std::ostringstream figures;
        std::string message;
        std::vector<std::string> notes;
        const std::string_view report_name =
            options.report_name != nullptr ? options.report_name : says::UNNAMED_REPORT;
        const plot_data values{data.data_set.x, data.data_set.y, data.point_count, left_out,
                               data_name};
        if (!plot_report(report.str(), report_name, &values, figures_form::text, options.texts,
                         picture, figures, notes, message)) {
            return refused(err, message);
        }
        if (!picture) throw std::bad_alloc();
    }
    // Both files are made whole before either is written, so that a failure leaves both.
    if (!write_made_files(options, report.str(), picture.str(), out, err)) return SCAN_REFUSED;
    return best.verdict == range_verdict::fits ? SCAN_FOUND_FIT : SCAN_FOUND_NO_FIT;
}

}  // namespace

int run_scan(int argc, const char* const* argv, std::string& out, std::string& err) {
    return run_within_memory(run, argc, argv, out, err, says::PREFIX, says::OUT_OF_MEMORY);
}

int run_scan_program(int argc, const char* const* argv) {
    std::string out;
    std::string err;
    const int status = run_scan(argc, argv, out, err);
    return finish_run(status, out, err, says::cannot_write_standard_output);
}

}  // namespace curvfit
