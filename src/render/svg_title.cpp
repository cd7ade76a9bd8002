// SPDX-License-Identifier: MIT
// The title of an SVG picture as plain text.
#include "render/svg_title.h"

#include <charconv>

#include "text/utf8.h"

namespace curvfit {
namespace {

// Finds the title by plain text search, without parsing the XML, and copies its text with the
// character references resolved. svg_title cuts out what lies between the opening tag and
// "</title>" and hands the part between an '&' and the next ';' to append_reference. When that
// returns false it has appended nothing, and the '&' is copied like other text.
struct named_reference {
    std::string_view name;
    char character;
};
constexpr named_reference NAMED_REFERENCES[] = {
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};

// The character of the reference between '&' and ';' (without them), appended; false when
// it names none.
bool append_reference(std::string& out, std::string_view reference) {
    for (const named_reference& named : NAMED_REFERENCES) {
        if (reference == named.name) {
            out += named.character;
            return true;
        }
    }
    if (reference.size() < 2 || reference[0] != '#') return false;
    const bool hexadecimal = reference[1] == 'x';
    // "#x41" leaves "41", read in base 16 as 65, 'A'; "#65" gives the same in base 10.
    const std::string_view digits = reference.substr(hexadecimal ? 2 : 1);
    std::uint32_t point = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), point, hexadecimal ? 16 : 10);
    // A number followed by anything else is refused, as are zero, surrogates and points above
    // 10FFFF.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        point == 0 || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
        return false;
    }
    append_utf8(out, static_cast<char32_t>(point));
    return true;
}

}  // namespace

std::string svg_title(std::string_view svg) {
    std::size_t start = svg.find("<title");
    // "<titled" or "<title-x" is another element.
    while (start != std::string_view::npos && start + 6 < svg.size() && svg[start + 6] != '>' &&
           svg[start + 6] != ' ') {
        start = svg.find("<title", start + 1);
    }
    if (start == std::string_view::npos) return {};
    const std::size_t open_end = svg.find('>', start);
    const std::size_t close = svg.find("</title>", start);
    // In "<title </title>" the first '>' is the closing tag's own; without this test the length
    // below would wrap around.
    if (open_end == std::string_view::npos || close == std::string_view::npos || close < open_end) {
        return {};
    }
    const std::string_view text = svg.substr(open_end + 1, close - open_end - 1);
    std::string title;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::size_t semicolon = text[at] == '&' ? text.find(';', at) : std::string_view::npos;
        if (semicolon != std::string_view::npos &&
            append_reference(title, text.substr(at + 1, semicolon - at - 1))) {
            // The loop then steps past the ';', and the character appended is not read again:
            // "&amp;lt;" gives "&lt;", not '<'.
            at = semicolon;
        } else {
            title += text[at];
        }
    }
    return title;
}

}  // namespace curvfit
