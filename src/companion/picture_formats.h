// SPDX-License-Identifier: MIT
// The picture in the format its name asks for: SVG as drawn, or PNG or PDF rendered from that
// very SVG.
#pragma once

#include <string>
#include <string_view>

namespace curvfit {

// The refusal of a picture name whose format this build cannot write: a ".png" or ".pdf"
// name without the renderer. Empty when it can; checked before any work, so that nothing is
// read or written.
std::string picture_format_refusal(std::string_view picture_name);

// Turns the SVG picture drawn into the bytes of the file its name asks for: an SVG name
// keeps them as they are, a PNG or PDF name gets them rendered. False, with the message, when
// the renderer cannot render them.
bool picture_in_its_format(std::string_view picture_name, std::string& picture,
                           std::string& message);

}  // namespace curvfit
