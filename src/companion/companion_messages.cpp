// SPDX-License-Identifier: MIT
// The texts curvfit-plot and curvfit-scan both say.
#include "companion/companion_messages.h"

#include "curvfit_version.h"
#include "platform/console.h"

namespace curvfit::companion_messages {

std::string version_text(std::string_view program_name) {
    // The line feed belongs to the text because answer_without_run appends it to the output as it
    // is. Most other texts here leave the line's end to whoever says them.
    return joined({program_name, " ", CURVFIT_VERSION, "\n"});
}

std::string unknown_option(std::string_view option) {
    return joined({"unknown option ", option});
}

std::string warning(std::string_view what) {
    return joined({"warning: ", what});
}

std::string output_is_the_data(std::string_view what, std::string_view name) {
    return joined({"cannot write ", what, " ", name, ": it is the data file"});
}

std::string picture_over_other_file(std::string_view picture_name, std::string_view format) {
    // The article follows the format's spoken name: "SVG" gives "is not an SVG picture", "PNG"
    // gives "is not a PNG picture". The comparison is exact, so a lower-case "svg" would get "a".
    return joined({"cannot write picture ", picture_name, ": the file exists and is not ",
                   format == "SVG" ? "an " : "a ", format, " picture"});
}

std::string picture_format_not_built_in(std::string_view picture_name, std::string_view format,
                                        std::string_view library) {
    return joined({"cannot write picture ", picture_name, ": built without ", library, ", which ",
                   format, " needs; write an .svg instead"});
}

std::string cannot_render(std::string_view picture_name, std::string_view format,
                          std::string_view reason) {
    return joined(
        {"cannot write picture ", picture_name, ": cannot render it as ", format, ": ", reason});
}

std::string cannot_write(std::string_view what, std::string_view name, std::string_view reason) {
    // With REPORT, "fit.txt" and "disk full" this gives "cannot write report fit.txt: disk full".
    return joined({"cannot write ", what, " ", name, ": ", reason});
}

std::string cannot_write_standard_output(std::string_view prefix, std::string_view reason) {
    // Carries its own prefix and line feed, since run_companion_program writes it straight to
    // standard error without a message_log.
    return joined({prefix, "cannot write standard output: ", reason, "\n"});
}

}  // namespace curvfit::companion_messages
