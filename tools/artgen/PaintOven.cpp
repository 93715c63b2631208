// The oven steps' and the topping desk's own props (imgs/oven/, imgs/cook/):
// the oven with its doors, knobs, switch and glow, the dial pop-up, the
// progress bar, the dish and mould, and the knives, bowls and desks of the
// cutting, topping and slicing steps.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "artgen/Paint.h"

namespace artgen {
namespace {

// Shared by the rack lines, the tray and the door handles, so a change here recolours the oven's
// metal parts together.
const Rgb kSteel = Rgb::hex(0xb0bec5);
const Rgb kOvenRed = Rgb::hex(0xd84f3f);
const Rgb kWoodLight = Rgb::hex(0xd7a86e);

// Base line width: 2.5% of the shorter side, never under 1.5 px. A 200 x 120 canvas gives 3 px; a
// 40 x 40 one would give 1 px and is raised to 1.5. Painters also use it as their inset: Cairo
// centres a stroke on its path, so a line of width t on a path t from the edge keeps t/2 clear of
// the border.
double lw(const Canvas& c) { return std::max(1.5, std::min(c.width(), c.height()) * 0.025); }

// Works on the path the caller has just built. The fill has to keep that path for the stroke, and
// the stroke comes second so that the border lies over the fill's edge. The border colour is
// derived from the fill, so callers choose a single colour.
void outline(cairo_t* cr, const Rgb& c, double width) {
    fillPreserve(cr, c);
    stroke(cr, c.darker(0.4), width);
}

// Painted back to front: shell, control strip, chamber, racks, feet, shine. Later parts cover
// earlier ones, so moving a step changes what is visible. Positions are fractions of the canvas,
// while line widths come from lw().
void ovenBody(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, w * 0.06);
    fillVertical(cr, kOvenRed.lighter(0.15), kOvenRed.darker(0.1), 0, h);
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, w * 0.06);
    stroke(cr, kOvenRed.darker(0.45), t);
    // The control strip along the top.
    roundRect(cr, w * 0.04, h * 0.04, w * 0.92, h * 0.18, w * 0.03);
    outline(cr, Rgb::hex(0x37474f), t * 0.7);
    // The baking chamber behind the door.
    roundRect(cr, w * 0.12, h * 0.28, w * 0.76, h * 0.56, w * 0.04);
    // The gradient's ends repeat the chamber's own top and bottom, 0.28 and 0.28 + 0.56 = 0.84 of
    // the height. If the chamber is moved, these two numbers have to move with it.
    fillVertical(cr, Rgb::hex(0x3e2723), Rgb::hex(0x5d4037), h * 0.28, h * 0.84);
    // Two rack lines, at 0.46 and 0.64 of the height. They run from 0.14 to 0.86 of the width,
    // just inside the chamber's walls at 0.12 and 0.88.
    for (int i = 1; i <= 2; ++i)
        line(cr, w * 0.14, h * (0.28 + i * 0.18), w * 0.86, h * (0.28 + i * 0.18), kSteel, t * 0.6, 0.7);
    // Feet.
    for (double x : {0.15, 0.85}) {
        // x is the foot's centre, so half of its 0.1 width is taken off to get the left edge. The
        // foot ends at 0.99 of the height and overlaps the shell's lower border, which is why it
        // is drawn after the shell.
        roundRect(cr, w * x - w * 0.05, h * 0.93, w * 0.1, h * 0.06, w * 0.02);
        fill(cr, Rgb::hex(0x263238));
    }
    gloss(cr, w * 0.05, h * 0.05, w * 0.9, h * 0.3, 0.15);
}

void ovenGlow(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Stretching x by w / h turns a circle of radius h / 2 into an ellipse that touches all four
    // sides. On 200 x 100 the scale is 2, and the centre 50 lands on 100. Cairo transforms points
    // as they are added, so the ellipse survives the restore while the scale no longer affects the
    // gradient below. The height must not be zero.
    cairo_save(cr);
    cairo_scale(cr, w / h, 1);
    circle(cr, h / 2, h / 2, h / 2);
    cairo_restore(cr);
    // Set up in unscaled coordinates, hence the centre at w / 2. The opacity falls from 0.95 in
    // the middle to 0.6 at 60% of the radius and to 0 at the left and right ends, so the glow has
    // no hard edge there.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.75, 0.3, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 0.45, 0.1, 0.6);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.3, 0.05, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context took its own reference in cairo_set_source, so this releases the one that came
    // from creating the pattern. Without it each call would leak a pattern.
    cairo_pattern_destroy(p);
}

