// SPDX-License-Identifier: MIT
// Fuzzes the report parser and the whole picture path: whatever the bytes, either they are
// refused with one line naming the report and nothing is drawn, or they give one whole SVG
// document whose every coordinate and attribute is a finite number or a fixed word, and the
// figures.
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "picture/report_picture.h"

namespace {

// Whether any attribute value of the document holds "nan" or "inf": a coordinate or length
// computed from a value that is not finite.
bool has_non_finite_attribute(const std::string& svg) {
    std::size_t at = 0;
    while ((at = svg.find("=\"", at)) != std::string::npos) {
        const std::size_t start = at + 2;
        const std::size_t end = svg.find('"', start);
        if (end == std::string::npos) return true;
        const std::string_view value(svg.data() + start, end - start);
        if (value.find("nan") != std::string_view::npos ||
            value.find("inf") != std::string_view::npos) {
            return true;
        }
        at = end + 1;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::ostringstream svg;
    std::ostringstream figures;
    std::string message;
    const bool drawn = curvfit::plot_report(text, "fuzz.report", svg, figures, message);
    FUZZ_CHECK(svg.good() && figures.good());
    if (!drawn) {
        FUZZ_CHECK(svg.str().empty() && figures.str().empty());
        FUZZ_CHECK(message.rfind("fuzz.report", 0) == 0);
        FUZZ_CHECK(message.find('\n') == std::string::npos);
        return 0;
    }
    const std::string picture = svg.str();
    FUZZ_CHECK(picture.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0) == 0);
    FUZZ_CHECK(picture.size() > 7 && picture.compare(picture.size() - 7, 7, "</svg>\n") == 0);
    FUZZ_CHECK(!has_non_finite_attribute(picture));
    FUZZ_CHECK(!figures.str().empty() && figures.str().back() == '\n');
    return 0;
}
