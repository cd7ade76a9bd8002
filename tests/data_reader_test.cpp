// SPDX-License-Identifier: MIT
// The data file reader: tokens, pairing, dropped pairs and the refusals.
#include "data/data_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "test_support.h"

namespace curvfit {
namespace {

using testing::bits;

struct read_result {
    read_outcome outcome;
    std::vector<double> x;
    std::vector<double> y;
};

read_result read_text(const std::string& text) {
    std::istringstream stream(text);
    fit_workspace workspace{};
    read_result result{read_data_file(stream, workspace), {}, {}};
    for (int p = 0; p < workspace.point_count; ++p) {
        result.x.push_back(workspace.data_set.x[p]);
        result.y.push_back(workspace.data_set.y[p]);
    }
    return result;
}

TEST(ReadDataFile, PairsTokensWhateverTheLines) {
    const struct {
        std::string text;
        std::vector<double> x;
        std::vector<double> y;
    } cases[] = {
        {"1 2\n3 4\n", {1, 3}, {2, 4}},
        {"1 2 3 4", {1, 3}, {2, 4}},
        {"1\t2\v3\f4\n", {1, 3}, {2, 4}},
        {"  1   2  ", {1}, {2}},
        {"1 2\r\n3 4\r\n", {1, 3}, {2, 4}},
        {"1\r2 3", {12}, {3}},  // a lone CR joins the digits around it
        {"\r\r1 2\r", {1}, {2}},
        {"1 2\x1a"
         "3 4",
         {1},
         {2}},  // Ctrl-Z ends the data
        {"0 5 1e-151 5 1e-150 5 -1e-149 5", {1e-150, -1e-149}, {5, 5}},
        // The largest double below 1e-150 is still practically zero.
        {"9.999999999999999e-151 5 -9.999999999999999e-151 6 1e-150 7", {1e-150}, {7}},
        {"abc 5 2 abc", {2}, {0}},
        {"2.5e1 3x", {25}, {3}},
        {"0 1 0 2 7 8", {7}, {8}},  // dropped pairs leave no gap
        {"1 2 0", {1}, {2}},        // a lone X that is practically zero is dropped
        {"1 -0", {1}, {-0.0}},
        {std::string("1\0 2", 4), {1}, {2}},  // a NUL byte is part of a token, ending its number
        // A byte order mark is skipped at the very start only; elsewhere, or cut short, its
        // bytes are token characters: they end a number or make a token read as 0.
        {"\xef\xbb\xbf"
         "1 2",
         {1},
         {2}},
        {"\xef\xbb"
         "1 2 3 4",
         {3},
         {4}},
        {"\r\xef\xbb\xbf"
         "1 2 3 4",
         {3},
         {4}},
        {"1\xef\xbb\xbf 2 3 \xef\xbb\xbf"
         "4",
         {1, 3},
         {2, 0}},
    };
    for (const auto& c : cases) {
        const read_result result = read_text(c.text);
        EXPECT_EQ(result.outcome, read_outcome::complete) << c.text;
        ASSERT_EQ(result.x.size(), c.x.size()) << c.text;
        for (std::size_t p = 0; p < c.x.size(); ++p) {
            EXPECT_EQ(bits(result.x[p]), bits(c.x[p])) << c.text << " point " << p;
            EXPECT_EQ(bits(result.y[p]), bits(c.y[p])) << c.text << " point " << p;
        }
    }
}

TEST(ReadDataFile, ReportsEveryRefusal) {
    std::string hundred;
    for (int p = 1; p <= 100; ++p) hundred += std::to_string(p) + " 1\n";
    // The same points over more than one read chunk, and after a Ctrl-Z more than another.
    std::string wide_hundred;
    for (int p = 1; p <= 100; ++p) wide_hundred += std::to_string(p) + std::string(50, ' ') + "1\n";
    std::string after_ctrl_z;
    while (after_ctrl_z.size() < 10000) after_ctrl_z += "7 1\n";
    const struct {
        std::string text;
        read_outcome expected;
    } cases[] = {
        {"", read_outcome::no_points},
        {" \r\n\t", read_outcome::no_points},
        {"0 1 0 2", read_outcome::no_points},
        {"\x1a"
         "1 2",
         read_outcome::no_points},
        {"5", read_outcome::lone_x_value},
        {"1 2 3", read_outcome::lone_x_value},
        {"1 2 3\x1a"
         "4",
         read_outcome::lone_x_value},
        {"0", read_outcome::no_points},
        {"\xef\xbb\xbf", read_outcome::no_points},
        {"\xef\xbb\xbf\xef\xbb\xbf"
         "1 2",
         read_outcome::no_points},  // the second mark starts a token that reads as 0
        {hundred, read_outcome::complete},
        {hundred + "0 5 0 6", read_outcome::complete},
        {hundred + "7", read_outcome::lone_x_value},  // a lone X is not a 101st point
        {hundred + "101 1", read_outcome::too_many_points},
        {hundred + "101 1 7", read_outcome::too_many_points},
        {wide_hundred + "\x1a" + after_ctrl_z, read_outcome::complete},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_text(c.text).outcome, c.expected) << c.text.substr(0, 40);
    }
}

TEST(ReadDataFile, CountsThePairsItLeavesOut) {
    struct left_out_case {
        const char* text;
        int left_out;
        int points;
    };
    const left_out_case cases[] = {
        {"0 5\n1 2\n", 1, 1},
        {"1e-151 1\n-0 2\n1e-150 3\n2 4\n", 2, 2},  // 1e-150 is just above practically zero
        {"1 2\n3 4\n", 0, 2},
        {"0 1 0 2 0 3 5 6 0", 3, 1},  // a lone X of 0 at the end is no pair
    };
    for (const left_out_case& c : cases) {
        std::istringstream stream(c.text);
        fit_workspace workspace{};
        std::int64_t left_out = -1;
        EXPECT_EQ(read_data_file(stream, workspace, left_out), read_outcome::complete) << c.text;
        EXPECT_EQ(left_out, c.left_out) << c.text;
        EXPECT_EQ(workspace.point_count, c.points) << c.text;
    }
}

TEST(ReadDataFile, CountsLeftOutPairsBeyondAnInt) {
    // A pipe can bring more than 2^31 pairs of X = 0: the count goes on past INT32_MAX.
    constexpr std::int64_t INT_LARGEST = std::numeric_limits<std::int32_t>::max();
    point_pairing pending{false, 0.0, INT_LARGEST - 1};
    fit_workspace workspace{};
    for (const double value : {0.0, 5.0, 0.0, 6.0, 0.0, 7.0, 2.0, 3.0}) {
        ASSERT_TRUE(pair_token(pending, value, workspace));
    }
    EXPECT_EQ(pending.left_out_count, INT_LARGEST + 2);
    EXPECT_EQ(workspace.point_count, 1);
    EXPECT_EQ(workspace.data_set.x[0], 2.0);
    EXPECT_EQ(workspace.data_set.y[0], 3.0);
}

TEST(ReadDataFile, NeverStoresMoreThanItsCapacity) {
    std::string text;
    for (int p = 1; p <= 500; ++p) text += std::to_string(p) + " 1 ";
    std::istringstream stream(text);
    fit_workspace workspace{};
    EXPECT_EQ(read_data_file(stream, workspace), read_outcome::too_many_points);
    EXPECT_EQ(workspace.point_count, MAX_POINTS);
    EXPECT_EQ(workspace.data_set.x[MAX_POINTS - 1], 100.0);
}

TEST(ReadDataFile, ReadsAcrossItsChunks) {
    // Tokens that straddle the reader's chunk boundaries keep every character.
    std::string text(4093, ' ');
    text += "12345 6789";
    const read_result result = read_text(text);
    ASSERT_EQ(result.x.size(), 1u);
    EXPECT_EQ(result.x[0], 12345.0);
    EXPECT_EQ(result.y[0], 6789.0);

    // A byte order mark at the start of a later chunk is no byte order mark.
    const read_result later = read_text(std::string(4096, ' ') + "\xef\xbb\xbf" + "1 2 3 4");
    ASSERT_EQ(later.x.size(), 1u);
    EXPECT_EQ(later.x[0], 3.0);
}

// A stream that gives some text and then fails, as a device or a folder does.
class failing_buffer : public std::streambuf {
  public:
    explicit failing_buffer(std::string text) : text_(std::move(text)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

  protected:
    int_type underflow() override {
        throw std::ios_base::failure("read error");
    }

  private:
    std::string text_;
};

TEST(ReadDataFile, TellsAReadErrorFromTheEndOfTheData) {
    failing_buffer buffer("1 2 3");
    std::istream stream(&buffer);
    fit_workspace workspace{};
    EXPECT_EQ(read_data_file(stream, workspace), read_outcome::read_error);
}

}  // namespace
}  // namespace curvfit
