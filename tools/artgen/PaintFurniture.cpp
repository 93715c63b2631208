// The restaurant's furniture and things: tables, stools, counter, door,
// window, oven, plant, showcase, register, bell, rug, television, shelf,
// menu board, broom and the litter swept off the floor.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "artgen/Paint.h"

namespace artgen {

namespace {

// Draws one restaurant object onto a cairo canvas, picked by the subject string of a Look.
// paintFurniture takes the canvas size, derives a line width t from it and hands both to one
// painter in the unnamed namespace. The painters place their shapes by fractions of width and
// height, so a drawing stretches with its canvas. No painter keeps state between calls; what they
// share is the cairo context, its current path and the wood and white colours. Painting runs back
// to front, so the order of calls decides what covers what.
const Rgb kWhite{1, 1, 1};
const Rgb kWood = Rgb::hex(0xc98e55);
const Rgb kWoodLight = Rgb::hex(0xe2b07a);

// Expects the shape to be the current path already. The fill has to keep that path because the
// stroke then traces the same one, and stroking second lays the edge over the fill.
void outlined(cairo_t* cr, const Rgb& c, double t) {
    fillPreserve(cr, c);
    stroke(cr, c.darker(0.4), t);
}

void table(cairo_t* cr, double w, double h, double t) {
    // The legs are 0.06 wide, so left edges at 0.14 and 0.8 put the outer sides at 0.14 and 0.86,
    // the same margin on both sides.
    for (double x : {0.14, 0.8}) {
        roundRect(cr, w * x, h * 0.3, w * 0.06, h * 0.68, w * 0.02);
        outlined(cr, kWood.darker(0.1), t);
    }
    roundRect(cr, w * 0.02, h * 0.06, w * 0.96, h * 0.2, h * 0.08);
    outlined(cr, kWoodLight, t);
    // A checked cloth over the top.
    cairo_save(cr);
    cairo_move_to(cr, w * 0.18, h * 0.12);
    cairo_line_to(cr, w * 0.82, h * 0.12);
    cairo_line_to(cr, w * 0.74, h * 0.5);
    cairo_line_to(cr, w * 0.26, h * 0.5);
    cairo_close_path(cr);
    // Clipping while preserving the path lets the next fill reuse the same trapezoid. The stripes
    // below can then be plain rectangles across the whole canvas, and the clip trims them to the
    // slanted sides of the cloth.
    cairo_clip_preserve(cr);
    fill(cr, kWhite);
    // Stripes are half as wide as their step, so white shows between them. If rounding lets x stop
    // just short of 0.82w, the extra stripe starts at the cloth's right corner and the clip hides
    // it.
    for (double x = w * 0.18; x < w * 0.82; x += w * 0.08) {
        cairo_rectangle(cr, x, 0, w * 0.04, h);
        fill(cr, Rgb::hex(0xef5350), 0.55);
    }
    // Bands start at 0.12, 0.22, 0.32 and 0.42 of the height. They are translucent, so where they
    // cross the vertical stripes the red deepens and makes the check.
    for (double y = h * 0.12; y < h * 0.5; y += h * 0.1) {
        cairo_rectangle(cr, 0, y, w, h * 0.05);
        fill(cr, Rgb::hex(0xef5350), 0.55);
    }
    // Lifts the clip; otherwise later drawing on this context would stay confined to the cloth.
    cairo_restore(cr);
}

void stool(cairo_t* cr, double w, double h, double t) {
    line(cr, w * 0.25, h * 0.3, w * 0.12, h * 0.96, kWood.darker(0.2), t * 2.5);
    line(cr, w * 0.75, h * 0.3, w * 0.88, h * 0.96, kWood.darker(0.2), t * 2.5);
    line(cr, w * 0.5, h * 0.3, w * 0.5, h * 0.96, kWood.darker(0.1), t * 2.5);
    line(cr, w * 0.2, h * 0.7, w * 0.8, h * 0.7, kWood.darker(0.2), t * 1.5);
    // The seat reaches down to 0.38h at its middle while the legs start at 0.3h, so it must come
    // after them to hide their upper ends.
    ellipse(cr, w * 0.5, h * 0.22, w * 0.46, h * 0.16);
    outlined(cr, Rgb::hex(0xef5350), t);
    ellipse(cr, w * 0.45, h * 0.18, w * 0.22, h * 0.05);
    fill(cr, kWhite, 0.35);
}

void counter(cairo_t* cr, double w, double h, double t) {
    roundRect(cr, w * 0.04, h * 0.2, w * 0.92, h * 0.78, w * 0.03);
    outlined(cr, kWood, t);
    for (int i = 0; i < 3; ++i) {
        // Panels start at 0.09, 0.39 and 0.69 of the width and are 0.24 wide, which leaves gaps of
        // 0.06 and ends the last one at 0.93, inside the body's right edge at 0.96.
        roundRect(cr, w * (0.09 + i * 0.3), h * 0.34, w * 0.24, h * 0.56, w * 0.02);
        outlined(cr, kWoodLight, t * 0.8);
    }
    // The top spans the full width and overlaps the body from 0.2h to 0.22h, covering its upper
    // edge.
    roundRect(cr, w * 0.0, h * 0.06, w, h * 0.16, h * 0.05);
    outlined(cr, Rgb::hex(0xfff3e0), t);
}

void door(cairo_t* cr, double w, double h, double t) {
    roundRect(cr, w * 0.04, h * 0.02, w * 0.92, h * 0.98, w * 0.08);
    outlined(cr, kWood.darker(0.15), t);
    roundRect(cr, w * 0.14, h * 0.08, w * 0.72, h * 0.92, w * 0.05);
    outlined(cr, kWoodLight, t);
    roundRect(cr, w * 0.24, h * 0.14, w * 0.52, h * 0.28, w * 0.2);
    outlined(cr, Rgb::hex(0xb3e5fc), t);
    roundRect(cr, w * 0.24, h * 0.52, w * 0.52, h * 0.36, w * 0.04);
    // Stroked without a fill, so the door leaf's colour shows through this lower panel.
    stroke(cr, kWood.darker(0.2), t);
    // The radius comes from the shorter side, so the knob's size stays in bounds on a tall, narrow
    // canvas.
    circle(cr, w * 0.74, h * 0.5, std::min(w, h) * 0.05);
    outlined(cr, Rgb::hex(0xffca28), t * 0.7);
}

void window(cairo_t* cr, double w, double h, double t) {
    roundRect(cr, w * 0.06, h * 0.04, w * 0.88, h * 0.86, w * 0.05);
    outlined(cr, kWhite, t * 1.5);
    roundRect(cr, w * 0.12, h * 0.1, w * 0.76, h * 0.74, w * 0.03);
    // The gradient limits repeat the pane's top and bottom, 0.1h and 0.1h + 0.74h = 0.84h. Change
    // them together with the rectangle above.
    fillVertical(cr, Rgb::hex(0x81d4fa), Rgb::hex(0xe1f5fe), h * 0.1, h * 0.84);
    line(cr, w * 0.5, h * 0.1, w * 0.5, h * 0.84, kWhite, t * 2);
    // 0.47h is the midpoint of the pane, (0.1 + 0.84) / 2.
    line(cr, w * 0.12, h * 0.47, w * 0.88, h * 0.47, kWhite, t * 2);
    line(cr, w * 0.2, h * 0.38, w * 0.32, h * 0.18, kWhite, t * 1.5, 0.7);
    // Curtains and the sill.
    for (int s = 0; s < 2; ++s) {
        // In both passes x0 is the left edge and x1 the right edge: 0.02 to 0.18 for the first
        // curtain, 0.82 to 0.98 for the second.
        const double x0 = s ? w * 0.82 : w * 0.02, x1 = s ? w * 0.98 : w * 0.18;
        cairo_move_to(cr, x0, h * 0.02);
        cairo_line_to(cr, x1, h * 0.02);
        cairo_curve_to(cr, x1, h * 0.4, (x0 + x1) / 2, h * 0.6, s ? x1 : x0, h * 0.86);
        cairo_line_to(cr, s ? x0 : x1, h * 0.86);
        cairo_close_path(cr);
        outlined(cr, Rgb::hex(0xf48fb1), t);
    }
    roundRect(cr, w * 0.02, h * 0.86, w * 0.96, h * 0.12, h * 0.04);
    outlined(cr, kWoodLight, t);
}

void oven(cairo_t* cr, double w, double h, double t) {
    const Rgb brick = Rgb::hex(0xd9704f);
    roundRect(cr, w * 0.42, h * 0.02, w * 0.16, h * 0.3, w * 0.03);
    outlined(cr, Rgb::hex(0x8d6e63), t);
    // cairo_arc joins its start to any current point with a straight line, so the path is emptied
    // first.
    cairo_new_path(cr);
    // With y pointing down, going from pi to 2 pi runs over the top from left to right. The radius
    // depends on the width alone, so the dome's top lies at 0.62h - 0.46w, which is 0.16h on a
    // square canvas.
    cairo_arc(cr, w * 0.5, h * 0.62, w * 0.46, M_PI, 2 * M_PI);
    cairo_line_to(cr, w * 0.96, h * 0.98);
    cairo_line_to(cr, w * 0.04, h * 0.98);
    cairo_close_path(cr);
    outlined(cr, brick, t);
    cairo_save(cr);
    cairo_new_path(cr);
    // The same outline is built again, this time as a clip that keeps the full-width mortar lines
    // inside the brickwork.
    cairo_arc(cr, w * 0.5, h * 0.62, w * 0.46, M_PI, 2 * M_PI);
    cairo_line_to(cr, w * 0.96, h * 0.98);
    cairo_line_to(cr, w * 0.04, h * 0.98);
    cairo_close_path(cr);
    cairo_clip(cr);
    for (int r = 0; r < 6; ++r)
        line(cr, 0, h * (0.3 + r * 0.12), w, h * (0.3 + r * 0.12), brick.darker(0.25), t * 0.7, 0.6);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_arc(cr, w * 0.5, h * 0.78, w * 0.24, M_PI, 2 * M_PI);
    cairo_line_to(cr, w * 0.74, h * 0.98);
    cairo_line_to(cr, w * 0.26, h * 0.98);
    cairo_close_path(cr);
    fillVertical(cr, Rgb::hex(0x3e2723), Rgb::hex(0x5d4037), h * 0.55, h * 0.98);
    for (int i = -1; i <= 1; ++i) {
        // Flames are centred at 0.4, 0.5 and 0.6 of the width and reach 0.06 to each side, so
        // neighbours overlap by 0.02. Each rises along one curve to a tip at 0.76h and falls along
        // its mirror image.
        cairo_move_to(cr, w * (0.5 + i * 0.1) - w * 0.06, h * 0.97);
        cairo_curve_to(cr, w * (0.5 + i * 0.1) - w * 0.06, h * 0.86, w * (0.5 + i * 0.1), h * 0.8, w * (0.5 + i * 0.1),
                       h * 0.76);
        cairo_curve_to(cr, w * (0.5 + i * 0.1), h * 0.8, w * (0.5 + i * 0.1) + w * 0.06, h * 0.86,
                       w * (0.5 + i * 0.1) + w * 0.06, h * 0.97);
        cairo_close_path(cr);
        fill(cr, i == 0 ? Rgb::hex(0xffca28) : Rgb::hex(0xff7043));
    }
}

void plant(cairo_t* cr, double w, double h, double t) {
    const Rgb leafC = Rgb::hex(0x66bb6a);
    for (int i = -2; i <= 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, w * 0.5, h * 0.62);
        cairo_rotate(cr, i * 0.42);
        ellipse(cr, 0, -h * 0.3, w * 0.14, h * 0.28);
        // The path is not part of the state that cairo_save keeps, so the rotated leaf survives
        // this restore and is outlined with the normal transform back in place.
        cairo_restore(cr);
        // For negative odd i the remainder is -1, which still counts as true, so the shades
        // alternate evenly across all five leaves.
        outlined(cr, i % 2 ? leafC : leafC.darker(0.1), t);
    }
    // The pot and its rim come after the leaves and hide the point at 0.62h from which they fan
    // out.
    cairo_move_to(cr, w * 0.2, h * 0.6);
    cairo_line_to(cr, w * 0.8, h * 0.6);
    cairo_line_to(cr, w * 0.7, h * 0.98);
    cairo_line_to(cr, w * 0.3, h * 0.98);
    cairo_close_path(cr);
    outlined(cr, Rgb::hex(0xd9825b), t);
    roundRect(cr, w * 0.16, h * 0.57, w * 0.68, h * 0.08, h * 0.02);
    outlined(cr, Rgb::hex(0xe69a75), t);
}

void showcase(cairo_t* cr, double w, double h, double t) {
    roundRect(cr, w * 0.04, h * 0.02, w * 0.92, h * 0.96, w * 0.06);
    outlined(cr, kWood, t);
    roundRect(cr, w * 0.12, h * 0.08, w * 0.76, h * 0.7, w * 0.04);
    fill(cr, Rgb::hex(0xe1f5fe));
    for (int s = 0; s < 2; ++s) {
        // Shelf heights are 0.36h and 0.68h. The goods are measured upwards from y, so they stay
        // standing on their shelf if it is moved.
        const double y = h * (0.36 + s * 0.32);
        line(cr, w * 0.12, y, w * 0.88, y, kWood.darker(0.1), t * 1.5);
        for (int i = 0; i < 2; ++i) {
            const double cx = w * (0.32 + i * 0.36);
            roundRect(cr, cx - w * 0.12, y - h * 0.12, w * 0.24, h * 0.12, w * 0.04);
            outlined(cr, i ? Rgb::hex(0xf8bbd0) : Rgb::hex(0xfff59d), t * 0.7);
            circle(cr, cx, y - h * 0.13, w * 0.04);
            fill(cr, Rgb::hex(0xe53935));
        }
    }
    // The glint is drawn after the goods so that it appears on glass in front of them.
    line(cr, w * 0.2, h * 0.14, w * 0.3, h * 0.3, kWhite, t * 1.5, 0.8);
    roundRect(cr, w * 0.12, h * 0.8, w * 0.76, h * 0.12, w * 0.02);
    outlined(cr, kWoodLight, t * 0.8);
}

void registerBox(cairo_t* cr, double w, double h, double t) {
    roundRect(cr, w * 0.3, h * 0.04, w * 0.4, h * 0.26, w * 0.04);
    outlined(cr, Rgb::hex(0x263238), t);
    roundRect(cr, w * 0.36, h * 0.08, w * 0.28, h * 0.16, w * 0.02);
    fill(cr, Rgb::hex(0x80cbc4));
    cairo_move_to(cr, w * 0.14, h * 0.34);
    cairo_line_to(cr, w * 0.86, h * 0.34);
    cairo_line_to(cr, w * 0.98, h * 0.96);
    cairo_line_to(cr, w * 0.02, h * 0.96);
    cairo_close_path(cr);
    outlined(cr, Rgb::hex(0x5c6bc0), t);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 4; ++i) {
            // Key columns start at 0.2, 0.36, 0.52 and 0.68 of the width, rows at 0.44 and 0.64 of
            // the height.
            roundRect(cr, w * (0.2 + i * 0.16), h * (0.44 + j * 0.2), w * 0.1, h * 0.12, w * 0.02);
            fill(cr, kWhite, 0.85);
        }
}

