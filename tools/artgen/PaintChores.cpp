// The chores' own props, chosen by path: washing the dishes (imgs/washdish/:
// the cupboard and its glow, clean and dirty plates, the sauce stain, the
// sink counter, the dish cloth), washing the window (imgs/washwindow/: the
// scrubbing brush, the spray bottle, water drops, mud splashes, the cloth),
// clearing the tables (imgs/cleanwash/: the cup rack, the baskets, cups,
// plates, forks, spoons, the table top) and the tidy counter's belt.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "artgen/Paint.h"

namespace artgen {

namespace {

const Rgb kWood = Rgb::hex(0xc8965a);
const Rgb kChina = Rgb::hex(0xfafafa);
const Rgb kRim = Rgb::hex(0x90caf9);
const Rgb kSteel = Rgb::hex(0xb0bec5);
const Rgb kSauce = Rgb::hex(0xc0623a);

double lw(const Canvas& c) { return outlineWidth(c.width(), c.height()); }

// Wood grain across a w x h box at (x, y).
void grain(cairo_t* cr, const Rgb& wood, double x, double y, double w, double h, uint32_t seed, int lines) {
    Rand rnd(seed);
    for (int i = 0; i < lines; ++i) {
        const double gy = y + h * (0.08 + 0.84 * rnd.unit());
        const double x0 = x + w * rnd.range(0.03, 0.3), x1 = x + w * rnd.range(0.6, 0.97);
        line(cr, x0, gy, x1, gy + rnd.range(-2, 2), wood.darker(0.2), 1.5, 0.55);
    }
}

// A plate seen from above (round) or from the side (flat): rim and well.
void plate(Canvas& c, bool dirty) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c) * 0.7;
    const double rx = w / 2 - t * 2, ry = h / 2 - t * 2;
    ellipse(cr, w / 2, h / 2 + t, rx, ry);
    fill(cr, Rgb::hex(0x000000), 0.12);
    ellipse(cr, w / 2, h / 2, rx, ry);
    fillOutlined(cr, kChina, t);
    ellipse(cr, w / 2, h / 2, rx * 0.72, ry * 0.72);
    fillPreserve(cr, Rgb::hex(0xf1f4f6));
    stroke(cr, kRim, t * 1.2);
    if (dirty) {
        Rand rnd(hashName("crumbs"));
        for (int i = 0; i < 9; ++i) {
            const double a = rnd.range(0, 2 * M_PI), d = rnd.range(0.15, 0.6);
            circle(cr, w / 2 + std::cos(a) * rx * d, h / 2 + std::sin(a) * ry * d, std::min(rx, ry) * rnd.range(0.03, 0.06));
            fill(cr, Rgb::hex(0xa1887f), 0.9);
        }
    } else {
        ellipse(cr, w * 0.36, h * 0.3, rx * 0.22, ry * 0.1);
        fill(cr, Rgb::hex(0xffffff), 0.9);
    }
}

// A soft blob of `lobes` bumps around (cx, cy).
void blob(cairo_t* cr, double cx, double cy, double rx, double ry, int lobes, uint32_t seed) {
    Rand rnd(seed);
    const int n = lobes * 2;
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double k = (i % 2 == 0) ? rnd.range(0.85, 1.0) : rnd.range(0.6, 0.75);
        const double x = cx + std::cos(a) * rx * k, y = cy + std::sin(a) * ry * k;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else {
            const double am = 2 * M_PI * (i - 0.5) / n;
            cairo_curve_to(cr, cx + std::cos(am) * rx * 1.05, cy + std::sin(am) * ry * 1.05,
                           cx + std::cos(am) * rx * 1.05, cy + std::sin(am) * ry * 1.05, x, y);
        }
    }
    cairo_close_path(cr);
}

void stain(Canvas& c, const Rgb& colour, uint32_t seed) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    blob(cr, w / 2, h / 2, w * 0.42, h * 0.4, 6, seed);
    fillPreserve(cr, colour);
    stroke(cr, colour.darker(0.2), lw(c) * 0.6);
    Rand rnd(seed + 1);
    for (int i = 0; i < 4; ++i) {
        circle(cr, w * rnd.range(0.1, 0.9), h * rnd.range(0.1, 0.9), std::min(w, h) * rnd.range(0.03, 0.06));
        fill(cr, colour);
    }
    ellipse(cr, w * 0.4, h * 0.38, w * 0.12, h * 0.06);
    fill(cr, Rgb::hex(0xffffff), 0.3);
}

