// SPDX-License-Identifier: MIT
// What in a data file is not plain X Y pairs.
#include "data/data_warnings.h"

#include "data/number_syntax.h"
#include "data/token_splitter.h"
#include "text/plain_numbers.h"
#include "text/quoting.h"

namespace curvfit {
namespace {

// A warning quotes all the splitter keeps of a token, and knows from its length whether the
// token went on.
static_assert(static_cast<std::size_t>(KEPT_TOKEN_BYTES) == LONGEST_QUOTE);

// Finds the first thing in a data file that is not plain X Y pairs, and words it as a message.
// Tokens pass one at a time through watch_token, which keeps the current line and the number of
// tokens on it in a warning_watch; once a warning is found, later tokens change nothing. After the
// last token watched_warning has to be asked, because only then can the final line be judged.
// first_data_warning does all this for a stream, while a reader can feed a watch as it stores
// points.
data_warning not_a_number(const data_token& token) {
    // The length can exceed the bytes kept, so the copy stops at KEPT_TOKEN_BYTES while the full
    // length goes into the warning beside it.
    const auto kept = static_cast<std::size_t>(
        token.length < KEPT_TOKEN_BYTES ? token.length : std::int64_t{KEPT_TOKEN_BYTES});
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

void watch_token(warning_watch& watch, const data_token& token) {
    if (watch.found.kind != data_warning_kind::none) return;
    // Lines between the two tokens hold none: only the line left behind can be odd.
    if (token.line != watch.line && watch.on_line % 2 == 1) {
        watch.found = odd_count(watch.line, watch.on_line);
        return;
    }
    if (token.line != watch.line) watch.on_line = 0;
    watch.line = token.line;
    ++watch.on_line;
    // This is reported at once, before the line's count is complete, so it wins over an odd count
    // on the same line.
    if (!took_whole_token(token.number)) watch.found = not_a_number(token);
}

data_warning watched_warning(const warning_watch& watch) {
    // No later token closes the last line, so its count is tested here.
    if (watch.found.kind == data_warning_kind::none && watch.on_line % 2 == 1) {
        return odd_count(watch.line, watch.on_line);
    }
    return watch.found;
}

data_warning first_data_warning(std::istream& stream) {
    token_splitter splitter;
    start_splitting(splitter, stream);
    data_token token;
    warning_watch watch;
    // The warning is tested before next_token, so no further token is taken from the stream once
    // one is found.
    while (watch.found.kind == data_warning_kind::none && next_token(splitter, token)) {
        watch_token(watch, token);
    }
    return watched_warning(watch);
}

std::string data_warning_message(const data_warning& warning, std::string_view data_file_name,
                                 std::string_view columns_option) {
    std::string text(data_file_name);
    switch (warning.kind) {
        case data_warning_kind::none:
            return {};
        case data_warning_kind::not_a_number:
            text += ", line " + std::to_string(warning.line) + ": " +
                    quoted_text(warning.token, static_cast<std::size_t>(warning.token_length)) +
                    " is not a number (curvfit reads it as " + shortest_text(warning.value) + ")";
            return text;
        case data_warning_kind::comma:
            text += ", line " + std::to_string(warning.line) + ": " +
                    quoted_text(warning.token, static_cast<std::size_t>(warning.token_length)) +
                    " holds a comma, which ends a number for curvfit (it reads it as " +
                    shortest_text(warning.value) + "): read comma-separated columns with " +
                    std::string(columns_option);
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
