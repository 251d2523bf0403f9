#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The cairo reference's target: an ARGB32 surface over pixels of its own and a context on it,
// anti-aliased, drawing lines one pixel wide.
struct CairoCanvas
{
    CairoCanvas(int width, int height) : pixels(size_t(width) * size_t(height))
    {
        surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, width, height,
            width * 4);
        cr = cairo_create(surface);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
        cairo_set_line_width(cr, 1.0);
    }
    ~CairoCanvas()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    std::vector<uint32_t> pixels;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};
