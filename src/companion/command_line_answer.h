// SPDX-License-Identifier: MIT
// A companion's answer to a command line that asks for no run: its help, its version, or the
// refusal of a usage error, the same for every companion in its own words.
#pragma once

#include <string>
#include <string_view>

#include "companion/options_outcome.h"

namespace curvfit {

// A companion's own words for what answer_without_run says.
struct companion_texts {
    std::string_view program_name;  // the version line's first word
    std::string_view prefix;        // the program's name and ": ", before every message
    std::string_view usage;         // the usage lines, first in the help
    std::string_view help;          // the rest of the help
    // The refusal of a command line: the problem, then the usage in the program's own form.
    std::string (*usage_error)(std::string_view problem);
};

// The exit status of a run that only prints its help or its version.
inline constexpr int ANSWERED_STATUS = 0;

// Answers a command line whose outcome is not run: --help with the usage and the help on out,
// --version with the version line, a usage error refused on err with usage_error(problem).
// Returns the exit status: ANSWERED_STATUS, or REFUSED_STATUS for a usage error.
int answer_without_run(options_outcome outcome, std::string_view problem,
                       const companion_texts& texts, std::string& out, std::string& err);

}  // namespace curvfit
