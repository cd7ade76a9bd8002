// SPDX-License-Identifier: MIT
// librsvg loaded at run time, and the functions the rendering calls found in it.
#include "render/renderer_library.h"

#include <dlfcn.h>

namespace curvfit {
namespace {

// Finds the function named in the library or the libraries it loaded; false when it is not
// there.
template <typename Function>
bool find(void* library, const char* name, Function& function) {
    void* found = dlsym(library, name);
    function = reinterpret_cast<Function>(found);
    return found != nullptr;
}

std::string loader_error() {
    const char* error = dlerror();
    return error != nullptr ? error : "the dynamic loader gives no reason";
}

// Loads the library and every function; false with the reason when one is missing.
bool load(renderer_functions& f, std::string& reason) {
    // Found by the system's search for shared libraries; never unloaded.
    void* library = dlopen(RENDERER_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        reason = loader_error();
        return false;
    }
    const bool found =
        find(library, "rsvg_handle_new_from_data", f.handle_new_from_data) &&
        find(library, "rsvg_handle_set_dpi", f.handle_set_dpi) &&
        find(library, "rsvg_handle_get_intrinsic_size_in_pixels",
             f.handle_get_intrinsic_size_in_pixels) &&
        find(library, "rsvg_handle_get_intrinsic_dimensions", f.handle_get_intrinsic_dimensions) &&
        find(library, "rsvg_handle_render_document", f.handle_render_document) &&
        find(library, "g_object_unref", f.object_unref) &&
        find(library, "g_error_free", f.error_free) &&
        find(library, "cairo_image_surface_create", f.image_surface_create) &&
        find(library, "cairo_pdf_surface_create_for_stream", f.pdf_surface_create_for_stream) &&
        find(library, "cairo_pdf_surface_set_metadata", f.pdf_surface_set_metadata) &&
        find(library, "cairo_surface_write_to_png_stream", f.surface_write_to_png_stream) &&
        find(library, "cairo_surface_flush", f.surface_flush) &&
        find(library, "cairo_surface_finish", f.surface_finish) &&
        find(library, "cairo_surface_status", f.surface_status) &&
        find(library, "cairo_surface_destroy", f.surface_destroy) &&
        find(library, "cairo_create", f.create) && find(library, "cairo_scale", f.scale) &&
        find(library, "cairo_show_page", f.show_page) &&
        find(library, "cairo_destroy", f.destroy) &&
        find(library, "cairo_status_to_string", f.status_to_string);
    if (!found) reason = loader_error();
    return found;
}

}  // namespace

const renderer_functions* renderer_library(std::string& reason) {
    static renderer_functions functions{};
    static std::string failure;
    static const bool loaded = load(functions, failure);
    if (!loaded) {
        reason = failure;
        return nullptr;
    }
    return &functions;
}

}  // namespace curvfit