void bell(cairo_t* cr, double w, double h, double t) {
    const Rgb gold = Rgb::hex(0xffc83d);
    roundRect(cr, w * 0.44, h * 0.04, w * 0.12, h * 0.14, w * 0.04);
    outlined(cr, gold.darker(0.1), t);
    cairo_new_path(cr);
    // The radius follows the width while the centre follows the height, so the canvas shape
    // decides whether the dome meets the button, which ends at 0.18h. At 150 by 100 the top is at
    // 78 - 60 = 18, exactly touching.
    cairo_arc(cr, w * 0.5, h * 0.78, w * 0.4, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    outlined(cr, gold, t);
    roundRect(cr, w * 0.02, h * 0.78, w * 0.96, h * 0.18, h * 0.06);
    outlined(cr, Rgb::hex(0x8d6e63), t);
    ellipse(cr, w * 0.36, h * 0.5, w * 0.08, h * 0.12);
    fill(cr, kWhite, 0.5);
}

void rug(cairo_t* cr, double w, double h, double t) {
    // The fringe goes first because the rug body, from 0.1h to 0.9h, has to cover the threads'
    // inner ends.
    for (double x = w * 0.06; x <= w * 0.94; x += w * 0.04) {
        line(cr, x, h * 0.02, x, h * 0.14, Rgb::hex(0xffe0b2), t);
        line(cr, x, h * 0.86, x, h * 0.98, Rgb::hex(0xffe0b2), t);
    }
    roundRect(cr, w * 0.02, h * 0.1, w * 0.96, h * 0.8, h * 0.12);
    outlined(cr, Rgb::hex(0xc2185b), t);
    roundRect(cr, w * 0.08, h * 0.24, w * 0.84, h * 0.52, h * 0.1);
    stroke(cr, Rgb::hex(0xffd54f), t * 1.2);
    for (int i = 0; i < 5; ++i) {
        // Diamond centres run from 0.2 to 0.8 in steps of 0.15, which keeps the row centred.
        const double cx = w * (0.2 + i * 0.15);
        cairo_move_to(cr, cx, h * 0.34);
        cairo_line_to(cr, cx + w * 0.04, h * 0.5);
        cairo_line_to(cr, cx, h * 0.66);
        cairo_line_to(cr, cx - w * 0.04, h * 0.5);
        cairo_close_path(cr);
        fill(cr, Rgb::hex(0xffd54f));
    }
}

void tvScreen(cairo_t* cr, double w, double h, double t) {
    roundRect(cr, w * 0.02, h * 0.02, w * 0.96, h * 0.96, std::min(w, h) * 0.1);
    outlined(cr, Rgb::hex(0x37474f), t);
    roundRect(cr, w * 0.08, h * 0.1, w * 0.84, h * 0.8, std::min(w, h) * 0.06);
    fillVertical(cr, Rgb::hex(0x4fc3f7), Rgb::hex(0x0288d1), h * 0.1, h * 0.9);
    line(cr, w * 0.16, h * 0.3, w * 0.3, h * 0.16, kWhite, t * 1.5, 0.5);
}

void shelf(cairo_t* cr, double w, double h, double t) {
    for (double x : {0.18, 0.78}) {
        cairo_move_to(cr, w * x, h * 0.62);
        cairo_line_to(cr, w * (x + 0.04), h * 0.62);
        cairo_line_to(cr, w * (x + 0.04), h * 0.96);
        cairo_close_path(cr);
        outlined(cr, kWood.darker(0.15), t);
    }
    // The board covers the bracket tops at 0.62h. Everything above 0.5h is left unpainted.
    roundRect(cr, w * 0.02, h * 0.5, w * 0.96, h * 0.14, h * 0.04);
    outlined(cr, kWoodLight, t);
}

// Takes the Canvas instead of the bare context because the heading is drawn through Canvas::text.
void menuBoard(Canvas& c, double w, double h, double t) {
    cairo_t* cr = c.cr();
    line(cr, w * 0.2, h * 0.3, w * 0.08, h * 0.98, kWood.darker(0.2), t * 2);
    line(cr, w * 0.8, h * 0.3, w * 0.92, h * 0.98, kWood.darker(0.2), t * 2);
    roundRect(cr, w * 0.08, h * 0.04, w * 0.84, h * 0.7, w * 0.06);
    outlined(cr, kWood, t);
    roundRect(cr, w * 0.15, h * 0.09, w * 0.7, h * 0.6, w * 0.03);
    fill(cr, Rgb::hex(0x2e4a3a));
    c.text("MENU", w * 0.5, h * 0.2, w * 0.62, h * 0.14, h * 0.12, kWhite);
    for (int i = 0; i < 3; ++i)
        line(cr, w * 0.24, h * (0.36 + i * 0.1), w * 0.76, h * (0.36 + i * 0.1), kWhite, t, 0.7);
}

void broom(cairo_t* cr, double w, double h, double t) {
    // The handle is at least 3 units thick, a floor that applies when w is below about 43.
    line(cr, w * 0.82, h * 0.04, w * 0.42, h * 0.6, kWood, std::max(3.0, w * 0.07));
    cairo_save(cr);
    // The head is drawn in its own tilted frame, about 34 degrees clockwise, with the origin near
    // the handle's lower end. The transform must last until the binding is drawn, since that band
    // covers the joint.
    cairo_translate(cr, w * 0.36, h * 0.72);
    cairo_rotate(cr, 0.6);
    cairo_move_to(cr, -w * 0.12, -h * 0.1);
    cairo_line_to(cr, w * 0.12, -h * 0.1);
    cairo_line_to(cr, w * 0.26, h * 0.2);
    cairo_line_to(cr, -w * 0.26, h * 0.2);
    cairo_close_path(cr);
    outlined(cr, Rgb::hex(0xffd54f), t);
    for (int i = -3; i <= 3; ++i)
        line(cr, i * w * 0.03, -h * 0.06, i * w * 0.07, h * 0.18, Rgb::hex(0xd4a017), t * 0.7, 0.8);
    roundRect(cr, -w * 0.14, -h * 0.14, w * 0.28, h * 0.08, h * 0.03);
    outlined(cr, Rgb::hex(0xef5350), t);
    cairo_restore(cr);
}

void litter(cairo_t* cr, double w, double h, double t, int which) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.42;
    // Maps 1 to 4 onto the four kinds and repeats: 1 gives 0, 4 gives 3, 5 gives 0 again. Adding 4
    // makes 0 give 3, and a remainder that is still negative lands in the default case.
    switch ((which - 1 + 4) % 4) {
        case 0: {  // crumpled paper
            // The seed is a constant, so the crumpling does not vary with which.
            Rand rnd(17);
            cairo_new_path(cr);
            for (int i = 0; i < 12; ++i) {
                // Twelve corners sit 30 degrees apart. Even ones lie at 0.9r to r, odd ones at
                // 0.72r to 0.8r, giving a jagged outline.
                const double a = i * 2 * M_PI / 12, rr = r * (i % 2 ? 0.8 : 1.0) * rnd.range(0.9, 1.0);
                if (i == 0)
                    cairo_move_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
                else
                    cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
            }
            cairo_close_path(cr);
            outlined(cr, Rgb::hex(0xeceff1), t);
            line(cr, cx - r * 0.4, cy - r * 0.2, cx + r * 0.2, cy + r * 0.3, Rgb::hex(0xb0bec5), t);
            line(cr, cx + r * 0.3, cy - r * 0.4, cx - r * 0.1, cy + r * 0.1, Rgb::hex(0xb0bec5), t);
            break;
        }
        case 1: {  // banana peel
            const Rgb y = Rgb::hex(0xffe066);
            for (int i = -1; i <= 1; ++i) {
                cairo_save(cr);
                cairo_translate(cr, cx, cy + r * 0.3);
                cairo_rotate(cr, i * 0.9);
                ellipse(cr, 0, -r * 0.5, r * 0.2, r * 0.55);
                cairo_restore(cr);
                outlined(cr, i ? y : y.darker(0.05), t);
            }
            // Covers the pivot where the three strips of peel meet.
            circle(cr, cx, cy + r * 0.35, r * 0.15);
            outlined(cr, Rgb::hex(0x8d6e63), t);
            break;
        }
        case 2:  // juice box
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, 0.35);
            roundRect(cr, -r * 0.45, -r * 0.6, r * 0.9, r * 1.2, r * 0.1);
            outlined(cr, Rgb::hex(0x4fc3f7), t);
            circle(cr, 0, 0.05 * r, r * 0.25);
            fill(cr, Rgb::hex(0xff7043));
            line(cr, r * 0.2, -r * 0.6, r * 0.35, -r * 0.95, Rgb::hex(0xef5350), t * 2);
            cairo_restore(cr);
            break;
        default: {  // fish bone
            const Rgb bone = Rgb::hex(0xf5f5f5);
            // A line has no outline of its own, so each bone is drawn twice: a wide dark stroke,
            // then a narrower light one. Here 3t under 1.6t leaves a rim of 0.7t on each side.
            line(cr, cx - r, cy, cx + r * 0.5, cy, bone.darker(0.3), t * 3);
            line(cr, cx - r, cy, cx + r * 0.5, cy, bone, t * 1.6);
            for (int i = 0; i < 4; ++i) {
                const double x = cx - r * 0.6 + i * r * 0.3;
                line(cr, x, cy - r * 0.4, x + r * 0.1, cy + r * 0.4, bone.darker(0.3), t * 2.4);
                line(cr, x, cy - r * 0.4, x + r * 0.1, cy + r * 0.4, bone, t * 1.2);
            }
            // The head spans cx + 0.4r to cx + r, so it hides the spine's end at cx + 0.5r and
            // brings the fish to a full width of 2r.
            circle(cr, cx + r * 0.7, cy, r * 0.3);
            outlined(cr, bone, t);
            circle(cr, cx + r * 0.75, cy - r * 0.05, r * 0.07);
            fill(cr, Rgb::hex(0x37474f));
            break;
        }
    }
}

}  // namespace