// A folded cloth with a stripe and a soft fold line.
void cloth(Canvas& c, const Rgb& colour) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    cairo_move_to(cr, w * 0.08, h * 0.3);
    cairo_curve_to(cr, w * 0.3, h * 0.12, w * 0.6, h * 0.2, w * 0.92, h * 0.14);
    cairo_curve_to(cr, w * 0.97, h * 0.45, w * 0.9, h * 0.7, w * 0.94, h * 0.86);
    cairo_curve_to(cr, w * 0.65, h * 0.94, w * 0.35, h * 0.82, w * 0.06, h * 0.9);
    cairo_curve_to(cr, w * 0.02, h * 0.65, w * 0.1, h * 0.5, w * 0.08, h * 0.3);
    cairo_close_path(cr);
    fillOutlined(cr, colour, t);
    line(cr, w * 0.12, h * 0.62, w * 0.9, h * 0.55, colour.lighter(0.45), t * 1.6);
    cairo_move_to(cr, w * 0.5, h * 0.2);
    cairo_curve_to(cr, w * 0.45, h * 0.45, w * 0.55, h * 0.65, w * 0.5, h * 0.88);
    stroke(cr, colour.darker(0.2), t * 0.7, 0.7);
    gloss(cr, w * 0.1, h * 0.15, w * 0.8, h * 0.35, 0.2);
}

// A cupboard with two shelves, seen open; `glow` draws only its lit outline.
void cupboard(Canvas& c, bool glow) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    // The open part with its shelves: below the closed top, which the
    // bar's level and coin boards cover when the cupboard hangs from the top.
    const double ix = w * 0.1, iw = w * 0.8, iy = h * 0.3, ih = h * 0.66;
    if (glow) {
        for (int i = 3; i >= 1; --i) {
            roundRect(cr, ix - t * 2, iy - t * 2, iw + 4 * t, ih + 4 * t, w * 0.04);
            stroke(cr, Rgb::hex(0xffeb3b), t * i * 1.6, 0.25 * (4 - i));
        }
        return;
    }
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, w * 0.05);
    fillVertical(cr, kWood.lighter(0.1), kWood.darker(0.1), 0, h);
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, w * 0.05);
    stroke(cr, kWood.darker(0.45), t);
    // Two closed doors with knobs on top.
    for (int i = 0; i < 2; ++i) {
        const double x = ix + i * iw / 2;
        roundRect(cr, x + t, h * 0.04, iw / 2 - 2 * t, iy - h * 0.07, w * 0.03);
        fillVertical(cr, kWood.lighter(0.2), kWood, h * 0.04, iy - h * 0.03);
        roundRect(cr, x + t, h * 0.04, iw / 2 - 2 * t, iy - h * 0.07, w * 0.03);
        stroke(cr, kWood.darker(0.35), t * 0.7);
        circle(cr, x + (i ? w * 0.05 : iw / 2 - w * 0.05), iy - h * 0.09, h * 0.018);
        fillOutlined(cr, Rgb::hex(0xffca28), t * 0.4);
    }
    grain(cr, kWood, ix, h * 0.05, iw, iy - h * 0.09, hashName("cupboard"), 3);
    roundRect(cr, ix, iy, iw, ih, w * 0.03);
    fillVertical(cr, Rgb::hex(0xfff3e0), Rgb::hex(0xffe0b2), iy, iy + ih);
    // Two shelves: two dishes stand on the upper one, one on the lower.
    for (int i = 1; i <= 2; ++i) {
        const double y = iy + ih * i / 2.0 - t;
        cairo_rectangle(cr, ix, y, iw, t * 1.8);
        fillOutlined(cr, kWood, t * 0.5);
    }
}

