// SPDX-License-Identifier: MIT
// The picture's SVG rendered by librsvg onto cairo's image surface (PNG) or PDF surface.
#include <cassert>
#include <cmath>
#include <memory>
#include <new>

#include "render/png_resolution.h"
#include "render/renderer_library.h"
#include "render/svg_rendering.h"
#include "render/svg_title.h"

namespace curvfit {
namespace {

// The widest or tallest image cairo's image surface holds, in pixels.
constexpr double LARGEST_IMAGE_SIDE = 32767;
// The resolution librsvg converts absolute lengths (mm, pt) at: CSS's pixels.
constexpr double CSS_PIXELS_PER_INCH = 96;

// Each object made by the library, released by it.
struct handle_release {
    const renderer_functions* f;
    void operator()(RsvgHandle* handle) const {
        f->object_unref(handle);
    }
};
struct surface_release {
    const renderer_functions* f;
    void operator()(cairo_surface_t* surface) const {
        f->surface_destroy(surface);
    }
};
struct context_release {
    const renderer_functions* f;
    void operator()(cairo_t* context) const {
        f->destroy(context);
    }
};
using handle_holder = std::unique_ptr<RsvgHandle, handle_release>;
using surface_holder = std::unique_ptr<cairo_surface_t, surface_release>;
using context_holder = std::unique_ptr<cairo_t, context_release>;

// cairo's writer for a stream: the file's bytes appended to the string it is given.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    try {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
}

// A GLib error's message, the error then freed.
std::string error_text(const renderer_functions& f, GError* error) {
    if (error == nullptr) return "librsvg gives no reason";
    std::string text = error->message;
    f.error_free(error);
    return text;
}

// The size of the SVG's viewBox: false, nothing written, when it has none.
bool view_box_size(const renderer_functions& f, RsvgHandle* handle, double& width, double& height) {
    gboolean has_width = FALSE;
    gboolean has_height = FALSE;
    gboolean has_view_box = FALSE;
    RsvgLength given_width{};
    RsvgLength given_height{};
    RsvgRectangle view_box{};
    f.handle_get_intrinsic_dimensions(handle, &has_width, &given_width, &has_height, &given_height,
                                      &has_view_box, &view_box);
    if (!has_view_box || !(view_box.width > 0) || !(view_box.height > 0)) return false;
    width = view_box.width;
    height = view_box.height;
    return true;
}

// The SVG's size in CSS pixels: its width and height, or else its viewBox's.
bool svg_size(const renderer_functions& f, RsvgHandle* handle, double& width, double& height) {
    if (f.handle_get_intrinsic_size_in_pixels(handle, &width, &height) && width > 0 && height > 0) {
        return true;
    }
    return view_box_size(f, handle, width, height);
}

// Draws the whole document into the context over a viewport of the size given; the reason
// when it cannot.
std::string draw(const renderer_functions& f, RsvgHandle* handle, cairo_t* context, double width,
                 double height) {
    const RsvgRectangle viewport{0, 0, width, height};
    GError* error = nullptr;
    if (f.handle_render_document(handle, context, &viewport, &error)) return {};
    return error_text(f, error);
}

// The surface's state: empty when it is sound.
std::string surface_problem(const renderer_functions& f, cairo_surface_t* surface) {
    const cairo_status_t status = f.surface_status(surface);
    return status == CAIRO_STATUS_SUCCESS ? std::string() : f.status_to_string(status);
}

rendered_picture render_png(const renderer_functions& f, RsvgHandle* handle, double width,
                            double height) {
    rendered_picture result;
    // Whole pixels nearest the size (a picture in millimetres seldom is a whole number of
    // them), the picture stretched to fill them: no half-covered last column or row.
    const double pixels_wide = std::fmax(1.0, std::round(width * PNG_SCALE));
    const double pixels_high = std::fmax(1.0, std::round(height * PNG_SCALE));
    if (pixels_wide > LARGEST_IMAGE_SIDE || pixels_high > LARGEST_IMAGE_SIDE) {
        result.reason = "the picture is too large for a PNG";
        return result;
    }
    const surface_holder surface{
        f.image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(pixels_wide),
                               static_cast<int>(pixels_high)),
        {&f}};
    {
        // Drawn over a viewport of the viewBox's own shape, which then fills it edge to edge,
        // though the size in millimetres has another by a fraction of a pixel.
        double drawn_wide = width;
        double drawn_high = height;
        view_box_size(f, handle, drawn_wide, drawn_high);
        const context_holder context{f.create(surface.get()), {&f}};
        f.scale(context.get(), pixels_wide / drawn_wide, pixels_high / drawn_high);
        result.reason = draw(f, handle, context.get(), drawn_wide, drawn_high);
    }
    if (result.reason.empty()) {
        f.surface_flush(surface.get());
        result.reason = surface_problem(f, surface.get());
    }
    if (!result.reason.empty()) return result;
    const cairo_status_t written =
        f.surface_write_to_png_stream(surface.get(), append_bytes, &result.bytes);
    if (written != CAIRO_STATUS_SUCCESS) {
        result.reason = f.status_to_string(written);
        return result;
    }
    result.rendered = record_png_resolution(result.bytes, CSS_PIXELS_PER_INCH * pixels_wide / width,
                                            CSS_PIXELS_PER_INCH * pixels_high / height);
    if (!result.rendered) result.reason = "cairo wrote no PNG header";
    return result;
}