void tray(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    roundRect(cr, t, h * 0.1, w - 2 * t, h * 0.8, h * 0.1);
    outline(cr, kSteel, t);
    roundRect(cr, w * 0.06, h * 0.16, w * 0.88, h * 0.68, h * 0.08);
    fill(cr, kSteel.darker(0.15));
}

// The two states are separate pictures, and the open one returns early. Both use fractions of
// their own canvas, so equal numbers in the two branches don't describe the same spot on the door.
void door(Canvas& c, bool open) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    if (open) {
        // The door let down: seen from its edge, a steel slab with its handle.
        roundRect(cr, t, h * 0.15, w - 2 * t, h * 0.6, h * 0.15);
        outline(cr, kOvenRed.darker(0.1), t);
        // The handle starts at 0.72 of the height while the slab ends at 0.75. The small overlap
        // keeps the two joined, and drawing the handle second puts it in front.
        roundRect(cr, w * 0.3, h * 0.72, w * 0.4, h * 0.22, h * 0.1);
        outline(cr, kSteel, t * 0.8);
        return;
    }
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, w * 0.05);
    outline(cr, kOvenRed.darker(0.05), t);
    // The window, dark glass with a reflection.
    roundRect(cr, w * 0.12, h * 0.22, w * 0.76, h * 0.62, w * 0.04);
    fillPreserve(cr, Rgb::hex(0x4e342e), 0.25);
    stroke(cr, Rgb::hex(0x263238), t);
    // A slanted band of light: it is 0.08 of the width at the bottom (0.2 to 0.28) and at the top
    // (0.38 to 0.46), so its long sides are parallel. Its corners stay inside the window drawn
    // above.
    cairo_move_to(cr, w * 0.2, h * 0.75);
    cairo_line_to(cr, w * 0.38, h * 0.3);
    cairo_line_to(cr, w * 0.46, h * 0.3);
    cairo_line_to(cr, w * 0.28, h * 0.75);
    cairo_close_path(cr);
    fill(cr, Rgb::hex(0xffffff), 0.18);
    // Handle.
    roundRect(cr, w * 0.25, h * 0.06, w * 0.5, h * 0.09, h * 0.045);
    outline(cr, kSteel, t * 0.8);
}

// A full disc in the ring colour goes down first and a smaller cap covers its middle, leaving a
// coloured band from 0.72 r to r. No pointer is drawn here; paintCook() makes that as a picture of
// its own with needle(), so it can turn separately.
void knob(Canvas& c, const Rgb& ring) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), r = std::min(w, h) / 2 - 2, t = lw(c);
    circle(cr, w / 2, h / 2, r);
    outline(cr, ring, t);
    circle(cr, w / 2, h / 2, r * 0.72);
    fillRadial(cr, w / 2 - r * 0.2, h / 2 - r * 0.2, r * 0.9, Rgb::hex(0xeceff1), Rgb::hex(0x90a4ae), 1, 1);
    // Twelve marks 30 degrees apart, running from 0.8 r to 0.95 r so that they stay on the
    // coloured band and clear of the cap. Since y grows downwards, i = 3 is the mark at the
    // bottom.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        line(cr, w / 2 + std::cos(a) * r * 0.8, h / 2 + std::sin(a) * r * 0.8, w / 2 + std::cos(a) * r * 0.95,
             h / 2 + std::sin(a) * r * 0.95, ring.darker(0.4), t * 0.5);
    }
}

