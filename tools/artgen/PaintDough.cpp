// The pizza picture's layers, each a full 360 x 360 circle so they stack
// exactly: the blank pizza (only its size counts), the dough as it rose and
// baked, shredded cheese, melted cheese and the burnt crust's char.
#include <cairo.h>

#include <cmath>
#include <string>

#include "artgen/Paint.h"

namespace artgen {
namespace {

// A dough disc with a raised rim; `edge` darkens the rim, `spots` adds bake marks.
void dough(cairo_t* cr, double cx, double cy, double r, const Rgb& body, const Rgb& rim, int spots, uint32_t seed) {
    const double t = std::max(1.5, r * 0.03);
    circle(cr, cx, cy, r);
    fillRadial(cr, cx, cy, r, body, rim, 1, 1);
    circle(cr, cx, cy, r);
    stroke(cr, rim.darker(0.3), t);
    circle(cr, cx, cy, r * 0.86);
    stroke(cr, rim.darker(0.1), t * 1.4, 0.5);
    Rand rnd(seed);
    for (int i = 0; i < spots; ++i) {
        const double a = rnd.range(0, 2 * M_PI), d = rnd.range(0.88, 0.97) * r;
        ellipse(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * rnd.range(0.03, 0.06), r * 0.025);
        fill(cr, rim.darker(0.45), 0.8);
    }
    // A soft light on the dough.
    circle(cr, cx - r * 0.25, cy - r * 0.3, r * 0.35);
    fill(cr, Rgb::hex(0xffffff), 0.12);
}

void shreds(cairo_t* cr, double cx, double cy, double r, const Rgb& a, const Rgb& b, uint32_t seed) {
    Rand rnd(seed);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 170; ++i) {
        const double ang = rnd.range(0, 2 * M_PI), d = std::sqrt(rnd.range(0, 1)) * r * 0.8;
        const double x = cx + std::cos(ang) * d, y = cy + std::sin(ang) * d, turn = rnd.range(0, M_PI);
        const double len = r * rnd.range(0.06, 0.11);
        cairo_move_to(cr, x - std::cos(turn) * len / 2, y - std::sin(turn) * len / 2);
        cairo_line_to(cr, x + std::cos(turn) * len / 2, y + std::sin(turn) * len / 2);
        stroke(cr, i % 3 ? a : b, r * 0.035);
    }
}

void melted(cairo_t* cr, double cx, double cy, double r, uint32_t seed, bool burnt) {
    Rand rnd(seed);
    const int n = 26;
    for (int i = 0; i <= n; ++i) {
        const double a = i * 2 * M_PI / n, rr = r * (0.74 + 0.08 * rnd.range(0, 1));
        if (i == 0)
            cairo_move_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
        else
            cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    cairo_close_path(cr);
    fill(cr, burnt ? Rgb::hex(0x3e2723) : Rgb::hex(0xffd54f), burnt ? 0.85 : 1);
    for (int i = 0; i < (burnt ? 30 : 14); ++i) {
        const double a = rnd.range(0, 2 * M_PI), d = std::sqrt(rnd.range(0, 1)) * r * 0.7;
        circle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * rnd.range(0.02, 0.06));
        fill(cr, burnt ? Rgb::hex(0x111111) : Rgb::hex(0xe0a030), 0.8);
    }
}

}  // namespace

void paintPizzaLayer(Canvas& c, const std::string& name) {
    cairo_t* cr = c.cr();
    const double s = std::min(c.width(), c.height());
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = s / 2 - 2;
    const uint32_t seed = hashName(name);
    if (name == "blank_pizza") {
        // Never shown: a faint disc so the file is not empty.
        circle(cr, cx, cy, r);
        fill(cr, Rgb::hex(0xf5e6c8), 0.2);
    } else if (name == "ani_pizza_bansheng") {  // raw dough
        dough(cr, cx, cy, r, Rgb::hex(0xfff3dc), Rgb::hex(0xf3dcb2), 0, seed);
    } else if (name == "ani_pizza_shu") {  // lightly baked
        dough(cr, cx, cy, r, Rgb::hex(0xfbe3b0), Rgb::hex(0xe8bf7a), 6, seed);
    } else if (name == "ani_pizza_shou") {  // risen right / baked right: golden
        dough(cr, cx, cy, r, Rgb::hex(0xf8d48e), Rgb::hex(0xd9963f), 14, seed);
    } else if (name == "ani_pizza_bansheng kaojiao") {  // overdone: dark, scorched rim
        dough(cr, cx, cy, r, Rgb::hex(0xc98b4a), Rgb::hex(0x6d3f1c), 30, seed);
    } else if (name == "ani_pizza_zhishitiao") {  // shredded cheese
        shreds(cr, cx, cy, r, Rgb::hex(0xffe082), Rgb::hex(0xfff3c4), seed);
    } else if (name == "ani_pizza_shu_zhishi") {  // melted cheese
        melted(cr, cx, cy, r, seed, false);
    } else if (name == "ani_pizza_kaojiao") {  // char
        melted(cr, cx, cy, r, seed, true);
    } else {
        dough(cr, cx, cy, r, Rgb::hex(0xfff3dc), Rgb::hex(0xf3dcb2), 0, seed);
    }
}

}  // namespace artgen
