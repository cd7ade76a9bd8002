// SPDX-License-Identifier: MIT
// A picture's format from its name, and the first bytes of PNG and PDF files.
#include "render/picture_format.h"

#include <algorithm>

namespace curvfit {
namespace {

constexpr std::string_view PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";
constexpr std::string_view PDF_HEADER = "%PDF-";

// Whether the name ends in the lower-case suffix, its ASCII letters in either case: by
// their codes, whatever the locale says of other bytes.
bool ends_in(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size()) return false;
    const std::string_view end = name.substr(name.size() - suffix.size());
    return std::equal(end.begin(), end.end(), suffix.begin(), [](char a, char lower) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == lower;
    });
}

}  // namespace

picture_format picture_format_of(std::string_view picture_name) {
    if (ends_in(picture_name, ".png")) return picture_format::png;
    if (ends_in(picture_name, ".pdf")) return picture_format::pdf;
    return picture_format::svg;
}

std::string_view picture_format_name(picture_format format) {
    switch (format) {
        case picture_format::png:
            return "PNG";
        case picture_format::pdf:
            return "PDF";
        case picture_format::svg:
            break;
    }
    return "SVG";
}

bool begins_a_png(std::string_view start) {
    return start.starts_with(PNG_SIGNATURE);
}

bool begins_a_pdf(std::string_view start) {
    return start.starts_with(PDF_HEADER);
}

}  // namespace curvfit
