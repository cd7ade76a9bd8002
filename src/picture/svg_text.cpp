// SPDX-License-Identifier: MIT
// Text for the SVG picture: numbers without the locale, and names of any bytes made safe.
#include "picture/svg_text.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "picture/text_width.h"
#include "text/utf8.h"

namespace curvfit {
namespace {

// The longest coordinate to_chars writes in fixed form with 2 decimals: a sign, the 309
// digits of the largest double, a point and the decimals.
constexpr std::size_t LONGEST_COORDINATE =
    1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1 + 2;

// Characters XML 1.0 allows, less the control characters that would break a line of text.
bool shown_as_is(char32_t point) {
    if (point < 0x20 || point == 0x7F) return false;
    if (point == 0xFFFE || point == 0xFFFF) return false;
    return true;
}

void append_point(std::string& out, char32_t point) {
    if (!shown_as_is(point)) point = REPLACEMENT_CHARACTER;
    switch (point) {
        case '&':
            out += "&amp;";
            return;
        case '<':
            out += "&lt;";
            return;
        case '>':
            out += "&gt;";
            return;
        case '"':
            out += "&quot;";
            return;
        case '\'':
            out += "&apos;";
            return;
        default:
            break;
    }
    append_utf8(out, point);
}

// UTF-8 of code points that are all shown as is, without references.
std::string utf8_of(const std::vector<char32_t>& points, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        append_utf8(out, points[i]);
    }
    return out;
}

constexpr std::string_view ELLIPSIS = "\u2026";

// Whether a line may break before and after the code point without a space: the ideographs,
// kana, hangul and fullwidth forms of the CJK scripts, which are written without spaces.
bool breaks_around(char32_t point) {
    return (point >= 0x2E80 && point <= 0x9FFF) || (point >= 0xAC00 && point <= 0xD7AF) ||
           (point >= 0xF900 && point <= 0xFAFF) || (point >= 0xFF00 && point <= 0xFFEF) ||
           (point >= 0x20000 && point <= 0x3FFFF);
}

// A piece of a line that is never broken: a word, or one CJK character.
struct line_piece {
    std::string text;
    bool after_space;  // a space stood before it, shown when the line goes on
};

std::vector<line_piece> line_pieces(std::string_view shown) {
    const std::vector<char32_t> points = decode_utf8(shown);
    std::vector<line_piece> pieces;
    bool space = false;
    bool open = false;  // the last piece takes more code points
    for (const char32_t point : points) {
        if (point == ' ') {
            space = true;
            open = false;
            continue;
        }
        const bool alone = breaks_around(point);
        if (!open || alone) {
            pieces.push_back({"", space && !pieces.empty()});
            space = false;
        }
        append_utf8(pieces.back().text, point);
        open = !alone;
    }
    return pieces;
}

}  // namespace

std::string shown_text(std::string_view bytes) {
    std::vector<char32_t> points = decode_utf8(bytes);
    for (char32_t& point : points) {
        if (!shown_as_is(point)) point = REPLACEMENT_CHARACTER;
    }
    return utf8_of(points, 0, points.size());
}

std::string shortened_to_width(std::string_view shown, double width, double font_size, bool bold) {
    if (text_width(shown, font_size, bold) <= width) return std::string(shown);
    const std::vector<char32_t> points = decode_utf8(shown);
    // Take code points from both ends in turn while the result still fits.
    std::size_t head = 0;
    std::size_t tail = points.size();
    double used = text_width(ELLIPSIS, font_size, bold);
    bool from_head = true;
    bool head_full = false;
    bool tail_full = false;
    while (head < tail && !(head_full && tail_full)) {
        const std::size_t at = from_head ? head : tail - 1;
        const double more = text_width(utf8_of(points, at, at + 1), font_size, bold);
        if (!(from_head ? head_full : tail_full) && used + more <= width) {
            used += more;
            if (from_head) {
                ++head;
            } else {
                --tail;
            }
        } else {
            (from_head ? head_full : tail_full) = true;
        }
        from_head = !from_head;
    }
    return utf8_of(points, 0, head) + std::string(ELLIPSIS) + utf8_of(points, tail, points.size());
}

