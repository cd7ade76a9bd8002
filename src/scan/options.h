// SPDX-License-Identifier: MIT
// curvfit-scan's command line read into its options record, without touching a file.
#pragma once

#include <string>

#include "companion/options_outcome.h"
#include "data/column_list.h"
#include "fit/workspace.h"
#include "picture/report_picture.h"
#include "ranges/range_scan.h"
#include "ranges/scan_ranking.h"

namespace curvfit {

struct scan_options {
    options_outcome outcome = options_outcome::run;
    std::string problem;  // usage_error: the message the usage line follows
    bool csv = false;
    bool json = false;
    int lowest = LOWEST_INDEX;  // --powers LO..HI
    int highest = HIGHEST_INDEX;
    rank_criterion criterion = DEFAULT_CRITERION;  // --rank
    const char* report_name = nullptr;             // --report, or none
    const char* plot_name = nullptr;               // --plot, or none
    int thread_count = ONE_THREAD_PER_PROCESSOR;
    const char* data_name = nullptr;
    bool have_columns = false;  // --columns: DATA is a delimited lab file
    column_list columns;
    bool absolute_sigma = false;  // --absolute-sigma: SIGMA is absolute, not only relative
    picture_texts texts;          // for --plot: --title, --xlabel, --ylabel
};

// Reads DATA and the options around it (argv[0] the program's name): an option's value is
// the next argument or follows an = (--powers=0..3); "--" ends the options. --help and
// --version end the reading at once; the first argument that cannot be taken is the problem.
scan_options read_scan_options(int argc, const char* const* argv);

}  // namespace curvfit
