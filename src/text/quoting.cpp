// SPDX-License-Identifier: MIT
// Found text quoted in a message.
#include "text/quoting.h"

namespace curvfit {

std::string quoted_text(std::string_view text) {
    return quoted_text(text, text.size());
}

std::string quoted_text(std::string_view start, std::size_t whole_length) {
    std::string out = "\"";
    for (std::size_t i = 0; i < start.size() && i < LONGEST_QUOTE; ++i) {
        const auto c = static_cast<unsigned char>(start[i]);
        out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    // whole_length decides here, since start may be only the beginning: a text of 40 bytes is
    // quoted without dots, one of 41 gets them after the first 40.
    if (whole_length > LONGEST_QUOTE) out += "...";
    return out + '"';
}

}  // namespace curvfit