// A needle from the centre pointing up (rotation turns it clockwise).
void needle(Canvas& c, double reach, double width, const Rgb& colour, bool hub) {
    // The reach is a fraction of half the shorter side, but the width is in pixels. For
    // "dial_pointer" on 200 x 200 the width is max(8, 14) = 14 and the tip stands 0.8 * 100 = 80
    // px above the middle. The base sits exactly on the canvas centre, so turning the picture
    // about its centre keeps the pivot in place.
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), r = std::min(w, h) / 2;
    cairo_move_to(cr, w / 2 - width / 2, h / 2);
    cairo_line_to(cr, w / 2, h / 2 - r * reach);
    cairo_line_to(cr, w / 2 + width / 2, h / 2);
    cairo_close_path(cr);
    outline(cr, colour, std::max(1.0, width * 0.15));
    // The hub's radius of 0.8 widths is larger than the half width of the needle's base, so it
    // hides the flat end completely.
    if (hub) {
        circle(cr, w / 2, h / 2, width * 0.8);
        outline(cr, Rgb::hex(0x455a64), 1.5);
    }
}

// Both states share the positions of case, lamp and key; colours and label tell them apart.
// Swapping one picture for the other therefore doesn't make the switch jump.
void rocker(Canvas& c, bool ready) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, h * 0.3);
    outline(cr, Rgb::hex(0x37474f), t);
    const Rgb lamp = ready ? Rgb::hex(0x66bb6a) : Rgb::hex(0x9e9e9e);
    circle(cr, w * 0.25, h / 2, h * 0.22);
    if (ready) {
        fillRadial(cr, w * 0.25, h / 2, h * 0.3, lamp.lighter(0.5), lamp, 1, 1);
        circle(cr, w * 0.25, h / 2, h * 0.22);
    }
    outline(cr, lamp, t * 0.6);
    roundRect(cr, w * 0.48, h * 0.22, w * 0.42, h * 0.56, h * 0.2);
    outline(cr, ready ? Rgb::hex(0xffca28) : Rgb::hex(0xbdbdbd), t * 0.6);
    // 0.69 of the width is the middle of the key, 0.48 + 0.42 / 2. Moving or resizing the key
    // means working this out again.
    c.text(ready ? "ON" : "OFF", w * 0.69, h / 2, w * 0.36, h * 0.45, h * 0.32, Rgb::hex(0x37474f));
}

void dish(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), r = std::min(w, h) / 2 - 3;
    // The shadow is the plate's own circle moved 4 px down. Drawn first, it shows as a thin
    // crescent under the plate.
    circle(cr, w / 2, h / 2 + 4, r);
    fill(cr, Rgb::hex(0x000000), 0.15);
    circle(cr, w / 2, h / 2, r);
    outline(cr, Rgb::hex(0xfafafa), lw(c) * 0.6);
    circle(cr, w / 2, h / 2, r * 0.82);
    stroke(cr, Rgb::hex(0x90caf9), lw(c) * 0.8);
}

void mouldPan(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), r = std::min(w, h) / 2 - 2;
    circle(cr, w / 2, h / 2, r);
    fillRadial(cr, w / 2, h / 2, r, Rgb::hex(0x78909c), Rgb::hex(0x455a64), 1, 1);
    circle(cr, w / 2, h / 2, r * 0.9);
    stroke(cr, Rgb::hex(0x263238), lw(c) * 0.6);
}

// Paints two translucent highlights and leaves the rest of the canvas as it was, so the picture
// works as a layer over something else. Positions follow width and height separately, but the
// sizes follow the shorter side.
void eggGloss(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), r = std::min(w, h) / 2;
    ellipse(cr, w * 0.4, h * 0.35, r * 0.35, r * 0.18);
    fill(cr, Rgb::hex(0xfff8e1), 0.45);
    ellipse(cr, w * 0.62, h * 0.62, r * 0.2, r * 0.1);
    fill(cr, Rgb::hex(0xfff8e1), 0.3);
}

void barBack(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, h * 0.45);
    outline(cr, Rgb::hex(0x5d4037), t);
    // The result windows, marked on the track: under-done, right, too long.
    const double x0 = w * 0.06, span = w * 0.88;
    // Each window is given as fractions of the inner track, which begins 6% in and spans 88% of
    // the width. With w = 500 the track is 30 to 470, and the middle window covers 250 to 294. A
    // pointer that has to agree with these marks needs the same inset and span.
    const struct {
        double from, to;
        uint32_t colour;
    } marks[] = {{0.2, 0.3, 0xffe082}, {0.5, 0.6, 0x81c784}, {0.9, 1.0, 0xe57373}};
    for (const auto& m : marks) {
        cairo_rectangle(cr, x0 + span * m.from, h * 0.2, span * (m.to - m.from), h * 0.6);
        fill(cr, Rgb::hex(m.colour), 0.9);
    }
}

