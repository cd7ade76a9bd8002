// SPDX-License-Identifier: MIT
// Looks at a browser's rendering of a picture: the model curve, the points and the
// least-squares curve show inside the main panel, and no mark's colour appears outside the
// panels and the side boxes, nor the model curve's colour in the residual panel.
// Usage: png_check FILE.png. Decodes 8-bit RGB or RGBA PNG (what Chromium writes) with zlib.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picture/picture_layout.h"

namespace {

// Decodes a PNG into rows of bytes, sorts its pixels by colour and place, and turns the counts
// into an exit status. main reads the whole file into memory, and decode joins the compressed
// chunks, inflates them and undoes each row's filter to fill an image. near and inside then
// classify each pixel against the layout's colours and boxes. Pixel coordinates are compared with
// layout units directly, so the rendering has to show the picture at one pixel per unit from the
// top left corner.
struct image {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> pixels;  // rows of width * channels bytes
};

// Each byte is widened before its shift, since a promoted int could overflow at 24 bits. Bytes 00
// 00 03 E8 give 1000.
std::uint32_t big_endian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// Picks the neighbour closest to a + b - c. Ties must go to a, then b, then c, as the PNG filter
// requires: a = 50, b = 80, c = 60 gives p = 70 with distances 20, 10, 10, so b is returned.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// On false, error holds the reason and out may be partly filled.
bool decode(const std::string& bytes, image& out, std::string& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        error = "not a PNG file";
        return false;
    }
    std::vector<unsigned char> compressed;
    std::size_t at = 8;
    // A chunk is a 4-byte length, a 4-byte type, the body and a 4-byte checksum, so 12 bytes
    // beside the body. The 13-byte IHDR at 8 puts the next chunk at 33.
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = big_endian(data + at);
        const std::string type = bytes.substr(at + 4, 4);
        const unsigned char* body = data + at + 8;
        if (at + 12 + length > bytes.size()) break;
        if (type == "IHDR") {
            out.width = static_cast<int>(big_endian(body));
            out.height = static_cast<int>(big_endian(body + 4));
            const int depth = body[8];
            const int colour = body[9];
            if (depth != 8 || (colour != 2 && colour != 6) || body[12] != 0) {
                error = "not an 8-bit RGB or RGBA PNG without interlacing";
                return false;
            }
            out.channels = colour == 2 ? 3 : 4;
        } else if (type == "IDAT") {
            // The IDAT bodies are pieces of one zlib stream, so they are joined in file order
            // before inflating.
            compressed.insert(compressed.end(), body, body + length);
        }
        at += 12 + length;
    }
    const std::size_t stride =
        static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.channels);
    // Each inflated row has a filter byte before its pixels: 1000 by 600 RGBA needs 4001 * 600
    // bytes.
    std::vector<unsigned char> raw((stride + 1) * static_cast<std::size_t>(out.height));
    uLongf raw_size = static_cast<uLongf>(raw.size());
    // raw_size goes in as the room available and comes back as the bytes written, so too few rows
    // are refused as well. With no IHDR read, the width is still 0 and fails here.
    if (out.width <= 0 ||
        uncompress(raw.data(), &raw_size, compressed.data(),
                   static_cast<uLong>(compressed.size())) != Z_OK ||
        raw_size != raw.size()) {
        error = "cannot inflate the image data";
        return false;
    }
    out.pixels.assign(stride * static_cast<std::size_t>(out.height), 0);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char filter = raw[static_cast<std::size_t>(y) * (stride + 1)];
        const unsigned char* line = &raw[static_cast<std::size_t>(y) * (stride + 1) + 1];
        unsigned char* row = &out.pixels[static_cast<std::size_t>(y) * stride];
        const unsigned char* above = y > 0 ? row - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            // Neighbours come from the decoded row, not from line, so rows run downwards and bytes
            // left to right. The left neighbour is a whole pixel back, to stay in the same
            // channel; those beyond the image's edge count as 0.
            const int a = i >= static_cast<std::size_t>(out.channels)
                              ? row[i - static_cast<std::size_t>(out.channels)]
                              : 0;
            const int b = above ? above[i] : 0;
            const int c = above && i >= static_cast<std::size_t>(out.channels)
                              ? above[i - static_cast<std::size_t>(out.channels)]
                              : 0;
            int value = line[i];
            switch (filter) {
                case 0:
                    break;
                case 1:
                    value += a;
                    break;
                case 2:
                    value += b;
                    break;
                case 3:
                    // The sum is taken in int: 200 and 100 average to 150, where a byte sum would
                    // have wrapped.
                    value += (a + b) / 2;
                    break;
                case 4:
                    value += paeth(a, b, c);
                    break;
                default:
                    error = "unknown PNG filter";
                    return false;
            }
            // Filters add modulo 256, which the cast does: 300 is stored as 44.
            row[i] = static_cast<unsigned char>(value);
        }
    }
    return true;
}

