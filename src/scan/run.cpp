// SPDX-License-Identifier: MIT
// curvfit-scan's run: the data file, the table, the best range's files.
#include "scan/run.h"

#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "companion/command_line_answer.h"
#include "companion/companion_data.h"
#include "companion/companion_program.h"
#include "companion/message_log.h"
#include "companion/output_places.h"
#include "companion/picture_formats.h"
#include "data/point_table.h"
#include "data/refusals.h"
#include "fit/workspace.h"
#include "picture/report_picture.h"
#include "platform/file_names.h"
#include "platform/output_file.h"
#include "ranges/best_range.h"
#include "ranges/range_scan.h"
#include "ranges/scan_csv.h"
#include "ranges/scan_json.h"
#include "ranges/scan_ranking.h"
#include "ranges/scan_table.h"
#include "reference/least_squares_warnings.h"
#include "report/report_writer.h"
#include "scan/messages.h"
#include "scan/options.h"

namespace curvfit {
namespace {

namespace says = scan_messages;

// What curvfit-scan answers --help, --version and a usage error with.
constexpr companion_texts TEXTS{says::PROGRAM_NAME, says::PREFIX, says::USAGE, says::HELP,
                                says::usage_error};

// Whether an output name stands for standard output rather than a file: "-", or standard
// output's own open file by another name (/dev/stdout).
bool names_standard_output(const char* name) {
    return name != nullptr && output_place_of(name) == output_place::standard_output;
}

// The lines for standard error after the table: the points the reader left out, the first
// ranked range's least-squares warnings, and how many other ranges have warnings of their own.
void write_notes(const message_log& log, std::int64_t left_out,
                 const std::vector<range_result>& results, const std::vector<int>& ranked) {
    if (left_out > 0) log.note(left_out_text(left_out));
    const range_result& best = results[static_cast<std::size_t>(ranked.front())];
    for (const std::string& warning : least_squares_warnings(best.least_squares)) {
        log.warn(says::range_warning(best.range.min_index, best.range.max_index, warning));
    }
    int others = 0;
    for (std::size_t i = 1; i < ranked.size(); ++i) {
        const range_result& result = results[static_cast<std::size_t>(ranked[i])];
        others += !least_squares_warnings(result.least_squares).empty();
    }
    if (others > 0) log.note(says::other_ranges_warned(others));
}

// Whether an output name is standard error's own open file (/dev/stderr), which the output
// policy writes through that stream.
bool names_standard_error(const char* name) {
    return name != nullptr && output_place_of(name) == output_place::standard_error;
}

// Whether an output name stands for a file to be checked against the data and the other
// output before it is written.
bool names_a_file(const char* name) {
    return name != nullptr && output_place_of(name) == output_place::file;
}

// Why the outputs named cannot all be written, or empty when they can: a picture in a format
// this build cannot write, one over the data file, both on one file or stream, a picture over
// a file that is no picture. Checked before the scan, so that nothing is written.
std::string outputs_refusal(const scan_options& options) {
    if (options.plot_name != nullptr) {
        std::string refusal = picture_format_refusal(options.plot_name);
        if (!refusal.empty()) return refusal;
    }
    const std::string_view data_name = options.data_name;
    const bool report_to_file = names_a_file(options.report_name);
    const bool plot_to_file = names_a_file(options.plot_name);
    if (report_to_file && is_same_file(options.report_name, data_name)) {
        return says::output_is_the_data(says::REPORT, options.report_name);
    }
    if (plot_to_file && is_same_file(options.plot_name, data_name)) {
        return says::output_is_the_data(says::PICTURE, options.plot_name);
    }
    const bool report_out = names_standard_output(options.report_name);
    const bool plot_out = names_standard_output(options.plot_name);
    if ((report_out && plot_out) ||
        (options.report_name != nullptr && options.plot_name != nullptr && !report_out &&
         !plot_out && is_same_output(options.report_name, options.plot_name))) {
        return says::usage_error(says::OUTPUTS_NAME_ONE_FILE);
    }
    // With one output on standard output the table goes to standard error: not beside another.
    if ((report_out || plot_out) &&
        (names_standard_error(options.report_name) || names_standard_error(options.plot_name))) {
        return says::usage_error(
            says::table_and_output_name_one_file(report_out ? "--plot" : "--report"));
    }
    return plot_to_file ? picture_target_refusal(options.plot_name) : std::string();
}

// Writes the best range's files: those named "-" (or standard output by another name) to
// out, the others together by write_output_files. Empty when they were written, else why not.
std::string write_made_files(const scan_options& options, const std::string& report,
                             const std::string& picture, std::string& out) {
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
    if (written.outcome == output_outcome::written) return {};
    return says::cannot_write(what[failed], files[failed].utf8_name, written.reason);
}

// The best range's report and picture, made whole and then written together, so that a
// failure leaves both files as they were; the picture tells the points the reader left out and
// its warning. Returns status once they are written.
int write_best_range(const scan_options& options, const fit_workspace& data,
                     const companion_data& read, point_weights weights, const fit_workspace& best,
                     int status, std::string& out, std::string& err) {
    const message_log log{err, says::PREFIX};
    const std::string_view data_name = options.data_name;
    std::ostringstream report;
    write_report(report, data_name, best);
    // A string stream that could not get memory only says so in its state.
    if (!report) return refuse_companion_memory(out, err, says::PREFIX);
    std::ostringstream picture;
    if (options.plot_name != nullptr) {
        // The picture is drawn from the report's text and the data file's values, as
        // curvfit-plot --data draws it.
        std::ostringstream figures;
        std::string message;
        std::vector<std::string> notes;
        const std::string_view report_name =
            options.report_name != nullptr ? options.report_name : says::UNNAMED_REPORT;
        const plot_data values{data.data_set.x, data.data_set.y, data.point_count, read.left_out,
                               data_name,       weights,         read.warning};
        if (!plot_report(report.str(), report_name, &values, figures_form::text, options.texts,
                         picture, figures, notes, message)) {
            return log.refuse(message);
        }
        if (!picture) return refuse_companion_memory(out, err, says::PREFIX);
    }
    std::string picture_file = picture.str();
    std::string message;
    if (options.plot_name != nullptr &&
        !picture_in_its_format(options.plot_name, picture_file, message)) {
        return log.refuse(message);
    }
    const std::string refusal = write_made_files(options, report.str(), picture_file, out);
    return refusal.empty() ? status : log.refuse(refusal);
}

// The table in the form asked for, to out or (with a file on standard output) to err, and the
// notes after it.
void write_table(const scan_options& options, bool table_to_error, std::int64_t point_count,
                 std::int64_t left_out, const std::vector<range_result>& results,
                 const scan_ranking& ranking, std::string& out, std::string& err) {
    const std::string_view data_name = options.data_name;
    std::string& table = table_to_error ? err : out;
    if (options.json) {
        table += table_json(data_name, point_count, left_out, results, ranking);
    } else {
        table += options.csv ? table_csv(results, ranking)
                             : table_text(data_name, point_count, results, ranking);
    }
    write_notes(message_log{err, says::PREFIX}, left_out, results, ranking.order);
}

// The scan of points too many for the search: every range's least-squares fit, ranked by its
// scores, and no file written, for a report is of the search's fit.
int scan_unsearched(const scan_options& options, bool table_to_error, const point_table& points,
                    std::int64_t left_out, point_weights weights, std::string& out,
                    std::string& err) {
    std::vector<range_result> results;
    fit_ranges_unsearched(points.x.data(), points.y.data(), point_count_of(points),
                          ranges_within(options.lowest, options.highest), results, weights);
    const scan_ranking ranking = rank_scan(results, options.criterion);
    write_table(options, table_to_error, point_count_of(points), left_out, results, ranking, out,
                err);
    if (options.report_name != nullptr || options.plot_name != nullptr) {
        message_log{err, says::PREFIX}.note(says::not_searched_no_files(ranking.best >= 0));
    }
    return SCAN_FOUND_NO_FIT;
}

// Whether the search refused the data for every range: then there is no table to print.
bool every_range_refused(const std::vector<range_result>& results) {
    for (const range_result& result : results) {
        if (result.verdict != range_verdict::refused) return false;
    }
    return true;
}

// The run once the options are read: the outputs checked, the data read, every range
// searched, the table and the notes, the best range's files.
int scan(const scan_options& options, std::string& out, std::string& err) {
    const message_log log{err, says::PREFIX};
    // A file on standard output sends the table to standard error, where JSON would share the
    // stream with the warnings and be no document a script can read.
    const bool table_to_error =
        names_standard_output(options.report_name) || names_standard_output(options.plot_name);
    if (options.json && table_to_error) {
        return log.refuse(says::usage_error(says::JSON_AND_FILE_ON_STANDARD_OUTPUT));
    }
    const std::string refusal = outputs_refusal(options);
    if (!refusal.empty()) return log.refuse(refusal);

    const std::string_view data_name = options.data_name;
    point_table points;
    const companion_data read = options.have_columns
                                    ? read_companion_data(data_name, options.columns, points)
                                    : read_companion_data(data_name, points);
    if (!read.read) return log.refuse(read.refusal);
    // What curvfit reads without a word, the scan says, and goes on.
    if (!read.warning.empty()) log.warn(read.warning);
    const point_weights weights{points.sigma.empty() ? nullptr : points.sigma.data(),
                                options.absolute_sigma};
    if (!fits_workspace(points)) {
        return scan_unsearched(options, table_to_error, points, read.left_out, weights, out, err);
    }
    const auto data_holder = std::make_unique<fit_workspace>();
    fit_workspace& data = *data_holder;
    fill_workspace(points, data);

    const std::vector<power_range> ranges = ranges_within(options.lowest, options.highest);
    std::vector<range_result> results;
    const int threads = search_thread_count(options.thread_count, static_cast<int>(ranges.size()),
                                            data.point_count);
    scan_ranges(data, ranges, threads, results, weights);
    const scan_ranking ranking = rank_scan(results, options.criterion);
    if (every_range_refused(results)) {
        // The data cannot be fitted at all, and curvfit would have refused each range with
        // this message.
        return log.refuse(
            companion_refusal_message(search_refusal_message(results.front().search, data_name)));
    }
    write_table(options, table_to_error, data.point_count, read.left_out, results, ranking, out,
                err);

    // The status is the search's verdict on the ranges that can say something, whichever
    // range the ranking names the best.
    const int status = search_fits_a_range(results) ? SCAN_FOUND_FIT : SCAN_FOUND_NO_FIT;
    if (ranking.best < 0) {
        // No range may be the best, and none is written.
        if (options.report_name != nullptr || options.plot_name != nullptr) {
            log.note(says::NO_BEST_RANGE);
        }
        return status;
    }
    if (options.report_name == nullptr && options.plot_name == nullptr) return status;
    // Only the best range's report is written: its search is run again, to the same bits,
    // rather than every range's workspace kept through the scan.
    const auto best_holder = std::make_unique<fit_workspace>();
    search_one_range(data, results[static_cast<std::size_t>(ranking.best)].range, *best_holder);
    return write_best_range(options, data, read, weights, *best_holder, status, out, err);
}

int run(int argc, const char* const* argv, std::string& out, std::string& err) {
    const scan_options options = read_scan_options(argc, argv);
    if (options.outcome != options_outcome::run) {
        return answer_without_run(options.outcome, options.problem, TEXTS, out, err);
    }
    return scan(options, out, err);
}

}  // namespace

int run_scan(int argc, const char* const* argv, std::string& out, std::string& err) {
    return run_companion(run, argc, argv, out, err, says::PREFIX);
}

int run_scan_program(int argc, const char* const* argv) {
    return run_companion_program(run_scan, argc, argv, says::PREFIX);
}

}  // namespace curvfit
