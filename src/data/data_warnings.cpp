// SPDX-License-Identifier: MIT
// What in a data file is not plain X Y pairs.
#include "data/data_warnings.h"

#include <charconv>

#include "data/number_syntax.h"

namespace curvfit {
namespace {

constexpr char CTRL_Z = 0x1A;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
// Bytes of a token quoted in a warning: enough to recognise it.
constexpr std::size_t LONGEST_QUOTE = 40;

bool is_separator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the number syntax reads the whole token.
bool is_whole_number(std::string_view token) {
    std::size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    int digits = 0;
    bool point = false;
    for (; i < token.size(); ++i) {
        if (is_digit(token[i])) {
            ++digits;
        } else if (token[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return false;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
        while (i < token.size() && is_digit(token[i])) ++i;
    }
    return i == token.size();
}

std::string quoted(std::string_view bytes) {
    std::string out = "\"";
    for (std::size_t i = 0; i < bytes.size() && i < LONGEST_QUOTE; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    if (bytes.size() > LONGEST_QUOTE) out += "...";
    return out + '"';
}

}  // namespace

data_warning first_data_warning(std::istream& stream) {
    data_warning warning{data_warning_kind::none, 0, {}, 0};
    std::string token;
    int line = 1;
    int on_line = 0;
    std::size_t start_matched = 0;  // bytes of the byte order mark met at the very start
    bool at_start = true;
    const auto end_token = [&]() {
        if (token.empty()) return false;
        ++on_line;
        if (!is_whole_number(token)) {
            warning = {data_warning_kind::not_a_number, line, token, 0};
            return true;
        }
        token.clear();
        return false;
    };
    const auto end_line = [&]() {
        if (on_line % 2 == 1) {
            warning = {data_warning_kind::odd_count, line, {}, on_line};
            return true;
        }
        on_line = 0;
        return false;
    };
    char c = 0;
    while (stream.get(c)) {
        if (at_start) {
            // The byte order mark is skipped only whole and only at the start.
            if (start_matched < BYTE_ORDER_MARK.size() && c == BYTE_ORDER_MARK[start_matched]) {
                ++start_matched;
                if (start_matched == BYTE_ORDER_MARK.size()) at_start = false;
                continue;
            }
            at_start = false;
            token.assign(BYTE_ORDER_MARK.substr(0, start_matched));
        }
        if (c == CTRL_Z) break;
        if (c == '\r') continue;
        if (is_separator(c)) {
            if (end_token()) return warning;
            if (c == '\n') {
                if (end_line()) return warning;
                ++line;
            }
            continue;
        }
        token += c;
    }
    if (at_start && start_matched > 0) token.assign(BYTE_ORDER_MARK.substr(0, start_matched));
    if (end_token() || end_line()) return warning;
    return warning;
}

std::string data_warning_message(const data_warning& warning, std::string_view data_file_name) {
    std::string text(data_file_name);
    switch (warning.kind) {
        case data_warning_kind::none:
            return {};
        case data_warning_kind::not_a_number: {
            char value[32];
            const auto end =
                std::to_chars(value, value + sizeof value, convert_number(warning.token)).ptr;
            text += ", line " + std::to_string(warning.line) + ": " + quoted(warning.token) +
                    " is not a number (curvfit reads it as " + std::string(value, end) + ")";
            return text;
        }
        case data_warning_kind::odd_count:
            text += ", line " + std::to_string(warning.line) + " holds " +
                    std::to_string(warning.count) + (warning.count == 1 ? " number" : " numbers") +
                    ": an odd count, so X and Y pair across the lines after it";
            return text;
    }
    return text;
}

}  // namespace curvfit