void barFill(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRect(cr, 0, 0, w, h, h / 2);
    fillVertical(cr, Rgb::hex(0xffb74d), Rgb::hex(0xef6c00), 0, h, 0.75);
}

// The stem starts at 0.45 of the height, exactly where the triangle's tip ends, and is drawn
// second so that it covers the outline at the join.
void barPointer(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_move_to(cr, w * 0.1, h * 0.05);
    cairo_line_to(cr, w * 0.9, h * 0.05);
    cairo_line_to(cr, w * 0.5, h * 0.45);
    cairo_close_path(cr);
    outline(cr, Rgb::hex(0xfdd835), 1.5);
    line(cr, w / 2, h * 0.45, w / 2, h * 0.95, Rgb::hex(0x5d4037), w * 0.15);
}

// The border is 1.5 t wide on a path inset by t, so it reaches 0.75 t outwards and still leaves t
// / 4 free at the canvas edge.
void dialogBox(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, w * 0.08);
    fillVertical(cr, Rgb::hex(0xfff3e0), Rgb::hex(0xffe0b2), 0, h);
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, w * 0.08);
    stroke(cr, Rgb::hex(0xbf6f2f), t * 1.5);
}

void thermometer(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    roundRect(cr, w * 0.4, h * 0.08, w * 0.2, h * 0.62, w * 0.1);
    outline(cr, Rgb::hex(0xffffff), t);
    circle(cr, w * 0.5, h * 0.76, h * 0.17);
    outline(cr, Rgb::hex(0xe53935), t);
    // Drawn last because it has to cross the bulb's dark outline. The bulb's top is at 0.76 - 0.17
    // = 0.59 of the height and the column runs down to 0.7, so the red of both flows together.
    roundRect(cr, w * 0.46, h * 0.3, w * 0.08, h * 0.4, w * 0.04);
    fill(cr, Rgb::hex(0xe53935));
}

void clock(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), r = std::min(w, h) / 2 - 3, t = lw(c);
    circle(cr, w / 2, h / 2, r);
    outline(cr, Rgb::hex(0xffffff), t * 1.2);
    // The long hand points straight up and the short one to the right, so the clock reads three.
    line(cr, w / 2, h / 2, w / 2, h / 2 - r * 0.7, Rgb::hex(0x37474f), t);
    line(cr, w / 2, h / 2, w / 2 + r * 0.5, h / 2, Rgb::hex(0x37474f), t);
}

// A dial face: coloured sectors clockwise from the top, the level numbers around.
void dialFace(Canvas& c, bool temperature) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), r = std::min(w, h) / 2 - 3, cx = w / 2, cy = h / 2, t = lw(c);
    circle(cr, cx, cy, r);
    outline(cr, Rgb::hex(0xfafafa), t);
    // The number of sectors drives their angle, their colour steps and the printed numbers
    // together. It has to be at least 2, because the blend below divides by levels - 1.
    const int levels = 7;
    for (int i = 0; i < levels; ++i) {
        // Clockwise from the top on a y-down canvas.
        const double a0 = -M_PI / 2 + i * 2 * M_PI / levels, a1 = a0 + 2 * M_PI / levels;
        // Starting at the centre makes cairo_arc add a straight line to the arc's first point, and
        // closing the path adds the second one. Together they give a wedge rather than a bare arc.
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r * 0.9, a0, a1);
        cairo_close_path(cr);
        // Dividing by levels - 1 lets the last sector reach the end colour in full: the first gets
        // 0, the fourth 3 / 6 = 0.5, the seventh 1.
        const double k = i / double(levels - 1);
        const Rgb col =
            temperature ? Rgb::hex(0x64b5f6).mix(Rgb::hex(0xef5350), k) : Rgb::hex(0xc5e1a5).mix(Rgb::hex(0x7e57c2), k);
        fill(cr, col, 0.85);
        // The label sits on the sector's middle angle. The first sector runs from -90 to about
        // -38.6 degrees, so its middle is about -64.3; with r = 100 the "1" lands roughly 29 px
        // right of the centre and 61 px above it.
        const double am = (a0 + a1) / 2;
        c.text(std::to_string(i + 1), cx + std::cos(am) * r * 0.68, cy + std::sin(am) * r * 0.68, r * 0.3, r * 0.3,
               r * 0.2, Rgb::hex(0xffffff), 2, Rgb::hex(0x37474f));
    }
    // Covers the point where the wedges meet and leaves a plain middle. It has to come after the
    // loop.
    circle(cr, cx, cy, r * 0.3);
    fill(cr, Rgb::hex(0xfafafa));
}

