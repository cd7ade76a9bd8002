// SPDX-License-Identifier: MIT
// Every text curvfit-plot prints: help, version and the messages, each of which starts with
// the program's name; those curvfit-scan says too are companion_messages'. The report parser's
// own messages come from report/report_parser.h.
#pragma once

#include <string>
#include <string_view>

#include "companion/companion_messages.h"

namespace curvfit::plot_messages {

// Said by curvfit-scan too.
using companion_messages::ABSOLUTE_SIGMA_NEEDS_SIGMA;
using companion_messages::cannot_write;
using companion_messages::output_is_the_data;
using companion_messages::PICTURE;
using companion_messages::unknown_option;
using companion_messages::version_text;

// PREFIX spells this name out again rather than being built from it, so the two have to change
// together.
inline constexpr std::string_view PROGRAM_NAME = "curvfit-plot";
// The texts below leave the prefix out: the driver hands it to refuse beside each message, and a
// text that began with it would name the program twice.
inline constexpr std::string_view PREFIX = "curvfit-plot: ";

// Has to end in exactly one line feed: usage_error cuts the last character without looking at it,
// and --help prints HELP right behind it. The later lines are indented by 20 blanks, the width of
// "Usage: curvfit-plot ".
inline constexpr std::string_view USAGE =
    "Usage: curvfit-plot [--data DATA] [--json] [--title TEXT] [--xlabel TEXT] [--ylabel TEXT]\n"
    "                    [--columns X,Y[,SIGMA] [--absolute-sigma]] [--log-x] [--log-y]\n"
    "                    [--linear] [--band KIND] [--level P] [--view VIEW]\n"
    "                    [--size WxH[mm]] [--font-size PX] [--compact] REPORT [SVG]\n";
// Printed after USAGE, on standard output. The defaults and examples are typed out here, not taken
// from the code that applies them, so a change there needs one here too. The naming rule has a
// case the text leaves out: a report already ending in .svg gets a second one, a.svg -> a.svg.svg.
inline constexpr std::string_view HELP =
    "Draws a report written by curvfit as an SVG picture: the given points, the fitted\n"
    "values, the model curve, the least-squares curve for the same powers and the\n"
    "differences; prints the figures of the fit and of the least-squares fit: its\n"
    "coefficients with their standard errors, the residual standard deviation, R^2,\n"
    "the rank and the condition number.\n"
    "\n"
    "SVG defaults to REPORT with its extension replaced by .svg (fit.report -> fit.svg),\n"
    "or REPORT.svg when it has none. An existing SVG file is replaced only by a whole new\n"
    "picture, and a file that is no SVG picture is never replaced. SVG - writes the\n"
    "picture to standard output, and the figures then to standard error; with --json\n"
    "the picture needs a file. An SVG name ending in .png or .pdf gives a PNG or PDF\n"
    "picture instead, rendered from the SVG by librsvg (where the build has it).\n"
    "\n"
    "  --data DATA     compute every figure from the data file the report was made\n"
    "                  from, at full precision, instead of the report's 7-digit columns;\n"
    "                  data that do not match the report are refused\n"
    "  --columns X,Y[,SIGMA]\n"
    "                  read DATA as a delimited lab file (CSV, semicolons, tabs or\n"
    "                  blanks): X and Y from these columns, each a number from 1 or\n"
    "                  a name in the file's header line (--columns time,signal);\n"
    "                  SIGMA, each Y's standard deviation (above 0), weighs the\n"
    "                  least-squares fit; the search weighs every point alike\n"
    "  --absolute-sigma\n"
    "                  SIGMA is absolute, in Y's units: the standard errors are not\n"
    "                  scaled by the residuals' reduced chi-square\n"
    "  --json          print the figures as one JSON document instead of text\n"
    "  --title TEXT    the picture's title (the data file's name follows it)\n"
    "  --xlabel TEXT   the title of the X axis (default X)\n"
    "  --ylabel TEXT   the title of the Y axis (default Y); units in brackets at\n"
    "                  its end also name the differences' axis (Y - fit (mV))\n"
    "  --log-x, --log-y  draw X or Y on a logarithmic scale (every value above 0);\n"
    "                  an axis whose values are all above 0 and span more than 3\n"
    "                  decades is logarithmic by itself\n"
    "  --linear        keep the axes not named by --log-x or --log-y linear\n"
    "  --band KIND     shade the confidence or the prediction band about the\n"
    "                  least-squares curve (KIND confidence or prediction)\n"
    "  --level P       the band's level in percent (default 95)\n"
    "  --view VIEW     least-squares: only the data, the least-squares curve with\n"
    "                  its band and its differences; both (the default): both fits\n"
    "  --size SIZE     the picture's size, WIDTHxHEIGHT in pixels (--size 1000x600,\n"
    "                  the default) or in millimetres (--size 85x60mm)\n"
    "  --font-size PX  the size of the smallest texts, in pixels or points (7pt);\n"
    "                  the others keep their proportions (default 11)\n"
    "  --compact       the panels alone with their legend: no figures box\n"
    "                  and no notes (the figures are printed all the same)\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Exit status: 0 when the picture was written, 1 on a usage error, a bad report or a\n"
    "file that could not be read or written.\n";

// A usage error: the message, then the usage line.
std::string usage_error(std::string_view message);
// Said only once every argument has been read, so an unknown option is reported before a missing
// report.
inline constexpr std::string_view NO_REPORT = "no report named";
// Said at the third operand. A lone "-" counts as an operand, and so does everything after "--".
inline constexpr std::string_view TOO_MANY_ARGUMENTS = "too many arguments";
// Said when --data is the last argument; otherwise the next argument is taken as the name, even
// when it begins with a dash.
inline constexpr std::string_view DATA_NEEDS_A_FILE = "option --data needs a data file";
// Checked after the last argument, so --columns may stand before --data.
inline constexpr std::string_view COLUMNS_NEED_DATA = "option --columns needs --data DATA";
// Only for a list that is not there; one that cannot be understood gets the message
// read_columns_option returns.
inline constexpr std::string_view COLUMNS_NEED_A_LIST = "option --columns needs the columns X,Y";
// Covers a missing kind as well as an unknown one; the two words are compared exactly, capitals
// included.
inline constexpr std::string_view BAND_NEEDS_A_KIND =
    "option --band needs confidence or prediction";
// band_level gives 0 for whatever it cannot take, and 0 leads here: "95" and "95%" become 0.95,
// while "0", "100" and "95x" are refused.
inline constexpr std::string_view LEVEL_NEEDS_A_PERCENTAGE =
    "option --level needs a percentage above 0 and below 100";
inline constexpr std::string_view VIEW_NEEDS_A_KIND = "option --view needs least-squares or both";
// Refused before the report is read. It also applies when the picture's name is another name for
// standard output's own open file.
inline constexpr std::string_view JSON_AND_PICTURE_ON_STANDARD_OUTPUT =
    "--json cannot be combined with SVG -: the figures would share standard error with the "
    "messages";
// The option is named as typed. Only the form without "=" can lack its text: --title= gives an
// empty title and is accepted.
std::string option_needs_text(std::string_view option);
// The sizes --size and --font-size take, in words.
inline constexpr std::string_view SIZE_RANGE_PIXELS = "100 to 20000";
// Words for bad_size only, compared with nothing here; they have to agree with the limits the size
// is checked against.
inline constexpr std::string_view SIZE_RANGE_MILLIMETRES = "20 to 2000";
// Given in pixels alone, although a size in points is accepted too.
inline constexpr std::string_view FONT_RANGE_PIXELS = "4 to 72";
std::string bad_size(std::string_view text);
std::string bad_font_size(std::string_view text);
// --size and --font-size leave a part of the picture too little room: why, in words.
std::string too_small(std::string_view why);

// The reason is the one open_input_file gives, put after the colon as it comes.
std::string cannot_open_report(std::string_view name, std::string_view reason);
// For a stream gone bad in the middle of reading. Reaching the end of the file is not such a case,
// and the stream gives no reason to pass on.
std::string cannot_read_report(std::string_view name);
// Said as soon as the text read passes 16 << 20 = 16777216 bytes; a report of exactly that size is
// still taken.
std::string report_too_large(std::string_view name);

// The files are compared, not the spelling of their names, so the name shown may differ from the
// report's.
std::string picture_is_the_report(std::string_view picture_name);

}  // namespace curvfit::plot_messages
