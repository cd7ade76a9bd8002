// SPDX-License-Identifier: MIT
// What in a data file is not plain X Y pairs.
#include "data/data_warnings.h"

#include <charconv>

#include "data/number_syntax.h"
#include "data/token_splitter.h"

namespace curvfit {
namespace {

// Bytes of a token quoted in a warning: all the splitter keeps of it.
constexpr std::int64_t LONGEST_QUOTE = KEPT_TOKEN_BYTES;

std::string quoted(std::string_view bytes, std::int64_t length) {
    std::string out = "\"";
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    if (length > LONGEST_QUOTE) out += "...";
    return out + '"';
}

data_warning not_a_number(const data_token& token) {
    const auto kept =
        static_cast<std::size_t>(token.length < LONGEST_QUOTE ? token.length : LONGEST_QUOTE);
    const data_warning_kind kind =
        token.holds_comma ? data_warning_kind::comma : data_warning_kind::not_a_number;
    return {
        kind, token.line, std::string(token.start, kept), token.length, finish_number(token.number),
        0};
}

data_warning odd_count(std::int64_t line, std::int64_t count) {
    return {data_warning_kind::odd_count, line, {}, 0, 0.0, count};
}

}  // namespace

data_warning first_data_warning(std::istream& stream) {
    token_splitter splitter;
    start_splitting(splitter, stream);
    data_token token;
    std::int64_t line = 1;
    std::int64_t on_line = 0;  // tokens on that line so far
    while (next_token(splitter, token)) {
        // Lines between the two tokens hold none: only the line left behind can be odd.
        if (token.line != line && on_line % 2 == 1) return odd_count(line, on_line);
        if (token.line != line) on_line = 0;
        line = token.line;
        ++on_line;
        if (!took_whole_token(token.number)) return not_a_number(token);
    }
    if (on_line % 2 == 1) return odd_count(line, on_line);
    return {data_warning_kind::none, 0, {}, 0, 0.0, 0};
}

std::string data_warning_message(const data_warning& warning, std::string_view data_file_name,
                                 std::string_view columns_option) {
    std::string text(data_file_name);
    char value[32];
    const std::string read_as(value, std::to_chars(value, value + sizeof value, warning.value).ptr);
    switch (warning.kind) {
        case data_warning_kind::none:
            return {};
        case data_warning_kind::not_a_number:
            text += ", line " + std::to_string(warning.line) + ": " +
                    quoted(warning.token, warning.token_length) +
                    " is not a number (curvfit reads it as " + read_as + ")";
            return text;
        case data_warning_kind::comma:
            text += ", line " + std::to_string(warning.line) + ": " +
                    quoted(warning.token, warning.token_length) +
                    " holds a comma, which ends a number for curvfit (it reads it as " + read_as +
                    "): read comma-separated columns with " + std::string(columns_option);
            return text;
        case data_warning_kind::odd_count:
            text += ", line " + std::to_string(warning.line) + " holds " +
                    std::to_string(warning.count) + (warning.count == 1 ? " number" : " numbers") +
                    ": an odd count, so X and Y pair across the lines after it";
            return text;
    }
    return text;
}

}  // namespace curvfit
