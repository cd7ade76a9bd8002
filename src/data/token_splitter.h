// SPDX-License-Identifier: MIT
// The tokens of a data file, split as curvfit reads them: the one splitter of the data file
// reader and of the companions' warnings, so that the two never differ on what a token is.
#pragma once

#include <cstdint>
#include <istream>

#include "number_syntax.h"

namespace curvfit {

// Bytes of a token's start kept with it: enough for a warning to quote it recognisably, and
// all that is kept of a token however long it is.
inline constexpr int KEPT_TOKEN_BYTES = 40;
// Bytes read from the stream at a time.
inline constexpr std::streamsize SPLITTER_CHUNK_SIZE = 4096;
// Discarded wherever it stands in a data file, so that Windows line ends read as line feeds.
inline constexpr char CARRIAGE_RETURN = '\r';
// Ctrl-Z, the MS-DOS end of a text file: the data end at it.
inline constexpr char END_OF_DATA = '\x1a';

// One token, handed over once it has ended.
struct data_token {
    number_scanner number;         // every byte of the token fed to the number syntax
    std::int64_t line;             // the line it stands on, counting from 1
    std::int64_t length;           // its bytes, carriage returns not counted
    bool holds_comma;              // a comma among its bytes, wherever it stands
    char start[KEPT_TOKEN_BYTES];  // its first bytes: the first KEPT_TOKEN_BYTES, or all
};

// The splitter's place in the stream. It holds one chunk of the stream and nothing of a token
// beyond data_token, so its memory is the same whatever the file.
struct token_splitter {
    std::istream* stream;
    std::int64_t line;  // the line of the next byte
    std::streamsize next;
    std::streamsize length;
    bool first_chunk;
    bool ended;  // a Ctrl-Z byte or the end of the stream was met
    char chunk[SPLITTER_CHUNK_SIZE];
};

// Where the data begin in a stream's first chunk of length bytes: after a UTF-8 byte order
// mark that fills its first three bytes, else at its start.
std::streamsize data_start(const char* chunk, std::streamsize length);

// Starts splitting the stream from its current position.
void start_splitting(token_splitter& splitter, std::istream& stream);

// Reads the next token into token: false, with token unspecified, when the data have ended (at
// the end of the stream, when it fails, or at a Ctrl-Z byte). A UTF-8 byte order mark (EF BB BF)
// in the first three bytes read is skipped; those bytes anywhere else, or only some of them, are
// token bytes like any other. Carriage returns are discarded wherever they stand; tokens are
// separated by blank, tab, line feed, vertical tab and form feed, and a line feed ends a line.
bool next_token(token_splitter& splitter, data_token& token);

}  // namespace curvfit
