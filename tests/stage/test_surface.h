#pragma once
// Premultiplied ARGB32 pictures for the painters' tests, which draw the same
// thing with cairo to compare.
#include <cairo.h>

#include <cstdint>
#include <functional>

namespace pixeltest {

// Premultiplied ARGB, channels from straight values.
inline uint32_t premultiplied(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

struct Surface {
    cairo_surface_t* s;
    Surface(int w, int h) : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
    ~Surface() { cairo_surface_destroy(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    uint32_t* pixels() const { return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s)); }
    int stride() const { return cairo_image_surface_get_stride(s) / 4; }
    int width() const { return cairo_image_surface_get_width(s); }
    int height() const { return cairo_image_surface_get_height(s); }
    // Every pixel from at(x, y).
    void fill(const std::function<uint32_t(int, int)>& at) {
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) pixels()[y * stride() + x] = at(x, y);
        cairo_surface_mark_dirty(s);
    }
};

}  // namespace pixeltest
