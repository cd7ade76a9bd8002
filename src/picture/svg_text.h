// SPDX-License-Identifier: MIT
// Text for the SVG picture: numbers without the locale, and names of any bytes made safe.
#pragma once

#include <string>
#include <string_view>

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

}  // namespace curvfit
