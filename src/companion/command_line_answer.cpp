// SPDX-License-Identifier: MIT
// The answer to a companion's command line that asks for no run.
#include "companion/command_line_answer.h"

#include <cassert>

#include "companion/companion_messages.h"
#include "companion/message_log.h"

namespace curvfit {

int answer_without_run(options_outcome outcome, std::string_view problem,
                       const companion_texts& texts, std::string& out, std::string& err) {
    if (outcome == options_outcome::help) {
        out += texts.usage;
        out += texts.help;
        return ANSWERED_STATUS;
    }
    if (outcome == options_outcome::version) {
        out += companion_messages::version_text(texts.program_name);
        return ANSWERED_STATUS;
    }
    assert(outcome == options_outcome::usage_error);
    return message_log{err, texts.prefix}.refuse(texts.usage_error(problem));
}

}  // namespace curvfit
