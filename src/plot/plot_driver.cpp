// SPDX-License-Identifier: MIT
// The curvfit-plot driver: its command line, the files it reads and writes, the messages
// and the exit status.
#include "plot/plot_driver.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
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
#include "plot/messages.h"

namespace curvfit {
namespace {

namespace says = plot_messages;

// Larger files are refused unread: a report of 100 rows is a few kilobytes plus its name.
constexpr std::uintmax_t LARGEST_REPORT = 16u << 20;

int refused(std::string& err, std::string_view message) {
    return refuse(err, says::PREFIX, message);
}

bool read_whole_file(const std::string& name, std::string& text, std::string& message) {
    std::ifstream file;
    std::string reason;
    if (!open_input_file(name, file, reason)) {
        message = says::cannot_open_report(name, reason);
        return false;
    }
    text.clear();
    char buffer[1 << 16];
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

// Reads the data file as curvfit reads it, with curvfit's refusals in this program's words;
// what curvfit reads without a word is said in a warning on err.
bool read_data(const std::string& name, fit_workspace& data, std::int64_t& left_out,
               std::string& message, std::string& err) {
    std::ifstream file;
    std::string reason;
    if (!open_input_file(name, file, reason)) {
        message = companion_open_refusal_message(name, reason);
        return false;
    }
    const read_outcome read = read_data_file(file, data, left_out);
    if (read != read_outcome::complete) {
        message = companion_refusal_message(read_refusal_message(read, name));
        return false;
    }
    file.clear();
    file.seekg(0);
    const data_warning warning = first_data_warning(file);
    if (warning.kind != data_warning_kind::none) {
        refused(err, says::warning(data_warning_message(warning, name)));
    }
    return true;
}

// Whether argument is the option name (then its text is the next argument) or name=TEXT;
// text is set from either, and missing when the text is not there.
bool option_text(std::string_view argument, std::string_view name, int argc,
                 const char* const* argv, int& i, std::string_view& text, bool& missing) {
    missing = false;
    if (argument == name) {
        if (i + 1 == argc) {
            missing = true;
            return true;
        }
        text = argv[++i];
        return true;
    }
    if (argument.substr(0, name.size()) != name || argument.substr(name.size(), 1) != "=") {
        return false;
    }
    text = argument.substr(name.size() + 1);
    return true;
}

int run(int argc, const char* const* argv, std::string& out, std::string& err) {
    std::string operands[2];
    int operand_count = 0;
    bool options_done = false;
    bool json = false;
    bool have_data = false;
    std::string data_name;
    picture_texts texts;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        bool missing = false;
        if (!options_done &&
            (option_text(argument, "--title", argc, argv, i, texts.title, missing) ||
             option_text(argument, "--xlabel", argc, argv, i, texts.x_label, missing) ||
             option_text(argument, "--ylabel", argc, argv, i, texts.y_label, missing))) {
            if (missing) {
                return refused(err, says::usage_error(says::option_needs_text(argument)));
            }
        } else if (!options_done && argument == "--json") {
            json = true;
        } else if (!options_done && (argument == "--data" || argument.starts_with("--data="))) {
            if (argument == "--data") {
                if (i + 1 == argc) return refused(err, says::usage_error(says::DATA_NEEDS_A_FILE));
                data_name = argv[++i];
            } else {
                data_name = argument.substr(7);
            }
            have_data = true;
        } else if (!options_done && argument == "--") {
            options_done = true;
        } else if (!options_done && argument == "--help") {
            out += says::USAGE;
            out += says::HELP;
            return PLOT_DONE;
        } else if (!options_done && argument == "--version") {
            out += says::version_text();
            return PLOT_DONE;
        } else if (!options_done && argument.size() > 1 && argument[0] == '-') {
            return refused(err, says::usage_error(says::unknown_option(argument)));
        } else if (operand_count == 2) {
            return refused(err, says::usage_error(says::TOO_MANY_ARGUMENTS));
        } else {
            operands[operand_count++] = argument;
        }
    }
    if (operand_count == 0) return refused(err, says::usage_error(says::NO_REPORT));
    const std::string& report_name = operands[0];
    const std::string picture_name =
        operand_count == 2 ? operands[1] : default_picture_name(report_name);
    // "-" names standard output, as does its own open file by another name (/dev/stdout): the
    // picture goes there, and the figures to standard error. Standard error's own open file
    // takes the picture through that stream, and is no file to check.
    const standard_stream stream = standard_stream_named(picture_name);
    const bool to_standard_output =
        picture_name == STANDARD_OUTPUT_NAME || stream == standard_stream::output;
    const bool to_a_file = !to_standard_output && stream == standard_stream::none;
    // JSON on standard error would share it with the warnings and be no document a script can
    // read; the picture then belongs in a file.
    if (json && to_standard_output) {
        return refused(err, says::usage_error(says::JSON_AND_PICTURE_ON_STANDARD_OUTPUT));
    }

    std::string text;
    std::string message;
    if (!read_whole_file(report_name, text, message)) return refused(err, message);
    // The data file's values, when given, replace the report's 7-digit columns.
    const auto data_holder = std::make_unique<fit_workspace>();
    plot_data values{};
    if (have_data) {
        if (to_a_file && is_same_file(data_name, picture_name)) {
            return refused(err, says::picture_is_the_data(picture_name));
        }
        std::int64_t left_out = 0;
        if (!read_data(data_name, *data_holder, left_out, message, err)) {
            return refused(err, message);
        }
        values = {data_holder->data_set.x, data_holder->data_set.y, data_holder->point_count,
                  left_out, data_name};
    }
    std::ostringstream picture;
    std::ostringstream figures;
    std::vector<std::string> notes;
    if (!plot_report(text, report_name, have_data ? &values : nullptr,
                     json ? figures_form::json : figures_form::text, texts, picture, figures, notes,
                     message)) {
        return refused(err, message);
    }
    // A string stream that could not get memory only says so in its state.
    if (!picture || !figures) throw std::bad_alloc();
    if (to_standard_output) {
        for (const std::string& note : notes) refused(err, note);
        out += picture.str();
        err += figures.str();
        return PLOT_DONE;
    }
    if (to_a_file && is_same_file(report_name, picture_name)) {
        return refused(err, says::picture_is_the_report(picture_name));
    }
    std::string reason;
    switch (to_a_file ? check_picture_target(picture_name, reason) : picture_target::free) {
        case picture_target::free:
            break;
        case picture_target::another_file:
            return refused(err, says::picture_over_other_file(picture_name));
        case picture_target::unreadable:
            return refused(err, says::cannot_write_picture(picture_name, reason));
    }
    const output_result written = write_output_file(picture_name, picture.str());
    if (written.outcome != output_outcome::written) {
        return refused(err, says::cannot_write_picture(picture_name, written.reason));
    }
    for (const std::string& note : notes) refused(err, note);
    out += figures.str();
    return PLOT_DONE;
}

}  // namespace

std::string default_picture_name(std::string_view report_name) {
    std::filesystem::path path{std::string(report_name)};
    if (path.has_filename() && path.has_extension() && path.extension() != ".svg") {
        return path.replace_extension(".svg").string();
    }
    return std::string(report_name) + ".svg";
}

int run_plot(int argc, const char* const* argv, std::string& out, std::string& err) {
    return run_within_memory(run, argc, argv, out, err, says::PREFIX, says::OUT_OF_MEMORY);
}

int run_plot_program(int argc, const char* const* argv) {
    std::string out;
    std::string err;
    const int status = run_plot(argc, argv, out, err);
    return finish_run(status, out, err, says::cannot_write_standard_output);
}

}  // namespace curvfit