// The chrome tap over the sink: the pipe comes out of the wall on the right
// and bends down to the spout, bottom left, where the water runs.
void faucet(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    const Rgb chrome = Rgb::hex(0xcfd8dc);
    // The wall rose.
    roundRect(cr, w * 0.78, h * 0.12, w * 0.16, h * 0.5, w * 0.04);
    fillVertical(cr, chrome.lighter(0.2), chrome.darker(0.25), h * 0.12, h * 0.62);
    roundRect(cr, w * 0.78, h * 0.12, w * 0.16, h * 0.5, w * 0.04);
    stroke(cr, chrome.darker(0.5), t);
    // The pipe: across, then round the bend and down.
    const double pipe = h * 0.2, y = h * 0.37, x0 = w * 0.22;
    cairo_move_to(cr, w * 0.8, y);
    cairo_line_to(cr, x0, y);
    cairo_arc_negative(cr, x0, y + pipe * 0.9, pipe * 0.9, -M_PI / 2, -M_PI);
    cairo_line_to(cr, x0 - pipe * 0.9, h * 0.78);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    stroke(cr, chrome.darker(0.5), pipe + 2 * t);
    cairo_move_to(cr, w * 0.8, y);
    cairo_line_to(cr, x0, y);
    cairo_arc_negative(cr, x0, y + pipe * 0.9, pipe * 0.9, -M_PI / 2, -M_PI);
    cairo_line_to(cr, x0 - pipe * 0.9, h * 0.78);
    stroke(cr, chrome, pipe);
    line(cr, w * 0.78, y - pipe * 0.25, x0, y - pipe * 0.25, Rgb::hex(0xffffff), pipe * 0.18, 0.7);
    // The spout's mouth.
    roundRect(cr, x0 - pipe * 1.55, h * 0.76, pipe * 1.3, h * 0.1, h * 0.03);
    fillVertical(cr, chrome, chrome.darker(0.3), h * 0.76, h * 0.86);
    roundRect(cr, x0 - pipe * 1.55, h * 0.76, pipe * 1.3, h * 0.1, h * 0.03);
    stroke(cr, chrome.darker(0.5), t * 0.8);
}

// A water drop centred at (cx, cy), r its round part's radius.
void waterDrop(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx, cy - r * 2.1);
    cairo_curve_to(cr, cx + r * 0.5, cy - r * 1.2, cx + r, cy - r * 0.6, cx + r, cy);
    cairo_arc(cr, cx, cy, r, 0, M_PI);
    cairo_curve_to(cr, cx - r, cy - r * 0.6, cx - r * 0.5, cy - r * 1.2, cx, cy - r * 2.1);
    cairo_close_path(cr);
}

// The water switch: a round knob with a drop on it, red while the water is
// off, blue with a running stream while it is on.
void waterSwitch(Canvas& c, bool on) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.46;
    const Rgb knob = on ? Rgb::hex(0x42a5f5) : Rgb::hex(0xef5350);
    circle(cr, cx, cy + r * 0.06, r);
    fill(cr, knob.darker(0.45));
    circle(cr, cx, cy, r * 0.94);
    fillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.2, knob.lighter(0.35), knob.darker(0.1));
    circle(cr, cx, cy, r * 0.94);
    stroke(cr, knob.darker(0.5), t);
    gloss(cr, cx - r * 0.6, cy - r * 0.85, r * 1.2, r * 0.5);
    waterDrop(cr, cx, cy + r * 0.12, r * 0.3);
    fillOutlined(cr, Rgb::hex(0xffffff), t * 0.6, 0.15);
    if (on) {
        for (int i = -1; i <= 1; i += 2) {
            cairo_arc(cr, cx + i * r * 0.55, cy + r * 0.35, r * 0.12, 0, 2 * M_PI);
            fill(cr, Rgb::hex(0xffffff), 0.85);
        }
    }
}

// The sink counter along the bottom: a wooden top with a steel basin.
void sinkCounter(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    cairo_rectangle(cr, 0, h * 0.12, w, h * 0.88);
    fillVertical(cr, kWood, kWood.darker(0.3), h * 0.12, h);
    cairo_rectangle(cr, 0, 0, w, h * 0.16);
    fillVertical(cr, kWood.lighter(0.25), kWood.lighter(0.1), 0, h * 0.16);
    line(cr, 0, h * 0.16, w, h * 0.16, kWood.darker(0.4), t * 0.8);
    grain(cr, kWood, 0, h * 0.2, w, h * 0.8, hashName("sink"), 12);
    // The basin under the tap.
    roundRect(cr, w * 0.2, h * 0.02, w * 0.3, h * 0.12, h * 0.05);
    fillVertical(cr, kSteel.darker(0.25), kSteel, h * 0.02, h * 0.14);
    roundRect(cr, w * 0.2, h * 0.02, w * 0.3, h * 0.12, h * 0.05);
    stroke(cr, kSteel.darker(0.45), t * 0.6);
    // Cupboard doors with knobs.
    for (int i = 0; i < 4; ++i) {
        const double x = w * (0.04 + i * 0.24);
        roundRect(cr, x, h * 0.3, w * 0.2, h * 0.6, h * 0.05);
        stroke(cr, kWood.darker(0.35), t * 0.7);
        circle(cr, x + (i % 2 ? w * 0.03 : w * 0.17), h * 0.6, h * 0.035);
        fillOutlined(cr, Rgb::hex(0xffca28), t * 0.4);
    }
}

