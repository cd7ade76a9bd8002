// SPDX-License-Identifier: MIT
// UTF-8 in and out.
#include "text/utf8.h"

#include <cassert>

namespace curvfit {
namespace {

constexpr unsigned char CONTINUATION_LOW = 0x80;
constexpr unsigned char CONTINUATION_HIGH = 0xBF;
constexpr unsigned CONTINUATION_BITS = 0x3F;

// The bits of a code point that a lead byte of a sequence of that length carries.
constexpr unsigned LEAD_BITS[] = {0, 0x7F, 0x1F, 0x0F, 0x07};

}  // namespace

std::size_t utf8_sequence_length(std::string_view text, std::size_t at) {
    assert(at < text.size());
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    // The second byte's range rules out, from the lead alone, the overlong forms (E0, F0),
    // the surrogates (ED) and what lies above U+10FFFF (F4).
    std::size_t length = 0;
    unsigned char low = CONTINUATION_LOW;
    unsigned char high = CONTINUATION_HIGH;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 A0 80 is U+0800, the first code point that needs three bytes; a lower second byte
        // would spell one that fits in fewer.
        if (lead == 0xE0) low = 0xA0;
        // ED 9F BF is U+D7FF, the last code point before the surrogates.
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Checked before the loop reads on, so no byte past the end is touched. Since at lies inside
    // the text, the subtraction cannot wrap.
    if (length > text.size() - at) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char c = byte(at + k);
        if (c < (k == 1 ? low : CONTINUATION_LOW) || c > (k == 1 ? high : CONTINUATION_HIGH)) {
            return 0;
        }
    }
    return length;
}

char32_t next_code_point(std::string_view text, std::size_t& at) {
    const std::size_t length = utf8_sequence_length(text, at);
    if (length == 0) {
        ++at;
        return REPLACEMENT_CHARACTER;
    }
    char32_t point = static_cast<unsigned char>(text[at]) & LEAD_BITS[length];
    for (std::size_t k = 1; k < length; ++k) {
        // Each continuation byte adds six bits below those read so far: E2 82 AC starts as 2,
        // becomes 0x82 and ends as 0x20AC.
        point = (point << 6) | (static_cast<unsigned char>(text[at + k]) & CONTINUATION_BITS);
    }
    at += length;
    return point;
}

std::vector<char32_t> decode_utf8(std::string_view bytes) {
    std::vector<char32_t> points;
    // next_code_point moves at by one byte or more, which is why the loop has no step of its own
    // and still ends.
    for (std::size_t at = 0; at < bytes.size();) points.push_back(next_code_point(bytes, at));
    return points;
}

void append_utf8(std::string& out, char32_t point) {
    // The branches take the shortest form for the point's size, so utf8_sequence_length finds no
    // overlong form in the output.
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & CONTINUATION_BITS));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        // The mask drops the bits already in the lead byte: for U+20AC the shift by 6 leaves 0x82,
        // of which 2 is kept, giving the byte 82.
        out += static_cast<char>(0x80 | ((point >> 6) & CONTINUATION_BITS));
        out += static_cast<char>(0x80 | (point & CONTINUATION_BITS));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & CONTINUATION_BITS));
        out += static_cast<char>(0x80 | ((point >> 6) & CONTINUATION_BITS));
        out += static_cast<char>(0x80 | (point & CONTINUATION_BITS));
    }
}

}  // namespace curvfit
