// SPDX-License-Identifier: MIT
// Found text quoted in a message of one line: control bytes, quotes and backslashes, the cut
// at LONGEST_QUOTE bytes.
#include <gtest/gtest.h>

#include <string>

#include "text/quoting.h"

namespace curvfit {
namespace {

TEST(TextQuoting, QuotesTextOnOneLine) {
    const std::string forty(LONGEST_QUOTE, 'a');
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"empty", "", "\"\""},
        {"plain", "x,y", "\"x,y\""},
        {"quotes and backslashes as they are", "say \"hi\" \\n", "\"say \"hi\" \\n\""},
        {"control bytes", "a\tb\r\n\x1f\x7f", "\"a?b????\""},
        {"NUL", std::string("a\0b", 3), "\"a?b\""},
        {"UTF-8 bytes as they are", "caf\xc3\xa9", "\"caf\xc3\xa9\""},
        {"invalid UTF-8 as it is", "\xc0\xaf\xff", "\"\xc0\xaf\xff\""},
        {"exactly the longest", forty, "\"" + forty + "\""},
        {"one byte more", forty + "b", "\"" + forty + "...\""},
        // The cut counts bytes, so it may split a sequence.
        {"cut inside a sequence", std::string(LONGEST_QUOTE - 1, 'a') + "\xe2\x82\xac",
         "\"" + std::string(LONGEST_QUOTE - 1, 'a') + "\xe2...\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(quoted_text(c.text), c.message);
    }
}

// Text of which only the start is at hand: the dots say whether the whole went on.
TEST(TextQuoting, QuotesTheStartOfLongerText) {
    const std::string forty(LONGEST_QUOTE, 'n');
    EXPECT_EQ(quoted_text("abc", 3), "\"abc\"");
    EXPECT_EQ(quoted_text(forty, LONGEST_QUOTE), "\"" + forty + "\"");
    EXPECT_EQ(quoted_text(forty, LONGEST_QUOTE + 1), "\"" + forty + "...\"");
    EXPECT_EQ(quoted_text(forty, 1000000), "\"" + forty + "...\"");
    EXPECT_EQ(quoted_text("", 0), "\"\"");
}

}  // namespace
}  // namespace curvfit
