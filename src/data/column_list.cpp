// SPDX-License-Identifier: MIT
// Which columns of a delimited lab file hold X, Y and SIGMA.
#include "data/column_list.h"

#include <vector>

namespace curvfit {
namespace {

// Column numbers beyond this are kept at it: no line holds so many columns either.
constexpr std::int64_t LARGEST_COLUMN_NUMBER = 1'000'000'000'000;

// Parses the text that picks the X, Y and optional SIGMA columns. The text is split at commas, and
// each trimmed item becomes a number or a name. The caller's list is set only after all items have
// passed, so a problem leaves it unchanged. A number of 0 marks a choice by name, which is what
// names_a_column looks for.
bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

bool all_digits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    // Without this an empty item would pass as a number, since the loop finds nothing wrong in it.
    return !text.empty();
}

column_choice choice_of(std::string_view item) {
    if (!all_digits(item)) return {0, std::string(item)};
    std::int64_t number = 0;
    for (const char c : item) {
        number = number * 10 + (c - '0');
        // Holding the value here after each digit keeps the next step near 10^13 at most, so a
        // digit string of any length cannot overflow 64 bits.
        if (number > LARGEST_COLUMN_NUMBER) number = LARGEST_COLUMN_NUMBER;
    }
    return {number, {}};
}

std::vector<std::string_view> items_of(std::string_view text) {
    std::vector<std::string_view> items;
    for (;;) {
        const std::size_t comma = text.find(',');
        // For the last item comma is npos and substr takes all that is left. A trailing comma
        // gives one more, empty item: "1,2," becomes three.
        items.push_back(trimmed(text.substr(0, comma)));
        if (comma == std::string_view::npos) return items;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

std::string parse_column_list(std::string_view text, column_list& columns_chosen) {
    const std::string problem = "columns \"" + std::string(text) + "\": ";
    const std::vector<std::string_view> items = items_of(text);
    std::vector<column_choice> choices;
    for (const std::string_view item : items) {
        const column_choice choice = choice_of(item);
        // Stopping early leaves fewer choices than items, which the size check after the loop
        // reports: "1,0" gives one choice for two items.
        if (item.empty() || (choice.name.empty() && choice.number == 0)) break;
        if (choice.name.size() > LONGEST_COLUMN_NAME) {
            return problem + "a column name holds at most " + std::to_string(LONGEST_COLUMN_NAME) +
                   " bytes";
        }
        choices.push_back(choice);
    }
    if (choices.size() != items.size() || choices.size() < 2 || choices.size() > 3) {
        return problem + "give X,Y or X,Y,SIGMA, each a column number from 1 or a header name";
    }
    columns_chosen.x = choices[0];
    columns_chosen.y = choices[1];
    columns_chosen.has_sigma = choices.size() == 3;
    columns_chosen.sigma = columns_chosen.has_sigma ? choices[2] : column_choice{0, {}};
    return {};
}

bool names_a_column(const column_list& columns_chosen) {
    return columns_chosen.x.number == 0 || columns_chosen.y.number == 0 ||
           (columns_chosen.has_sigma && columns_chosen.sigma.number == 0);
}

}  // namespace curvfit
