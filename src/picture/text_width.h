// SPDX-License-Identifier: MIT
// How wide the picture's texts are: an estimate from the font's own advance widths, so that
// the picture can keep texts apart and inside its frame before any browser lays them out.
#pragma once

#include <string_view>

namespace curvfit {

// The width in pixels of UTF-8 text (as it stands in the picture, before XML escaping) at
// font_size pixels in DejaVu Sans, regular or bold, the picture's first font. Every code point
// outside ASCII that the picture itself writes has its own width; any other counts as a full
// em (a little more in bold), wider than every glyph of the Latin, Greek and Cyrillic
// alphabets, so that the estimate errs on the wide side for names of any script. A byte that
// starts no well-formed UTF-8 sequence counts as the U+FFFD the picture would show for it.
double text_width(std::string_view utf8, double font_size, bool bold = false);

}  // namespace curvfit
