// SPDX-License-Identifier: MIT
// The formats a picture is written in, told by the end of its name, and the first bytes by
// which a file already there is known as a picture of that format.
#pragma once

#include <string_view>

namespace curvfit {

enum class picture_format {
    svg,  // the picture as drawn: any name not ending in ".png" or ".pdf"
    png,  // rendered into pixels
    pdf,  // rendered into one page of vectors
};

// The format a picture's name asks for: ".png" or ".pdf" at its end, in any mix of upper and
// lower case ("fit.PNG", "Fit.Pdf"), else SVG, so that "-", "fit.svg" and "fit" stay SVG.
picture_format picture_format_of(std::string_view picture_name);

// The format's name in messages: "SVG", "PNG", "PDF".
std::string_view picture_format_name(picture_format format);

// Whether the bytes begin a PNG file: its eight signature bytes 89 50 4E 47 0D 0A 1A 0A.
bool begins_a_png(std::string_view start);
// Whether the bytes begin a PDF file: "%PDF-", as every PDF's header line does.
bool begins_a_pdf(std::string_view start);

}  // namespace curvfit
