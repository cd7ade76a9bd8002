// SPDX-License-Identifier: MIT
// curvfit-plot's command line read into its options record, without touching a file.
#pragma once

#include <string>
#include <string_view>

#include "companion/options_outcome.h"
#include "data/column_list.h"
#include "picture/report_picture.h"

namespace curvfit {

struct plot_options {
    options_outcome outcome = options_outcome::run;
    std::string problem;  // usage_error: the message the usage line follows
    std::string report_name;
    std::string picture_name;  // as given, or the report's default_picture_name
    bool json = false;         // --json: the figures as one JSON document
    bool have_data = false;    // --data: the figures from the data file's values
    std::string data_name;
    bool have_columns = false;  // --columns: the data file is a delimited lab file
    column_list columns;
    bool absolute_sigma = false;  // --absolute-sigma: SIGMA is absolute, not only relative
    picture_texts texts;          // --title, --xlabel, --ylabel: views of the arguments
    picture_view view;            // --log-x, --log-y, --linear, --band, --level, --view
};

// The picture's file name when none is given: the report's name with the extension of its
// last component replaced by .svg ("fit.report" -> "fit.svg"), or with .svg added when it
// has no extension or already ends in .svg ("fit" -> "fit.svg", "a.svg" -> "a.svg.svg").
std::string default_picture_name(std::string_view report_name);

// Reads REPORT [SVG] and the options before them (argv[0] the program's name): an option's
// text is the next argument or follows an = (--title=TEXT); "--" ends the options. --help and
// --version end the reading at once; the first argument that cannot be taken is the problem.
plot_options read_plot_options(int argc, const char* const* argv);

}  // namespace curvfit
