// The checkout's own pictures, chosen by path: the notes and coins the
// customer pays with, the counter, the lit compartment of the drawer, the
// price display, the ticket, and the parts of the register's skeleton (its
// case, the drawer's housing and tray, the paper it prints and its lamp).
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "artgen/Paint.h"

namespace artgen {

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const Rgb kWhite = Rgb::hex(0xffffff);

// A banknote: a rounded paper with a border, a round portrait mark and the value.
void note(Canvas& c, const Rgb& base, const std::string& value) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), m = std::max(1.5, h * 0.05);
    roundRect(cr, m, m, w - 2 * m, h - 2 * m, h * 0.12);
    fillPreserve(cr, base.lighter(0.35));
    stroke(cr, base.darker(0.35), m * 1.2);
    roundRect(cr, w * 0.1, h * 0.18, w * 0.8, h * 0.64, h * 0.1);
    stroke(cr, base.darker(0.1), std::max(1.0, m * 0.7));
    circle(cr, w * 0.5, h * 0.5, h * 0.24);
    fillPreserve(cr, base.lighter(0.6));
    stroke(cr, base.darker(0.2), std::max(1.0, m * 0.6));
    c.text(value, w * 0.5, h * 0.5, h * 0.4, h * 0.34, h * 0.3, base.darker(0.45));
    c.text(value, w * 0.2, h * 0.5, w * 0.14, h * 0.3, h * 0.24, base.darker(0.35));
    c.text(value, w * 0.8, h * 0.5, w * 0.14, h * 0.3, h * 0.24, base.darker(0.35));
    gloss(cr, m * 2, m * 2, w - 4 * m, h * 0.35, 0.25);
}

// A coin seen from above: rim, face and a star stamped in it.
void coin(Canvas& c, const Rgb& face, const Rgb& rim) {
    cairo_t* cr = c.cr();
    const double s = std::min(c.width(), c.height()), cx = c.width() / 2.0, cy = c.height() / 2.0;
    const double r = s / 2 - 1;
    circle(cr, cx, cy, r);
    fillPreserve(cr, rim);
    stroke(cr, rim.darker(0.35), std::max(1.0, r * 0.08));
    circle(cr, cx, cy, r * 0.76);
    fillRadial(cr, cx - r * 0.2, cy - r * 0.2, r, face.lighter(0.4), face);
    circle(cr, cx, cy, r * 0.76);
    stroke(cr, rim.darker(0.2), std::max(1.0, r * 0.05));
    star(cr, cx, cy + r * 0.04, r * 0.42, r * 0.19);
    fill(cr, rim.darker(0.15));
    gloss(cr, cx - r * 0.55, cy - r * 0.7, r * 1.1, r * 0.5, 0.3);
}

// The counter: a light top seen a little from above over a wooden front with panels.
void desk(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), top = h * 0.27;
    const Rgb wood = Rgb::hex(0xc8874a), topColor = Rgb::hex(0xf3dcb4);
    cairo_rectangle(cr, 0, top, w, h - top);
    fillVertical(cr, wood, wood.darker(0.2), top, h);
    const int panels = std::max(1, static_cast<int>(w / 240));
    const double pw = w / panels;
    for (int i = 0; i < panels; ++i) {
        roundRect(cr, i * pw + pw * 0.08, top + (h - top) * 0.18, pw * 0.84, (h - top) * 0.64, 10);
        fillPreserve(cr, wood.lighter(0.08));
        stroke(cr, wood.darker(0.3), 3);
    }
    cairo_rectangle(cr, 0, 0, w, top);
    fillVertical(cr, topColor.lighter(0.3), topColor, 0, top);
    line(cr, 0, top, w, top, wood.darker(0.45), 4);
    line(cr, 0, top + 6, w, top + 6, wood.darker(0.2), 3, 0.5);
    gloss(cr, 0, 0, w, top * 0.5, 0.3);
}

