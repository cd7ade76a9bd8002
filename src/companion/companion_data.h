// SPDX-License-Identifier: MIT
// The data file a companion reads: as curvfit reads it, refused in the companions' words, and
// warned of for what curvfit reads without a word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fit/workspace.h"

namespace curvfit {

struct companion_data {
    bool read;              // the data set is in the workspace; else refusal says why
    std::string refusal;    // not read: the refusal, without the program's name
    std::string warning;    // read: a warning line (companion_messages::warning), or empty
    std::int64_t left_out;  // read: the pairs dropped for an X practically zero
};

// Opens the data file named (UTF-8) and reads it into data with curvfit's reader, in one
// pass that also finds its first warning (data/data_warnings.h), so that a FIFO is warned of
// as a file is. A file that cannot be opened is refused with the system's reason.
companion_data read_companion_data(std::string_view data_name, fit_workspace& data);

}  // namespace curvfit