// A table top seen from the front, its edge along the bottom.
void tableTop(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    roundRect(cr, t, t, w - 2 * t, h * 0.82, h * 0.08);
    fillVertical(cr, kWood.lighter(0.2), kWood, 0, h * 0.82);
    roundRect(cr, t, t, w - 2 * t, h * 0.82, h * 0.08);
    stroke(cr, kWood.darker(0.4), t);
    grain(cr, kWood, w * 0.02, h * 0.05, w * 0.96, h * 0.7, hashName("table_top"), 14);
    roundRect(cr, t, h * 0.78, w - 2 * t, h * 0.2, h * 0.06);
    fillOutlined(cr, kWood.darker(0.2), t);
}

// A wire rack that holds cups upright.
void cupRack(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    const Rgb wire = Rgb::hex(0x78909c);
    roundRect(cr, w * 0.03, h * 0.62, w * 0.94, h * 0.3, h * 0.06);
    fillOutlined(cr, Rgb::hex(0x4fc3f7), t);
    for (int i = 0; i <= 6; ++i) {
        const double x = w * (0.05 + 0.9 * i / 6.0);
        line(cr, x, h * 0.12, x, h * 0.66, wire, t * 0.8);
    }
    line(cr, w * 0.05, h * 0.12, w * 0.95, h * 0.12, wire, t);
    line(cr, w * 0.05, h * 0.4, w * 0.95, h * 0.4, wire, t * 0.8);
    for (double x : {0.07, 0.93}) {
        roundRect(cr, w * x - w * 0.03, h * 0.9, w * 0.06, h * 0.08, h * 0.02);
        fill(cr, wire.darker(0.3));
    }
    gloss(cr, w * 0.03, h * 0.62, w * 0.94, h * 0.15, 0.3);
}

// Two woven baskets side by side (plates to the left, cutlery to the right).
void baskets(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    const Rgb weave = Rgb::hex(0xd4a35a);
    for (int k = 0; k < 2; ++k) {
        const double x = w * (0.02 + k * 0.5), bw = w * 0.46;
        cairo_move_to(cr, x, h * 0.3);
        cairo_line_to(cr, x + bw, h * 0.3);
        cairo_line_to(cr, x + bw * 0.9, h * 0.95);
        cairo_line_to(cr, x + bw * 0.1, h * 0.95);
        cairo_close_path(cr);
        fillOutlined(cr, weave, t);
        for (int r = 1; r <= 4; ++r) {
            const double y = h * (0.3 + 0.65 * r / 5.0);
            const double inset = bw * 0.1 * (y - h * 0.3) / (h * 0.65);
            line(cr, x + inset, y, x + bw - inset, y, weave.darker(0.25), t * 0.6);
        }
        for (int v = 1; v <= 5; ++v) {
            const double f = v / 6.0;
            line(cr, x + bw * f, h * 0.3, x + bw * (0.1 + 0.8 * f), h * 0.95, weave.darker(0.2), t * 0.5, 0.7);
        }
        roundRect(cr, x - t, h * 0.24, bw + 2 * t, h * 0.1, h * 0.04);
        fillOutlined(cr, weave.darker(0.1), t);
    }
}

// A mug seen from the side with its handle on the right.
void cup(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    const Rgb body = Rgb::hex(0x81d4fa);
    circle(cr, w * 0.72, h * 0.5, w * 0.2);
    stroke(cr, body.darker(0.35), t * 3.2);
    circle(cr, w * 0.72, h * 0.5, w * 0.2);
    stroke(cr, body, t * 2);
    roundRect(cr, w * 0.08, h * 0.16, w * 0.62, h * 0.78, w * 0.12);
    fillOutlined(cr, body, t);
    ellipse(cr, w * 0.39, h * 0.17, w * 0.3, h * 0.06);
    fillOutlined(cr, body.darker(0.15), t * 0.7);
    gloss(cr, w * 0.1, h * 0.2, w * 0.25, h * 0.6, 0.35);
}

