// SPDX-License-Identifier: MIT
// The picture in the format its name asks for.
#include "companion/picture_formats.h"

#include <utility>

#include "companion/companion_messages.h"
#include "render/picture_format.h"
#include "render/svg_rendering.h"

namespace curvfit {

// Tells whether a picture's format can be written, and converts the drawn SVG into it. Both
// functions work the format out from the name, so they agree on it for the same name. An SVG name
// passes through both without the renderer being needed.
std::string picture_format_refusal(std::string_view picture_name) {
    const picture_format format = picture_format_of(picture_name);
    if (format == picture_format::svg || renderer_built_in()) return {};
    return companion_messages::picture_format_not_built_in(
        picture_name, picture_format_name(format), RENDERER_LIBRARY);
}

bool picture_in_its_format(std::string_view picture_name, std::string& picture,
                           std::string& message) {
    const picture_format format = picture_format_of(picture_name);
    if (format == picture_format::svg) return true;
    rendered_picture rendered = render_svg(picture, format);
    if (!rendered.rendered) {
        message = companion_messages::cannot_render(picture_name, picture_format_name(format),
                                                    rendered.reason);
        return false;
    }
    // The string is both the renderer's input and the place for its result, so it is replaced only
    // after rendering succeeded.
    picture = std::move(rendered.bytes);
    return true;
}

}  // namespace curvfit
