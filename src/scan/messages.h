// SPDX-License-Identifier: MIT
// Every text curvfit-scan prints: help, version and the messages, each of which starts with
// the program's name. The data file's refusals are curvfit's own (data/refusals.h); the
// picture's come from the report parser; those curvfit-plot says too are companion_messages'.
#pragma once

#include <string>
#include <string_view>

#include "companion/companion_messages.h"

namespace curvfit::scan_messages {

// Said by curvfit-plot too.
using companion_messages::ABSOLUTE_SIGMA_NEEDS_SIGMA;
using companion_messages::cannot_write;
using companion_messages::output_is_the_data;
using companion_messages::PICTURE;
using companion_messages::REPORT;
using companion_messages::unknown_option;
using companion_messages::version_text;

inline constexpr std::string_view PROGRAM_NAME = "curvfit-scan";
inline constexpr std::string_view PREFIX = "curvfit-scan: ";

inline constexpr std::string_view USAGE =
    "Usage: curvfit-scan [--csv | --json] [--powers LO..HI] [--rank HOW] [--report FILE]\n"
    "                    [--plot FILE] [--threads N] [--title TEXT] [--xlabel TEXT]\n"
    "                    [--ylabel TEXT] [--columns X,Y[,SIGMA] [--absolute-sigma]] DATA\n";

inline constexpr std::string_view HELP =
    "Fits every power range MIN..MAX (-2 <= MIN <= MAX <= 5) to the data file DATA, exactly as\n"
    "'curvfit MIN MAX DATA REPORT' would, fits the same powers by least squares, and prints\n"
    "a table of the ranges, best first: the least-squares coefficients and their scores,\n"
    "then the search's figures. A DATA of more than 100 points, which the search does not\n"
    "take, gets the least-squares fit of every range and every point.\n"
    "\n"
    "  --csv             print the table as CSV, with every figure at full precision and\n"
    "                    the least-squares coefficients\n"
    "  --json            print one JSON document instead: every range with its\n"
    "                    least-squares fit, and the best range\n"
    "  --powers LO..HI   scan only the ranges within LO..HI (-2 <= LO <= HI <= 5)\n"
    "  --rank HOW        rank the ranges by the least-squares fits' aicc (the default), bic\n"
    "                    or loo (leave-one-out RMS), or by the search's fits (search)\n"
    "  --report FILE     write the best range's report, as curvfit writes it\n"
    "  --plot FILE       write the best range's picture, as curvfit-plot draws it\n"
    "                    (a PNG or PDF for a FILE ending in .png or .pdf)\n"
    "  --threads N       run N searches at a time (default: one per processor)\n"
    "  --columns X,Y[,SIGMA]\n"
    "                    read DATA as a delimited lab file (CSV, semicolons, tabs or\n"
    "                    blanks): X and Y from these columns, each a number from 1 or a\n"
    "                    name in the file's header line (--columns time,signal); SIGMA,\n"
    "                    each Y's standard deviation (above 0), weighs the least-squares\n"
    "                    fits; the search weighs every point alike\n"
    "  --absolute-sigma  SIGMA is absolute, in Y's units: the standard errors are not\n"
    "                    scaled by the residuals' reduced chi-square\n"
    "  --title TEXT, --xlabel TEXT, --ylabel TEXT\n"
    "                    the picture's title and axis titles, as curvfit-plot takes them\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Exit status: 0 when the search fits a range with fewer terms than points within 1%\n"
    "of the Y range, 2 when it fits none, 1 on bad input or a usage error.\n";

// A usage error: the message, the usage line and where to find help.
std::string usage_error(std::string_view message);
std::string more_than_one_data_file(std::string_view name);
std::string option_needs_a_value(std::string_view option);
std::string bad_powers(std::string_view value);
std::string bad_thread_count(std::string_view value);
std::string bad_rank(std::string_view value);
inline constexpr std::string_view OUTPUTS_NAME_ONE_FILE = "--report and --plot name the same file";
// An output named by standard error's own open file while the table goes there:
// "--plot and the table name the same file, standard error".
std::string table_and_output_name_one_file(std::string_view option);
inline constexpr std::string_view NO_DATA_FILE = "no data file given";
inline constexpr std::string_view CSV_AND_JSON = "--csv and --json cannot be combined";
inline constexpr std::string_view JSON_AND_FILE_ON_STANDARD_OUTPUT =
    "--json cannot be combined with --report - or --plot -: the table would share standard "
    "error with the messages";

// A least-squares warning of the best range: "powers 0..5: warning: ...".
std::string range_warning(int min_index, int max_index, std::string_view warning);
// "3 other ranges have least-squares warnings; --json lists them".
std::string other_ranges_warned(int count);

inline constexpr std::string_view NO_BEST_RANGE =
    "no best range, so no report or picture is written: every range has as many terms as "
    "points";
// --report or --plot for data the search cannot take: "no best range, so no report or picture
// is written: the search takes at most 100 points", or where the least-squares scores name a
// best range, "the best range has no report or picture: the search takes at most 100 points".
std::string not_searched_no_files(bool best_named);
// The name the best range's report goes by in the picture's messages when it has no file.
inline constexpr std::string_view UNNAMED_REPORT = "the best range's report";

}  // namespace curvfit::scan_messages
