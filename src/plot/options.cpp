// SPDX-License-Identifier: MIT
// curvfit-plot's command line read into its options record.
#include "plot/options.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "companion/companion_data.h"
#include "plot/messages.h"

namespace curvfit {
namespace {

namespace says = plot_messages;

// REPORT and SVG.
constexpr int MAX_OPERANDS = 2;

// The reading's place among the arguments.
struct argument_reading {
    int argc;
    const char* const* argv;
    int next;  // the argument to read next
    bool options_done;
    std::string operands[MAX_OPERANDS];
    int operand_count;
};

// Whether argument is the option name (then its text is the next argument) or name=TEXT;
// text is set from either, and missing when the text is not there.
bool option_text(std::string_view argument, std::string_view name, argument_reading& reading,
                 std::string_view& text, bool& missing) {
    missing = false;
    if (argument == name) {
        if (reading.next == reading.argc) {
            missing = true;
            return true;
        }
        text = reading.argv[reading.next++];
        return true;
    }
    if (argument.substr(0, name.size()) != name || argument.substr(name.size(), 1) != "=") {
        return false;
    }
    text = argument.substr(name.size() + 1);
    return true;
}

bool refused(plot_options& options, std::string problem) {
    options.outcome = options_outcome::usage_error;
    options.problem = std::move(problem);
    return false;
}

// The level of --level P: a percentage strictly between 0 and 100, "%" after it allowed; as
// a share of 1, or 0 when the text is none.
double band_level(std::string_view text) {
    if (!text.empty() && text.back() == '%') text.remove_suffix(1);
    double percent = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), percent);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return 0.0;
    }
    return percent > 0.0 && percent < 100.0 ? percent / 100.0 : 0.0;
}

// Takes one option of the picture's view into options: true when argument is one. Its
// outcome (false on a problem) in taken.
bool take_view_option(std::string_view argument, argument_reading& reading, plot_options& options,
                      bool& taken) {
    bool missing = false;
    std::string_view text;
    picture_view& view = options.view;
    taken = true;
    if (argument == "--log-x" || argument == "--log-y") {
        (argument == "--log-x" ? view.x : view.y) = axis_choice::logarithmic;
    } else if (argument == "--linear") {
        if (view.x == axis_choice::automatic) view.x = axis_choice::linear;
        if (view.y == axis_choice::automatic) view.y = axis_choice::linear;
    } else if (option_text(argument, "--band", reading, text, missing)) {
        if (missing || (text != "confidence" && text != "prediction")) {
            taken = refused(options, std::string(says::BAND_NEEDS_A_KIND));
        } else {
            view.band = text == "confidence" ? band_choice::confidence : band_choice::prediction;
        }
    } else if (option_text(argument, "--level", reading, text, missing)) {
        view.level = missing ? 0.0 : band_level(text);
        if (!(view.level > 0.0))
            taken = refused(options, std::string(says::LEVEL_NEEDS_A_PERCENTAGE));
    } else if (option_text(argument, "--view", reading, text, missing)) {
        if (missing || (text != "least-squares" && text != "both")) {
            taken = refused(options, std::string(says::VIEW_NEEDS_A_KIND));
        } else {
            view.least_squares_only = text == "least-squares";
        }
    } else {
        return false;
    }
    return true;
}

// Takes one option into options. False when the reading ends there.
bool take_option(std::string_view argument, argument_reading& reading, plot_options& options) {
    bool missing = false;
    std::string_view data_name;
    std::string_view columns;
    if (option_text(argument, "--title", reading, options.texts.title, missing) ||
        option_text(argument, "--xlabel", reading, options.texts.x_label, missing) ||
        option_text(argument, "--ylabel", reading, options.texts.y_label, missing)) {
        return !missing || refused(options, says::option_needs_text(argument));
    }
    if (option_text(argument, "--data", reading, data_name, missing)) {
        if (missing) return refused(options, std::string(says::DATA_NEEDS_A_FILE));
        options.data_name = data_name;
        options.have_data = true;
        return true;
    }
    if (option_text(argument, "--columns", reading, columns, missing)) {
        if (missing) return refused(options, std::string(says::COLUMNS_NEED_A_LIST));
        const std::string problem = read_columns_option(columns, options.columns);
        if (!problem.empty()) return refused(options, problem);
        options.have_columns = true;
        return true;
    }
    bool taken = false;
    if (take_view_option(argument, reading, options, taken)) return taken;
    if (argument == "--json") {
        options.json = true;
    } else if (argument == "--absolute-sigma") {
        options.absolute_sigma = true;
    } else if (argument == "--") {
        reading.options_done = true;
    } else if (argument == "--help" || argument == "--version") {
        options.outcome = argument == "--help" ? options_outcome::help : options_outcome::version;
        return false;
    } else {
        return refused(options, says::unknown_option(argument));
    }
    return true;
}

// Takes the next argument into options or reading. False when the reading ends there.
bool take_argument(argument_reading& reading, plot_options& options) {
    const std::string_view argument = reading.argv[reading.next++];
    // "-" alone is an operand: standard output, for the picture.
    const bool is_option = argument.size() > 1 && argument[0] == '-';
    if (!reading.options_done && is_option) return take_option(argument, reading, options);
    if (reading.operand_count == MAX_OPERANDS) {
        return refused(options, std::string(says::TOO_MANY_ARGUMENTS));
    }
    reading.operands[reading.operand_count++] = argument;
    return true;
}

}  // namespace

std::string default_picture_name(std::string_view report_name) {
    std::filesystem::path path{std::string(report_name)};
    if (path.has_filename() && path.has_extension() && path.extension() != ".svg") {
        return path.replace_extension(".svg").string();
    }
    return std::string(report_name) + ".svg";
}

plot_options read_plot_options(int argc, const char* const* argv) {
    plot_options options;
    argument_reading reading{argc, argv, 1, false, {}, 0};
    while (reading.next < argc) {
        if (!take_argument(reading, options)) return options;
    }
    if (reading.operand_count == 0) {
        refused(options, std::string(says::NO_REPORT));
        return options;
    }
    if (options.have_columns && !options.have_data) {
        refused(options, std::string(says::COLUMNS_NEED_DATA));
        return options;
    }
    if (options.absolute_sigma && !(options.have_columns && options.columns.has_sigma)) {
        refused(options, std::string(says::ABSOLUTE_SIGMA_NEEDS_SIGMA));
        return options;
    }
    options.report_name = reading.operands[0];
    options.picture_name = reading.operand_count == 2 ? reading.operands[1]
                                                      : default_picture_name(reading.operands[0]);
    return options;
}

}  // namespace curvfit
