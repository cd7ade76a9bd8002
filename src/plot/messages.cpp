// SPDX-License-Identifier: MIT
// Every text curvfit-plot prints.
#include "plot/messages.h"

#include "platform/console.h"

namespace curvfit::plot_messages {

// USAGE ends in a line feed because --help prints HELP straight after it. That last character is
// cut here, so a usage error ends without a line feed, as the other messages do.
std::string usage_error(std::string_view message) {
    return joined({message, "\n", USAGE.substr(0, USAGE.size() - 1)});
}

std::string option_needs_text(std::string_view option) {
    return joined({"option ", option, " needs a text"});
}

// The rejected text is quoted, so that an empty one still shows, as not "".
std::string bad_size(std::string_view text) {
    return joined({"option --size needs WIDTHxHEIGHT in pixels from ", SIZE_RANGE_PIXELS,
                   " or in millimetres from ", SIZE_RANGE_MILLIMETRES,
                   " (1000x600, 85x60mm), not \"", text, "\""});
}

std::string bad_font_size(std::string_view text) {
    return joined({"option --font-size needs a size in pixels from ", FONT_RANGE_PIXELS,
                   " or in points (7pt), not \"", text, "\""});
}

// The reason stands in the middle of the sentence, so it has to read on from "the picture's size"
// and bring no full stop of its own.
std::string too_small(std::string_view why) {
    return joined(
        {"the picture's size ", why, ": give a larger --size, a smaller --font-size or --compact"});
}

std::string cannot_open_report(std::string_view name, std::string_view reason) {
    return joined({"cannot open report ", name, ": ", reason});
}

std::string cannot_read_report(std::string_view name) {
    return joined({"cannot read report ", name, ": read error"});
}

std::string report_too_large(std::string_view name) {
    return joined({"report ", name, " is larger than any report curvfit writes"});
}

std::string picture_is_the_report(std::string_view picture_name) {
    return joined({"cannot write picture ", picture_name, ": it is the report"});
}

}  // namespace curvfit::plot_messages
