// SPDX-License-Identifier: MIT
// JSON text: numbers that read back, null for what is no number, and strings that are always
// valid JSON and valid UTF-8 whatever bytes they are given.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

#include "text/json_text.h"
#include "text/utf8.h"

namespace curvfit {
namespace {

// Runs the JSON writers on small inputs and compares the whole text they append with the text
// expected. Scalars, lists and strings go straight into a std::string, while json_object writes
// its members into a string given at construction and is closed before that string is compared.
// The fixed rows hold the edge values. A seeded random test then sets the string writer against
// decode_utf8 and append_utf8, so the writer and the decoder must treat ill-formed bytes alike.
TEST(TextJson, Numbers) {
    const struct {
        double value;
        const char* json;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {-2.5e-300, "-2.5e-300"},
        {1e300, "1e+300"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
    };
    for (const auto& c : cases) {
        std::string out;
        append_json_number(out, c.value);
        EXPECT_EQ(out, c.json) << c.json;
    }
    // Both integers go into one string, so the second call must add to the text and not replace
    // it. The largest long long also shows that no digits are lost: passed through a double,
    // 9223372036854775807 would come out as 9223372036854775808.
    std::string integers;
    append_json_integer(integers, -42);
    integers += ' ';
    append_json_integer(integers, std::numeric_limits<long long>::max());
    EXPECT_EQ(integers, "-42 9223372036854775807");

    // The NaN keeps its place as null, so -3 stays the third element. With a count of 0 the same
    // array gives "[]": the count alone decides how much is read.
    const double values[] = {1.5, std::numeric_limits<double>::quiet_NaN(), -3.0};
    std::string list;
    append_json_numbers(list, values, 3);
    EXPECT_EQ(list, "[1.5, null, -3]");
    std::string empty;
    append_json_numbers(empty, values, 0);
    EXPECT_EQ(empty, "[]");
}

// An object's members in both layouts: names quoted, a colon and a space before each value,
// the separator only between members, null where a whole number is missing.
TEST(TextJson, Objects) {
    const struct {
        json_layout layout;
        bool members;
        const char* json;
    } cases[] = {
        {json_layout::one_line, false, "{}"},
        {json_layout::member_a_line, false, "{}"},
        {json_layout::one_line, true,
         "{\"n\": 3, \"none\": null, \"x\": -0.5, \"xs\": [1, null], \"s\": \"a\\\"b\", "
         "\"yes\": true, \"no\": false, \"gone\": null, \"list\": [\"w\", \"\"], \"raw\": {}}"},
        {json_layout::member_a_line, true,
         "{\n  \"n\": 3,\n  \"none\": null,\n  \"x\": -0.5,\n  \"xs\": [1, null],\n  "
         "\"s\": \"a\\\"b\",\n  \"yes\": true,\n  \"no\": false,\n  \"gone\": null,\n  "
         "\"list\": [\"w\", \"\"],\n  \"raw\": {}\n}"},
    };
    const double xs[] = {1.0, std::numeric_limits<double>::infinity()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::string out;
        json_object object(out, c.layout);
        // Rows without members go from construction directly to close(), which must give "{}" in
        // both layouts, with no line break inside.
        if (c.members) {
            object.integer_or_null("n", 3);
            object.integer_or_null("none", std::nullopt);
            object.number("x", -0.5);
            object.numbers("xs", xs, 2);
            object.string("s", "a\"b");
            object.boolean("yes", true);
            object.boolean("no", false);
            object.null("gone");
            // key() writes the name and hands back the text to append to, so the caller must put
            // one complete JSON value there before the next member.
            append_json_strings(object.key("list"), {"w", ""});
            object.key("raw") += "{}";
        }
        // The closing brace has to be in the string while the object is still in scope, since the
        // comparison comes before its destructor runs.
        object.close();
        EXPECT_EQ(out, c.json);
    }
}

TEST(TextJson, Strings) {
    const std::string R = "\xef\xbf\xbd";
    // The control bytes need an explicit length of 4, because a string built from the literal
    // alone would end at its leading NUL. The lone continuation is split in two literals since a
    // hex escape takes every hex digit that follows, and "\x80a" would be read as one escape.
    const struct {
        const char* name;
        std::string text;
        std::string json;
    } cases[] = {
        {"empty", "", "\"\""},
        {"plain", "data.xy", "\"data.xy\""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"named escapes", "\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
        {"other control bytes", std::string("\0\x01\x1f\x7f", 4),
         "\"\\u0000\\u0001\\u001f\\u007f\""},
        {"slash as it is", "a/b", "\"a/b\""},
        {"two-byte form", "caf\xc3\xa9", "\"caf\xc3\xa9\""},
        {"four-byte form", "\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
        {"U+2028 as it is", "\xe2\x80\xa8", "\"\xe2\x80\xa8\""},
        {"overlong form", "\xc0\xaf", "\"" + R + R + "\""},
        {"surrogate", "\xed\xa0\x80", "\"" + R + R + R + "\""},
        {"above U+10FFFF", "\xf4\x90\x80\x80", "\"" + R + R + R + R + "\""},
        {"cut short", "x\xe2\x82", "\"x" + R + R + "\""},
        {"lone continuation",
         "\x80"
         "a",
         "\"" + R + "a\""},
        {"FF", "\xff", "\"" + R + "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        append_json_string(out, c.text);
        EXPECT_EQ(out, c.json);
    }
}

// Over random bytes, mostly high ones where the faults live: a JSON string keeps each
// well-formed sequence and replaces each other byte just as the decoder reads them, so that it
// is always well-formed UTF-8.
TEST(TextJson, StringsOfRandomBytesAgreeWithTheDecoder) {
    // The fixed seed gives the same texts on every run, so the round number in a failure is enough
    // to find its text again.
    std::mt19937 bytes(26);
    for (int round = 0; round < 20000; ++round) {
        std::string text(bytes() % 12, ' ');
        for (char& c : text) {
            const unsigned byte = bytes() % 4 == 0 ? bytes() % 0x80 : 0x80 + bytes() % 0x80;
            // Bytes that the writer would escape become 'q', because the expected text below is
            // built without escapes.
            c = static_cast<char>(
                byte == '"' || byte == '\\' || byte < 0x20 || byte == 0x7F ? 'q' : byte);
        }
        // The expected string is the decoded text encoded again between quotes. An ill-formed byte
        // comes back as U+FFFD: the bytes C0 AF turn into two replacement characters, six bytes in
        // all.
        std::string decoded = "\"";
        for (char32_t point : decode_utf8(text)) append_utf8(decoded, point);
        decoded += '"';
        std::string json;
        append_json_string(json, text);
        ASSERT_EQ(json, decoded) << round;
        // A length of 0 would leave the position where it is, but the assertion ends the test
        // before the step is taken, so the loop can't hang.
        for (std::size_t at = 0; at < json.size(); at += utf8_sequence_length(json, at)) {
            ASSERT_NE(utf8_sequence_length(json, at), 0u) << round;
        }
    }
}

}  // namespace
}  // namespace curvfit
