// SPDX-License-Identifier: MIT
// Text as the program writes it on every platform: MS-DOS line ends, numbers without a locale.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace curvfit {

// Appends text with every line feed written as carriage return and line feed, as a text
// stream in text mode would write it: also one inside a file name. A carriage return of the
// text is kept as it is.
inline void append_dos_text(std::string& out, std::string_view text) {
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t line_feed = text.find('\n', start);
        if (line_feed == std::string_view::npos) {
            out.append(text.substr(start));
            return;
        }
        out.append(text.substr(start, line_feed - start));
        out.append("\r\n");
        start = line_feed + 1;
    }
}

// Appends an integer in decimal, right-aligned in width columns: plain digits and a leading
// minus sign, never the digit grouping of a locale.
inline void append_decimal(std::string& out, long long value, int width = 0) {
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = static_cast<int>(end - digits);
    if (length < width) out.append(static_cast<std::size_t>(width - length), ' ');
    out.append(digits, static_cast<std::size_t>(length));
}

}  // namespace curvfit
