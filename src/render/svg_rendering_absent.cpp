// SPDX-License-Identifier: MIT
// A build without librsvg and cairo: no picture is rendered, and the callers refuse a PNG or
// PDF name before any work.
#include "render/svg_rendering.h"

namespace curvfit {

bool renderer_built_in() {
    return false;
}

rendered_picture render_svg(std::string_view, picture_format format) {
    rendered_picture result;
    result.reason = std::string("built without ") + std::string(RENDERER_LIBRARY) + ", which " +
                    std::string(picture_format_name(format)) + " needs";
    return result;
}

}  // namespace curvfit
