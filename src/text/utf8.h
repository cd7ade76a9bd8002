// SPDX-License-Identifier: MIT
// UTF-8 in and out: the one decoder of the program's texts, the encoder of a code point, and
// the byte order mark.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace curvfit {

// What an ill-formed byte, or a code point that cannot be shown, becomes: U+FFFD.
inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;
inline constexpr std::string_view REPLACEMENT_CHARACTER_UTF8 = "\xEF\xBF\xBD";

// The UTF-8 byte order mark (U+FEFF) that many editors put at the start of a text file.
inline constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The length (1 to 4) of the well-formed UTF-8 sequence that starts at text[at], or 0 when it
// is none: a continuation byte or C0, C1, F5..FF first, a sequence cut short or broken, an
// overlong form, a surrogate (U+D800..U+DFFF) or a code point above U+10FFFF. at must lie
// inside the text.
std::size_t utf8_sequence_length(std::string_view text, std::size_t at);

// The code point that starts at text[at], at moved past it: U+FFFD for a byte that starts no
// well-formed sequence, which then moves at by that one byte only, so that the next byte is
// read afresh. at must lie inside the text.
char32_t next_code_point(std::string_view text, std::size_t& at);

// The code points of the bytes, each byte of an ill-formed sequence as U+FFFD (next_code_point
// over the whole text).
std::vector<char32_t> decode_utf8(std::string_view bytes);

// Appends the UTF-8 bytes of a code point (at most U+10FFFF, no surrogate).
void append_utf8(std::string& out, char32_t point);

}  // namespace curvfit
