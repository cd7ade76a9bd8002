// SPDX-License-Identifier: MIT
// Whether a picture may be written over what a name holds now.
#include "picture/existing_picture.h"

#include "platform/input_file.h"
#include "text/utf8.h"

namespace curvfit {
namespace {

constexpr std::string_view WHITE_SPACE = " \t\r\n";

// The position just past the document type declaration that starts at the text's start: its
// closing '>' outside quotes and outside the internal subset in brackets; npos when the text
// ends first.
std::size_t past_document_type(std::string_view text) {
    int depth = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"' || c == '\'') {
            at = text.find(c, at + 1);
            if (at == std::string_view::npos) return at;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            --depth;
        } else if (c == '>' && depth <= 0) {
            return at + 1;
        }
    }
    return std::string_view::npos;
}

// The text past the prolog: white space, the XML declaration and other processing
// instructions, comments and a document type declaration; false when the text ends within.
bool skip_prolog(std::string_view& text) {
    for (;;) {
        const std::size_t markup = text.find_first_not_of(WHITE_SPACE);
        if (markup == std::string_view::npos) return false;
        text.remove_prefix(markup);
        std::size_t past = 0;
        if (text.starts_with("<?")) {
            past = text.find("?>");
            if (past != std::string_view::npos) past += 2;
        } else if (text.starts_with("<!--")) {
            past = text.find("-->", 4);
            if (past != std::string_view::npos) past += 3;
        } else if (text.starts_with("<!DOCTYPE")) {
            past = past_document_type(text);
        } else {
            return true;
        }
        if (past == std::string_view::npos) return false;
        text.remove_prefix(past);
    }
}

}  // namespace

bool begins_an_svg_document(std::string_view start) {
    if (start.starts_with(BYTE_ORDER_MARK)) start.remove_prefix(BYTE_ORDER_MARK.size());
    if (!skip_prolog(start) || !start.starts_with('<')) return false;
    // The document element's name ends at white space, '/' or '>': "<svg>", "<svg xmlns=...",
    // "<svg:svg ...", never "<svgfoo" nor "<html".
    const std::size_t end = start.find_first_of(" \t\r\n/>", 1);
    const std::string_view name = start.substr(1, end == std::string_view::npos ? end : end - 1);
    if (name == "svg") return true;
    const std::size_t colon = name.find(':');
    return colon != std::string_view::npos && colon > 0 && name.substr(colon + 1) == "svg";
}

picture_target check_picture_target(std::string_view utf8_name, std::string& reason) {
    return check_picture_target(utf8_name, begins_an_svg_document, reason);
}

picture_target check_picture_target(std::string_view utf8_name,
                                    bool (*begins_a_picture)(std::string_view start),
                                    std::string& reason) {
    std::string start;
    switch (read_file_start(utf8_name, PICTURE_START_LENGTH, start, reason)) {
        case file_start::none:
            return picture_target::free;
        case file_start::read:
            return start.empty() || begins_a_picture(start) ? picture_target::free
                                                            : picture_target::another_file;
        case file_start::unreadable:
            break;
    }
    return picture_target::unreadable;
}

}  // namespace curvfit
