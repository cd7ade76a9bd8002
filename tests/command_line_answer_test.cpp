// SPDX-License-Identifier: MIT
// A companion's answer to a command line that asks for no run: the help as its usage then the
// rest, the version line, a usage error refused in the program's own words; each with its
// status, and nothing on the other channel.
#include "companion/command_line_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "curvfit_version.h"
#include "platform/console.h"

namespace curvfit {
namespace {

std::string usage_error_of_example(std::string_view problem) {
    return std::string(problem) + "\nUsage: example FILE";
}

constexpr companion_texts EXAMPLE_TEXTS{"example", "example: ", "Usage: example FILE\n",
                                        "Does nothing.\n", usage_error_of_example};

TEST(CommandLineAnswer, SaysEachOutcomeOnItsChannelWithItsStatus) {
    const struct {
        options_outcome outcome;
        const char* problem;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {options_outcome::help, "", ANSWERED_STATUS, "Usage: example FILE\nDoes nothing.\n", ""},
        {options_outcome::version, "", ANSWERED_STATUS, "example " CURVFIT_VERSION "\n", ""},
        {options_outcome::usage_error, "unknown option --x", REFUSED_STATUS, "",
         "example: unknown option --x\nUsage: example FILE\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        std::string out = "before\n";
        std::string err = "earlier\n";
        EXPECT_EQ(answer_without_run(c.outcome, c.problem, EXAMPLE_TEXTS, out, err), c.status);
        EXPECT_EQ(out, "before\n" + c.out);
        EXPECT_EQ(err, "earlier\n" + c.err);
    }
}

}  // namespace
}  // namespace curvfit