rendered_picture render_pdf(const renderer_functions& f, RsvgHandle* handle, double width,
                            double height, const std::string& title) {
    rendered_picture result;
    const surface_holder surface{
        f.pdf_surface_create_for_stream(append_bytes, &result.bytes, width * PDF_POINTS_PER_PIXEL,
                                        height * PDF_POINTS_PER_PIXEL),
        {&f}};
    // Without a creation date the same picture gives the same bytes at any time.
    f.pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, "");
    // The picture's title, which the SVG gives screen readers, is the document's.
    if (!title.empty()) {
        f.pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    }
    {
        const context_holder context{f.create(surface.get()), {&f}};
        f.scale(context.get(), PDF_POINTS_PER_PIXEL, PDF_POINTS_PER_PIXEL);
        result.reason = draw(f, handle, context.get(), width, height);
        if (result.reason.empty()) f.show_page(context.get());
    }
    if (!result.reason.empty()) return result;
    // Finishing writes the rest of the file through append_bytes.
    f.surface_finish(surface.get());
    result.reason = surface_problem(f, surface.get());
    result.rendered = result.reason.empty();
    return result;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define CURVFIT_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CURVFIT_LEAK_CHECKED 1
#endif
#endif
#ifdef CURVFIT_LEAK_CHECKED
// The address sanitizer builds check for leaks at the end of the run: fontconfig, which
// librsvg's text layout loads, keeps its configuration and font lists to the end of the
// process by design, and is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
// Without the list of suppressions used on standard error, where the run's messages go.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

bool renderer_built_in() {
    return true;
}

rendered_picture render_svg(std::string_view svg, picture_format format) {
    assert(format != picture_format::svg);
    rendered_picture result;
    const renderer_functions* f = renderer_library(result.reason);
    if (f == nullptr) return result;
    GError* error = nullptr;
    // No base file: the picture is self-contained, so nothing outside it is ever read.
    const handle_holder handle{
        f->handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error),
        {f}};
    if (handle == nullptr) {
        result.reason = error_text(*f, error);
        return result;
    }
    f->handle_set_dpi(handle.get(), CSS_PIXELS_PER_INCH);
    double width = 0;
    double height = 0;
    if (!svg_size(*f, handle.get(), width, height)) {
        result.reason = "the picture gives no size";
        return result;
    }
    return format == picture_format::pdf
               ? render_pdf(*f, handle.get(), width, height, svg_title(svg))
               : render_png(*f, handle.get(), width, height);
}

}  // namespace curvfit
