// SPDX-License-Identifier: MIT
// curvfit-plot's run: the report and data it reads, the picture it writes, the figures it
// prints.
#include "plot/run.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "companion/command_line_answer.h"
#include "companion/companion_data.h"
#include "companion/companion_program.h"
#include "companion/message_log.h"
#include "companion/output_places.h"
#include "companion/picture_formats.h"
#include "data/point_table.h"
#include "data/refusals.h"
#include "picture/report_picture.h"
#include "platform/file_names.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "plot/messages.h"
#include "plot/options.h"

namespace curvfit {
namespace {

namespace says = plot_messages;

// What curvfit-plot answers --help, --version and a usage error with.
constexpr companion_texts TEXTS{says::PROGRAM_NAME, says::PREFIX, says::USAGE, says::HELP,
                                says::usage_error};

// Larger files are refused unread: a report of 100 rows is a few kilobytes plus its name.
constexpr std::uintmax_t LARGEST_REPORT = 16u << 20;
// Bytes of the report read at a time: a whole report in one or two reads.
constexpr std::size_t REPORT_CHUNK_BYTES = 1u << 16;

bool read_whole_file(const std::string& name, std::string& text, std::string& message) {
    std::ifstream file;
    std::string reason;
    if (open_input_file(name, file, reason) != input_opening::opened) {
        message = says::cannot_open_report(name, reason);
        return false;
    }
    text.clear();
    char buffer[REPORT_CHUNK_BYTES];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (text.size() > LARGEST_REPORT) {
            message = says::report_too_large(name);
            return false;
        }
    }
    if (file.bad()) {
        message = says::cannot_read_report(name);
        return false;
    }
    return true;
}

// The picture and the figures, made whole before anything is written.
struct drawing {
    std::ostringstream picture;
    std::ostringstream figures;
    std::vector<std::string> notes;
};

// Writes the picture where its name says, in the format it asks for, and the figures after
// it: to standard output the picture, the figures then to standard error; else the picture's
// file, the figures to out.
int write_drawing(const plot_options& options, output_place place, const drawing& drawn,
                  std::string& out, std::string& err) {
    const message_log log{err, says::PREFIX};
    const std::string& picture_name = options.picture_name;
    if (place == output_place::file) {
        if (is_same_file(options.report_name, picture_name)) {
            return log.refuse(says::picture_is_the_report(picture_name));
        }
        const std::string refusal = picture_target_refusal(picture_name);
        if (!refusal.empty()) return log.refuse(refusal);
    }
    std::string picture = drawn.picture.str();
    std::string message;
    if (!picture_in_its_format(picture_name, picture, message)) return log.refuse(message);
    if (place == output_place::standard_output) {
        for (const std::string& note : drawn.notes) log.note(note);
        out += picture;
        err += drawn.figures.str();
        return PLOT_DONE;
    }
    const output_result written = write_output_file(picture_name, picture);
    if (written.outcome != output_outcome::written) {
        return log.refuse(says::cannot_write(says::PICTURE, picture_name, written.reason));
    }
    for (const std::string& note : drawn.notes) log.note(note);
    out += drawn.figures.str();
    return PLOT_DONE;
}

// The run once the options are read: the report, the data file if given, the drawing.
int plot(const plot_options& options, std::string& out, std::string& err) {
    const message_log log{err, says::PREFIX};
    const output_place place = output_place_of(options.picture_name);
    picture_frame frame;
    const std::string cramped = frame_for(options.size, frame);
    if (!cramped.empty()) return log.refuse(says::usage_error(says::too_small(cramped)));
    // JSON on standard error would share it with the warnings and be no document a script can
    // read; the picture then belongs in a file.
    if (options.json && place == output_place::standard_output) {
        return log.refuse(says::usage_error(says::JSON_AND_PICTURE_ON_STANDARD_OUTPUT));
    }
    const std::string format_refusal = picture_format_refusal(options.picture_name);
    if (!format_refusal.empty()) return log.refuse(format_refusal);
    std::string text;
    std::string message;
    if (!read_whole_file(options.report_name, text, message)) return log.refuse(message);
    // The data file's values, when given, replace the report's 7-digit columns.
    point_table points;
    plot_data values{};
    std::string reader_warning;  // outlives the reading, for the picture
    if (options.have_data) {
        if (place == output_place::file && is_same_file(options.data_name, options.picture_name)) {
            return log.refuse(says::output_is_the_data(says::PICTURE, options.picture_name));
        }
        const companion_data read =
            options.have_columns ? read_companion_data(options.data_name, options.columns, points)
                                 : read_companion_data(options.data_name, points);
        if (!read.read) return log.refuse(read.refusal);
        // A report holds the search's points, at most its workspace's: a larger file cannot be
        // the one it was made from.
        if (!fits_workspace(points)) {
            return log.refuse(companion_refusal_message(
                read_refusal_message(read_outcome::too_many_points, options.data_name)));
        }
        if (!read.warning.empty()) log.warn(read.warning);
        reader_warning = read.warning;
        const point_weights weights{points.sigma.empty() ? nullptr : points.sigma.data(),
                                    options.absolute_sigma};
        values = {points.x.data(), points.y.data(),   static_cast<int>(point_count_of(points)),
                  read.left_out,   options.data_name, weights,
                  reader_warning};
    }
    drawing drawn;
    if (!plot_report(text, options.report_name, options.have_data ? &values : nullptr,
                     options.json ? figures_form::json : figures_form::text, options.texts,
                     drawn.picture, drawn.figures, drawn.notes, message, options.view, frame)) {
        return log.refuse(message);
    }
    // A string stream that could not get memory only says so in its state.
    if (!drawn.picture || !drawn.figures) return refuse_companion_memory(out, err, says::PREFIX);
    return write_drawing(options, place, drawn, out, err);
}

int run(int argc, const char* const* argv, std::string& out, std::string& err) {
    const plot_options options = read_plot_options(argc, argv);
    if (options.outcome != options_outcome::run) {
        return answer_without_run(options.outcome, options.problem, TEXTS, out, err);
    }
    return plot(options, out, err);
}

}  // namespace

int run_plot(int argc, const char* const* argv, std::string& out, std::string& err) {
    return run_companion(run, argc, argv, out, err, says::PREFIX);
}

int run_plot_program(int argc, const char* const* argv) {
    return run_companion_program(run_plot, argc, argv, says::PREFIX);
}

}  // namespace curvfit