// Pressing changes the greens alone; shape and label stay put, so the two pictures can replace
// each other without a shift.
void button(Canvas& c, bool pressed) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    const Rgb g = pressed ? Rgb::hex(0x388e3c) : Rgb::hex(0x66bb6a);
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, h * 0.35);
    outline(cr, g, t);
    c.text("OK", w / 2, h / 2, w * 0.6, h * 0.6, h * 0.4, Rgb::hex(0xffffff), 2, g.darker(0.4));
}

// ---- the cutting, topping and slicing steps (imgs/cook/)

void knife(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    // Blade pointing down-left, handle up-right.
    cairo_move_to(cr, w * 0.08, h * 0.92);
    cairo_line_to(cr, w * 0.62, h * 0.38);
    cairo_line_to(cr, w * 0.72, h * 0.48);
    cairo_curve_to(cr, w * 0.5, h * 0.75, w * 0.3, h * 0.9, w * 0.08, h * 0.92);
    outline(cr, Rgb::hex(0xe0e0e0), t * 0.7);
    // The handle's first and last points are the two upper corners of the blade, so both shapes
    // share that edge and no gap can open between them.
    cairo_move_to(cr, w * 0.62, h * 0.38);
    cairo_line_to(cr, w * 0.86, h * 0.1);
    cairo_line_to(cr, w * 0.96, h * 0.2);
    cairo_line_to(cr, w * 0.72, h * 0.48);
    cairo_close_path(cr);
    outline(cr, Rgb::hex(0x6d4c41), t * 0.7);
}

void pizzaCutter(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c), r = std::min(w, h) * 0.3;
    // The handle is drawn before the wheel, whose disc then hides its lower end and makes it look
    // fixed behind the blade.
    line(cr, w * 0.4, h * 0.6, w * 0.9, h * 0.1, Rgb::hex(0xc62828), t * 3);
    circle(cr, w * 0.35, h * 0.65, r);
    outline(cr, Rgb::hex(0xe0e0e0), t);
    circle(cr, w * 0.35, h * 0.65, r * 0.2);
    fill(cr, Rgb::hex(0x757575));
}

void cutHand(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    // A hand holding a knife straight down: the blade's edge at the bottom centre.
    cairo_move_to(cr, w * 0.44, h * 0.98);
    cairo_line_to(cr, w * 0.44, h * 0.45);
    cairo_line_to(cr, w * 0.62, h * 0.45);
    cairo_line_to(cr, w * 0.62, h * 0.8);
    cairo_close_path(cr);
    outline(cr, Rgb::hex(0xeeeeee), t * 0.6);
    roundRect(cr, w * 0.42, h * 0.18, w * 0.22, h * 0.3, w * 0.08);
    outline(cr, Rgb::hex(0x6d4c41), t * 0.6);
    ellipse(cr, w * 0.53, h * 0.16, w * 0.3, h * 0.12);
    outline(cr, Rgb::hex(0xffcc80), t * 0.6);
}

void desk(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, w * 0.05);
    fillVertical(cr, kWoodLight.lighter(0.1), kWoodLight.darker(0.1), 0, h);
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, w * 0.05);
    stroke(cr, kWoodLight.darker(0.45), t);
    // The seed comes from a fixed name, so the grain doesn't vary with the look or from run to
    // run. An extra draw inside the loop would shift every line after it.
    Rand rnd(hashName("desk"));
    for (int i = 0; i < 10; ++i) {
        const double y = h * (0.1 + 0.8 * rnd.unit());
        line(cr, w * 0.05, y, w * 0.95, y + rnd.range(-3, 3), kWoodLight.darker(0.25), 1.5, 0.6);
    }
}

