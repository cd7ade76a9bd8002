// SPDX-License-Identifier: MIT
// Whether a picture may be written over what a name holds now: a slip of the keyboard must
// not put a picture in place of a data file or a report.
#pragma once

#include <cstddef>
#include <string_view>

namespace curvfit {

// How much of a file is read to tell a picture: the XML declaration, comments and a document
// type declaration that may stand before the <svg element fit in it many times over.
inline constexpr std::size_t PICTURE_START_LENGTH = 4096;

// Whether the bytes begin an SVG document: after an optional UTF-8 byte order mark and white
// space, markup ('<'), with the start of an <svg element among them.
bool begins_an_svg_document(std::string_view start);

// Whether a picture may be written to the name: nothing is there, or no regular file (a
// device, a FIFO: written in place), or an empty file, or a file that begins an SVG
// document, following symbolic links. Any other file, and one that cannot be read to tell,
// is not to be replaced.
bool may_hold_a_picture(std::string_view utf8_name);

}  // namespace curvfit