struct colour {
    int r, g, b;
};

// Takes the form "#rrggbb"; part(1) steps over the "#". "#9a0000" gives 154, 0, 0.
colour parse_colour(std::string_view hex) {
    const auto part = [&](std::size_t i) {
        return std::stoi(std::string(hex.substr(i, 2)), nullptr, 16);
    };
    return {part(1), part(3), part(5)};
}

// Close to the colour: its own pixels, not the paler edges that blend it with white.
bool near(const image& img, int x, int y, colour c) {
    const unsigned char* p =
        &img.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) +
                     static_cast<std::size_t>(x)) *
                    static_cast<std::size_t>(img.channels)];
    const int dr = p[0] - c.r;
    const int dg = p[1] - c.g;
    const int db = p[2] - c.b;
    // Squared distance avoids a root: differences of 20, 20, 10 make exactly 900 and match, 20,
    // 20, 11 do not. Alpha is ignored.
    return dr * dr + dg * dg + db * db <= 30 * 30;
}

// A positive margin widens the box on every side, a negative one shrinks it. With left 100 and
// width 50, margin 0 accepts x from 100 to 149, and -1 from 101 to 148.
bool inside(const curvfit::picture_box& box, int x, int y, int margin) {
    return x >= box.left - margin && x < box.left + box.width + margin && y >= box.top - margin &&
           y < box.top + box.height + margin;
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace curvfit;
    if (argc != 2) {
        std::fprintf(stderr, "usage: png_check FILE.png\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    // A file that cannot be opened yields no bytes, which decode reports as not a PNG.
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    image img;
    std::string error;
    if (!decode(bytes, img, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    // A larger rendering is accepted, and its extra area is scanned too, so a mark's colour there
    // counts as outside.
    if (img.width < PICTURE_WIDTH || img.height < PICTURE_HEIGHT) {
        std::fprintf(stderr, "%s: %dx%d is smaller than the picture\n", argv[1], img.width,
                     img.height);
        return 1;
    }
    const colour curve = parse_colour(CURVE_COLOUR);
    const colour points = parse_colour(POINT_COLOUR);
    const colour reference = parse_colour(REFERENCE_COLOUR);
    const colour fitted = parse_colour(FITTED_COLOUR);
    long curve_inside = 0, points_inside = 0, reference_inside = 0;
    long outside = 0, curve_in_residuals = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const bool is_curve = near(img, x, y, curve);
            const bool is_point = near(img, x, y, points);
            const bool is_reference = near(img, x, y, reference);
            const bool is_fitted = near(img, x, y, fitted);
            // The branches leave a thin band along the main panel's edge and around the boxes
            // uncounted, so pixels on a border decide nothing. The side column is skipped whole,
            // as it may hold the marks' colours.
            if (inside(MAIN_PANEL, x, y, -1)) {
                curve_inside += is_curve;
                points_inside += is_point;
                reference_inside += is_reference;
            } else if (inside(RESIDUAL_PANEL, x, y, 0)) {
                curve_in_residuals += is_curve;
            } else if (!inside(MAIN_PANEL, x, y, 1) && !inside(SIDE_COLUMN, x, y, 1) &&
                       !inside(RESIDUAL_PANEL, x, y, 1)) {
                // Adds one per pixel, even if it is near several colours. The fitted colour
                // matters only here.
                outside += is_curve || is_point || is_reference || is_fitted;
            }
        }
    }
    std::printf(
        "%s: inside the main panel %ld curve, %ld point, %ld least-squares pixels; "
        "%ld mark pixels outside the panels, %ld curve pixels in the residual panel\n",
        argv[1], curve_inside, points_inside, reference_inside, outside, curve_in_residuals);
    // Two given points of radius 3.5 cover about 76 pixels, less what the dashed
    // least-squares curve drawn over them hides.
    const bool ok = curve_inside >= 100 && points_inside >= 40 && reference_inside >= 50 &&
                    outside == 0 && curve_in_residuals == 0;
    if (!ok) std::fprintf(stderr, "%s: the rendering is not as expected\n", argv[1]);
    return ok ? 0 : 1;
}
