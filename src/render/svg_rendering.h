// SPDX-License-Identifier: MIT
// The picture's SVG rendered into PNG or PDF by librsvg with cairo, where the build has them;
// a build without them renders nothing and says so.
#pragma once

#include <string>
#include <string_view>

#include "render/picture_format.h"

namespace curvfit {

// Whether this build renders PNG and PDF: made with librsvg and cairo (optional at build time;
// the Windows and WebAssembly builds are without them).
bool renderer_built_in();

// The library a build without the renderer lacks, named in the refusal of a PNG or PDF name.
inline constexpr std::string_view RENDERER_LIBRARY = "librsvg";

// A PNG has this many pixels per pixel of the SVG in each direction: a 1000 by 600 picture
// gives 2000 by 1200 pixels, 300 per inch when printed 170 mm wide, as journals ask of figures.
inline constexpr int PNG_SCALE = 2;
// A PDF page is the SVG's size in points: CSS's 96 pixels and PDF's 72 points to the inch.
inline constexpr double PDF_POINTS_PER_PIXEL = 72.0 / 96.0;

struct rendered_picture {
    bool rendered = false;
    std::string bytes;   // the whole PNG or PDF file, when rendered
    std::string reason;  // why not, when not: the renderer's own words
};

// Renders the SVG document, whose width and height (or else its viewBox) give its size in
// CSS pixels, into a whole file of the format, PNG or PDF: the PNG of PNG_SCALE times its
// size in pixels, its resolution recorded as PNG_SCALE times 96 pixels per inch so that a
// document places it at the SVG's own size (RGB, with alpha only for a picture that is not
// opaque); the PDF one page of its size with the texts' fonts embedded, the SVG's title as
// its title and no creation date, so
// that the same SVG gives the same bytes from the same renderer. An SVG the renderer cannot read or
// size, a size too large for it, or a build without it, gives rendered false and the reason.
rendered_picture render_svg(std::string_view svg, picture_format format);

}  // namespace curvfit
