// SPDX-License-Identifier: MIT
// UTF-8 in and out: which sequences are well-formed, what an ill-formed byte becomes, and the
// encoder against the decoder over every code point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/utf8.h"

namespace curvfit {
namespace {

// Each row: the bytes, and the code points the decoder reads from them (U+FFFD for each byte
// that starts no well-formed sequence).
TEST(TextUtf8, DecodesWellFormedAndReplacesEachIllFormedByte) {
    // Each R in a row stands for one rejected byte, so the number of them matters: the surrogate
    // ED A0 80 gives three, not one for the whole sequence.
    constexpr char32_t R = REPLACEMENT_CHARACTER;
    // Many rows sit on either side of a limit. E0 A0 80 is 0x800, the first value that needs three
    // bytes, while E0 9F BF would spell 0x7FF in three and is refused. F4 8F BF BF is the last
    // code point and F4 90 80 80 lies just above it. In E2 E2 82 AC only the first byte is
    // replaced: decoding goes on at the very next byte and finds U+20AC.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<char32_t> points;
    } cases[] = {
        {"empty", "", {}},
        {"ASCII", "a\"\\b", {'a', '"', '\\', 'b'}},
        {"NUL and DEL", std::string("\0\x7f", 2), {0, 0x7F}},
        {"lowest two-byte form", "\xc2\x80", {0x80}},
        {"highest two-byte form", "\xdf\xbf", {0x7FF}},
        {"lowest three-byte form", "\xe0\xa0\x80", {0x800}},
        {"last before the surrogates", "\xed\x9f\xbf", {0xD7FF}},
        {"first after the surrogates", "\xee\x80\x80", {0xE000}},
        {"U+FFFD itself", "\xef\xbf\xbd", {0xFFFD}},
        {"U+FFFE, well-formed", "\xef\xbf\xbe", {0xFFFE}},
        {"lowest four-byte form", "\xf0\x90\x80\x80", {0x10000}},
        {"emoji", "\xf0\x9f\x98\x80", {0x1F600}},
        {"highest code point", "\xf4\x8f\xbf\xbf", {0x10FFFF}},
        {"overlong slash, two bytes", "\xc0\xaf", {R, R}},
        {"overlong C1 lead", "\xc1\xbf", {R, R}},
        {"overlong three-byte form", "\xe0\x9f\xbf", {R, R, R}},
        {"overlong four-byte form", "\xf0\x8f\xbf\xbf", {R, R, R, R}},
        {"lowest surrogate", "\xed\xa0\x80", {R, R, R}},
        {"highest surrogate", "\xed\xbf\xbf", {R, R, R}},
        {"above U+10FFFF", "\xf4\x90\x80\x80", {R, R, R, R}},
        {"F5 lead", "\xf5\x80\x80\x80", {R, R, R, R}},
        {"FF byte", "\xff", {R}},
        {"lone continuation", "\x80", {R}},
        {"cut short at the end", "\xe2\x82", {R, R}},
        {"cut short by ASCII", "\xe2\x82z", {R, R, 'z'}},
        {"cut short by a new lead", "\xe2\xe2\x82\xac", {R, 0x20AC}},
        {"four bytes cut to three", "\xf0\x9f\x98", {R, R, R}},
        {"mixed", "caf\xc3\xa9 \xe2\x82\xac", {'c', 'a', 'f', 0xE9, ' ', 0x20AC}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode_utf8(c.bytes), c.points);
    }
}

// A length of 0 means that no well-formed sequence starts at that index, be it a continuation
// byte, a surrogate, an overlong form or a sequence cut off by the end of the text. Code that
// steps through text by this length must handle 0 itself or it will never advance.
TEST(TextUtf8, SequenceLengthAtEachStart) {
    const struct {
        std::string bytes;
        std::size_t at;
        std::size_t length;
    } cases[] = {
        {"a", 0, 1},
        {"\xc3\xa9", 0, 2},
        {"\xc3\xa9", 1, 0},  // a continuation byte starts nothing
        {"x\xe2\x82\xac", 1, 3},
        {"\xf0\x9f\x98\x80", 0, 4},
        {"\xf0\x9f\x98", 0, 0},
        {"\xed\xa0\x80", 0, 0},
        {"\xc0\x80", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8_sequence_length(c.bytes, c.at), c.length) << c.bytes << " at " << c.at;
    }
}

TEST(TextUtf8, EncodesTheShortestForm) {
    // Rows stand at the first and last code point of the encoded lengths. U+2212 shows the split
    // into 4, 6 and 6 bits: 0010, 001000 and 010010 become E2, 88 and 92. The row for 0 builds its
    // string by count, as the literal "\0" would give an empty one.
    const struct {
        char32_t point;
        std::string bytes;
    } cases[] = {
        {0, std::string(1, '\0')},
        {0x7F, "\x7f"},
        {0x80, "\xc2\x80"},
        {0x7FF, "\xdf\xbf"},
        {0x800, "\xe0\xa0\x80"},
        {0x2212, "\xe2\x88\x92"},
        {0xFFFD, "\xef\xbf\xbd"},
        {0xFFFF, "\xef\xbf\xbf"},
        {0x10000, "\xf0\x90\x80\x80"},
        {0x10FFFF, "\xf4\x8f\xbf\xbf"},
    };
    for (const auto& c : cases) {
        std::string out;
        append_utf8(out, c.point);
        EXPECT_EQ(out, c.bytes) << std::hex << static_cast<unsigned long>(c.point);
    }
    // The byte constants and the encoder have to agree, because other code compares or appends the
    // constants without calling append_utf8.
    std::string replacement;
    append_utf8(replacement, REPLACEMENT_CHARACTER);
    EXPECT_EQ(replacement, REPLACEMENT_CHARACTER_UTF8);
    std::string mark;
    append_utf8(mark, 0xFEFF);
    EXPECT_EQ(mark, BYTE_ORDER_MARK);
}

// Every code point but the surrogates encodes to one well-formed sequence that decodes back
// to it alone.
TEST(TextUtf8, EveryCodePointReadsBack) {
    for (char32_t point = 0; point <= 0x10FFFF; ++point) {
        // The 2,048 surrogates have no well-formed encoding, and the decoder refuses their bytes,
        // so they can't make the round trip. That leaves 1,112,064 code points to check.
        if (point >= 0xD800 && point <= 0xDFFF) continue;
        std::string bytes;
        append_utf8(bytes, point);
        // The length must equal the whole size, which rules out both a malformed encoding and
        // stray bytes after a good one.
        ASSERT_EQ(utf8_sequence_length(bytes, 0), bytes.size())
            << static_cast<unsigned long>(point);
        std::size_t at = 0;
        ASSERT_EQ(static_cast<unsigned long>(next_code_point(bytes, at)),
                  static_cast<unsigned long>(point));
        // next_code_point moves the index past what it read, here to the end of the text. For
        // U+FFFD the value alone can't tell a real character from a replaced byte, but the index
        // can: 3 after the real one, 1 after a single bad byte.
        ASSERT_EQ(at, bytes.size());
    }
}

}  // namespace
}  // namespace curvfit
