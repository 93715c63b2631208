// Serving: the dining room the eat-in customer sits in, its counter, and
// the quarter masks that cut the finished pizza into four slices.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "artgen/Paint.h"

namespace artgen {
namespace {

// Paints three kinds of picture, chosen by the subject text in paintServing, which is the entry
// point. The two scenes build up from back to front in flat layers, with window and lamp as
// helpers that the dining room places by fractions of the canvas size. A subject starting with
// mode_ carries a quarter number, which becomes a white pie slice on a clear canvas. Other
// subjects go on to paintObject. Nothing is kept between calls.
const Rgb kWood = Rgb::hex(0xc98c52);
const Rgb kWallLight = Rgb::hex(0xfff1dc);
const Rgb kWallStripe = Rgb::hex(0xffe0c2);
const Rgb kSky = Rgb::hex(0x9fdcf5);
const Rgb kCurtain = Rgb::hex(0xe57373);

// Here x, y, w and h describe the pane. The frame, curtains and rod reach past it by fixed pixel
// amounts, so leave room around it: 30 to the left and right for the rod, 18 above and 16 below
// for the curtains.
void window(cairo_t* cr, double x, double y, double w, double h) {
    roundRect(cr, x - 10, y - 10, w + 20, h + 20, 12);
    fill(cr, kWood.darker(0.1));
    cairo_rectangle(cr, x, y, w, h);
    fillVertical(cr, kSky.lighter(0.2), kSky, y, y + h);
    // A cloud and the frame's cross.
    circle(cr, x + w * 0.35, y + h * 0.32, h * 0.09);
    // The three circles share one path and one fill, so the cloud stays evenly white where they
    // overlap.
    circle(cr, x + w * 0.48, y + h * 0.28, h * 0.12);
    circle(cr, x + w * 0.6, y + h * 0.33, h * 0.08);
    fill(cr, Rgb::hex(0xffffff), 0.9);
    line(cr, x + w / 2, y, x + w / 2, y + h, kWood.darker(0.1), 8);
    line(cr, x, y + h / 2, x + w, y + h / 2, kWood.darker(0.1), 8);
    // Curtains gathered at the sides.
    for (int side = 0; side < 2; ++side) {
        // The sign in dir mirrors one outline for both sides. With x = 100 and w = 200, the left
        // curtain's top runs from 80 to 132 and the right one's from 320 to 268.
        const double cx = side ? x + w + 6 : x - 6, dir = side ? -1 : 1;
        cairo_move_to(cr, cx - dir * 14, y - 18);
        cairo_line_to(cr, cx + dir * 38, y - 18);
        cairo_curve_to(cr, cx + dir * 10, y + h * 0.4, cx + dir * 30, y + h * 0.7, cx + dir * 16, y + h + 16);
        cairo_line_to(cr, cx - dir * 14, y + h + 16);
        cairo_close_path(cr);
        fillPreserve(cr, kCurtain);
        stroke(cr, kCurtain.darker(0.3), 3);
    }
    // The rod comes last so that it covers the curtains' top edges.
    line(cr, x - 30, y - 18, x + w + 30, y - 18, kWood.darker(0.35), 8);
}

void lamp(cairo_t* cr, double cx, double top, double len) {
    line(cr, cx, 0, cx, top + len, Rgb::hex(0x6d4c41), 3);
    cairo_move_to(cr, cx - 46, top + len + 44);
    cairo_curve_to(cr, cx - 40, top + len, cx + 40, top + len, cx + 46, top + len + 44);
    cairo_close_path(cr);
    fillPreserve(cr, Rgb::hex(0xffb74d));
    stroke(cr, Rgb::hex(0xef6c00), 3);
    ellipse(cr, cx, top + len + 46, 18, 8);
    fill(cr, Rgb::hex(0xfff59d));
}

void diningRoom(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), rail = h * 0.58;
    // Striped wallpaper above the rail, wood panels below it.
    cairo_rectangle(cr, 0, 0, w, rail);
    fill(cr, kWallLight);
    for (double x = 0; x < w; x += 64) {
        cairo_rectangle(cr, x, 0, 28, rail);
        fill(cr, kWallStripe);
    }
    cairo_rectangle(cr, 0, rail, w, h - rail);
    fillVertical(cr, kWood.lighter(0.15), kWood.darker(0.1), rail, h);
    for (double x = 40; x < w; x += 120) line(cr, x, rail + 14, x, h, kWood.darker(0.3), 3, 0.6);
    line(cr, 0, rail, w, rail, kWood.darker(0.35), 14);
    line(cr, 0, rail - 5, w, rail - 5, kWood.lighter(0.3), 3);
    window(cr, w * 0.08, h * 0.14, w * 0.18, h * 0.3);
    window(cr, w * 0.74, h * 0.14, w * 0.18, h * 0.3);
    lamp(cr, w * 0.5, 0, h * 0.06);
    // A small framed pizza picture beside the lamp.
    roundRect(cr, w * 0.6, h * 0.12, w * 0.08, h * 0.13, 6);
    fillPreserve(cr, Rgb::hex(0xfffde7));
    stroke(cr, kWood.darker(0.35), 5);
    // The centre is the middle of the frame, and taking the smaller of the two limits keeps the
    // pizza inside it on wide and tall canvases alike.
    drawPizza(cr, w * 0.64, h * 0.185, std::min(w * 0.03, h * 0.045), false, hashName("eat_bg"));
}

void counter(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), top = h * 0.3;
    // The top surface, seen a little from above, then the front planks.
    cairo_rectangle(cr, 0, 0, w, top);
    fillVertical(cr, kWood.lighter(0.35), kWood.lighter(0.15), 0, top);
    line(cr, 0, 2, w, 2, kWood.lighter(0.5), 4);
    cairo_rectangle(cr, 0, top, w, h - top);
    fillVertical(cr, kWood.darker(0.05), kWood.darker(0.3), top, h);
    line(cr, 0, top, w, top, kWood.darker(0.45), 8);
    for (double x = 80; x < w; x += 160) line(cr, x, top + 10, x, h, kWood.darker(0.45), 3, 0.7);
    // A seed taken from a fixed name gives the same grain whenever the counter is painted.
    Rand rnd(hashName("eat_counter"));
    for (int i = 0; i < 14; ++i) {
        const double y = top * rnd.range(0.2, 0.9), x = w * rnd.unit();
        line(cr, x, y, x + w * rnd.range(0.05, 0.15), y + rnd.range(-1, 1), kWood.darker(0.1), 1.5, 0.5);
    }
}

// Quarter `which` (1 top-left, 2 top-right, 3 bottom-right, 4 bottom-left)
// of the round pizza, opaque; the rest clear.
void sliceMask(Canvas& c, int which) {
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = std::min(cx, cy);
    const double start[] = {M_PI, 1.5 * M_PI, 0, 0.5 * M_PI};
    // Angles grow clockwise because y points down, so a start of pi sweeps from left to top, the
    // top-left quarter. The clamp keeps the index inside the table: 0 is read as 1 and 9 as 4.
    const double a0 = start[std::clamp(which, 1, 4) - 1];
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, a0, a0 + 0.5 * M_PI);
    cairo_close_path(cr);
    fill(cr, Rgb::hex(0xffffff));
}

}  // namespace

void paintServing(Canvas& c, const Look& l) {
    const std::string& s = l.subject;
    if (s == "eat_bg") return diningRoom(c);
    if (s == "eat_counter") return counter(c);
    // The number is read after the five letters of the prefix, so mode_3 gives 3. Text that is not
    // a number gives 0, which sliceMask turns into quarter 1.
    if (s.rfind("mode_", 0) == 0) return sliceMask(c, std::atoi(s.c_str() + 5));
    paintObject(c, l);
}

}  // namespace artgen
