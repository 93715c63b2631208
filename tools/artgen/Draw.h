#pragma once
// Drawing helpers for the picture generator: colours, a cairo canvas that
// saves as a straight-alpha PNG, shape paths and text through the engine's
// text layout.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace stage {
class Image;
}

namespace artgen {

struct Rgb {
    double r = 1, g = 1, b = 1;
    static Rgb hex(uint32_t v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
    // h in degrees, s and v 0..1.
    static Rgb hsv(double h, double s, double v);
    Rgb mix(const Rgb& o, double t) const { return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t}; }
    Rgb lighter(double t) const { return mix({1, 1, 1}, t); }
    Rgb darker(double t) const { return mix({0, 0, 0}, t); }
    double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

// A stable hash of a name (FNV-1a), so colours never change between runs.
uint32_t hashName(const std::string& s);
// A small deterministic generator for scattered details.
struct Rand {
    uint32_t state;
    explicit Rand(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double unit() { return (next() & 0xffffff) / double(0x1000000); }
    double range(double a, double b) { return a + (b - a) * unit(); }
};

// An ARGB32 cairo surface of w x h pixels, y down, (0, 0) the top-left.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    bool ok() const { return cr_ != nullptr; }

    // Text centred on (cx, cy), shrunk until it fits maxW x maxH (wrapping at
    // spaces when it helps). False when nothing could be drawn.
    bool text(const std::string& s, double cx, double cy, double maxW, double maxH, double size, const Rgb& fill,
              double outline = 0, const Rgb& outlineColor = {0, 0, 0});
    // Straight RGBA pixels, rows from the top.
    bool toImage(stage::Image& out) const;
    // Draws another canvas with its top-left at (x, y), turned 90 degrees
    // clockwise when `rotated` (the way atlases store turned regions).
    void blit(const Canvas& src, double x, double y, bool rotated = false);

private:
    int w_, h_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

// ---- paths and fills (all on the canvas's cairo context)
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A star of `points` tips, the first pointing up.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5);
void setColor(cairo_t* cr, const Rgb& c, double a = 1);
void fill(cairo_t* cr, const Rgb& c, double a = 1);
void fillPreserve(cairo_t* cr, const Rgb& c, double a = 1);
void stroke(cairo_t* cr, const Rgb& c, double width, double a = 1);
void strokePreserve(cairo_t* cr, const Rgb& c, double width, double a = 1);
// Fills the current path with a top-to-bottom gradient between y0 and y1.
void fillVertical(cairo_t* cr, const Rgb& top, const Rgb& bottom, double y0, double y1, double a = 1);
// Fills the current path with a radial gradient (alpha from a0 at the centre to a1 at r).
void fillRadial(cairo_t* cr, double cx, double cy, double r, const Rgb& inner, const Rgb& outer, double a0 = 1,
                double a1 = 1);
void line(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgb& c, double width, double a = 1);
// The outline width of a picture of w x h: 3 % of its short side, at least 1.5.
inline double outlineWidth(double w, double h) { return std::max(1.5, std::min(w, h) * 0.03); }
// Fills the current path and outlines it in a darker shade of the same colour.
void fillOutlined(cairo_t* cr, const Rgb& c, double width, double darken = 0.35);
// A soft glossy highlight in the upper part of a w x h box at (x, y).
void gloss(cairo_t* cr, double x, double y, double w, double h, double a = 0.35);

}  // namespace artgen