// The cutting step's board: a thick wooden board with rounded corners, its
// grain, a darker front edge and a hanging hole in the handle on the right.
void cuttingBoard(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    const Rgb wood = Rgb::hex(0xdcae72);
    const double bw = w * 0.84, bh = h * 0.86, r = h * 0.12;
    // The handle with its hole, then the board over it.
    roundRect(cr, w * 0.78, h * 0.3, w * 0.2, h * 0.34, h * 0.12);
    fillPreserve(cr, wood.darker(0.05));
    stroke(cr, wood.darker(0.45), t);
    // The hole must stay right of the board, which is painted later and would cover it. On 400 x
    // 200 the board ends at 5 + 336 = 341, and the hole spans 359 to 377.
    circle(cr, w * 0.92, h * 0.47, h * 0.045);
    fillPreserve(cr, wood.darker(0.45));
    stroke(cr, wood.darker(0.55), t * 0.6);
    // The same shape is painted twice: a dark one at 0.08 h and the lighter face higher up at t.
    // What sticks out below is the front edge; at a height of 200 with t = 5 the two bottoms are
    // 188 and 177, so 11 px show.
    roundRect(cr, t, h * 0.08, bw, bh, r);
    fill(cr, wood.darker(0.3));
    roundRect(cr, t, t, bw, bh, r);
    fillVertical(cr, wood.lighter(0.15), wood, t, bh);
    roundRect(cr, t, t, bw, bh, r);
    stroke(cr, wood.darker(0.45), t);
    Rand rnd(hashName("cutting_board"));
    for (int i = 0; i < 9; ++i) {
        // The ranges hold the grain on the face: heights run from 0.1 to 0.82, and the lines end
        // at 0.8 of the width at most, short of the board's right edge.
        const double y = h * (0.1 + 0.72 * rnd.unit()), x0 = w * rnd.range(0.04, 0.2);
        cairo_move_to(cr, x0, y);
        cairo_curve_to(cr, w * 0.3, y + rnd.range(-6, 6), w * 0.55, y + rnd.range(-6, 6), w * rnd.range(0.6, 0.8),
                       y + rnd.range(-3, 3));
        stroke(cr, wood.darker(0.22), 1.5, 0.55);
    }
    ellipse(cr, w * 0.3, h * 0.45, w * 0.07, h * 0.035);
    stroke(cr, wood.darker(0.25), 1.5, 0.5);
    gloss(cr, t, t, bw, bh * 0.45, 0.18);
}

void bowl(Canvas& c, const Rgb& colour) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    ellipse(cr, w / 2, h * 0.35, w * 0.46, h * 0.18);
    outline(cr, colour, t);
    cairo_move_to(cr, w * 0.04, h * 0.35);
    cairo_curve_to(cr, w * 0.1, h * 0.95, w * 0.9, h * 0.95, w * 0.96, h * 0.35);
    cairo_arc_negative(cr, w / 2, h * 0.35, w * 0.46, 0, M_PI);
    outline(cr, colour.darker(0.1), t);
}

void cheeseBowl(Canvas& c) {
    bowl(c, Rgb::hex(0x90caf9));
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    Rand rnd(hashName("cheese"));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 40; ++i) {
        // Half a turn is enough for the angle, since a shred looks the same from either end. The
        // shreds go on after the bowl and lie around its rim line at 0.35 of the height; those
        // with i divisible by 3, 14 of the 40, get the deeper yellow.
        const double x = w * rnd.range(0.15, 0.85), y = h * rnd.range(0.22, 0.45), a = rnd.range(0, M_PI);
        line(cr, x, y, x + std::cos(a) * w * 0.07, y + std::sin(a) * h * 0.05,
             i % 3 ? Rgb::hex(0xffe082) : Rgb::hex(0xffca28), w * 0.025);
    }
}

