// SPDX-License-Identifier: MIT
// The reader of delimited lab files: delimiters found and given, headers, names, comments,
// quotes, line ends, and every refusal in its words.
#include "data/delimited_reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/delimited_refusals.h"

namespace curvfit {
namespace {

// Feeds delimited text to read_delimited and checks the rows, the delimiter, the header flag and
// the wording of refusals. The two tables and the long first line go through read_text, which
// parses the column list, reads the stream and flattens the rows or the refusal into one string,
// so a table entry needs a single expected text. The other tests call read_delimited themselves,
// since they need a special stream or direct access to the rows or the refusal. In each path the
// column list is parsed first, because the reader takes it as input.
std::string number_text(double value) {
    char text[32];
    // to_chars writes no terminating NUL, so the string is built from the range up to the returned
    // ptr. The shortest form that reads back as the same double has at most 24 characters, as in
    // -1.7976931348623157e+308, so 32 bytes are enough.
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The rows read, "x y[ sigma]" separated by "; ", or the refusal's message for data.csv.
std::string read_text(const std::string& file, const char* columns, field_delimiter delimiter,
                      delimited_data& data) {
    column_list columns_chosen{};
    // A bad column list is returned as its own message, so a mistake in a table's columns shows up
    // as a text mismatch.
    const std::string problem = parse_column_list(columns, columns_chosen);
    if (!problem.empty()) return problem;
    std::istringstream stream(file);
    const delimited_refusal refusal = read_delimited(stream, columns_chosen, delimiter, data);
    if (refusal.problem != delimited_problem::none) {
        return delimited_refusal_message(refusal, "data.csv");
    }
    std::string rows;
    for (std::size_t i = 0; i < data.x.size(); ++i) {
        if (i > 0) rows += "; ";
        rows += number_text(data.x[i]);
        rows += ' ';
        rows += number_text(data.y[i]);
        // sigma stays empty when two columns are chosen; otherwise it runs parallel to x and y, so
        // the row 1,2,0.5 becomes 1 2 0.5.
        if (!data.sigma.empty()) {
            rows += ' ';
            rows += number_text(data.sigma[i]);
        }
    }
    return rows;
}

// As an argument this asks the reader to find the delimiter itself. As split_by in the Rows table
// it means that the delimiter is not compared.
constexpr field_delimiter FOUND = field_delimiter::detected;

// A first line with a chosen field that is no number counts as a header here: split at blanks, 1,5
// is not a number, so that line is skipped and header is true. Comments do not influence the
// delimiter, so the comma and tab after # leave the semicolon in place. Numbers out of range are
// still accepted: 1e400 becomes the largest double and -1e-400 becomes -0.
TEST(DelimitedReader, Rows) {
    const struct {
        const char* name;
        std::string file;
        const char* columns;
        field_delimiter delimiter;
        const char* rows;
        field_delimiter split_by;
        bool header;
    } cases[] = {
        {"comma", "1,2\n3,4\n", "1,2", FOUND, "1 2; 3 4", field_delimiter::comma, false},
        {"semicolon", "1;2\n3;4\n", "1,2", FOUND, "1 2; 3 4", field_delimiter::semicolon, false},
        {"tab", "1\t2\n3\t4\n", "1,2", FOUND, "1 2; 3 4", field_delimiter::tab, false},
        {"blanks", "  1   2 \n3\t 4\n", "1,2", FOUND, "1 2; 3 4", field_delimiter::blanks, false},
        {"columns in any order", "1,2,3\n4,5,6\n", "3,1", FOUND, "3 1; 6 4", field_delimiter::comma,
         false},
        {"sigma", "1,2,0.5\n3,4,0.25\n", "1,2,3", FOUND, "1 2 0.5; 3 4 0.25",
         field_delimiter::comma, false},
        {"header skipped", "time,signal\n1,2\n3,4\n", "1,2", FOUND, "1 2; 3 4",
         field_delimiter::comma, true},
        {"header names", "time,signal,error\n1,2,0.1\n3,4,0.2\n", "signal,time,error", FOUND,
         "2 1 0.1; 4 3 0.2", field_delimiter::comma, true},
        {"header of numbers named", "1,2\n3,4\n5,6\n", "2,1", FOUND, "2 1; 4 3; 6 5",
         field_delimiter::comma, false},
        {"quoted names and numbers", "\"t, s\",\"U \"\"V\"\"\"\n\"1\",\"2\"\n", "1,2", FOUND, "1 2",
         field_delimiter::comma, true},
        {"a quoted name", "\"t, s\";\"U \"\"V\"\"\"\n1;2\n", "U \"V\",1", FOUND, "2 1",
         field_delimiter::semicolon, true},
        {"quoted header by name", "\"t, s\";\"U\"\n1;\"2\"\n", "U,1", FOUND, "2 1",
         field_delimiter::semicolon, true},
        {"comments and blank lines", "# made by the lab\n\n  \n# x y\n1 2 # first\n\n3 4\n#end\n",
         "1,2", FOUND, "1 2; 3 4", field_delimiter::blanks, false},
        {"a comment on the first data line", "1;2 # a;b,c\t\n3;4\n", "1,2", FOUND, "1 2; 3 4",
         field_delimiter::semicolon, false},
        {"CR LF", "x,y\r\n1,2\r\n3,4\r\n", "1,2", FOUND, "1 2; 3 4", field_delimiter::comma, true},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "x,y\n1,2\n",
         "x,y", FOUND, "1 2", field_delimiter::comma, true},
        {"no last line feed", "1,2\n3,4", "1,2", FOUND, "1 2; 3 4", field_delimiter::comma, false},
        {"Ctrl-Z ends the data",
         "1,2\n3,4\n\x1a"
         "5,x\n",
         "1,2", FOUND, "1 2; 3 4", field_delimiter::comma, false},
        {"blanks around fields", " 1 , 2 \n 3 ,4\n", "1,2", FOUND, "1 2; 3 4",
         field_delimiter::comma, false},
        {"empty rows of a spreadsheet", "1,2,\n,,\n3,4,\n", "1,2", FOUND, "1 2; 3 4",
         field_delimiter::comma, false},
        {"fields not chosen may be anything", "1,2,n/a\n3,4,\n", "1,2", FOUND, "1 2; 3 4",
         field_delimiter::comma, false},
        {"given blanks", "1,5 2\n3 4\n", "2,1", field_delimiter::blanks, "4 3",
         field_delimiter::blanks, true},
        {"number syntax of the pair reader", "+1.,-.5\n2e5,3E-2\n4e,05.250\n1e400,-1e-400\n", "1,2",
         FOUND, "1 -0.5; 2e+05 0.03; 4 5.25; 1.7976931348623157e+308 -0", FOUND, false},
        {"X practically zero left out", "0,1\n1e-151,2\n1e-150,3\n-0,4\n", "1,2", FOUND, "1e-150 3",
         field_delimiter::comma, false},
        {"many significant digits", "0.1000000000000000055511151231257827,1\n", "1,2", FOUND,
         "0.1 1", field_delimiter::comma, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delimited_data data;
        const std::string rows = read_text(c.file, c.columns, c.delimiter, data);
        EXPECT_EQ(rows, c.rows);
        if (c.split_by != FOUND) {
            EXPECT_EQ(data.delimiter, c.split_by);
        }
        EXPECT_EQ(data.header, c.header);
    }
}

TEST(DelimitedReader, Refusals) {
    const struct {
        const char* name;
        std::string file;
        const char* columns;
        field_delimiter delimiter;
        std::string message;
    } cases[] = {
        {"no such column", "1,2\n3\n", "1,2", FOUND,
         "data.csv, line 2 holds 1 column: there is no column 2"},
        {"a column beyond every line", "x,y\n1,2\n", "1,3", FOUND,
         "data.csv, line 2 holds 2 columns: there is no column 3"},
        {"name not found", "time,signal\n1,2\n", "time,Signal", FOUND,
         "data.csv, line 1: the header names no column \"Signal\""},
        {"name not found after comments", "# lab\n\ntime,signal\n1,2\n", "t,signal", FOUND,
         "data.csv, line 3: the header names no column \"t\""},
        {"not a number", "x,y\n1,2\n3,4.5.6\n", "1,2", FOUND,
         "data.csv, line 3, column 2: \"4.5.6\" is not a number"},
        {"decimal comma", "1,5;2,5\n3,5;4,5\n", "1,2", FOUND,
         "data.csv, line 2, column 1: \"3,5\" is not a number"},
        {"a header of words, then words", "x,y\nn/a,2\n", "1,2", FOUND,
         "data.csv, line 2, column 1: \"n/a\" is not a number"},
        {"a long field", "1,2\n1," + std::string(50, '7') + "x\n", "1,2", FOUND,
         "data.csv, line 2, column 2: \"" + std::string(40, '7') + "...\" is not a number"},
        {"control bytes shown as ?", "1,2\n1,\"a\tb\"\n", "1,2", FOUND,
         "data.csv, line 2, column 2: \"a?b\" is not a number"},
        {"tab comes before semicolon and comma", "x\ty\n1,5\t2;5\n", "1,2", FOUND,
         "data.csv, line 2, column 1: \"1,5\" is not a number"},
        {"given comma", "1,2\n1 2,3\n", "1,2", field_delimiter::comma,
         "data.csv, line 2, column 1: \"1 2\" is not a number"},
        {"given tab keeps blanks inside", "1\t2\n3\t4 5\n", "1,2", field_delimiter::tab,
         "data.csv, line 2, column 2: \"4 5\" is not a number"},
        {"empty", "1,2\n3,\n", "1,2", FOUND, "data.csv, line 2, column 2 is empty"},
        {"empty quoted", "1,2\n3,\"\"\n", "1,2", FOUND, "data.csv, line 2, column 2 is empty"},
        {"sigma zero", "1,2,0\n", "1,2,3", FOUND,
         "data.csv, line 1, column 3: \"0\" is no SIGMA: a standard deviation is positive"},
        {"sigma negative", "1,2,1\n3,4,-0.5\n", "1,2,3", FOUND,
         "data.csv, line 2, column 3: \"-0.5\" is no SIGMA: a standard deviation is positive"},
        {"sigma minus zero", "1,2,-0\n", "1,2,3", FOUND,
         "data.csv, line 1, column 3: \"-0\" is no SIGMA: a standard deviation is positive"},
        {"sigma below the smallest", "1,2,1e-400\n", "1,2,3", FOUND,
         "data.csv, line 1, column 3: \"1e-400\" is no SIGMA: a standard deviation is "
         "positive"},
        {"a header of numbers with names", "1,2\n", "x,y", FOUND,
         "data.csv, line 1: the header names no column \"x\""},
        {"no rows", "# nothing\n\n", "1,2", FOUND, "No data points in data file data.csv"},
        {"a header alone", "x,y\n", "1,2", FOUND, "No data points in data file data.csv"},
        {"every row left out", "0,1\n", "1,2", FOUND, "No data points in data file data.csv"},
        {"empty file", "", "1,2", FOUND, "No data points in data file data.csv"},
        {"the first refusal", "1,2\n3,x\n4\n", "1,2", FOUND,
         "data.csv, line 2, column 2: \"x\" is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delimited_data data;
        EXPECT_EQ(read_text(c.file, c.columns, c.delimiter, data), c.message);
    }
}

// A first line longer than the bytes looked at is split by what those bytes show.
TEST(DelimitedReader, LongFirstLine) {
    // Ten bytes more than the reader looks at push the rest of the line out of its view, whatever
    // the constant's value.
    const std::string blanks(DETECTION_BYTES + 10, ' ');
    delimited_data data;
    // The comma is the second byte, so it is seen and chosen; the blanks before the 2 are then
    // mere padding.
    EXPECT_EQ(read_text("1," + blanks + "2\n3,4\n", "1,2", FOUND, data), "1 2; 3 4");
    // Here the bytes looked at hold nothing but blanks. The same data object is used again, so the
    // expected text also requires the first read's rows to be gone.
    EXPECT_EQ(read_text(blanks + "1 2\n3 4\n", "1,2", FOUND, data), "1 2; 3 4");
    EXPECT_EQ(data.delimiter, field_delimiter::blanks);
}

// A stream of the parts given, each repeated as often as it says, made as it is read: a file
// far larger than anything the reader may hold.
class repeated_stream : public std::streambuf {
  public:
    // text must not be empty, because underflow returns its first character.
    struct part {
        std::string text;
        std::int64_t times;
    };
    // The list is moved in, so the buffer owns the strings that its get area points into.
    explicit repeated_stream(std::vector<part> parts) : parts_(std::move(parts)) {}

  private:
    // Called when the get area is used up; one call hands out one repetition of the current part.
    int_type underflow() override {
        // A loop and not a single test, so that a part with times 0 is stepped over as well.
        while (at_ < parts_.size() && done_ == parts_[at_].times) {
            ++at_;
            done_ = 0;
        }
        if (at_ == parts_.size()) return traits_type::eof();
        ++done_;
        std::string& text = parts_[at_].text;
        // The get area is set back onto the stored string, so a repetition copies nothing. The
        // first character stays unread, as underflow has to leave it for the next extraction.
        setg(text.data(), text.data(), text.data() + text.size());
        // to_int_type keeps a byte of 0xFF, which is -1 as a signed char, from being taken for
        // eof.
        return traits_type::to_int_type(text[0]);
    }
    std::vector<part> parts_;
    std::size_t at_ = 0;
    std::int64_t done_ = 0;
};

// Long comments, long fields that are not chosen and a long chosen field are read through,
// only their first bytes kept.
TEST(DelimitedReader, LongFieldsAndComments) {
    const std::int64_t times = 4096;  // of 4 KiB: 16 MiB each
    const std::string kib4(4096, '7');
    // The parts form four lines: a huge comment, a row with a huge third field, the short row
    // 3,4,5, and a row whose chosen second field is sevens closed by an x. With the x at the very
    // end, the field can be found bad only after it has been read through.
    repeated_stream bytes({{"# ", 1},
                           {std::string(4096, 'c'), times},
                           {"\n1,2,", 1},
                           {std::string(4096, 'n'), times},
                           {"\n3,4,5\n6,", 1},
                           {kib4, times},
                           {"x\n", 1}});
    std::istream stream(&bytes);
    column_list columns_chosen{};
    ASSERT_EQ(parse_column_list("1,2", columns_chosen), "");
    delimited_data data;
    const delimited_refusal refusal = read_delimited(stream, columns_chosen, FOUND, data);
    EXPECT_EQ(delimited_refusal_message(refusal, "data.csv"),
              "data.csv, line 4, column 2: \"" + std::string(40, '7') + "...\" is not a number");
    // The whole field is counted although 40 bytes are quoted: 4096 * 4096 sevens and the x make
    // 16777217.
    EXPECT_EQ(refusal.text_length, times * 4096 + 1);
}

// Any number of rows: beyond the search's hundred points.
TEST(DelimitedReader, ManyRows) {
    std::string file = "x;y\n";
    // Row i holds i and 2i, so index 4999 must give 5000 and 10000; a lost or repeated row would
    // shift them.
    for (int i = 1; i <= 5000; ++i) file += std::to_string(i) + ";" + std::to_string(2 * i) + "\n";
    column_list columns_chosen{};
    ASSERT_EQ(parse_column_list("x,y", columns_chosen), "");
    std::istringstream stream(file);
    delimited_data data;
    ASSERT_EQ(read_delimited(stream, columns_chosen, FOUND, data).problem, delimited_problem::none);
    // This has to end the test on failure, because the next lines index element 4999.
    ASSERT_EQ(data.x.size(), 5000u);
    EXPECT_EQ(data.x[4999], 5000.0);
    EXPECT_EQ(data.y[4999], 10000.0);
    EXPECT_TRUE(data.sigma.empty());
}

// A stream that fails before its data end is refused, as the pair reader refuses it.
TEST(DelimitedReader, ReadError) {
    struct failing_buffer : std::streambuf {
        int_type underflow() override {
            // The input functions of std::istream catch this and set badbit, which tells a failed
            // read from an ordinary end of the data.
            throw std::ios_base::failure("gone");
        }
    } buffer;
    std::istream stream(&buffer);
    column_list columns_chosen{};
    ASSERT_EQ(parse_column_list("1,2", columns_chosen), "");
    delimited_data data;
    const delimited_refusal refusal = read_delimited(stream, columns_chosen, FOUND, data);
    EXPECT_EQ(delimited_refusal_message(refusal, "data.csv"), "Cannot read data file data.csv");
}

}  // namespace
}  // namespace curvfit
