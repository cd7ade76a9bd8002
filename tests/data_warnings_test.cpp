// SPDX-License-Identifier: MIT
// The companions' warnings about a data file: the first line that holds a token that is not a
// number or an odd count of numbers, in the reader's own view of the file.
#include "data/data_warnings.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace curvfit {
namespace {

TEST(DataWarnings, FirstIrregularLine) {
    const struct {
        const char* name;
        std::string text;
        const char* message;  // for the file data.xy; "" for none
    } cases[] = {
        {"pairs", "1 2\n3 4\n", ""},
        {"four numbers on a line", "1 2 3 4\r\n5 6\r\n", ""},
        {"number forms", "+1. -.5\n2e5 3E-2\n4e 5e+\n0005.250 -0\n", ""},
        {"empty", "", ""},
        {"blank lines and CR LF", "\r\n1 2\r\n\r\n3 4", ""},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "1 2\n",
         ""},
        {"header", "x y\n1 2\n", "data.xy, line 1: \"x\" is not a number (curvfit reads it as 0)"},
        {"CSV", "1,2\n3,4\n", "data.xy, line 1: \"1,2\" is not a number (curvfit reads it as 1)"},
        {"third column", "1 2\n3 4 5\n6 7\n",
         "data.xy, line 2 holds 3 numbers: an odd count, so X and Y pair across the lines after "
         "it"},
        {"one column", "1\n2\n",
         "data.xy, line 1 holds 1 number: an odd count, so X and Y pair "
         "across the lines after it"},
        {"last line without line end", "1 2\n3",
         "data.xy, line 2 holds 1 number: an odd count, "
         "so X and Y pair across the lines after it"},
        {"a word after the numbers", "1 2\n3 4\n5 6 end\n",
         "data.xy, line 3: \"end\" is not a number (curvfit reads it as 0)"},
        {"a minus alone", "1 -\n",
         "data.xy, line 1: \"-\" is not a number (curvfit reads it as -0)"},
        {"two points", "1 2.5.5\n",
         "data.xy, line 1: \"2.5.5\" is not a number (curvfit reads it "
         "as 2.5)"},
        {"a carriage return joins digits", "1\r2 3\n", ""},
        {"after Ctrl-Z nothing counts",
         "1 2\n\x1a"
         "header\n",
         ""},
        {"half a byte order mark",
         "\xEF\xBB"
         "1 2\n",
         "data.xy, line 1: \"\xEF\xBB"
         "1\" is not a number (curvfit reads it as 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream stream(c.text);
        EXPECT_EQ(data_warning_message(first_data_warning(stream), "data.xy"), c.message);
    }
}

}  // namespace
}  // namespace curvfit
