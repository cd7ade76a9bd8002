// SPDX-License-Identifier: MIT
// A companion's messages for standard error, by what each is.
#include "companion/message_log.h"

#include "platform/console.h"

namespace curvfit {

int message_log::refuse(std::string_view message) const {
    return curvfit::refuse(lines, prefix, message);
}

void message_log::warn(std::string_view warning) const {
    say(lines, prefix, warning);
}

void message_log::note(std::string_view note) const {
    say(lines, prefix, note);
}

}  // namespace curvfit