void fork(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    roundRect(cr, w * 0.36, h * 0.38, w * 0.28, h * 0.58, w * 0.14);
    fillOutlined(cr, kSteel, t * 0.6);
    roundRect(cr, w * 0.18, h * 0.2, w * 0.64, h * 0.22, w * 0.18);
    fillOutlined(cr, kSteel, t * 0.6);
    for (int i = 0; i < 4; ++i) {
        const double x = w * (0.2 + i * 0.17);
        roundRect(cr, x, h * 0.03, w * 0.1, h * 0.25, w * 0.05);
        fillOutlined(cr, kSteel, t * 0.4);
    }
}

void spoon(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    roundRect(cr, w * 0.38, h * 0.32, w * 0.24, h * 0.64, w * 0.12);
    fillOutlined(cr, kSteel, t * 0.6);
    ellipse(cr, w / 2, h * 0.17, w * 0.4, h * 0.15);
    fillOutlined(cr, kSteel, t * 0.6);
    ellipse(cr, w * 0.44, h * 0.14, w * 0.12, h * 0.06);
    fill(cr, Rgb::hex(0xffffff), 0.7);
}

// A scrubbing brush from the side: a wooden back and its bristles below.
void scrubBrush(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    const Rgb bristle = Rgb::hex(0xffd54f);
    for (int i = 0; i < 9; ++i) {
        const double x = w * (0.12 + i * 0.095);
        roundRect(cr, x, h * 0.5, w * 0.06, h * 0.42, w * 0.03);
        fillOutlined(cr, bristle, t * 0.4);
    }
    roundRect(cr, w * 0.05, h * 0.28, w * 0.9, h * 0.28, h * 0.12);
    fillOutlined(cr, kWood, t);
    cairo_move_to(cr, w * 0.22, h * 0.3);
    cairo_curve_to(cr, w * 0.25, h * 0.02, w * 0.75, h * 0.02, w * 0.78, h * 0.3);
    stroke(cr, kWood.darker(0.35), t * 3.4);
    cairo_move_to(cr, w * 0.22, h * 0.3);
    cairo_curve_to(cr, w * 0.25, h * 0.02, w * 0.75, h * 0.02, w * 0.78, h * 0.3);
    stroke(cr, kWood, t * 2.2);
    gloss(cr, w * 0.05, h * 0.28, w * 0.9, h * 0.14, 0.3);
}

// A spray bottle of window cleaner: the trigger head on a blue bottle.
void sprayBottle(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    const Rgb liquid = Rgb::hex(0x4fc3f7), head = Rgb::hex(0xef5350);
    roundRect(cr, w * 0.12, h * 0.36, w * 0.76, h * 0.6, w * 0.16);
    fillOutlined(cr, liquid, t);
    roundRect(cr, w * 0.22, h * 0.55, w * 0.56, h * 0.22, w * 0.06);
    fillOutlined(cr, Rgb::hex(0xffffff), t * 0.5);
    circle(cr, w * 0.5, h * 0.66, w * 0.1);
    fill(cr, liquid.darker(0.1));
    roundRect(cr, w * 0.32, h * 0.26, w * 0.36, h * 0.12, w * 0.04);
    fillOutlined(cr, head.darker(0.1), t * 0.7);
    cairo_move_to(cr, w * 0.2, h * 0.08);
    cairo_line_to(cr, w * 0.72, h * 0.06);
    cairo_line_to(cr, w * 0.72, h * 0.27);
    cairo_line_to(cr, w * 0.3, h * 0.27);
    cairo_close_path(cr);
    fillOutlined(cr, head, t * 0.7);
    roundRect(cr, w * 0.04, h * 0.07, w * 0.2, h * 0.06, w * 0.03);
    fillOutlined(cr, head.darker(0.1), t * 0.5);
    roundRect(cr, w * 0.52, h * 0.25, w * 0.1, h * 0.14, w * 0.04);
    fillOutlined(cr, head.darker(0.2), t * 0.5);
    gloss(cr, w * 0.14, h * 0.38, w * 0.25, h * 0.5, 0.35);
}

