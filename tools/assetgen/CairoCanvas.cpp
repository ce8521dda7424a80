/*
 * Moves pixels between Image, which stores premultiplied R,G,B,A bytes, and cairo's ARGB32
 * surfaces, which store each pixel as one native 32-bit word with alpha in the top byte.
 * CairoCanvas owns a surface and its drawing context for its whole lifetime. Callers draw through
 * cr() and then copy the result out with toImage, or paint other Images onto it with paintImage.
 * renderSvg parses SVG text with librsvg, renders it into a fresh canvas and returns the pixels,
 * or returns an empty Image with error set.
 */
#include "CairoCanvas.h"

#include <librsvg/rsvg.h>

#include <cstring>

namespace assetgen {
namespace {

cairo_surface_t* surfaceFromImage(const Image& image)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width(), image.height());
    // Direct writes to a cairo surface's memory must come after a flush and be followed by
    // mark_dirty, so cairo neither overwrites them nor keeps stale data.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height(); ++y) {
        // Rows are stride bytes apart, which can exceed width * 4, so each row is addressed on its
        // own.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < image.width(); ++x) {
            const uint8_t* p = image.pixel(x, y);
            // Both sides are premultiplied, so the bytes are only rearranged into the word, never
            // rescaled.
            row[x] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

CairoCanvas::CairoCanvas(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr_(cairo_create(surface_))
{}

CairoCanvas::~CairoCanvas()
{
    // Destroyed in reverse order of creation: the context first, then the surface it draws on.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

Image CairoCanvas::toImage()
{
    // Flushing makes all pending drawing land in memory before the bytes are read.
    cairo_surface_flush(surface_);
    int w = cairo_image_surface_get_width(surface_), h = cairo_image_surface_get_height(surface_);
    Image out(w, h);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t v = row[x];
            uint8_t* p = out.pixel(x, y);
            p[0] = static_cast<uint8_t>(v >> 16);
            p[1] = static_cast<uint8_t>(v >> 8);
            p[2] = static_cast<uint8_t>(v);
            p[3] = static_cast<uint8_t>(v >> 24);
        }
    }
    return out;
}

void CairoCanvas::paintImage(const Image& image, double x, double y, double alpha)
{
    cairo_surface_t* s = surfaceFromImage(image);
    cairo_set_source_surface(cr_, s, x, y);
    cairo_paint_with_alpha(cr_, alpha);
    // The context holds its own reference to its source surface, so dropping ours right after
    // painting is fine.
    cairo_surface_destroy(s);
}

Image renderSvg(const std::string& svgText, int width, int height, const ViewRect& viewport, std::string& error)
{
    GError* gerror = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()), svgText.size(), &gerror);
    if (!handle) {
        // Failure can come without a GError, hence the fallback text.
        error = gerror ? gerror->message : "unreadable SVG";
        if (gerror) g_error_free(gerror);
        return {};
    }
    CairoCanvas canvas(width, height);
    // The SVG document is scaled to fill this pixel rectangle of the canvas.
    RsvgRectangle vp{viewport.x, viewport.y, viewport.w, viewport.h};
    bool ok = rsvg_handle_render_document(handle, canvas.cr(), &vp, &gerror);
    // The handle is released before the result is checked, so it is freed on both paths.
    g_object_unref(handle);
    if (!ok) {
        error = gerror ? gerror->message : "SVG render failed";
        if (gerror) g_error_free(gerror);
        return {};
    }
    return canvas.toImage();
}

}  // namespace assetgen
