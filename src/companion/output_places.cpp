// SPDX-License-Identifier: MIT
// Where a companion's outputs go, and whether a picture may be written over a file.
#include "companion/output_places.h"

#include "companion/companion_messages.h"
#include "picture/existing_picture.h"
#include "platform/console.h"
#include "platform/output_file.h"
#include "render/picture_format.h"

namespace curvfit {

// Sorts an output's name into a file or one of the two standard streams, and decides whether a
// picture may replace what its name already holds. The refusal takes the format the picture's name
// asks for, picks the matching test of a file's first bytes, hands it to check_picture_target and
// turns the answer into a message, or into an empty string when nothing stands in the way.
output_place output_place_of(std::string_view utf8_name) {
    // This spelling is settled by comparison alone, before the platform is asked which stream a
    // name stands for.
    if (utf8_name == STANDARD_OUTPUT_NAME) return output_place::standard_output;
    switch (standard_stream_named(utf8_name)) {
        case standard_stream::output:
            return output_place::standard_output;
        case standard_stream::error:
            return output_place::standard_error;
        case standard_stream::none:
            break;
    }
    return output_place::file;
}

namespace {

// How a file of the picture's format is known by its first bytes.
auto picture_start_test(picture_format format) -> bool (*)(std::string_view) {
    switch (format) {
        case picture_format::png:
            return begins_a_png;
        case picture_format::pdf:
            return begins_a_pdf;
        case picture_format::svg:
            break;
    }
    // SVG leaves the switch and lands here, so every path returns a test.
    return begins_an_svg_document;
}

}  // namespace

std::string picture_target_refusal(std::string_view picture_name) {
    const picture_format format = picture_format_of(picture_name);
    std::string reason;
    switch (check_picture_target(picture_name, picture_start_test(format), reason)) {
        case picture_target::free:
            break;
        case picture_target::another_file:
            return companion_messages::picture_over_other_file(picture_name,
                                                               picture_format_name(format));
        // Only this outcome puts reason into its message.
        case picture_target::unreadable:
            return companion_messages::cannot_write(companion_messages::PICTURE, picture_name,
                                                    reason);
    }
    return {};
}

}  // namespace curvfit