void plateDish(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(c);
    ellipse(cr, w / 2, h * 0.55, w * 0.48, h * 0.4);
    fill(cr, Rgb::hex(0x000000), 0.12);
    ellipse(cr, w / 2, h * 0.5, w * 0.47, h * 0.4);
    outline(cr, Rgb::hex(0xfafafa), t * 0.6);
    ellipse(cr, w / 2, h * 0.5, w * 0.36, h * 0.3);
    stroke(cr, Rgb::hex(0xffab91), t);
}

// The front edge of the counter, across the bottom of the screen.
void counterEdge(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_rectangle(cr, 0, h * 0.15, w, h * 0.85);
    fillVertical(cr, kWoodLight.darker(0.2), kWoodLight.darker(0.45), h * 0.15, h);
    // The line is centred on the counter's top edge and 0.12 h thick, so it covers 0.09 to 0.21 of
    // the height. The strip above it is left unpainted.
    line(cr, 0, h * 0.15, w, h * 0.15, kWoodLight.lighter(0.3), h * 0.12);
}

// What a piece shows when its picture is missing from the data: a plain crumb.
void missingPiece(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), r = std::min(w, h) / 2 - 2;
    circle(cr, w / 2, h / 2, r);
    outline(cr, Rgb::hex(0xd7ccc8), lw(c));
    c.text("?", w / 2, h / 2, r * 1.2, r * 1.2, r, Rgb::hex(0x8d6e63));
}

}  // namespace

// Subjects are compared whole, so the order of the tests doesn't matter here. A name that matches
// none, a misspelt one included, isn't reported but goes on to paintObject().
void paintCook(Canvas& c, const Look& l) {
    const std::string& s = l.subject;
    if (s == "oven_body") return ovenBody(c);
    if (s == "oven_glow") return ovenGlow(c);
    if (s == "oven_tray") return tray(c);
    if (s == "oven_door_closed") return door(c, false);
    if (s == "oven_door_open") return door(c, true);
    if (s == "oven_knob_temp") return knob(c, Rgb::hex(0xef5350));
    if (s == "oven_knob_time") return knob(c, Rgb::hex(0x7e57c2));
    // Both needles have a least width so that they stay visible on small canvases. This one is 12%
    // of the width: 12 px on a canvas of 100 x 100, with the tip 0.62 * 50 = 31 px above the
    // centre.
    if (s == "oven_knob_pointer") return needle(c, 0.62, std::max(4.0, c.width() * 0.12), Rgb::hex(0x263238), false);
    if (s == "dial_pointer") return needle(c, 0.8, std::max(8.0, c.width() * 0.07), Rgb::hex(0xd32f2f), true);
    if (s == "ui_kaoxiang_kaiguanan") return rocker(c, false);
    if (s == "ui_kaoxiang_weibolunkaiguan") return rocker(c, true);
    if (s == "ui_kaoxiang_weidubiaoshi") return thermometer(c);
    if (s == "ui_kaoxiang_wendujiwenzi") return clock(c);
    if (s == "ui_kaoxiang_wendupan") return dialFace(c, true);
    if (s == "ui_kaoxiang_wendupan01") return dialFace(c, false);
    if (s == "dish") return dish(c);
    if (s == "mould_pan") return mouldPan(c);
    if (s == "egg_gloss") return eggGloss(c);
    if (s == "bar_bg") return barBack(c);
    if (s == "bar_fill") return barFill(c);
    if (s == "bar_pointer") return barPointer(c);
    if (s == "dialog_box") return dialogBox(c);
    if (s == "btn_confirm") return button(c, false);
    if (s == "btn_confirm_pressed") return button(c, true);
    if (s == "knife") return knife(c);
    if (s == "pizza_cutter") return pizzaCutter(c);
    if (s == "cut_hand") return cutHand(c);
    if (s == "desk") return desk(c);
    if (s == "cutting_board") return cuttingBoard(c);
    if (s == "cheese_bowl") return cheeseBowl(c);
    if (s == "sauce_bowl") return bowl(c, Rgb::hex(0xfff3e0));
    if (s == "plate") return plateDish(c);
    if (s == "counter_edge") return counterEdge(c);
    if (s == "missing_topping") return missingPiece(c);
    paintObject(c, l);
}

}  // namespace artgen
