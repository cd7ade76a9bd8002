// SPDX-License-Identifier: MIT
// Text for the SVG picture: numbers without the locale, and names of any bytes made safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace curvfit {

// A coordinate or length: rounded to 2 decimals, correctly and the same on every platform,
// trailing zeros and point dropped, -0 written as 0. The value must be finite.
void append_coordinate(std::string& out, double value);

// The bytes as XML character data safe in an element or an attribute: well-formed UTF-8 is
// kept; each byte of an ill-formed sequence, each control character (tab, CR and LF included)
// and each code point XML does not allow becomes U+FFFD; & < > " ' become references. When
// longest_shown > 0 and the text has more code points, only its first and last
// (longest_shown - 1) / 2 are kept, joined by an ellipsis.
std::string xml_text(std::string_view bytes, int longest_shown = 0);

// The bytes as text the picture can show, not yet escaped: what xml_text keeps and replaces,
// without the references.
std::string shown_text(std::string_view bytes);

// Shown text (see shown_text) that fits width pixels at font_size (see text_width): the text
// itself when it fits, else as many of its first and last code points as fit around an
// ellipsis in the middle (at least the ellipsis).
std::string shortened_to_width(std::string_view shown, double width, double font_size,
                               bool bold = false);

// Shown text broken into lines that each fit width pixels at font_size, at spaces only: a word
// is never cut, and one wider than a whole line stands alone on its line, shortened from its
// middle (see shortened_to_width). At most max_lines lines; when the words need more, the
// last line keeps the words that fit before an ellipsis. The text itself, alone, when it fits.
std::vector<std::string> wrapped_to_width(std::string_view shown, double width, double font_size,
                                          bool bold = false, std::size_t max_lines = SIZE_MAX);

// A file name as shown text that fits width pixels: the whole name when it fits; else the
// file's own name (after the last / or \) whole, and its folders shortened from the middle;
// only when the file's own name alone does not fit is it shortened from its middle too.
std::string fitted_file_name(std::string_view shown, double width, double font_size,
                             bool bold = false);

}  // namespace curvfit
