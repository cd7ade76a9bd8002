// SPDX-License-Identifier: MIT
// The texts curvfit-plot and curvfit-scan both say, word for word; each is said after the
// program's name.
#pragma once

#include <string>
#include <string_view>

namespace curvfit::companion_messages {

// The version line of --version: the program's name and the version, a line feed.
std::string version_text(std::string_view program_name);

std::string unknown_option(std::string_view option);
// --absolute-sigma without the standard deviations it would say are absolute.
inline constexpr std::string_view ABSOLUTE_SIGMA_NEEDS_SIGMA =
    "option --absolute-sigma needs a SIGMA column: --columns X,Y,SIGMA";

// Something read without a word by curvfit, or drawn although it is amiss: "warning: " first.
std::string warning(std::string_view what);

// What each output a companion writes is called in a message.
inline constexpr std::string_view REPORT = "report";
inline constexpr std::string_view PICTURE = "picture";

// An output that names the data file: "cannot write picture x: it is the data file".
std::string output_is_the_data(std::string_view what, std::string_view name);
// A picture named over a file that is no picture of its format ("SVG", "PNG", "PDF").
std::string picture_over_other_file(std::string_view picture_name, std::string_view format);
// A PNG or PDF name in a build without the renderer: "cannot write picture fit.png: built
// without librsvg, which PNG needs; write an .svg instead".
std::string picture_format_not_built_in(std::string_view picture_name, std::string_view format,
                                        std::string_view library);
// The renderer could not make the PNG or PDF file of the picture drawn.
std::string cannot_render(std::string_view picture_name, std::string_view format,
                          std::string_view reason);
// An output that could not be written, with the system's reason.
std::string cannot_write(std::string_view what, std::string_view name, std::string_view reason);

// Standard output did not take the output whole: prefix (the program's name and ": "), the
// message and its line feed.
std::string cannot_write_standard_output(std::string_view prefix, std::string_view reason);
inline constexpr std::string_view OUT_OF_MEMORY = "out of memory";

}  // namespace curvfit::companion_messages
