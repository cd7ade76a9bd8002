// SPDX-License-Identifier: MIT
// Where a companion's outputs go, by the names given for them, and whether a picture may be
// written over what its name holds.
#pragma once

#include <string>
#include <string_view>

namespace curvfit {

enum class output_place {
    file,             // a file to check against the other files before it is written
    standard_output,  // "-", or standard output's own open file by another name (/dev/stdout)
    standard_error,   // standard error's own open file (/dev/stderr), written through that stream
};

output_place output_place_of(std::string_view utf8_name);

// The refusal of a picture file named over a file that is no picture of the format its name
// asks for (an SVG document, or a PNG or PDF file by its first bytes), or one that cannot be
// read to tell; empty when the picture may be written there.
std::string picture_target_refusal(std::string_view picture_name);

}  // namespace curvfit