// A falling water drop, point up.
void drop(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    const Rgb water = Rgb::hex(0x4fc3f7);
    const double r = std::min(w * 0.42, h * 0.3);
    cairo_move_to(cr, w / 2, h * 0.05);
    cairo_curve_to(cr, w / 2 + r * 0.3, h * 0.3, w / 2 + r, h * 0.5, w / 2 + r, h - r - t);
    cairo_arc(cr, w / 2, h - r - t, r, 0, M_PI);
    cairo_curve_to(cr, w / 2 - r, h * 0.5, w / 2 - r * 0.3, h * 0.3, w / 2, h * 0.05);
    cairo_close_path(cr);
    fillPreserve(cr, water, 0.85);
    stroke(cr, water.darker(0.3), t);
    ellipse(cr, w / 2 - r * 0.35, h - r * 1.3, r * 0.18, r * 0.3);
    fill(cr, Rgb::hex(0xffffff), 0.8);
}

// The tidy counter's belt: a rubber band between rollers, repeating along.
void belt(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = std::max(1.5, h * 0.02);
    const Rgb rubber = Rgb::hex(0x546e7a);
    roundRect(cr, t, h * 0.1, w - 2 * t, h * 0.7, h * 0.2);
    fillVertical(cr, rubber.lighter(0.15), rubber, h * 0.1, h * 0.8);
    roundRect(cr, t, h * 0.1, w - 2 * t, h * 0.7, h * 0.2);
    stroke(cr, rubber.darker(0.4), t * 1.5);
    for (double x = h * 0.3; x < w - h * 0.2; x += h * 0.45)
        line(cr, x, h * 0.16, x, h * 0.74, rubber.darker(0.2), t, 0.6);
    gloss(cr, t, h * 0.1, w - 2 * t, h * 0.3, 0.2);
    // The frame under the belt with its rollers.
    cairo_rectangle(cr, 0, h * 0.8, w, h * 0.18);
    fillOutlined(cr, kSteel, t);
    for (double x = h * 0.25; x < w; x += h * 0.9) {
        circle(cr, x, h * 0.89, h * 0.06);
        fillOutlined(cr, kSteel.darker(0.25), t * 0.6);
    }
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool paintChores(Canvas& c, const Look& l) {
    if (!c.ok()) return false;
    struct Entry {
        const char* path;
        void (*paint)(Canvas&);
    };
    static const Entry entries[] = {
        {"imgs/washdish/cabinet.png", [](Canvas& cv) { cupboard(cv, false); }},
        {"imgs/washdish/cabinet_tip.png", [](Canvas& cv) { cupboard(cv, true); }},
        {"imgs/washdish/dish_clean.png", [](Canvas& cv) { plate(cv, false); }},
        {"imgs/washdish/dish_dirty.png", [](Canvas& cv) { plate(cv, true); }},
        {"imgs/washdish/dish_spot.png", [](Canvas& cv) { stain(cv, kSauce, hashName("dish_spot")); }},
        {"imgs/washdish/dish_desk.png", sinkCounter},
        {"imgs/washdish/rag.png", [](Canvas& cv) { cloth(cv, Rgb::hex(0xffb74d)); }},
        {"imgs/washdish/tap.png", faucet},
        {"imgs/washdish/switch_off.png", [](Canvas& cv) { waterSwitch(cv, false); }},
        {"imgs/washdish/switch_on.png", [](Canvas& cv) { waterSwitch(cv, true); }},
        {"imgs/washwindow/brush.png", scrubBrush},
        {"imgs/washwindow/detergent.png", sprayBottle},
        {"imgs/washwindow/drop.png", drop},
        {"imgs/washwindow/mud.png", [](Canvas& cv) { stain(cv, Rgb::hex(0x8d6e63), hashName("mud")); }},
        {"imgs/washwindow/rag.png", [](Canvas& cv) { cloth(cv, Rgb::hex(0x64b5f6)); }},
        {"imgs/cleanwash/baskets.png", baskets},
        {"imgs/cleanwash/cup.png", cup},
        {"imgs/cleanwash/desk.png", tableTop},
        {"imgs/cleanwash/fork.png", fork},
        {"imgs/cleanwash/plate.png", [](Canvas& cv) { plate(cv, false); }},
        {"imgs/cleanwash/rack.png", cupRack},
        {"imgs/cleanwash/spoon.png", spoon},
        {"imgs/tidy/tidy_belt.png", belt},
    };
    for (const Entry& e : entries)
        if (endsWith(l.name, e.path)) {
            e.paint(c);
            return true;
        }
    return false;
}

}  // namespace artgen
