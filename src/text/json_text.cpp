// SPDX-License-Identifier: MIT
// JSON numbers, strings and objects for the companions' --json output.
#include "text/json_text.h"

#include <cmath>

#include "text/plain_numbers.h"
#include "text/utf8.h"

namespace curvfit {
namespace {

// A JSON array of count items, each written by append_item(i), a comma and a space between.
template <typename item_writer>
void append_array(std::string& out, std::size_t count, const item_writer& append_item) {
    out += '[';
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out += ", ";
        append_item(i);
    }
    out += ']';
}

}  // namespace

void append_json_number(std::string& out, double value) {
    // JSON has no literal for an infinity or a NaN, and append_shortest would write inf or nan, so
    // they are caught here.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    append_shortest(out, value);
}

void append_json_integer(std::string& out, long long value) {
    append_decimal(out, value);
}

void append_json_string(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        // A plain char may be signed; without the cast, bytes from 0x80 up would compare below
        // 0x80 and miss the UTF-8 check.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                default:
                    if (c < 0x20 || c == 0x7F) {
                        out += "\\u00";
                        out += HEX[c >> 4];
                        out += HEX[c & 15];
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        const std::size_t length = utf8_sequence_length(text, i);
        if (length == 0) {
            out += REPLACEMENT_CHARACTER_UTF8;
            // One byte is skipped, not the length the lead promised, so what follows is read
            // afresh: in E2 82 22 the first two bytes each become U+FFFD, and the quote 22 is
            // still escaped.
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    out += '"';
}

void append_json_numbers(std::string& out, const double* values, int count) {
    // A negative count would turn into a huge std::size_t; it gives [] instead, and values is then
    // not read.
    append_array(out, count > 0 ? static_cast<std::size_t>(count) : 0,
                 [&](std::size_t i) { append_json_number(out, values[i]); });
}

void append_json_strings(std::string& out, const std::vector<std::string>& texts) {
    append_array(out, texts.size(), [&](std::size_t i) { append_json_string(out, texts[i]); });
}

// Only a reference to out is kept, so the string must outlive this object.
json_object::json_object(std::string& out, json_layout layout) : out_(out), layout_(layout) {
    out_ += '{';
}

std::string& json_object::key(std::string_view name) {
    if (layout_ == json_layout::member_a_line) {
        // The first member needs a line feed after the brace here too, whereas on one line it
        // needs no separator.
        out_ += first_ ? "\n  " : ",\n  ";
    } else if (!first_) {
        out_ += ", ";
    }
    first_ = false;
    append_json_string(out_, name);
    out_ += ": ";
    return out_;
}

void json_object::number(std::string_view name, double value) {
    append_json_number(key(name), value);
}

void json_object::numbers(std::string_view name, const double* values, int count) {
    append_json_numbers(key(name), values, count);
}

void json_object::integer(std::string_view name, long long value) {
    append_json_integer(key(name), value);
}

void json_object::string(std::string_view name, std::string_view text) {
    append_json_string(key(name), text);
}

void json_object::integer_or_null(std::string_view name, std::optional<long long> value) {
    // The test is whether a value is present, so a held 0 is written as 0, not null.
    if (value) {
        integer(name, *value);
    } else {
        null(name);
    }
}

void json_object::boolean(std::string_view name, bool value) {
    key(name) += value ? "true" : "false";
}

void json_object::null(std::string_view name) {
    key(name) += "null";
}

void json_object::close() {
    // With first_ still true no member has opened a line, so the brace follows directly. No
    // destructor does this: the caller must call close() once, after the last value.
    if (layout_ == json_layout::member_a_line && !first_) out_ += '\n';
    out_ += '}';
}

}  // namespace curvfit