// A lit compartment: a soft warm glow with a dashed rim, laid over the drawer.
void slotLight(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), m = 3;
    roundRect(cr, m, m, w - 2 * m, h - 2 * m, 10);
    fillPreserve(cr, Rgb::hex(0xfff59d), 0.35);
    const double dash[] = {8, 5};
    cairo_set_dash(cr, dash, 2, 0);
    stroke(cr, Rgb::hex(0xffb300), 3);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// The price display: a dark green screen in a grey frame (the price is text on it).
void display(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRect(cr, 1, 1, w - 2, h - 2, h * 0.2);
    fillPreserve(cr, Rgb::hex(0x90a4ae));
    stroke(cr, Rgb::hex(0x546e7a), 2);
    roundRect(cr, w * 0.07, h * 0.16, w * 0.86, h * 0.68, h * 0.12);
    fill(cr, Rgb::hex(0x1b5e20));
    gloss(cr, w * 0.1, h * 0.18, w * 0.8, h * 0.25, 0.18);
}

// A paper strip: white with a torn zigzag end and printed lines.
void paper(Canvas& c, bool printed) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), tooth = w / 8;
    cairo_move_to(cr, 2, 2);
    cairo_line_to(cr, w - 2, 2);
    cairo_line_to(cr, w - 2, h - tooth);
    for (int i = 0; i < 8; ++i) {
        cairo_line_to(cr, w - 2 - (i + 0.5) * (w - 4) / 8, i % 2 == 0 ? h - 2 : h - tooth);
    }
    cairo_line_to(cr, 2, h - tooth);
    cairo_close_path(cr);
    fillPreserve(cr, kWhite);
    stroke(cr, Rgb::hex(0xb0bec5), 2);
    if (!printed) return;
    const Rgb ink = Rgb::hex(0x78909c);
    for (int i = 0; i < 4; ++i) {
        const double y = h * (0.16 + 0.12 * i);
        line(cr, w * 0.16, y, w * (i % 2 == 0 ? 0.84 : 0.64), y, ink, std::max(1.5, h * 0.025));
    }
    // A tick: paid.
    cairo_move_to(cr, w * 0.3, h * 0.7);
    cairo_line_to(cr, w * 0.45, h * 0.8);
    cairo_line_to(cr, w * 0.72, h * 0.6);
    stroke(cr, Rgb::hex(0x43a047), std::max(2.0, w * 0.08));
}

// The register's case: a rounded red body with keys, its screen frame and the printer slot on top.
void registerCase(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const Rgb red = Rgb::hex(0xe55b4d);
    // Printer head on top.
    roundRect(cr, w * 0.28, 2, w * 0.44, h * 0.2, 10);
    fillPreserve(cr, Rgb::hex(0xcfd8dc));
    stroke(cr, Rgb::hex(0x78909c), 3);
    line(cr, w * 0.34, h * 0.06, w * 0.66, h * 0.06, Rgb::hex(0x37474f), 4);
    // Body: the back part with the screen, then the sloped keyboard.
    roundRect(cr, w * 0.06, h * 0.16, w * 0.88, h * 0.82, 22);
    fillPreserve(cr, red);
    stroke(cr, red.darker(0.35), 4);
    roundRect(cr, w * 0.18, h * 0.22, w * 0.64, h * 0.3, 12);
    fillPreserve(cr, Rgb::hex(0xeceff1));
    stroke(cr, red.darker(0.3), 3);
    // Keys.
    const Rgb keys[] = {Rgb::hex(0xfff8e1), Rgb::hex(0xfff8e1), Rgb::hex(0xffca28)};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            const double kx = w * (0.18 + 0.165 * col), ky = h * (0.6 + 0.11 * row);
            roundRect(cr, kx, ky, w * 0.13, h * 0.08, 5);
            fillPreserve(cr, col == 3 ? keys[2] : keys[row % 2]);
            stroke(cr, red.darker(0.4), 2);
        }
    }
    gloss(cr, w * 0.1, h * 0.18, w * 0.8, h * 0.16, 0.3);
}

