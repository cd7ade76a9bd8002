// SPDX-License-Identifier: MIT
// A PNG's resolution, recorded in the file so that a page or a document places the picture at
// its own size however many pixels it has.
#pragma once

#include <string>

namespace curvfit {

// Gives the PNG file a pHYs chunk of its pixels per inch across and down (each rounded to
// whole pixels per metre, as the chunk holds them) right after its header chunk, replacing
// none: cairo writes no such chunk. False, the bytes unchanged, when they are no PNG that
// starts with its header chunk.
bool record_png_resolution(std::string& png, double across_per_inch, double down_per_inch);

}  // namespace curvfit
