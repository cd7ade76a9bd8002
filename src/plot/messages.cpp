// SPDX-License-Identifier: MIT
// Every text curvfit-plot prints.
#include "plot/messages.h"

#include "curvfit_version.h"
#include "platform/console.h"

namespace curvfit::plot_messages {
std::string version_text() {
    return "curvfit-plot " CURVFIT_VERSION "\n";
}

std::string usage_error(std::string_view message) {
    return joined({message, "\n", USAGE.substr(0, USAGE.size() - 1)});
}

std::string unknown_option(std::string_view option) {
    return joined({"unknown option ", option});
}

std::string option_needs_text(std::string_view option) {
    return joined({"option ", option, " needs a text"});
}

std::string warning(std::string_view what) {
    return joined({"warning: ", what});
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

std::string picture_is_the_data(std::string_view picture_name) {
    return joined({"cannot write picture ", picture_name, ": it is the data file"});
}

std::string picture_over_other_file(std::string_view picture_name) {
    return joined(
        {"cannot write picture ", picture_name, ": the file exists and is not an SVG picture"});
}

std::string cannot_write_picture(std::string_view picture_name, std::string_view reason) {
    return joined({"cannot write picture ", picture_name, ": ", reason});
}

std::string cannot_write_standard_output(std::string_view reason) {
    return joined({PREFIX, "cannot write standard output: ", reason, "\n"});
}

}  // namespace curvfit::plot_messages