// The drawer pulled out: a dark tray with four compartments.
void tray(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const Rgb metal = Rgb::hex(0x607d8b);
    roundRect(cr, 2, 2, w - 4, h - 4, 12);
    fillPreserve(cr, metal);
    stroke(cr, metal.darker(0.4), 4);
    const double inner = (w - 24) / 4;
    for (int i = 0; i < 4; ++i) {
        roundRect(cr, 12 + i * inner + 3, 10, inner - 6, h - 30, 8);
        fillVertical(cr, metal.darker(0.45), metal.darker(0.25), 10, h - 20);
    }
    // The handle at the front.
    roundRect(cr, w * 0.4, h - 16, w * 0.2, 10, 5);
    fill(cr, Rgb::hex(0xcfd8dc));
}

// The drawer's housing under the register, shut: a grey box with its handle.
void housing(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const Rgb metal = Rgb::hex(0x78909c);
    roundRect(cr, 2, 2, w - 4, h - 4, 10);
    fillVertical(cr, metal.lighter(0.2), metal, 2, h - 2);
    roundRect(cr, 2, 2, w - 4, h - 4, 10);
    stroke(cr, metal.darker(0.4), 4);
    line(cr, 10, h * 0.35, w - 10, h * 0.35, metal.darker(0.25), 2);
    roundRect(cr, w * 0.4, h * 0.55, w * 0.2, h * 0.2, 5);
    fill(cr, Rgb::hex(0xcfd8dc));
}

void lamp(Canvas& c) {
    cairo_t* cr = c.cr();
    const double s = std::min(c.width(), c.height()), r = s / 2 - 1;
    circle(cr, c.width() / 2.0, c.height() / 2.0, r);
    fillRadial(cr, c.width() / 2.0 - r * 0.3, c.height() / 2.0 - r * 0.3, r, Rgb::hex(0xccff90), Rgb::hex(0x43a047));
}

}  // namespace

bool paintCheckout(Canvas& c, const Look& l) {
    if (!c.ok()) return false;
    const std::string& n = l.name;
    if (endsWith(n, "imgs/checkout/ani_kuanjiemian_qian01.png"))
        note(c, Rgb::hex(0x66bb6a), "5");
    else if (endsWith(n, "imgs/checkout/ani_kuanjiemian_qian02.png"))
        note(c, Rgb::hex(0x5c9ded), "10");
    else if (endsWith(n, "imgs/checkout/ani_kuanjiemian_jinbi.png"))
        coin(c, Rgb::hex(0xffd54f), Rgb::hex(0xf0a500));
    else if (endsWith(n, "imgs/checkout/ani_kuanjiemian_yinbi.png"))
        coin(c, Rgb::hex(0xeceff1), Rgb::hex(0xa7b6bf));
    else if (endsWith(n, "imgs/checkout/ui_checkout_desk.png"))
        desk(c);
    else if (endsWith(n, "imgs/checkout/ui_checkout_slot_light.png"))
        slotLight(c);
    else if (endsWith(n, "imgs/checkout/ani_kuanjiemian_jiage.png"))
        display(c);
    else if (endsWith(n, "imgs/checkout/ani_kuanjiemian_xiaopiao.png"))
        paper(c, true);
    else if (endsWith(n, "skeleton/checkout/images/shouyinji_case.png"))
        registerCase(c);
    else if (endsWith(n, "skeleton/checkout/images/shouyinji_tray.png"))
        tray(c);
    else if (endsWith(n, "skeleton/checkout/images/shouyinji_base.png"))
        housing(c);
    else if (endsWith(n, "skeleton/checkout/images/shouyinji_paper.png"))
        paper(c, false);
    else if (endsWith(n, "skeleton/checkout/images/shouyinji_lamp.png"))
        lamp(c);
    else
        return false;
    return true;
}

}  // namespace artgen
