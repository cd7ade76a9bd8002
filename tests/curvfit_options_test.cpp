// SPDX-License-Identifier: MIT
// The command line forms and the conversion of index arguments.
#include <gtest/gtest.h>

#include "curvfit/options.h"

namespace curvfit {
namespace {

// Checks how curvfit turns its command line into options: convert_index reads the text of an
// index, and read_curvfit_options picks a form by the argument count and judges the converted
// indices. The conversion wraps into 16 signed bits, so 65534 gives 65534 - 65536 = -2, and the
// limits -2 to 5 are applied after that wrap. The tests share no state.
TEST(ConvertIndex, FollowsTheDecimalRulesModulo65536) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"0", 0},          {"5", 5},     {"-2", -2},
        {"+3", 3},         {" +3", 3},   {"\t\n\v\f\r 4", 4},
        {"3.7", 3},        {"-1.9", -1}, {"abc", 0},
        {"", 0},           {"-", 0},     {"+-2", 0},
        {"--2", 0},        {"2abc", 2},  {"65534", -2},
        {"65536", 0},      {"65541", 5}, {"-65535", 1},
        {"32768", -32768}, {"9", 9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(convert_index(c.text), c.expected) << '"' << c.text << '"';
    }
    // 10^23 modulo 65536 is 0, since 2^16 divides 10^16.
    EXPECT_EQ(convert_index("100000000000000000000000"), 0);
    // 10^23 does not fit in 64 bits, yet it must contribute 0 and leave the final 5.
    EXPECT_EQ(convert_index("100000000000000000000005"), 5);
}

TEST(ReadCurvfitOptions, TakesTheTwoFormsOnly) {
    const char* two[] = {"curvfit", "data", "report"};
    curvfit_options line = read_curvfit_options(3, two);
    EXPECT_TRUE(line.usable);
    EXPECT_TRUE(line.indices_valid);
    EXPECT_EQ(line.min_index, -2);
    EXPECT_EQ(line.max_index, 5);
    EXPECT_EQ(line.first_file_arg, 1);

    const char* four[] = {"curvfit", "1", "3", "data", "report"};
    line = read_curvfit_options(5, four);
    EXPECT_TRUE(line.indices_valid);
    EXPECT_EQ(line.min_index, 1);
    EXPECT_EQ(line.max_index, 3);
    EXPECT_EQ(line.first_file_arg, 3);

    const char* many[] = {"curvfit", "a", "b", "c", "d", "e"};
    // 3 and 5 are missing here because they are the two accepted counts; many has six entries, so
    // argc 6 stays inside it.
    for (int argc : {1, 2, 4, 6}) EXPECT_FALSE(read_curvfit_options(argc, many).usable) << argc;
}

TEST(ReadCurvfitOptions, ChecksBothIndicesAgainstTheLimits) {
    const struct {
        const char* min_text;
        const char* max_text;
        bool valid;
    } cases[] = {
        {"-2", "5", true},    {"0", "0", true},      {"5", "3", true},  {"abc", "2", true},
        {"-3", "2", false},   {"0", "6", false},     {"6", "0", false}, {"0", "-3", false},
        {"65534", "1", true}, {"65530", "1", false},
    };
    // The order of the two indices is not checked, so 5 and 3 pass, while 65530 wraps to -6 and
    // fails.
    for (const auto& c : cases) {
        const char* argv[] = {"curvfit", c.min_text, c.max_text, "data", "report"};
        EXPECT_EQ(read_curvfit_options(5, argv).indices_valid, c.valid)
            << c.min_text << ' ' << c.max_text;
    }
}

}  // namespace
}  // namespace curvfit