void paintFurniture(Canvas& c, const Look& l) {
    cairo_t* cr = c.cr();
    // Line width is 2.5 percent of the shorter side but at least 1: a 200 by 120 canvas gives 3,
    // while 32 by 32 would give 0.8 and is raised to 1.
    const double w = c.width(), h = c.height(), t = std::max(1.0, std::min(w, h) * 0.025);
    // Names must match exactly, and some painters answer to two. An unknown name draws nothing and
    // reports no error. Only litter also uses the index.
    const std::string& s = l.subject;
    if (s == "table")
        table(cr, w, h, t);
    else if (s == "stool" || s == "chair")
        stool(cr, w, h, t);
    else if (s == "counter" || s == "bar")
        counter(cr, w, h, t);
    else if (s == "door")
        door(cr, w, h, t);
    else if (s == "window")
        window(cr, w, h, t);
    else if (s == "oven")
        oven(cr, w, h, t);
    else if (s == "plant")
        plant(cr, w, h, t);
    else if (s == "showcase")
        showcase(cr, w, h, t);
    else if (s == "register")
        registerBox(cr, w, h, t);
    else if (s == "bell")
        bell(cr, w, h, t);
    else if (s == "carpet" || s == "rug")
        rug(cr, w, h, t);
    else if (s == "screen" || s == "tv")
        tvScreen(cr, w, h, t);
    else if (s == "shelf")
        shelf(cr, w, h, t);
    else if (s == "menu")
        menuBoard(c, w, h, t);
    else if (s == "cleaner" || s == "broom")
        broom(cr, w, h, t);
    else if (s == "litter")
        litter(cr, w, h, t, l.index);
    else if (s == "line") {
        // Fills the canvas to its edges with no outline, unlike the objects above.
        cairo_rectangle(cr, 0, 0, w, h);
        fillVertical(cr, kWoodLight, kWood.darker(0.1), 0, h);
        line(cr, 0, h * 0.3, w, h * 0.3, kWhite, std::max(1.0, h * 0.12), 0.4);
    }
    // "place" markers stay transparent: only their position matters.
}

}  // namespace artgen
