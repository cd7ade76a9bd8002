// SPDX-License-Identifier: MIT
// The curvfit-plot driver: its command line, the files it reads and writes, every message
// and the exit status.
#include "plot/plot_driver.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "picture/plot.h"
#include "platform/file_names.h"

#ifndef CURVFIT_VERSION
#error "CURVFIT_VERSION must name the project's version"
#endif

namespace curvfit {
namespace {

constexpr std::string_view PROGRAM = "curvfit-plot";
constexpr std::string_view USAGE = "Usage: curvfit-plot REPORT [SVG]";
constexpr std::string_view HELP =
    "Draws a report written by curvfit as an SVG picture: the given points, the fitted\n"
    "values, the model curve, the least-squares curve for the same powers and the\n"
    "differences; prints the figures of the fit and of the least-squares fit.\n"
    "\n"
    "SVG defaults to REPORT with its extension replaced by .svg (fit.report -> fit.svg),\n"
    "or REPORT.svg when it has none.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when the picture was written, 1 on a usage error or a bad report.\n";
// Larger files are refused unread: a report of 100 rows is a few kilobytes plus its name.
constexpr std::uintmax_t LARGEST_REPORT = 16u << 20;

int refuse(std::ostream& err, std::string_view message) {
    err << PROGRAM << ": " << message << '\n';
    return PLOT_REFUSED;
}

int usage_error(std::ostream& err, std::string_view message) {
    err << PROGRAM << ": " << message << '\n' << USAGE << '\n';
    return PLOT_REFUSED;
}

bool read_whole_file(const std::string& name, std::string& text, std::string& message) {
    std::error_code error;
    if (std::filesystem::is_directory(file_path(name), error)) {
        message = "cannot read report " + name + ": it is a folder";
        return false;
    }
    std::ifstream file(file_path(name), std::ios::binary);
    if (!file) {
        message = "cannot open report " + name;
        return false;
    }
    text.clear();
    char buffer[1 << 16];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (text.size() > LARGEST_REPORT) {
            message = "report " + name + " is larger than any report curvfit writes";
            return false;
        }
    }
    if (file.bad()) {
        message = "cannot read report " + name;
        return false;
    }
    return true;
}

bool same_file(const std::string& a, const std::string& b) {
    return a == b || is_same_file(a, b);
}

}  // namespace

std::string default_picture_name(std::string_view report_name) {
    std::filesystem::path path{std::string(report_name)};
    if (path.has_filename() && path.has_extension() && path.extension() != ".svg") {
        return path.replace_extension(".svg").string();
    }
    return std::string(report_name) + ".svg";
}

int run_plot(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    std::string operands[2];
    int operand_count = 0;
    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!options_done && argument == "--") {
            options_done = true;
        } else if (!options_done && argument == "--help") {
            out << USAGE << '\n' << HELP;
            return PLOT_DONE;
        } else if (!options_done && argument == "--version") {
            out << PROGRAM << ' ' << CURVFIT_VERSION << '\n';
            return PLOT_DONE;
        } else if (!options_done && argument.size() > 1 && argument[0] == '-') {
            return usage_error(err, "unknown option " + std::string(argument));
        } else if (operand_count == 2) {
            return usage_error(err, "too many arguments");
        } else {
            operands[operand_count++] = argument;
        }
    }
    if (operand_count == 0) return usage_error(err, "no report named");
    const std::string& report_name = operands[0];
    const std::string picture_name =
        operand_count == 2 ? operands[1] : default_picture_name(report_name);

    std::string text;
    std::string message;
    if (!read_whole_file(report_name, text, message)) return refuse(err, message);
    std::ostringstream picture;
    std::ostringstream figures;
    if (!plot_report(text, report_name, picture, figures, message)) return refuse(err, message);
    if (same_file(report_name, picture_name)) {
        return refuse(err, "the picture " + picture_name + " would overwrite the report");
    }

    std::ofstream file(file_path(picture_name), std::ios::binary | std::ios::trunc);
    if (file) {
        const std::string bytes = picture.str();
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.close();
    }
    if (!file) {
        std::error_code error;
        std::filesystem::remove(file_path(picture_name), error);
        return refuse(err, "cannot write picture " + picture_name);
    }
    out << figures.str();
    out.flush();
    return PLOT_DONE;
}

}  // namespace curvfit
