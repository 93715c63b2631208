// The night between two days: moon, sun, stars and the hills with the
// restaurant. Drawn in light greys with soft shading, because the night's
// animation tints each part with the colour of the hour.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "artgen/Paint.h"

namespace artgen {
namespace {

const Rgb kLight = Rgb::hex(0xffffff);
const Rgb kShade = Rgb::hex(0xd9d9d9);

void moon(cairo_t* cr, double cx, double cy, double r) {
    // A crescent: the disc with a second disc taken out of it.
    cairo_push_group(cr);
    circle(cr, cx, cy, r);
    fill(cr, kLight);
    circle(cr, cx - r * 0.3, cy - r * 0.2, r * 0.22);
    fill(cr, kShade, 0.6);
    circle(cr, cx + r * 0.15, cy + r * 0.35, r * 0.14);
    fill(cr, kShade, 0.6);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    circle(cr, cx + r * 0.55, cy - r * 0.35, r * 0.78);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void sun(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.72, cy + std::sin(a) * r * 0.72);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.98, cy + std::sin(a) * r * 0.98);
    }
    stroke(cr, kLight, std::max(2.0, r * 0.1));
    circle(cr, cx, cy, r * 0.58);
    fill(cr, kLight);
    circle(cr, cx - r * 0.18, cy - r * 0.18, r * 0.25);
    fill(cr, kShade, 0.35);
}

void hills(cairo_t* cr, double w, double h) {
    // Rolling hills along the bottom, the restaurant's roof and chimney on one.
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, h * 0.45);
    const int bumps = 7;
    for (int i = 0; i < bumps; ++i) {
        const double x0 = w * i / bumps, x1 = w * (i + 1) / bumps;
        const double top = h * (i % 2 ? 0.15 : 0.35);
        cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, top, x0 + (x1 - x0) * 0.7, top, x1, h * 0.45);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    fill(cr, kShade);
    const double hx = w * 0.5, hw = h * 0.9, hb = h * 0.7;
    cairo_rectangle(cr, hx - hw / 2, hb - hw * 0.45, hw, hw * 0.45 + h * 0.3);
    fill(cr, kLight);
    cairo_move_to(cr, hx - hw * 0.62, hb - hw * 0.42);
    cairo_line_to(cr, hx, hb - hw * 0.8);
    cairo_line_to(cr, hx + hw * 0.62, hb - hw * 0.42);
    cairo_close_path(cr);
    fill(cr, kLight);
    cairo_rectangle(cr, hx + hw * 0.22, hb - hw * 0.82, hw * 0.12, hw * 0.25);
    fill(cr, kLight);
    // Warm windows stay lit at night.
    for (int i = -1; i <= 1; i += 2) {
        roundRect(cr, hx + i * hw * 0.25 - hw * 0.1, hb - hw * 0.3, hw * 0.2, hw * 0.16, hw * 0.03);
        fill(cr, kShade, 0.8);
    }
}

}  // namespace

void paintSky(Canvas& c, const Look& l) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), s = std::min(w, h);
    if (l.subject == "moon") return moon(cr, w / 2, h / 2, s / 2 - 1);
    if (l.subject == "sun") return sun(cr, w / 2, h / 2, s / 2 - 1);
    if (l.subject == "hills") return hills(cr, w, h);
    // A star.
    star(cr, w / 2, h / 2, s / 2 - 1, s * 0.2);
    fill(cr, kLight);
}

}  // namespace artgen
