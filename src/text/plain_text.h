// SPDX-License-Identifier: MIT
// Text as the program writes it on every platform: MS-DOS line ends.
#pragma once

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

}  // namespace curvfit
