// SPDX-License-Identifier: MIT
// The reader and the companions' warnings agree on every token of random bytes: what the reader
// takes whole as a number the warnings never call "not a number", and every other token they
// do, with the value the reader stores for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_reader.h"
#include "data/data_warnings.h"
#include "data/number_syntax.h"
#include "test_support.h"

namespace curvfit {
namespace {

using testing::bits;

// A token as the data file format defines it, found here without the program's splitter.
struct model_token {
    std::string bytes;
    std::int64_t line;
};

// The tokens of a data file by the format's own words: a byte order mark first is skipped,
// nothing after a Ctrl-Z counts, carriage returns vanish, five separators, line feeds end lines.
std::vector<model_token> model_tokens(std::string text) {
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    text = text.substr(0, text.find('\x1a'));
    std::vector<model_token> tokens;
    std::int64_t line = 1;
    std::string token;
    for (const char c : text + ' ') {
        if (c == '\r') continue;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f') {
            if (!token.empty()) tokens.push_back({token, line});
            token.clear();
            if (c == '\n') ++line;
            continue;
        }
        token += c;
    }
    return tokens;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The number syntax in the format's words: a sign, digits with at most one point (one digit at
// least), and an exponent whose digits may be missing; nothing after it.
bool model_is_number(const std::string& token) {
    const std::size_t i = !token.empty() && (token[0] == '+' || token[0] == '-') ? 1 : 0;
    const std::size_t mantissa_end = token.find_first_not_of("0123456789.", i);
    const std::string mantissa = token.substr(i, mantissa_end - i);
    const auto points = std::count(mantissa.begin(), mantissa.end(), '.');
    if (points > 1 || std::count_if(mantissa.begin(), mantissa.end(), is_digit) == 0) {
        return false;
    }
    if (mantissa_end == std::string::npos) return true;
    if (token[mantissa_end] != 'e' && token[mantissa_end] != 'E') return false;
    std::size_t exponent = mantissa_end + 1;
    if (exponent < token.size() && (token[exponent] == '+' || token[exponent] == '-')) ++exponent;
    return token.find_first_not_of("0123456789", exponent) == std::string::npos;
}

// Bytes that make numbers, near-numbers and everything the splitter treats specially.
constexpr char ALPHABET[] =
    "0123456789012345678901234567890123456789+-+-..eE    \t\n\n\v\f\r\x1a\xEF\xBB\xBF"
    "ax,/\x7F\x01\0";

std::string random_text(std::mt19937& random) {
    const std::size_t length = random() % 48;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += ALPHABET[random() % (sizeof ALPHABET - 1)];
    return text;
}

TEST(TokenAgreement, ReaderAndWarningsAgreeOnRandomBytes) {
    std::mt19937 random(20260101);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = random_text(random);
        SCOPED_TRACE(::testing::PrintToString(text));
        const std::vector<model_token> tokens = model_tokens(text);

        // The reader's points are the model's tokens paired, X practically zero dropped.
        std::istringstream read_stream(text);
        fit_workspace workspace{};
        std::int64_t left_out = 0;
        read_data_file(read_stream, workspace, left_out);
        std::int64_t expected_points = 0;
        std::int64_t expected_left_out = 0;
        for (std::size_t i = 0; i + 1 < tokens.size(); i += 2) {
            const double x = convert_number(tokens[i].bytes);
            if (!(x > PRACTICALLY_ZERO_X || x < -PRACTICALLY_ZERO_X)) {
                ++expected_left_out;
                continue;
            }
            ASSERT_LT(expected_points, workspace.point_count);
            EXPECT_EQ(bits(workspace.data_set.x[expected_points]), bits(x));
            EXPECT_EQ(bits(workspace.data_set.y[expected_points]),
                      bits(convert_number(tokens[i + 1].bytes)));
            ++expected_points;
        }
        EXPECT_EQ(workspace.point_count, expected_points);
        EXPECT_EQ(left_out, expected_left_out);

        // The scanner's verdict on each token is the syntax's.
        for (const model_token& token : tokens) {
            number_scanner scanner;
            start_number(scanner);
            for (const char c : token.bytes) feed_number(scanner, c);
            EXPECT_EQ(took_whole_token(scanner), model_is_number(token.bytes)) << token.bytes;
        }

        // The warnings name the first token that is no number (a comma in it is named), or the
        // first odd line, with the value the reader gives that token.
        data_warning expected{data_warning_kind::none, 0, {}, 0, 0.0, 0};
        std::int64_t on_line = 0;
        for (std::size_t i = 0; i <= tokens.size(); ++i) {
            const bool line_ends =
                i == tokens.size() || (i > 0 && tokens[i].line != tokens[i - 1].line);
            if (line_ends && on_line % 2 == 1) {
                expected = {data_warning_kind::odd_count, tokens[i - 1].line, {}, 0, 0.0, on_line};
                break;
            }
            if (i == tokens.size()) break;
            if (line_ends) on_line = 0;
            ++on_line;
            if (!model_is_number(tokens[i].bytes)) {
                const std::string& bytes = tokens[i].bytes;
                const bool comma = bytes.find(',') != std::string::npos;
                expected = {comma ? data_warning_kind::comma : data_warning_kind::not_a_number,
                            tokens[i].line,
                            bytes.substr(0, 40),
                            static_cast<std::int64_t>(bytes.size()),
                            convert_number(bytes),
                            0};
                break;
            }
        }
        std::istringstream warn_stream(text);
        const data_warning warning = first_data_warning(warn_stream);
        ASSERT_EQ(warning.kind, expected.kind);
        EXPECT_EQ(warning.line, expected.line);
        EXPECT_EQ(warning.token, expected.token);
        EXPECT_EQ(warning.token_length, expected.token_length);
        EXPECT_EQ(bits(warning.value), bits(expected.value));
        EXPECT_EQ(warning.count, expected.count);

        // The read that finds the warning in its own one pass finds the same one.
        std::istringstream once_stream(text);
        fit_workspace once{};
        std::int64_t once_left_out = 0;
        data_warning once_warning{};
        const read_outcome once_read =
            read_data_file(once_stream, once, once_left_out, once_warning);
        EXPECT_EQ(once.point_count, workspace.point_count);
        EXPECT_EQ(once_left_out, left_out);
        if (once_read != read_outcome::complete) continue;
        EXPECT_EQ(once_warning.kind, warning.kind);
        EXPECT_EQ(once_warning.line, warning.line);
        EXPECT_EQ(once_warning.token, warning.token);
        EXPECT_EQ(once_warning.token_length, warning.token_length);
        EXPECT_EQ(bits(once_warning.value), bits(warning.value));
        EXPECT_EQ(once_warning.count, warning.count);
    }
}

}  // namespace
}  // namespace curvfit
