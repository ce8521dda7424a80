#pragma once
// A drawing surface (cairo, premultiplied ARGB) that hands its pixels back
// as an Image, plus the SVG renderer built on it.
#include <cairo.h>

#include <string>

#include "Image.h"

namespace assetgen {

class CairoCanvas {
public:
    CairoCanvas(int width, int height);
    ~CairoCanvas();
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    cairo_t* cr() { return cr_; }
    Image toImage();
    // Paints `image` with its top-left at (x, y) in the current transform.
    void paintImage(const Image& image, double x, double y, double alpha = 1.0);

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

struct ViewRect {
    double x = 0, y = 0, w = 0, h = 0;
};

// Renders SVG text so its document fills `viewport` of a width x height image.
// Returns an empty image and sets `error` when the SVG cannot be read.
Image renderSvg(const std::string& svgText, int width, int height, const ViewRect& viewport, std::string& error);

}  // namespace assetgen
