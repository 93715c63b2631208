/*
 * Draws pictures with cairo. Canvas owns one surface and the context that draws on it; the free
 * functions take such a context and either add a shape to its current path or paint the path
 * already there, so the shape call comes first and the fill or stroke after it. The preserving
 * variants keep the path for another pass, the plain ones use it up. Text bypasses the context and
 * goes to the surface through the engine's renderer, and toImage converts the finished pixels to
 * straight RGBA.
 */
#include "artgen/Draw.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "stage/base/Geometry.h"
#include "stage/render/Image.h"
#include "stage/render/RenderContext.h"
#include "stage/render/TextLayout.h"

namespace artgen {

// With h = 120 and s = v = 1, h becomes 2, so i = 2, f = 0, p = 0 and t = 0, and case 2 returns
// pure green {0, 1, 0}.
Rgb Rgb::hsv(double h, double s, double v) {
    // fmod keeps the sign of its input, so 360 is added and the remainder taken again: -30 becomes
    // 330, then 5.5, which falls in the last sector.
    h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
    const int i = static_cast<int>(h);
    const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;
    // Bytes are read as unsigned, so non-ASCII names hash alike whether plain char is signed or
    // not. The product wraps at 32 bits by definition.
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// ---------------------------------------------------------------- canvas

Canvas::Canvas(int width, int height) : w_(std::max(1, width)), h_(std::max(1, height)) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w_, h_);
    // cairo returns a surface in an error state rather than null, so the status has to be asked.
    // After a failure both pointers are null, and text, toImage and blit give up at once.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        return;
    }
    cr_ = cairo_create(surface_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

bool Canvas::text(const std::string& s, double cx, double cy, double maxW, double maxH, double size, const Rgb& fillC,
                  double outline, const Rgb& outlineColor) {
    if (!cr_ || s.empty() || maxW < 4 || maxH < 4) return false;
    stage::TextLayout layout;
    double fontSize = size;
    bool fits = false;
    // Each try is 10 % smaller. From 40 the loop can go down to about 6.004 in 19 tries; from 100
    // the 24-try limit ends it at about 8.9. A start below 6 is never tried.
    for (int i = 0; i < 24 && fontSize >= 6; ++i) {
        // First on one line; wrap at spaces only when one line is too wide.
        layout.layout(s, ARTGEN_FONT, static_cast<float>(fontSize), 0, stage::TextHAlignment::CENTER, false);
        stage::Size sz = layout.getSize();
        // The outline takes room on both sides, so the usable width is maxW - 2 * outline. Text
        // without a space stays on one line and can only shrink.
        if (sz.width > maxW - 2 * outline && s.find(' ') != std::string::npos) {
            layout.layout(s, ARTGEN_FONT, static_cast<float>(fontSize), static_cast<float>(maxW - 2 * outline),
                          stage::TextHAlignment::CENTER, false);
            sz = layout.getSize();
        }
        // Never break inside a word: every word must fit a line on its own.
        bool wordsFit = true;
        size_t start = 0;
        while (wordsFit && start <= s.size()) {
            size_t end = s.find_first_of(" \n", start);
            if (end == std::string::npos) end = s.size();
            // Two separators in a row give an empty word, which is skipped. After the last word
            // start passes s.size() and ends the loop.
            if (end > start)
                wordsFit = stage::TextLayout::measure(layout.getFace(), static_cast<float>(fontSize),
                                                      s.substr(start, end - start)) <= maxW - 2 * outline;
            start = end + 1;
        }
        if (wordsFit && sz.width <= maxW - 2 * outline && sz.height <= maxH) {
            fits = true;
            break;
        }
        fontSize *= 0.9;
    }
    if (!fits || !layout.getFace()) return false;
    // Finishes cairo's pending drawing before something other than cr_ works on the surface.
    cairo_surface_flush(surface_);
    {
        // The engine's renderer draws y-up; the world here is the canvas, one unit a pixel.
        stage::RenderContext ctx(surface_, stage::Rect(0, 0, static_cast<float>(w_), static_cast<float>(h_)));
        const stage::Size sz = layout.getSize();
        // The y flip, with numbers: on a canvas 100 high, cy = 30 and text 20 high give 100 - 30 -
        // 10 = 60. The text covers 60 to 80 from the bottom, which is 20 to 40 from the top,
        // centred on 30.
        const stage::Vec2 origin(static_cast<float>(cx - sz.width / 2), static_cast<float>(h_ - cy - sz.height / 2));
        const stage::Color4F color(static_cast<float>(fillC.r), static_cast<float>(fillC.g),
                                   static_cast<float>(fillC.b), 1);
        const stage::Color4F ocolor(static_cast<float>(outlineColor.r), static_cast<float>(outlineColor.g),
                                    static_cast<float>(outlineColor.b), 1);
        ctx.drawText(stage::AffineTransform::identity(), layout, origin, color, static_cast<float>(outline), ocolor);
    }
    // Tells cairo that the pixels changed behind its back. It comes after the block, when the
    // render context is already gone.
    cairo_surface_mark_dirty(surface_);
    return true;
}

bool Canvas::toImage(stage::Image& out) const {
    if (!surface_) return false;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<uint8_t> rgba(static_cast<size_t>(w_) * h_ * 4);
    for (int y = 0; y < h_; ++y) {
        // Rows may be padded, so they are found by stride and not by width. Each pixel is a
        // native-endian 32-bit word, so the shifts below hold for either byte order.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w_; ++x) {
            const uint32_t p = row[x];
            const unsigned a = p >> 24;
            unsigned r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // The surface stores colour multiplied by alpha; zero alpha would divide by zero. For
            // a = 128 and r = 64 the result is (16320 + 64) / 128 = 128.
            if (a == 0) {
                r = g = b = 0;
            } else if (a < 255) {
                // Straight alpha, rounded.
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            uint8_t* o = &rgba[(static_cast<size_t>(y) * w_ + x) * 4];
            o[0] = static_cast<uint8_t>(r);
            o[1] = static_cast<uint8_t>(g);
            o[2] = static_cast<uint8_t>(b);
            o[3] = static_cast<uint8_t>(a);
        }
    }
    return out.initWithRawData(rgba.data(), w_, h_, false);
}

void Canvas::blit(const Canvas& src, double x, double y, bool rotated) {
    if (!cr_ || !src.surface_) return;
    cairo_surface_flush(src.surface_);
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    // The quarter turn alone would put the picture left of x, so it is first moved right by the
    // source height. A 10 x 4 source then covers 4 x 10, its top-left corner landing at (4, 0).
    if (rotated) {
        // Stored turned 90 degrees clockwise: the upright top edge becomes the right edge.
        cairo_translate(cr_, src.h_, 0);
        cairo_rotate(cr_, M_PI / 2);
    }
    cairo_set_source_surface(cr_, src.surface_, 0, 0);
    cairo_rectangle(cr_, 0, 0, src.w_, src.h_);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

// ---------------------------------------------------------------- shapes

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so that arcs cannot overlap: a 20 x 10 box with r =
    // 8 gets 5.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Without a new sub-path, cairo_arc would draw a line from the current point to the first
    // corner. The straight sides come from that same joining between the arcs.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, std::max(0.0, r), 0, 2 * M_PI);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A zero scale cannot be inverted and would put the context into an error state. No path is
    // added in this case.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // Restoring brings back the old scale but keeps the path, so a later stroke has an even width.
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // With y down, -90 degrees points up. Five points give ten corners 36 degrees apart, outer
        // and inner in turn.
        const double a = -M_PI / 2 + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        const double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

void setColor(cairo_t* cr, const Rgb& c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void fill(cairo_t* cr, const Rgb& c, double a) {
    setColor(cr, c, a);
    cairo_fill(cr);
}

void fillPreserve(cairo_t* cr, const Rgb& c, double a) {
    setColor(cr, c, a);
    cairo_fill_preserve(cr);
}

void stroke(cairo_t* cr, const Rgb& c, double width, double a) {
    setColor(cr, c, a);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void strokePreserve(cairo_t* cr, const Rgb& c, double width, double a) {
    setColor(cr, c, a);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

void fillVertical(cairo_t* cr, const Rgb& top, const Rgb& bottom, double y0, double y1, double a) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern while it is the source, so this only
    // drops ours.
    cairo_pattern_destroy(p);
}

void fillRadial(cairo_t* cr, double cx, double cy, double r, const Rgb& inner, const Rgb& outer, double a0, double a1) {
    // The radius is kept at 0.5 or more so that the two gradient circles never coincide.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(0.5, r));
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, a0);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, a1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgb& c, double width, double a) {
    // Drops any pending path, which the shape functions above would instead extend.
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    stroke(cr, c, width, a);
}

void gloss(cairo_t* cr, double x, double y, double w, double h, double a) {
    cairo_save(cr);
    // The ellipse reaches from 0.14 to 0.46 of the height, the same span as the gradient, so the
    // white fades out exactly at its lower edge.
    ellipse(cr, x + w * 0.5, y + h * 0.3, w * 0.36, h * 0.16);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + h * 0.14, 0, y + h * 0.46);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, a);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void fillOutlined(cairo_t* cr, const Rgb& c, double width, double darken) {
    // The stroke is centred on the path and goes on top, so it hides half its width of the fill
    // and extends the other half outside the shape.
    fillPreserve(cr, c);
    stroke(cr, c.darker(darken), width);
}

}  // namespace artgen
