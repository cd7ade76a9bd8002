// SPDX-License-Identifier: MIT
// A companion's messages for standard error, each line after the program's name, by what it
// is: a refusal ends the run, a warning or a note goes along with its output.
#pragma once

#include <string>
#include <string_view>

namespace curvfit {

struct message_log {
    std::string& lines;       // the run's messages so far
    std::string_view prefix;  // the program's name and ": "

    // Says why the run stops. Returns REFUSED_STATUS, the run's exit status.
    int refuse(std::string_view message) const;
    // Says what is amiss in what the run reads or makes, and the run goes on.
    void warn(std::string_view warning) const;
    // Says something the run did beside its output: points left out, a figure's caveat.
    void note(std::string_view note) const;
};

}  // namespace curvfit
