// SPDX-License-Identifier: MIT
// Whether a picture may be written over what a name holds now.
#include "picture/existing_picture.h"

#include <string>

#include "platform/input_file.h"

namespace curvfit {

bool begins_an_svg_document(std::string_view start) {
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    if (start.starts_with(BYTE_ORDER_MARK)) start.remove_prefix(BYTE_ORDER_MARK.size());
    const std::size_t markup = start.find_first_not_of(" \t\r\n");
    if (markup == std::string_view::npos || start[markup] != '<') return false;
    for (std::size_t at = start.find("<svg", markup); at != std::string_view::npos;
         at = start.find("<svg", at + 1)) {
        // The element's name ends there: "<svg>", "<svg xmlns=...", not "<svgfoo".
        const std::size_t after = at + 4;
        if (after == start.size() ||
            std::string_view(" \t\r\n/>").find(start[after]) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

bool may_hold_a_picture(std::string_view utf8_name) {
    std::string start;
    switch (read_file_start(utf8_name, PICTURE_START_LENGTH, start)) {
        case file_start::none:
            return true;
        case file_start::read:
            return start.empty() || begins_an_svg_document(start);
        case file_start::unreadable:
            break;
    }
    return false;
}

}  // namespace curvfit
