// SPDX-License-Identifier: MIT
// The columns chosen for a delimited lab file: numbers, header names, and what is refused.
#include "data/column_spec.h"

#include <gtest/gtest.h>

#include <string>

namespace curvfit {
namespace {

// Drives parse_column_spec with accepted and refused texts and compares the filled column_spec
// through a printed form, in which names are quoted and numbers are bare. An accepted text returns
// an empty message; a refused one returns a message that echoes the text as given.
std::string shown(const column_choice& choice) {
    return choice.name.empty() ? std::to_string(choice.number) : "'" + choice.name + "'";
}

// Sigma is appended only under has_sigma, so a two-column result has exactly one blank between its
// choices.
std::string shown(const column_spec& spec) {
    std::string text = shown(spec.x);
    text += ' ';
    text += shown(spec.y);
    if (spec.has_sigma) {
        text += ' ';
        text += shown(spec.sigma);
    }
    return text;
}

// The leading quote closes the one opened in each row's problem: "columns \"1" plus this tail is
// the full message.
constexpr const char* REFUSED_TAIL =
    "\": give X,Y or X,Y,SIGMA, each a column number from 1 or a header name";

TEST(ColumnSpec, NumbersNamesAndRefusals) {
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
    // Column numbers start at 1, so "0,1" is refused, and so is an empty or blank field, as in "1,
    // ,2". A very large number is held at 1000000000000 rather than wrapping round.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        column_spec spec{};
        const std::string problem = parse_column_spec(c.text, spec);
        // An empty problem marks a row that must parse; only then are the choices compared.
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "");
            EXPECT_EQ(shown(spec), c.parsed);
        } else {
            EXPECT_EQ(problem, std::string(c.problem) + REFUSED_TAIL);
        }
    }
}

// Tests both sides of the limit: the longest name comes back unchanged, then one more byte turns
// the same text into a refusal.
TEST(ColumnSpec, LongestName) {
    const std::string longest(LONGEST_COLUMN_NAME, 'n');
    column_spec spec{};
    std::string text = "1,";
    text += longest;
    EXPECT_EQ(parse_column_spec(text, spec), "");
    EXPECT_EQ(spec.y.name, longest);
    text += 'n';
    EXPECT_EQ(parse_column_spec(text, spec),
              "columns \"" + text + "\": a column name holds at most 128 bytes");
}

// Any of the three places can make the answer true, sigma included; numbers alone give false.
TEST(ColumnSpec, NamesAColumn) {
    const struct {
        const char* text;
        bool named;
    } cases[] = {{"1,2", false}, {"1,2,3", false}, {"x,2", true}, {"1,y", true}, {"1,2,s", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        column_spec spec{};
        ASSERT_EQ(parse_column_spec(c.text, spec), "");
        EXPECT_EQ(names_a_column(spec), c.named);
    }
}

}  // namespace
}  // namespace curvfit
