// SPDX-License-Identifier: MIT
// curvfit-scan's command line read into its options record.
#include "scan/options.h"

#include <charconv>
#include <string_view>

#include "companion/companion_data.h"
#include "scan/messages.h"

namespace curvfit {
namespace {

namespace says = scan_messages;

// What stands between LO and HI in --powers LO..HI.
constexpr std::string_view POWERS_SEPARATOR = "..";

// A whole decimal integer, an optional minus sign and digits, nothing else.
template <typename integer>
bool read_integer(std::string_view text, integer& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars skips no blanks and takes no plus sign, and it stops at the first character that
    // does not fit: "3x" leaves stop before the x and is refused, as is a number too large for the
    // type.
    return error == std::errc{} && stop == end && !text.empty();
}

bool read_powers(std::string_view text, scan_options& options) {
    // The split is at the first "..": "-2..5" gives -2 and 5, while "0...3" leaves ".3" for HI,
    // which is no integer.
    const std::size_t separator = text.find(POWERS_SEPARATOR);
    if (separator == std::string_view::npos) return false;
    int lo = 0;
    int hi = 0;
    if (!read_integer(text.substr(0, separator), lo) ||
        !read_integer(text.substr(separator + POWERS_SEPARATOR.size()), hi)) {
        return false;
    }
    // With lo <= hi required, one outer bound for each is enough. Nothing is stored until both
    // pass, so a refused range leaves the options as they were.
    if (lo < LOWEST_INDEX || lo > hi || hi > HIGHEST_INDEX) return false;
    options.lowest = lo;
    options.highest = hi;
    return true;
}

// Returns false in every case, so that a caller can write "accepted || refused(...)" and pass the
// result on as its own.
bool refused(scan_options& options, std::string problem) {
    options.outcome = options_outcome::usage_error;
    options.problem = std::move(problem);
    return false;
}

// Must agree with take_value, whose last branch takes whatever name is left as --plot: a name
// added only here would overwrite plot_name.
bool takes_a_value(std::string_view name) {
    return name == "--powers" || name == "--rank" || name == "--report" || name == "--plot" ||
           name == "--threads" || name == "--title" || name == "--xlabel" || name == "--ylabel" ||
           name == "--columns";
}

// Takes the value of the option name into options. False when the reading ends there.
bool take_value(std::string_view name, const char* value, scan_options& options) {
    if (name == "--powers") {
        return read_powers(value, options) || refused(options, says::bad_powers(value));
    }
    if (name == "--rank") {
        return read_rank_criterion(value, options.criterion) ||
               refused(options, says::bad_rank(value));
    }
    if (name == "--threads") {
        // A 0 parses but is refused by the second test, so one thread per processor is had by
        // leaving the option out.
        return (read_integer(value, options.thread_count) && options.thread_count >= 1) ||
               refused(options, says::bad_thread_count(value));
    }
    if (name == "--columns") {
        const std::string problem = read_columns_option(value, options.columns);
        // An empty problem means the columns were read; read_scan_options looks at this flag again
        // for --absolute-sigma.
        options.have_columns = problem.empty();
        return options.have_columns || refused(options, problem);
    }
    if (name == "--report") {
        // Only the pointer is kept, so argv must outlive the options.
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
    return true;
}

// Takes the option argv[i] (and its value, moving i past it) into options. False when the
// reading ends there.
bool take_option(int argc, const char* const* argv, int& i, scan_options& options) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "--version") {
        // Returning false with no problem set also skips the checks after the loop, so --help
        // needs no data file.
        options.outcome = arg == "--help" ? options_outcome::help : options_outcome::version;
        return false;
    }
    if (arg == "--absolute-sigma") {
        options.absolute_sigma = true;
        return true;
    }
    if (arg == "--csv" || arg == "--json") {
        (arg == "--csv" ? options.csv : options.json) = true;
        // Tested after the flag is set, so either order is caught, while --csv given twice passes.
        return !(options.csv && options.json) || refused(options, std::string(says::CSV_AND_JSON));
    }
    // The options with a value take it from the next argument or after an =.
    const std::string_view name = arg.substr(0, arg.find('='));
    if (!takes_a_value(name)) return refused(options, says::unknown_option(arg));
    // A shorter name means an = was found: for "--powers=0..3" the name has 8 characters and the
    // value starts at the ninth, counted from 0. "--powers=" gives an empty value.
    if (name.size() < arg.size()) return take_value(name, argv[i] + name.size() + 1, options);
    // The next argument is taken even if it starts with a dash, as "--powers -2..5" needs; i is
    // the caller's loop counter, so the value is not read again as an argument.
    if (i + 1 < argc) return take_value(name, argv[++i], options);
    return refused(options, says::option_needs_a_value(name));
}

}  // namespace

scan_options read_scan_options(int argc, const char* const* argv) {
    scan_options options;
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone "-" or an empty argument counts as the data name, and the size test comes before
        // arg[0] is read.
        if (options_end || arg.size() < 2 || arg[0] != '-') {
            if (options.data_name != nullptr) {
                refused(options, says::more_than_one_data_file(arg));
                return options;
            }
            options.data_name = argv[i];
        } else if (arg == "--") {
            options_end = true;
        } else if (!take_option(argc, argv, i, options)) {
            return options;
        }
    }
    // These checks wait for the last argument because order is free: --absolute-sigma may stand
    // before --columns.
    if (options.data_name == nullptr) {
        refused(options, std::string(says::NO_DATA_FILE));
    } else if (options.absolute_sigma && !(options.have_columns && options.columns.has_sigma)) {
        refused(options, std::string(says::ABSOLUTE_SIGMA_NEEDS_SIGMA));
    }
    return options;
}

}  // namespace curvfit