std::vector<std::string> wrapped_to_width(std::string_view shown, double width, double font_size,
                                          bool bold, std::size_t max_lines) {
    std::vector<std::string> lines;
    if (text_width(shown, font_size, bold) <= width) {
        lines.emplace_back(shown);
        return lines;
    }
    const std::vector<line_piece> pieces = line_pieces(shown);
    // The pieces first to last of a line, joined as the text had them.
    const auto joined = [&](std::size_t first, std::size_t last) {
        std::string text;
        for (std::size_t i = first; i < last; ++i) {
            if (i > first && pieces[i].after_space) text += ' ';
            text += pieces[i].text;
        }
        return text;
    };
    std::size_t first = 0;
    while (first < pieces.size()) {
        // The line takes pieces while they fit, at least one.
        std::size_t last = first + 1;
        while (last < pieces.size() &&
               text_width(joined(first, last + 1), font_size, bold) <= width) {
            ++last;
        }
        if (lines.size() + 1 == max_lines && last < pieces.size()) {
            // The last line the room allows: its pieces that fit before an ellipsis.
            while (last > first + 1 && text_width(joined(first, last) + " " + std::string(ELLIPSIS),
                                                  font_size, bold) > width) {
                --last;
            }
            lines.push_back(shortened_to_width(joined(first, last) + " " + std::string(ELLIPSIS),
                                               width, font_size, bold));
            return lines;
        }
        lines.push_back(shortened_to_width(joined(first, last), width, font_size, bold));
        first = last;
    }
    return lines;
}

std::string fitted_file_name(std::string_view shown, double width, double font_size, bool bold) {
    if (text_width(shown, font_size, bold) <= width) return std::string(shown);
    const std::size_t slash = shown.find_last_of("/\\");
    if (slash == std::string_view::npos) return shortened_to_width(shown, width, font_size, bold);
    const std::string_view own = shown.substr(slash);  // with the slash before it
    const double own_width = text_width(own, font_size, bold);
    const double folders_width = width - own_width;
    if (folders_width < text_width(ELLIPSIS, font_size, bold)) {
        return std::string(ELLIPSIS) +
               shortened_to_width(own, width - text_width(ELLIPSIS, font_size, bold), font_size,
                                  bold);
    }
    return shortened_to_width(shown.substr(0, slash), folders_width, font_size, bold) +
           std::string(own);
}

void append_coordinate(std::string& out, double value) {
    assert(std::isfinite(value));
    // Below 2^53 the value is m 2^-k with an integer m below 2^53, so 100 m fits in 64 bits
    // and the hundredths, rounded half to even, are an integer quotient: the digits to_chars
    // gives, without its general machinery. Larger values take to_chars itself.
    const double magnitude = std::fabs(value);
    if (magnitude < 0x1p53) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &magnitude, sizeof bits);
        const auto biased_exponent = static_cast<int>(bits >> 52);
        constexpr std::uint64_t FRACTION_BITS = (std::uint64_t{1} << 52) - 1;
        // A subnormal or zero magnitude (biased exponent 0) lies far below a hundredth.
        const std::uint64_t mantissa =
            biased_exponent == 0 ? 0 : (bits & FRACTION_BITS) | (std::uint64_t{1} << 52);
        const int shift = 1075 - biased_exponent;  // magnitude = mantissa 2^-shift, shift >= 0
        std::uint64_t hundredths = 0;
        if (shift == 0) {
            hundredths = mantissa * 100;
        } else if (shift < 64) {
            const std::uint64_t scaled = mantissa * 100;
            hundredths = scaled >> shift;
            const std::uint64_t rest = scaled - (hundredths << shift);
            const std::uint64_t half = std::uint64_t{1} << (shift - 1);
            if (rest > half || (rest == half && (hundredths & 1) != 0)) ++hundredths;
        }  // else below 2^60 2^-64 = 1/16 hundredth: rounds to 0
        if (hundredths == 0) {
            out += '0';
            return;
        }
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, hundredths / 100).ptr;
        const auto cents = static_cast<int>(hundredths % 100);
        if (cents != 0) {
            *end++ = '.';
            *end++ = static_cast<char>('0' + cents / 10);
            if (cents % 10 != 0) *end++ = static_cast<char>('0' + cents % 10);
        }
        if (value < 0) out += '-';
        out.append(digits, end);
        return;
    }
    char buffer[LONGEST_COORDINATE];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
    if (text == "-0") text = "0";
    out += text;
}

std::string xml_text(std::string_view bytes, int longest_shown) {
    // ASCII text short enough to be shown whole: each byte is its own code point.
    if (longest_shown <= 0 || bytes.size() <= static_cast<std::size_t>(longest_shown)) {
        bool ascii = true;
        for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii) {
            std::string out;
            for (char c : bytes) append_point(out, static_cast<unsigned char>(c));
            return out;
        }
    }
    const std::vector<char32_t> points = decode_utf8(bytes);
    std::string out;
    const auto count = static_cast<int>(points.size());
    if (longest_shown > 0 && count > longest_shown) {
        const int kept = (longest_shown - 1) / 2;
        for (int i = 0; i < kept; ++i) append_point(out, points[static_cast<std::size_t>(i)]);
        append_point(out, 0x2026);
        for (int i = count - kept; i < count; ++i) {
            append_point(out, points[static_cast<std::size_t>(i)]);
        }
        return out;
    }
    for (char32_t point : points) append_point(out, point);
    return out;
}

}  // namespace curvfit
