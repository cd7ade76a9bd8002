// SPDX-License-Identifier: MIT
// JSON values as the companions print them: numbers in the shortest form that reads back as
// the same double, strings always valid UTF-8, objects written member by member.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace curvfit {

// The double in the shortest decimal form that reads back as the same double (as
// std::to_chars gives it, "-0" for negative zero), or null for an infinity or a NaN.
void append_json_number(std::string& out, double value);

// A whole number.
void append_json_integer(std::string& out, long long value);

// The text as a JSON string in quotes: quote, backslash and control characters escaped
// (\n, \r, \t, \b, \f, else \u00XX), bytes that are not well-formed UTF-8 each replaced by
// U+FFFD, everything else as it is.
void append_json_string(std::string& out, std::string_view text);

// A list of doubles as a JSON array, each as append_json_number writes it.
void append_json_numbers(std::string& out, const double* values, int count);

// A list of texts as a JSON array, each as append_json_string writes it.
void append_json_strings(std::string& out, const std::vector<std::string>& texts);

// How an object's members are laid out: all on one line ({"a": 1, "b": 2}), or one a line,
// indented by two spaces, as a document's outermost object is.
enum class json_layout { one_line, member_a_line };

// One JSON object written into out member by member, in the order they are given: its
// opening brace when it is made, each member's name in quotes, a colon and a space and then
// its value, the layout's separator between members, and its closing brace at close(). A
// value of another kind (an array, an object) the caller writes to what key returns.
class json_object {
  public:
    json_object(std::string& out, json_layout layout);

    // Starts the next member. Returns out, ready for the member's value.
    std::string& key(std::string_view name);
    // A member whose value is written as append_json_number, append_json_numbers,
    // append_json_integer or append_json_string writes it.
    void number(std::string_view name, double value);
    void numbers(std::string_view name, const double* values, int count);
    void integer(std::string_view name, long long value);
    void string(std::string_view name, std::string_view text);
    // A whole number where there is one, else null.
    void integer_or_null(std::string_view name, std::optional<long long> value);
    void boolean(std::string_view name, bool value);
    void null(std::string_view name);

    // Ends the object with its closing brace: after the last member's line in member_a_line,
    // with no line feed after it; {} for an object without members in either layout.
    void close();

  private:
    std::string& out_;
    json_layout layout_;
    bool first_ = true;
};

}  // namespace curvfit
