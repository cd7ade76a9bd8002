// SPDX-License-Identifier: MIT
// Where a companion's outputs go, and whether a picture may be written over a file.
#include "companion/output_places.h"

#include "companion/companion_messages.h"
#include "picture/existing_picture.h"
#include "platform/console.h"
#include "platform/output_file.h"

namespace curvfit {

output_place output_place_of(std::string_view utf8_name) {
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

std::string picture_target_refusal(std::string_view picture_name) {
    std::string reason;
    switch (check_picture_target(picture_name, reason)) {
        case picture_target::free:
            break;
        case picture_target::another_file:
            return companion_messages::picture_over_other_file(picture_name);
        case picture_target::unreadable:
            return companion_messages::cannot_write(companion_messages::PICTURE, picture_name,
                                                    reason);
    }
    return {};
}

}  // namespace curvfit
