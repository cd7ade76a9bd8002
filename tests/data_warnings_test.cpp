// SPDX-License-Identifier: MIT
// The companions' warnings about a data file: the first line that holds a token that is not a
// number or an odd count of numbers, in the reader's own view of the file.
#include "data/data_warnings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <istream>
#include <sstream>
#include <string>

#include "data/data_reader.h"
#include "fit/workspace.h"

namespace curvfit {
namespace {

// Runs one table of small data files through two ways of finding the first irregular line:
// first_data_warning, which examines a stream by itself, and read_data_file, which gathers the
// warning while it stores the points. Both yield a data_warning that data_warning_message puts
// into words, and the tests compare the finished text. A new table entry is therefore checked both
// ways, though the combined read is held to the message only when it ends as complete.
struct warning_case {
    const char* name;
    std::string text;
    std::string message;  // for the file data.xy; "" for none
};

// The first offending token wins: with x y above 1,2 the x is reported, not the comma. The quoted
// token is cut after 40 bytes, but the check looks further, so 45 sevens followed by a comma still
// give the comma message although the quote does not show the comma.
const warning_case CASES[] = {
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
    {"CSV", "1,2\n3,4\n",
     "data.xy, line 1: \"1,2\" holds a comma, which ends a number for curvfit (it reads it as "
     "1): read comma-separated columns with --columns 1,2"},
    {"CSV header", "x,y\n1,2\n",
     "data.xy, line 1: \"x,y\" holds a comma, which ends a number for curvfit (it reads it as "
     "0): read comma-separated columns with --columns 1,2"},
    {"decimal commas", "1 2\n1,5 2,7\n",
     "data.xy, line 2: \"1,5\" holds a comma, which ends a number for curvfit (it reads it as "
     "1): read comma-separated columns with --columns 1,2"},
    {"a comma beyond the bytes quoted", std::string(45, '7') + ",1 2\n",
     "data.xy, line 1: \"" + std::string(40, '7') +
         "...\" holds a comma, which ends a number for curvfit (it reads it as "
         "7.777777777777778e+44): "
         "read comma-separated columns with --columns 1,2"},
    {"a comma after a header", "x y\n1,2\n",
     "data.xy, line 1: \"x\" is not a number (curvfit reads it as 0)"},
    {"a comma on its own", "1 2 , 3\n",
     "data.xy, line 1: \",\" holds a comma, which ends a number for curvfit (it reads it as "
     "0): read comma-separated columns with --columns 1,2"},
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
    {"a minus alone", "1 -\n", "data.xy, line 1: \"-\" is not a number (curvfit reads it as -0)"},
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

TEST(DataWarnings, FirstIrregularLine) {
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        std::istringstream stream(c.text);
        // An empty message stands for no warning, so regular files go through the same comparison.
        EXPECT_EQ(data_warning_message(first_data_warning(stream), "data.xy"), c.message);
    }
}

// A stream read once, as a pipe or a FIFO is: it cannot be rewound to be read again.
class once_only_buffer : public std::stringbuf {
  public:
    explicit once_only_buffer(const std::string& text) : std::stringbuf(text) {}

  protected:
    // -1 is the standard's failure value for a seek. tellg and relative seekg come through here,
    // so a reader that tried to measure or rewind the stream would be told it failed.
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override {
        return pos_type(off_type(-1));
    }
    // Absolute seeks arrive here and not in seekoff, so both need an override; the base class
    // would otherwise rewind its string.
    pos_type seekpos(pos_type, std::ios_base::openmode) override {
        return pos_type(off_type(-1));
    }
};

TEST(DataWarnings, TheReadFindsTheSameWarningInItsOnePass) {
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        once_only_buffer buffer(c.text);
        std::istream stream(&buffer);
        fit_workspace workspace{};
        std::int64_t left_out = -1;
        data_warning warning{};
        const read_outcome read = read_data_file(stream, workspace, left_out, warning);
        // An ordinary stream over the same text gives the reference: asking for the warning must
        // not change the outcome, the points kept or the count of pairs left out.
        std::istringstream again(c.text);
        fit_workspace plain{};
        std::int64_t plain_left_out = -1;
        EXPECT_EQ(read, read_data_file(again, plain, plain_left_out));
        EXPECT_EQ(workspace.point_count, plain.point_count);
        EXPECT_EQ(left_out, plain_left_out);
        // A refused read is not held to the message. In the third column case seven numbers leave
        // the 7 without a Y, so the table's text is checked by the other test alone.
        if (read == read_outcome::complete) {
            EXPECT_EQ(data_warning_message(warning, "data.xy"), c.message);
        }
    }
}

// Each program names its own way to the reader of columns.
TEST(DataWarnings, CommaNamesTheProgramsWay) {
    std::istringstream stream("time,signal\n1,2\n");
    // The third argument takes the place of the default hint, --columns 1,2, at the end of the
    // comma message.
    EXPECT_EQ(data_warning_message(first_data_warning(stream), "lab.csv", "columns=\"1,2\""),
              "lab.csv, line 1: \"time,signal\" holds a comma, which ends a number for curvfit (it "
              "reads it as 0): read comma-separated columns with columns=\"1,2\"");
}

}  // namespace
}  // namespace curvfit
