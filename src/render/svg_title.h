// SPDX-License-Identifier: MIT
// The title an SVG picture gives itself, for the documents rendered from it.
#pragma once

#include <string>
#include <string_view>

namespace curvfit {

// The text of the SVG's first title element (<title> or <title id="...">), its character
// references &amp; &lt; &gt; &quot; &apos; and numeric ones replaced by the characters they
// stand for, as UTF-8; empty when there is none, or none that ends. The picture writes the
// five named references only; a numeric one is read too, and one that names no character is
// left as it stands.
std::string svg_title(std::string_view svg);

}  // namespace curvfit
