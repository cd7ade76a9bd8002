// SPDX-License-Identifier: MIT
// The tokens of a data file, split as curvfit reads them.
#include "data/token_splitter.h"

#include <string_view>

#include "text/utf8.h"

namespace curvfit {
namespace {

constexpr char LINE_FEED = '\n';

bool is_separator(char c) {
    return c == ' ' || c == '\t' || c == LINE_FEED || c == '\v' || c == '\f';
}

// Reads the next chunk that holds a byte; false when the data have ended.
bool refill(token_splitter& splitter) {
    while (!splitter.ended && *splitter.stream) {
        splitter.stream->read(splitter.chunk, SPLITTER_CHUNK_SIZE);
        splitter.length = splitter.stream->gcount();
        splitter.next = splitter.first_chunk ? data_start(splitter.chunk, splitter.length) : 0;
        splitter.first_chunk = false;
        if (splitter.next < splitter.length) return true;
    }
    splitter.ended = true;
    return false;
}

void begin_token(data_token& token, std::int64_t line) {
    start_number(token.number);
    token.line = line;
    token.length = 0;
    token.holds_comma = false;
}

void add_to_token(data_token& token, char c) {
    feed_number(token.number, c);
    token.holds_comma = token.holds_comma || c == ',';
    if (token.length < KEPT_TOKEN_BYTES) token.start[token.length] = c;
    ++token.length;
}

}  // namespace

std::streamsize data_start(const char* chunk, std::streamsize length) {
    const std::string_view start(chunk, static_cast<std::size_t>(length));
    return start.starts_with(BYTE_ORDER_MARK) ? static_cast<std::streamsize>(BYTE_ORDER_MARK.size())
                                              : 0;
}

void start_splitting(token_splitter& splitter, std::istream& stream) {
    splitter.stream = &stream;
    splitter.line = 1;
    splitter.next = 0;
    splitter.length = 0;
    splitter.first_chunk = true;
    splitter.ended = false;
}

bool next_token(token_splitter& splitter, data_token& token) {
    bool in_token = false;
    // The place in the chunk is kept in locals: the token's byte stores could alias the
    // splitter's fields and would otherwise make every byte reload them.
    const char* chunk = splitter.chunk;
    std::streamsize next = splitter.next;
    for (;;) {
        if (next == splitter.length) {
            splitter.next = next;
            if (!refill(splitter)) return in_token;
            next = splitter.next;
        }
        const char c = chunk[next++];
        if (c == CARRIAGE_RETURN) continue;
        if (c == END_OF_DATA) {
            splitter.ended = true;
            splitter.next = splitter.length;
            return in_token;
        }
        if (is_separator(c)) {
            if (c == LINE_FEED) ++splitter.line;
            if (in_token) {
                splitter.next = next;
                return true;
            }
            continue;
        }
        if (!in_token) {
            in_token = true;
            begin_token(token, splitter.line);
        }
        add_to_token(token, c);
    }
}

}  // namespace curvfit
