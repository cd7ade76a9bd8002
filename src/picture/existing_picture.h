// SPDX-License-Identifier: MIT
// Whether a picture may be written over what a name holds now: a slip of the keyboard must
// not put a picture in place of a data file, a report or a page that holds a picture.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace curvfit {

// How much of a file is read to tell a picture: the XML declaration, comments and a document
// type declaration that may stand before the <svg element fit in it many times over.
inline constexpr std::size_t PICTURE_START_LENGTH = 4096;

// Whether the bytes begin an SVG document: its document element is svg (or a prefixed
// svg:svg), after an optional UTF-8 byte order mark, white space, the XML declaration,
// processing instructions, comments and a document type declaration. An HTML page or an XML
// file with an svg element inside another is none; nor is a start whose prolog runs past the
// bytes given.
bool begins_an_svg_document(std::string_view start);

enum class picture_target {
    free,          // nothing is there, or no regular file (a device, a FIFO: written in
                   // place), or an empty file, or a file that begins an SVG document (or a
                   // picture of the format asked for)
    another_file,  // a file that is no picture: not to be replaced
    unreadable,    // a file that cannot be read to tell: not to be replaced, for the reason
};

// What the name holds for a picture to be written there, following symbolic links; for an
// unreadable file the system's words for why in reason.
picture_target check_picture_target(std::string_view utf8_name, std::string& reason);

// The same for a picture in another format, whose files begins_a_picture knows by their first
// PICTURE_START_LENGTH bytes (a PNG's signature, a PDF's header): only such a file, an empty
// one or none is free.
picture_target check_picture_target(std::string_view utf8_name,
                                    bool (*begins_a_picture)(std::string_view start),
                                    std::string& reason);

}  // namespace curvfit
