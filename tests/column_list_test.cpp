// SPDX-License-Identifier: MIT
// The columns chosen for a delimited lab file: numbers, header names, and what is refused.
#include "data/column_list.h"

#include <gtest/gtest.h>

#include <string>

namespace curvfit {
namespace {

// Checks parse_column_list by turning the parsed choices back into text: a choice with a name
// prints in quotes and one without prints as its number, so a column number and a header name
// cannot pass for each other. The parser's return value is the refusal message, empty on success.
std::string shown(const column_choice& choice) {
    return choice.name.empty() ? std::to_string(choice.number) : "'" + choice.name + "'";
}

// The sigma choice is read only when has_sigma is set, so "1,2" shows as "1 2" with nothing after
// it.
std::string shown(const column_list& columns_chosen) {
    std::string text = shown(columns_chosen.x);
    text += ' ';
    text += shown(columns_chosen.y);
    if (columns_chosen.has_sigma) {
        text += ' ';
        text += shown(columns_chosen.sigma);
    }
    return text;
}

// Starts with the quote that closes the echoed text, since each problem in the table stops just
// before it.
constexpr const char* REFUSED_TAIL =
    "\": give X,Y or X,Y,SIGMA, each a column number from 1 or a header name";

TEST(ColumnList, NumbersNamesAndRefusals) {
    const struct {
        const char* text;
        const char* parsed;   // the choices, or "" when refused
        const char* problem;  // "" when parsed
    } cases[] = {
        {"1,2", "1 2", ""},
        {"2,1", "2 1", ""},
        {"1,3,4", "1 3 4", ""},
        {" 1 , 2 ", "1 2", ""},
        {"time,signal", "'time' 'signal'", ""},
        {"time,signal,error", "'time' 'signal' 'error'", ""},
        {"1,signal", "1 'signal'", ""},
        {"t (s),U / V", "'t (s)' 'U / V'", ""},
        {"007,10", "7 10", ""},
        {"2a,3", "'2a' 3", ""},
        {"99999999999999999999,1", "1000000000000 1", ""},
        {"X,Y,SIGMA", "'X' 'Y' 'SIGMA'", ""},
        {"1", "", "columns \"1"},
        {"", "", "columns \""},
        {"1,", "", "columns \"1,"},
        {",2", "", "columns \",2"},
        {"1,,2", "", "columns \"1,,2"},
        {"0,1", "", "columns \"0,1"},
        {"1,2,3,4", "", "columns \"1,2,3,4"},
        {"1, ,2", "", "columns \"1, ,2"},
    };
    // All digits make a number, so "007" is 7, while "2a" is a name; twenty nines come back as
    // 1000000000000 instead of overflowing. Blanks around a field go, those inside "t (s)" stay.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        column_list columns_chosen{};
        const std::string problem = parse_column_list(c.text, columns_chosen);
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "");
            EXPECT_EQ(shown(columns_chosen), c.parsed);
        } else {
            EXPECT_EQ(problem, std::string(c.problem) + REFUSED_TAIL);
        }
    }
}

// The limit is inclusive: a name of LONGEST_COLUMN_NAME bytes is kept whole, and one byte more is
// refused with the whole text echoed.
TEST(ColumnList, LongestName) {
    const std::string longest(LONGEST_COLUMN_NAME, 'n');
    column_list columns_chosen{};
    std::string text = "1,";
    text += longest;
    EXPECT_EQ(parse_column_list(text, columns_chosen), "");
    EXPECT_EQ(columns_chosen.y.name, longest);
    text += 'n';
    EXPECT_EQ(parse_column_list(text, columns_chosen),
              "columns \"" + text + "\": a column name holds at most 128 bytes");
}

// One name among the choices is enough, and a sigma name counts: "1,2,s" is true.
TEST(ColumnList, NamesAColumn) {
    const struct {
        const char* text;
        bool named;
    } cases[] = {{"1,2", false}, {"1,2,3", false}, {"x,2", true}, {"1,y", true}, {"1,2,s", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        column_list columns_chosen{};
        ASSERT_EQ(parse_column_list(c.text, columns_chosen), "");
        EXPECT_EQ(names_a_column(columns_chosen), c.named);
    }
}

}  // namespace
}  // namespace curvfit
