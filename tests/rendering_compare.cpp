// SPDX-License-Identifier: MIT
// Compares curvfit-plot's own PNG of a picture with a browser's rendering of the same SVG:
// the same size, the panels' and boxes' frames where both draw them, every mark of each
// colour near a mark of that colour in the other, and no mark outside the panels and boxes.
// Usage: rendering_compare OURS.png BROWSER.png, both PNG_SCALE pixels per pixel of the SVG,
// decoded by cairo's own PNG reader; rendering_compare --scale prints PNG_SCALE, for the
// browser's device scale factor.
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "picture/picture_layout.h"
#include "render/svg_rendering.h"

namespace {

using curvfit::picture_box;

struct image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row after row
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

bool load(const char* name, image& out) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(name);
    const bool loaded = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (loaded) {
        out.width = cairo_image_surface_get_width(surface);
        out.height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < out.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
            out.pixels.insert(out.pixels.end(), row, row + out.width);
        }
    }
    cairo_surface_destroy(surface);
    return loaded;
}

struct colour {
    int r, g, b;
};

colour parse_colour(std::string_view hex) {
    const auto part = [&](std::size_t i) {
        return std::stoi(std::string(hex.substr(i, 2)), nullptr, 16);
    };
    return {part(1), part(3), part(5)};
}

// Close to the colour: its own pixels, not the paler edges that blend it with white. Both
// pictures are opaque, so the premultiplied channels are the colour's.
bool near(std::uint32_t pixel, colour c, int tolerance) {
    const int dr = static_cast<int>((pixel >> 16) & 0xff) - c.r;
    const int dg = static_cast<int>((pixel >> 8) & 0xff) - c.g;
    const int db = static_cast<int>(pixel & 0xff) - c.b;
    return dr * dr + dg * dg + db * db <= tolerance * tolerance;
}

picture_box scaled(picture_box box, int scale) {
    return {box.left * scale, box.top * scale, box.width * scale, box.height * scale};
}

bool inside(const picture_box& box, int x, int y, int margin) {
    return x >= box.left - margin && x < box.left + box.width + margin && y >= box.top - margin &&
           y < box.top + box.height + margin;
}

// Whether a pixel of the colour lies within radius of (x, y).
bool colour_within(const image& img, int x, int y, colour c, int radius) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = x + dx;
            const int py = y + dy;
            if (px >= 0 && py >= 0 && px < img.width && py < img.height &&
                near(img.at(px, py), c, 30)) {
                return true;
            }
        }
    }
    return false;
}

// How many pixels of the colour one image has, and how many of them have none of that colour
// near them in the other.
struct mark_match {
    long count = 0;
    long unmatched = 0;
};

mark_match match_marks(const image& one, const image& other, colour c, int radius) {
    mark_match result;
    for (int y = 0; y < one.height; ++y) {
        for (int x = 0; x < one.width; ++x) {
            if (!near(one.at(x, y), c, 30)) continue;
            ++result.count;
            result.unmatched += !colour_within(other, x, y, c, radius);
        }
    }
    return result;
}

// The frame's samples along the four edges of a box, every few pixels: how many show the
// frame's colour in both images (within a pixel of the edge) and how many in only one.
struct frame_match {
    long both = 0;
    long one_only = 0;
};

void match_frame(const image& a, const image& b, const picture_box& box, int scale,
                 frame_match& result) {
    const colour frame = parse_colour(curvfit::FRAME_COLOUR);
    const auto dark_near = [&](const image& img, int x, int y, bool vertical_edge) {
        for (int d = -scale; d <= scale; ++d) {
            const int px = vertical_edge ? x + d : x;
            const int py = vertical_edge ? y : y + d;
            if (near(img.at(px, py), frame, 40)) return true;
        }
        return false;
    };
    const auto sample = [&](int x, int y, bool vertical_edge) {
        const bool in_a = dark_near(a, x, y, vertical_edge);
        const bool in_b = dark_near(b, x, y, vertical_edge);
        result.both += in_a && in_b;
        result.one_only += in_a != in_b;
    };
    const int right = box.left + box.width;
    const int bottom = box.top + box.height;
    for (int x = box.left + 4 * scale; x < right - 4 * scale; x += 3 * scale) {
        sample(x, box.top, false);
        sample(x, bottom, false);
    }
    for (int y = box.top + 4 * scale; y < bottom - 4 * scale; y += 3 * scale) {
        sample(box.left, y, true);
        sample(right, y, true);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace curvfit;
    if (argc == 2 && std::string_view(argv[1]) == "--scale") {
        std::printf("%d\n", PNG_SCALE);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: rendering_compare OURS.png BROWSER.png | --scale\n");
        return 2;
    }
    const int scale = PNG_SCALE;
    image ours;
    image browser;
    if (!load(argv[1], ours) || !load(argv[2], browser)) {
        std::fprintf(stderr, "%s or %s: not a PNG cairo reads\n", argv[1], argv[2]);
        return 1;
    }
    if (ours.width != PICTURE_WIDTH * scale || ours.height != PICTURE_HEIGHT * scale ||
        browser.width != ours.width || browser.height != ours.height) {
        std::fprintf(stderr, "sizes differ: %dx%d and %dx%d, the picture %dx%d at %d\n", ours.width,
                     ours.height, browser.width, browser.height, PICTURE_WIDTH, PICTURE_HEIGHT,
                     scale);
        return 1;
    }
    bool ok = true;
    frame_match frames;
    const picture_box boxes[] = {MAIN_PANEL, RESIDUAL_PANEL, LEGEND_BOX, FIGURES_BOX};
    for (const picture_box& box : boxes)
        match_frame(ours, browser, scaled(box, scale), scale, frames);
    std::printf("%s: frame samples %ld in both, %ld in one only\n", argv[1], frames.both,
                frames.one_only);
    // A mark drawn over the frame may hide it in one rendering and not quite in the other.
    ok = ok && frames.both > 0 && frames.one_only * 50 <= frames.both;

    const std::string_view mark_colours[] = {CURVE_COLOUR, POINT_COLOUR, FITTED_COLOUR,
                                             REFERENCE_COLOUR};
    for (std::string_view hex : mark_colours) {
        const colour c = parse_colour(hex);
        // Anti-aliasing and dash ends differ by a pixel or two of the SVG between renderers.
        const mark_match there = match_marks(ours, browser, c, 2 * scale);
        const mark_match back = match_marks(browser, ours, c, 2 * scale);
        std::printf(
            "  %.*s: %ld pixels, %ld away from the browser's; the browser's %ld, %ld away\n",
            static_cast<int>(hex.size()), hex.data(), there.count, there.unmatched, back.count,
            back.unmatched);
        ok = ok && there.unmatched * 100 <= there.count && back.unmatched * 100 <= back.count;
        // Both draw about as much of each mark.
        ok = ok && there.count * 10 >= back.count * 9 && back.count * 10 >= there.count * 9;
    }
    long outside = 0;
    for (int y = 0; y < ours.height; ++y) {
        for (int x = 0; x < ours.width; ++x) {
            bool in_a_box = false;
            for (const picture_box& box : boxes) {
                in_a_box = in_a_box || inside(scaled(box, scale), x, y, scale);
            }
            if (in_a_box) continue;
            for (std::string_view hex : mark_colours)
                outside += near(ours.at(x, y), parse_colour(hex), 30);
        }
    }
    std::printf("  %ld mark pixels outside the panels and boxes\n", outside);
    ok = ok && outside == 0;
    if (!ok) std::fprintf(stderr, "%s: not the browser's rendering of the picture\n", argv[1]);
    return ok ? 0 : 1;
}
