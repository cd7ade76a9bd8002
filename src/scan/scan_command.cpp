// SPDX-License-Identifier: MIT
// The scan's command line and run: options, the data file, the table, the best range's files.
#include "scan/scan_command.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "data/data_reader.h"
#include "data/refusals.h"
#include "fit/workspace.h"
#include "picture/plot.h"
#include "platform/file_names.h"
#include "ranges/range_scan.h"
#include "ranges/scan_table.h"
#include "report/report_writer.h"

namespace curvfit {
namespace {

constexpr std::string_view USAGE =
    "Usage: curvfit-scan [--csv] [--powers LO..HI] [--report FILE] [--plot FILE] [--threads N] "
    "DATA\n";

constexpr std::string_view HELP =
    "Fits every power range MIN..MAX (-2 <= MIN <= MAX <= 5) to the data file DATA, exactly as\n"
    "'curvfit MIN MAX DATA REPORT' would, and prints a table of the ranges, best first.\n"
    "\n"
    "  --csv             print the table as CSV, with every figure at full precision\n"
    "  --powers LO..HI   scan only the ranges within LO..HI (-2 <= LO <= HI <= 5)\n"
    "  --report FILE     write the best range's report, as curvfit writes it\n"
    "  --plot FILE       write the best range's picture, as curvfit-plot draws it\n"
    "  --threads N       run N searches at a time (default: one per processor)\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Exit status: 0 when a range fits within 1% of the Y range, 2 when none does,\n"
    "1 on bad input or a usage error.\n";

// The most searches run at a time: more threads than ranges would have nothing to do.
constexpr int MAX_THREADS = MAX_RANGES;

struct scan_options {
    bool csv = false;
    int lowest = LOWEST_INDEX;
    int highest = HIGHEST_INDEX;
    const char* report_name = nullptr;
    const char* plot_name = nullptr;
    int thread_count = 0;  // 0: one per processor
    const char* data_name = nullptr;
};

std::string joined(std::string_view before, std::string_view middle, std::string_view after) {
    std::string text(before);
    text += middle;
    text += after;
    return text;
}

int usage_error(std::string& err, std::string_view message) {
    err += "curvfit-scan: ";
    err += message;
    err += '\n';
    err += USAGE;
    err += "Try 'curvfit-scan --help' for more information.\n";
    return SCAN_REFUSED;
}

int refuse(std::string& err, std::string_view message) {
    err += message;
    err += '\n';
    return SCAN_REFUSED;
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

// Whether the two names are one file: the same name, or an existing file by another path.
bool same_file(const char* a, const char* b) {
    return std::string_view(a) == b || is_same_file(a, b);
}

enum class parse_result { run, done, refused };

parse_result parse_options(int argc, const char* const* argv, scan_options& options,
                           std::string& out, std::string& err) {
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options_end || arg.size() < 2 || arg[0] != '-') {
            if (options.data_name != nullptr) {
                usage_error(err, std::string("more than one data file: ") += arg);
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
            out += USAGE;
            out += HELP;
            return parse_result::done;
        }
        if (arg == "--version") {
            out += "curvfit-scan " CURVFIT_VERSION "\n";
            return parse_result::done;
        }
        if (arg == "--csv") {
            options.csv = true;
            continue;
        }
        // The options with a value take it from the next argument or after an =.
        const std::string_view name = arg.substr(0, arg.find('='));
        if (name != "--powers" && name != "--report" && name != "--plot" && name != "--threads") {
            usage_error(err, std::string("unknown option ") += arg);
            return parse_result::refused;
        }
        const char* value = nullptr;
        if (name.size() < arg.size()) {
            value = argv[i] + name.size() + 1;
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            usage_error(err, joined("option ", name, " needs a value"));
            return parse_result::refused;
        }
        if (name == "--powers") {
            if (!read_powers(value, options)) {
                usage_error(err, std::string("--powers needs LO..HI with -2 <= LO <= HI <= 5, "
                                             "not ") += value);
                return parse_result::refused;
            }
        } else if (name == "--threads") {
            if (!read_integer(value, options.thread_count) || options.thread_count < 1) {
                usage_error(err, std::string("--threads needs a whole number of at least 1, "
                                             "not ") += value);
                return parse_result::refused;
            }
        } else if (name == "--report") {
            options.report_name = value;
        } else {
            options.plot_name = value;
        }
    }
    if (options.data_name == nullptr) {
        usage_error(err, "no data file given");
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

// Writes text to the file named, in binary, so its bytes are exactly text. A file that could
// not be written whole is removed rather than left cut short.
bool write_file(const char* name, const std::string& text) {
    std::ofstream file(file_path(name), std::ios::binary | std::ios::trunc);
    if (!file.is_open()) return false;
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file.fail()) return true;
    std::error_code ignored;
    std::filesystem::remove(file_path(name), ignored);
    return false;
}

}  // namespace

int run_scan(int argc, const char* const* argv, std::string& out, std::string& err) {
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
    // A file written after the scan must not overwrite the data, nor one the other.
    for (const char* output : {options.report_name, options.plot_name}) {
        if (output != nullptr && same_file(output, options.data_name)) {
            return refuse(err, joined("Output file ", output, " is the data file"));
        }
    }
    if (options.report_name != nullptr && options.plot_name != nullptr &&
        same_file(options.report_name, options.plot_name)) {
        return usage_error(err, "--report and --plot name the same file");
    }

    // The data are read as curvfit reads them, with its refusals and its messages.
    const auto data_holder = std::make_unique<fit_workspace>();
    fit_workspace& data = *data_holder;
    {
        std::ifstream file(file_path(options.data_name), std::ios::binary);
        if (!file.is_open()) return refuse(err, open_refusal_message(data_name));
        const read_outcome read = read_data_file(file, data);
        if (read != read_outcome::complete)
            return refuse(err, read_refusal_message(read, data_name));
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
        return refuse(err, search_refusal_message(best.search, data_name));
    }

    out += options.csv ? table_csv(results, ranked)
                       : table_text(data_name, data.point_count, results, ranked);

    const fit_workspace& best_workspace = searched[static_cast<std::size_t>(ranked.front())];
    std::ostringstream report;
    write_report(report, data_name, best_workspace);
    if (options.report_name != nullptr && !write_file(options.report_name, report.str())) {
        return refuse(err, std::string("Cannot write to output file ") += options.report_name);
    }
    if (options.plot_name != nullptr) {
        // The picture is drawn from the report's text alone, as curvfit-plot draws it from
        // the report file.
        std::ostringstream picture;
        std::ostringstream figures;
        std::string message;
        const char* report_name =
            options.report_name != nullptr ? options.report_name : "the best range's report";
        if (!plot_report(report.str(), report_name, picture, figures, message)) {
            return refuse(err, message);
        }
        if (!write_file(options.plot_name, picture.str())) {
            return refuse(err, std::string("Cannot write to output file ") += options.plot_name);
        }
    }
    return best.verdict == range_verdict::fits ? SCAN_FOUND_FIT : SCAN_FOUND_NO_FIT;
}

}  // namespace curvfit
