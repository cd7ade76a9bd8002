// SPDX-License-Identifier: MIT
// librsvg, with the cairo and GLib it brings, loaded when a PNG or PDF is first asked for:
// a program that writes SVG never loads it, and starts as fast as one without it.
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <string>

namespace curvfit {

// The shared library loaded, by its name on the system (its SONAME); cairo and GLib come
// with it, as it links them.
inline constexpr const char* RENDERER_LIBRARY_FILE = "librsvg-2.so.2";

// The functions the rendering calls, each of the type its header declares, named without
// the library's prefix (rsvg_, g_, cairo_).
struct renderer_functions {
    decltype(&rsvg_handle_new_from_data) handle_new_from_data;
    decltype(&rsvg_handle_set_dpi) handle_set_dpi;
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) handle_get_intrinsic_size_in_pixels;
    decltype(&rsvg_handle_get_intrinsic_dimensions) handle_get_intrinsic_dimensions;
    decltype(&rsvg_handle_render_document) handle_render_document;
    decltype(&g_object_unref) object_unref;
    decltype(&g_error_free) error_free;
    decltype(&cairo_image_surface_create) image_surface_create;
    decltype(&cairo_pdf_surface_create_for_stream) pdf_surface_create_for_stream;
    decltype(&cairo_pdf_surface_set_metadata) pdf_surface_set_metadata;
    decltype(&cairo_surface_write_to_png_stream) surface_write_to_png_stream;
    decltype(&cairo_surface_flush) surface_flush;
    decltype(&cairo_surface_finish) surface_finish;
    decltype(&cairo_surface_status) surface_status;
    decltype(&cairo_surface_destroy) surface_destroy;
    decltype(&cairo_create) create;
    decltype(&cairo_scale) scale;
    decltype(&cairo_show_page) show_page;
    decltype(&cairo_destroy) destroy;
    decltype(&cairo_status_to_string) status_to_string;
};

// The functions, loaded at the first call and kept for the rest of the run; null, with the
// loader's words for why in reason, when the library or one of the functions is not there
// (librsvg older than 2.52, or not installed).
const renderer_functions* renderer_library(std::string& reason);

}  // namespace curvfit
