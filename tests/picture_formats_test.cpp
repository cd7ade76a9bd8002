// SPDX-License-Identifier: MIT
// Pictures in PNG and PDF: the format told by the name, what each may replace, the files the
// companions write with the renderer, and their refusal without it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "companion/output_places.h"
#include "picture/picture_layout.h"
#include "process_runner.h"
#include "render/picture_format.h"
#include "render/png_resolution.h"
#include "render/svg_rendering.h"
#include "render/svg_title.h"
#include "test_files.h"

namespace curvfit {
namespace {

namespace fs = std::filesystem;

using testing::read_bytes;
using testing::write_bytes;

const std::string PNG_START = "\x89PNG\r\n\x1a\n";

TEST(PictureFormat, IsToldByTheEndOfTheName) {
    const struct {
        const char* name;
        picture_format format;
    } cases[] = {
        {"fit.png", picture_format::png},
        {"fit.PNG", picture_format::png},
        {"Fit.pNg", picture_format::png},
        {".png", picture_format::png},
        {"a/b.svg.png", picture_format::png},
        {"fit.pdf", picture_format::pdf},
        {"FIT.PDF", picture_format::pdf},
        {"x.Pdf", picture_format::pdf},
        {"fit.svg", picture_format::svg},
        {"fit", picture_format::svg},
        {"-", picture_format::svg},
        {"png", picture_format::svg},
        {"fitpng", picture_format::svg},
        {"fit.png.svg", picture_format::svg},
        {"fit.pngx", picture_format::svg},
        {"fit.png/", picture_format::svg},
        {"fit.p\xC3\xA4g", picture_format::svg},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(picture_format_of(c.name), c.format) << c.name;
    }
    EXPECT_EQ(picture_format_name(picture_format::svg), "SVG");
    EXPECT_EQ(picture_format_name(picture_format::png), "PNG");
    EXPECT_EQ(picture_format_name(picture_format::pdf), "PDF");
}

TEST(PictureFormat, FilesAreKnownByTheirFirstBytes) {
    const struct {
        std::string start;
        bool png;
        bool pdf;
    } cases[] = {
        {PNG_START, true, false},
        {PNG_START + "\0\0\0\rIHDR", true, false},
        {"\x89PNG\r\n\x1a", false, false},  // one byte short
        {"\x89PNG\n\x1a\n", false, false},  // its CR LF made LF by a text transfer
        {"PNG\r\n\x1a\n", false, false},
        {"%PDF-1.5\n", false, true},
        {"%PDF-", false, true},
        {"%PDF", false, false},
        {" %PDF-1.5", false, false},
        {"%pdf-1.5", false, false},
        {"<svg/>", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(begins_a_png(c.start), c.png);
        EXPECT_EQ(begins_a_pdf(c.start), c.pdf);
    }
}

std::string from_hex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// The PNG header chunk of a 2000 by 1200 RGB picture, as cairo writes it.
const std::string HEADER_CHUNK = from_hex("0000000d49484452000007d0000004b008020000002c4646e9");
// Its pHYs chunk for 192 pixels per inch, 7559 per metre, with the CRC zlib computes for it.
const std::string RESOLUTION_CHUNK = from_hex("000000097048597300001d8700001d87018fe5f165");

TEST(PictureFormat, APngRecordsItsResolutionAfterItsHeader) {
    const std::string rest = from_hex("0000000049454e44ae426082");  // IEND
    const struct {
        std::string png;
        double across_per_inch;
        double down_per_inch;
        std::string expected;  // empty: refused, the bytes unchanged
    } cases[] = {
        {PNG_START + HEADER_CHUNK + rest, 192, 192,
         PNG_START + HEADER_CHUNK + RESOLUTION_CHUNK + rest},
        {PNG_START + HEADER_CHUNK, 192.0001, 191.9999, PNG_START + HEADER_CHUNK + RESOLUTION_CHUNK},
        // Across and down apart: 7559 and 7550 pixels per metre.
        {PNG_START + HEADER_CHUNK, 192, 191.77,
         PNG_START + HEADER_CHUNK + from_hex("000000097048597300001d8700001d7e014a9bab91")},
        {PNG_START + HEADER_CHUNK.substr(0, 20), 192, 192, ""},  // cut short
        {PNG_START + rest + HEADER_CHUNK, 192, 192, ""},         // no header first
        {"GIF89a" + std::string(40, '\0'), 192, 192, ""},
    };
    for (const auto& c : cases) {
        std::string bytes = c.png;
        EXPECT_EQ(record_png_resolution(bytes, c.across_per_inch, c.down_per_inch),
                  !c.expected.empty());
        EXPECT_EQ(bytes, c.expected.empty() ? c.png : c.expected);
    }
}

TEST(PictureFormat, ThePdfTakesTheTitleTheSvgGivesItself) {
    const struct {
        std::string svg;
        std::string title;
    } cases[] = {
        {"<svg><title id=\"title\">curvfit fit of a.xy</title><desc>x</desc></svg>",
         "curvfit fit of a.xy"},
        {"<svg><title>A &amp; B &lt;C&gt; &quot;D&quot; &apos;E&apos;</title></svg>",
         "A & B <C> \"D\" 'E'"},
        {"<svg><title>&#916;L/L &#x2080; &amp;amp;</title></svg>", "\u0394L/L \u2080 &amp;"},
        {"<svg><title>&bogus; &#; &#xD800; &#0; & alone</title></svg>",
         "&bogus; &#; &#xD800; &#0; & alone"},
        {"<svg><titles>no</titles><title>yes</title></svg>", "yes"},
        {"<svg><title>never closed</svg>", ""},
        {"<svg><desc>no title</desc></svg>", ""},
        {"<svg><title></title></svg>", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(svg_title(c.svg), c.title) << c.svg;
}

// A PNG replaces only a PNG, a PDF only a PDF and an SVG only an SVG; any of them an empty
// file or none. Whatever the build renders.
TEST(PictureFormat, EachReplacesOnlyAPictureOfItsOwnFormat) {
    const std::string svg = read_bytes(fs::path(CURVFIT_EXAMPLES) / "line.svg");
    const std::string pdf = "%PDF-1.5\n%\xB5\xED\xAE\xFB\n";
    const std::string png = PNG_START + std::string("\0\0\0\rIHDR", 8);
    const std::string data = read_bytes(fs::path(CURVFIT_EXAMPLES) / "line.xy");
    const struct {
        const char* name;
        const std::string* held;  // null: no file there
        const char* refused_as;   // the format in the refusal, or null when it may be written
    } cases[] = {
        {"a.png", &png, nullptr},  {"a.PNG", &png, nullptr},  {"a.png", nullptr, nullptr},
        {"a.png", &svg, "a PNG"},  {"a.png", &pdf, "a PNG"},  {"a.png", &data, "a PNG"},
        {"a.pdf", &pdf, nullptr},  {"a.Pdf", &pdf, nullptr},  {"a.pdf", &png, "a PDF"},
        {"a.pdf", &svg, "a PDF"},  {"a.pdf", &data, "a PDF"}, {"a.svg", &svg, nullptr},
        {"a.svg", &png, "an SVG"}, {"a.svg", &pdf, "an SVG"},
    };
    const std::string empty;
    for (const auto& c : cases) {
        for (const std::string* held : {c.held, &empty}) {
            SCOPED_TRACE(std::string(c.name) + " over " + (held ? held->substr(0, 5) : "nothing"));
            testing::temporary_folder scratch;
            const std::string name = testing::utf8_name(scratch.path() / c.name);
            if (held != nullptr) write_bytes(scratch.path() / c.name, *held);
            const bool refused = c.refused_as != nullptr && held == c.held && held != nullptr;
            EXPECT_EQ(picture_target_refusal(name), refused ? "cannot write picture " + name +
                                                                  ": the file exists and is not " +
                                                                  c.refused_as + " picture"
                                                            : std::string());
        }
    }
}

#if defined(CURVFIT_PLOT_BINARY) && defined(CURVFIT_SCAN_BINARY)

std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    }
    return value;
}

// The PNG's width and height from its header chunk, which comes first.
std::pair<std::uint32_t, std::uint32_t> png_size(const std::string& png) {
    if (png.size() < 24 || png.compare(12, 4, "IHDR") != 0) return {0, 0};
    return {big_endian(png, 16), big_endian(png, 20)};
}

// The pages of a PDF as cairo writes them: the media box of each page object ("/Type /Page",
// not "/Type /Pages"), or "none" for a page without one in its dictionary.
std::vector<std::string> pdf_pages(const std::string& pdf) {
    std::vector<std::string> boxes;
    const std::string page = "/Type /Page";
    const std::string box = "/MediaBox [ ";
    for (std::size_t at = pdf.find(page); at != std::string::npos; at = pdf.find(page, at + 1)) {
        if (pdf.compare(at + page.size(), 1, "s") == 0) continue;
        const std::size_t end = pdf.find(">>", at);
        const std::size_t start = pdf.find(box, at);
        const std::size_t close = pdf.find(" ]", start);
        if (start == std::string::npos || start > end || close == std::string::npos) {
            boxes.push_back("none");
        } else {
            boxes.push_back(pdf.substr(start + box.size(), close - start - box.size()));
        }
    }
    return boxes;
}

std::set<std::string> folder_names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

struct program_run {
    int status;
    std::string out;
    std::string err;
};

program_run run_in(const fs::path& folder, const char* binary,
                   const std::vector<std::string>& args) {
    testing::temporary_folder console;
    const int status = testing::run_process(testing::utf8_path(binary), args, folder,
                                            console.path() / "out", console.path() / "err");
    return {status, read_bytes(console.path() / "out"), read_bytes(console.path() / "err")};
}

// Each companion's picture by a PNG or PDF name: with the renderer, the console and status
// of the SVG run and a whole file of the format, the same bytes on every run; without it, the
// refusal before any work, status 1, nothing printed and nothing written.
TEST(PictureFormat, CompanionsWriteTheFormatTheNameAsks) {
    const struct {
        const char* program;
        const char* binary;
        std::vector<std::string> args;  // "@" stands for the picture's name
        std::set<std::string> made;     // the files the run makes besides the picture
    } programs[] = {
        {"curvfit-plot", CURVFIT_PLOT_BINARY, {"line.report", "@"}, {}},
        {"curvfit-plot", CURVFIT_PLOT_BINARY, {"--data", "line.xy", "line.report", "@"}, {}},
        {"curvfit-scan", CURVFIT_SCAN_BINARY, {"--plot", "@", "line.xy"}, {}},
        {"curvfit-scan",
         CURVFIT_SCAN_BINARY,
         {"--report", "best.report", "--plot", "@", "line.xy"},
         {"best.report"}},
    };
    const struct {
        const char* name;
        picture_format format;
    } pictures[] = {{"fit.png", picture_format::png},
                    {"Fit.PDF", picture_format::pdf},
                    {"fit.pdf", picture_format::pdf}};
    for (const auto& p : programs) {
        for (const auto& picture : pictures) {
            SCOPED_TRACE(std::string(p.program) + " " + p.args.front() + " " + picture.name);
            testing::temporary_folder scratch;
            fs::copy_file(fs::path(CURVFIT_EXAMPLES) / "line.xy", scratch.path() / "line.xy");
            fs::copy_file(fs::path(CURVFIT_EXAMPLES) / "line.report",
                          scratch.path() / "line.report");
            const auto args_for = [&](const std::string& name) {
                std::vector<std::string> args = p.args;
                for (std::string& arg : args) {
                    if (arg == "@") arg = name;
                }
                return args;
            };
            const program_run svg = run_in(scratch.path(), p.binary, args_for("fit.svg"));
            fs::remove(scratch.path() / "fit.svg");
            for (const std::string& made : p.made) fs::remove(scratch.path() / made);
            const std::set<std::string> before = folder_names(scratch.path());
            const program_run run = run_in(scratch.path(), p.binary, args_for(picture.name));
            std::set<std::string> expected = before;
            const std::string format(picture_format_name(picture.format));
            if (!renderer_built_in()) {
                EXPECT_EQ(run.status, 1);
                EXPECT_EQ(run.out, "");
                EXPECT_EQ(run.err, std::string(p.program) + ": cannot write picture " +
                                       picture.name + ": built without librsvg, which " + format +
                                       " needs; write an .svg instead\n");
                EXPECT_EQ(folder_names(scratch.path()), expected);
                continue;
            }
            EXPECT_EQ(run.status, svg.status);
            EXPECT_EQ(run.out, svg.out);
            EXPECT_EQ(run.err, svg.err);
            expected.insert(picture.name);
            expected.insert(p.made.begin(), p.made.end());
            EXPECT_EQ(folder_names(scratch.path()), expected);
            const std::string bytes = read_bytes(scratch.path() / picture.name);
            if (picture.format == picture_format::png) {
                EXPECT_TRUE(begins_a_png(bytes));
                EXPECT_EQ(png_size(bytes),
                          std::make_pair(std::uint32_t{PICTURE_WIDTH * PNG_SCALE},
                                         std::uint32_t{PICTURE_HEIGHT * PNG_SCALE}));
                EXPECT_EQ(bytes.substr(33, RESOLUTION_CHUNK.size()), RESOLUTION_CHUNK);
            } else {
                EXPECT_TRUE(begins_a_pdf(bytes));
                EXPECT_EQ(pdf_pages(bytes), std::vector<std::string>{"0 0 750 450"});
                EXPECT_EQ(bytes.find("/CreationDate"), std::string::npos);
                EXPECT_NE(bytes.find("/Title (curvfit fit of line.xy)"), std::string::npos);
            }
            // Again over its own file: replaced by the same bytes.
            const program_run again = run_in(scratch.path(), p.binary, args_for(picture.name));
            EXPECT_EQ(again.status, svg.status);
            EXPECT_EQ(read_bytes(scratch.path() / picture.name), bytes);
            EXPECT_EQ(folder_names(scratch.path()), expected);
        }
    }
}

// A picture in millimetres is seldom a whole number of pixels: its PNG is the whole number
// nearest, filled edge to edge, so opaque (cairo then writes colour type 2, RGB without
// alpha), its resolution across and down that of those pixels over the millimetres.
TEST(PictureFormat, APngInMillimetresIsWholePixelsEdgeToEdge) {
    if (!renderer_built_in()) GTEST_SKIP() << "built without librsvg";
    const struct {
        const char* size;
        std::pair<std::uint32_t, std::uint32_t> pixels;  // of 642.52 x 453.54 and so on
        std::string resolution;  // 7565 and 7567, 7558 and 7560 pixels per metre
    } cases[] = {
        {"85x60mm", {643, 454}, "000000097048597300001d8d00001d8f01e6a7580b"},
        {"120x100mm", {907, 756}, "000000097048597300001d8600001d8801c3213e0f"},
        {"750x450", {1500, 900}, "000000097048597300001d8700001d87018fe5f165"},
    };
    const unsigned char RGB_WITHOUT_ALPHA = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        testing::temporary_folder scratch;
        fs::copy_file(fs::path(CURVFIT_EXAMPLES) / "line.report", scratch.path() / "line.report");
        const program_run run =
            run_in(scratch.path(), CURVFIT_PLOT_BINARY,
                   {"--compact", "--size", c.size, "--font-size", "7pt", "line.report", "fit.png"});
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string bytes = read_bytes(scratch.path() / "fit.png");
        EXPECT_EQ(png_size(bytes), c.pixels);
        ASSERT_GT(bytes.size(), 33 + RESOLUTION_CHUNK.size());
        EXPECT_EQ(static_cast<unsigned char>(bytes[25]), RGB_WITHOUT_ALPHA);
        EXPECT_EQ(bytes.substr(33, RESOLUTION_CHUNK.size()), from_hex(c.resolution));
    }
}

// With the renderer or without, a PNG or PDF name over a file that is no picture of its
// format leaves the file as it was.
TEST(PictureFormat, CompanionsLeaveOtherFilesAsTheyWere) {
    const std::string svg = read_bytes(fs::path(CURVFIT_EXAMPLES) / "line.svg");
    const struct {
        const char* program;
        const char* binary;
        std::vector<std::string> args;
    } cases[] = {
        {"curvfit-plot", CURVFIT_PLOT_BINARY, {"line.report", "old.png"}},
        {"curvfit-plot", CURVFIT_PLOT_BINARY, {"line.report", "old.pdf"}},
        {"curvfit-scan", CURVFIT_SCAN_BINARY, {"--report", "r", "--plot", "old.png", "line.xy"}},
        {"curvfit-scan", CURVFIT_SCAN_BINARY, {"--plot", "old.pdf", "line.xy"}},
    };
    for (const auto& c : cases) {
        const std::string& name = c.args[c.args.size() - (c.args.back() == "line.xy" ? 2 : 1)];
        SCOPED_TRACE(std::string(c.program) + " " + name);
        testing::temporary_folder scratch;
        fs::copy_file(fs::path(CURVFIT_EXAMPLES) / "line.xy", scratch.path() / "line.xy");
        fs::copy_file(fs::path(CURVFIT_EXAMPLES) / "line.report", scratch.path() / "line.report");
        write_bytes(scratch.path() / name, svg);
        const program_run run = run_in(scratch.path(), c.binary, c.args);
        const std::string format = name.ends_with(".png") ? "PNG" : "PDF";
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string(c.program) + ": cannot write picture " + name +
                               (renderer_built_in()
                                    ? ": the file exists and is not a " + format + " picture\n"
                                    : ": built without librsvg, which " + format +
                                          " needs; write an .svg instead\n"));
        EXPECT_EQ(read_bytes(scratch.path() / name), svg);
        EXPECT_EQ(folder_names(scratch.path()),
                  (std::set<std::string>{"line.xy", "line.report", name}));
    }
}

#ifdef __linux__

// A renderer that cannot be loaded (here a file that is no shared library, found first on
// LD_LIBRARY_PATH) fails the run with the loader's words: status 1, and no picture, no report
// and no temporary file left; the scan has printed its table.
TEST(PictureFormat, ARendererThatCannotBeLoadedFailsTheRun) {
    if (!renderer_built_in()) GTEST_SKIP() << "built without librsvg";
    const struct {
        const char* program;
        const char* binary;
        std::vector<std::string> args;
        const char* picture;
        bool prints_table;
    } cases[] = {
        {"curvfit-plot", CURVFIT_PLOT_BINARY, {"line.report", "fit.png"}, "fit.png", false},
        {"curvfit-plot", CURVFIT_PLOT_BINARY, {"line.report", "fit.pdf"}, "fit.pdf", false},
        {"curvfit-scan",
         CURVFIT_SCAN_BINARY,
         {"--report", "best.report", "--plot", "best.pdf", "line.xy"},
         "best.pdf",
         true},
    };
    testing::temporary_folder library;
    // Longer than an ELF header, so that the loader reads it and finds none.
    std::string text;
    for (int line = 0; line < 10; ++line) text += "not a shared library\n";
    write_bytes(library.path() / "librsvg-2.so.2", text);
    const std::string library_name = (library.path() / "librsvg-2.so.2").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.picture);
        testing::temporary_folder scratch;
        fs::copy_file(fs::path(CURVFIT_EXAMPLES) / "line.xy", scratch.path() / "line.xy");
        fs::copy_file(fs::path(CURVFIT_EXAMPLES) / "line.report", scratch.path() / "line.report");
        const program_run table = run_in(scratch.path(), CURVFIT_SCAN_BINARY, {"line.xy"});
        const std::string format = std::string(c.picture).ends_with(".png") ? "PNG" : "PDF";
        setenv("LD_LIBRARY_PATH", library.path().c_str(), 1);
        const program_run run = run_in(scratch.path(), c.binary, c.args);
        unsetenv("LD_LIBRARY_PATH");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, c.prints_table ? table.out : "");
        EXPECT_EQ(run.err, std::string(c.program) + ": cannot write picture " + c.picture +
                               ": cannot render it as " + format + ": " + library_name +
                               ": invalid ELF header\n");
        EXPECT_EQ(folder_names(scratch.path()), (std::set<std::string>{"line.xy", "line.report"}));
    }
}

#endif
#endif

}  // namespace
}  // namespace curvfit
