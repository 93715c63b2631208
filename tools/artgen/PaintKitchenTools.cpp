// The making steps' own props under imgs/prep/: the kitchen counter, the
// board, the dough in its stages, the bowls, the whisk and the mixer, the
// mould, the brush and the egg. The subject is the picture's stem.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "artgen/Paint.h"

namespace artgen {

namespace {

// Draws the props of the making steps with cairo, one picture per call. paintPrep matches the
// look's subject by name or prefix and calls one painter, sometimes with flags or a colour that
// turn a shared painter into several pictures; other names go to paintObject. Pictures of the same
// thing share their geometry, so the dough keeps its outline and its marks from stage to stage and
// the mix keeps its ellipse. Painters work back to front in fractions of the canvas, and scattered
// details draw from a generator seeded with a name.
const Rgb kDough = Rgb::hex(0xf3d9a4);
const Rgb kDoughEdge = Rgb::hex(0xd9a860);
const Rgb kYolk = Rgb::hex(0xffc107);
const Rgb kMetal = Rgb::hex(0xb0bec5);
const Rgb kWood = Rgb::hex(0xc68a4c);

double lineW(double w, double h) { return outlineWidth(w, h); }
void outlined(cairo_t* cr, const Rgb& c, double width) { fillOutlined(cr, c, width); }

void kitchenBackground(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Wall of pale tiles above a wooden counter.
    cairo_rectangle(cr, 0, 0, w, h * 0.42);
    fillVertical(cr, Rgb::hex(0xe3f2fd), Rgb::hex(0xd0e8f2), 0, h * 0.42);
    // The wall is 0.42h high and a tile 0.07h, which makes six rows. At h = 1000 the joints lie at
    // 0, 70 and so on up to 350.
    const double tile = h * 0.07;
    for (double y = 0; y < h * 0.42; y += tile) line(cr, 0, y, w, y, Rgb::hex(0xb3cfdc), 1.5);
    int row = 0;
    for (double y = 0; y < h * 0.42; y += tile, ++row)
        for (double x = (row % 2) * tile * 0.5; x < w; x += tile) line(cr, x, y, x, y + tile, Rgb::hex(0xb3cfdc), 1.5);
    // The ledge and the counter come after the tiles and cover joints that reach below the wall,
    // for instance if rounding in the repeated addition lets one more row start at its foot.
    cairo_rectangle(cr, 0, h * 0.42, w, h * 0.05);
    fill(cr, Rgb::hex(0x8d6e63));
    cairo_rectangle(cr, 0, h * 0.47, w, h * 0.53);
    fillVertical(cr, Rgb::hex(0xe0b07a), Rgb::hex(0xc98f55), h * 0.47, h);
    Rand rnd(hashName("counter"));
    for (int i = 0; i < 14; ++i) {
        // The grain keeps to the counter, between 0.5h and 0.98h. Each line starts in the left 30
        // percent and ends in the right half, so it always crosses some of the middle, with a
        // slope of a few units at most.
        const double y = h * 0.5 + rnd.unit() * h * 0.48;
        line(cr, rnd.unit() * w * 0.3, y, w * (0.5 + rnd.unit() * 0.5), y + rnd.range(-4, 4), Rgb::hex(0xb97d45), 2,
             0.5);
    }
}

void board(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), r = std::min(w, h) / 2 - 2;
    circle(cr, w / 2, h / 2 + 3, r);
    fill(cr, Rgb::hex(0x000000), 0.18);
    circle(cr, w / 2, h / 2, r - 2);
    outlined(cr, kWood, lineW(w, h));
    // The grain lines run across the full width and the clip cuts them to a circle 4 smaller in
    // radius than the board, which leaves the outline free. A cairo clip can only shrink, so the
    // restore is what lifts it again.
    cairo_save(cr);
    circle(cr, w / 2, h / 2, r - 6);
    cairo_clip(cr);
    for (int i = 0; i < 9; ++i) {
        const double y = h * 0.1 + i * h * 0.1;
        line(cr, 0, y, w, y + (i % 2 ? 6 : -6), kWood.darker(0.18), 2, 0.6);
    }
    cairo_restore(cr);
}

// A flat round dough; rim: a raised crust ring; marks: the mould's pressed pattern.
void dough(Canvas& c, bool rim, bool marks, bool washed, bool dusted) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), r = std::min(w, h) / 2 - 2, t = lineW(w, h);
    const double cx = w / 2, cy = h / 2;
    const Rgb body = washed ? Rgb::hex(0xf6c85f) : kDough;
    circle(cr, cx, cy, r);
    fillRadial(cr, cx - r * 0.2, cy - r * 0.2, r * 1.2, body.lighter(0.25), body);
    circle(cr, cx, cy, r);
    stroke(cr, kDoughEdge, t);
    if (rim) {
        circle(cr, cx, cy, r * 0.86);
        stroke(cr, kDoughEdge.darker(0.05), t * 1.4, 0.8);
        circle(cr, cx, cy, r * 0.93);
        stroke(cr, body.lighter(0.4), t, 0.7);
    }
    if (marks) {
        for (int ring = 1; ring <= 2; ++ring) {
            const int n = ring == 1 ? 6 : 12;
            for (int i = 0; i < n; ++i) {
                // Six marks lie at 0.3r and twelve at 0.6r, 60 and 30 degrees apart; with the one
                // in the centre that makes 19. The rings are turned by 0.2 and 0.4 radian so that
                // they do not line up. Nothing here is random, so the marked and the washed dough
                // have them in the same places.
                const double a = i * 2 * M_PI / n + ring * 0.2, d = r * (ring == 1 ? 0.3 : 0.6);
                circle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * 0.035);
                fill(cr, kDoughEdge.darker(0.1), 0.8);
            }
        }
        circle(cr, cx, cy, r * 0.05);
        fill(cr, kDoughEdge.darker(0.1), 0.8);
    }
    if (washed) {
        gloss(cr, cx - r * 0.6, cy - r * 0.7, r * 1.2, r * 0.8, 0.35);
        Rand rnd(hashName("wash"));
        for (int i = 0; i < 18; ++i) {
            // The distance is drawn without a square root, so the glints lie closer together
            // towards the middle, unlike the flour grains below.
            const double a = rnd.range(0, 2 * M_PI), d = rnd.range(0.1, 0.8) * r;
            ellipse(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * 0.05, r * 0.025);
            fill(cr, Rgb::hex(0xffffff), 0.45);
        }
    }
    if (dusted) {
        // A flour layer: the marks must be pressed through it.
        circle(cr, cx, cy, r * 0.97);
        fill(cr, Rgb::hex(0xffffff), 0.55);
        Rand rnd(hashName("flour"));
        for (int i = 0; i < 220; ++i) {
            // The square root makes the grains equally dense over the whole disc: a draw of 0.25
            // lands at half the reach, and that inner half holds a quarter of both the area and
            // the grains.
            const double a = rnd.range(0, 2 * M_PI), d = std::sqrt(rnd.unit()) * r * 0.95;
            circle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, rnd.range(1.0, 3.2));
            fill(cr, Rgb::hex(0xffffff), 0.8);
        }
    }
}

void doughBall(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineW(w, h);
    ellipse(cr, w / 2, h * 0.56, w * 0.47, h * 0.4);
    fillRadial(cr, w * 0.4, h * 0.4, w * 0.6, kDough.lighter(0.35), kDough.darker(0.05));
    ellipse(cr, w / 2, h * 0.56, w * 0.47, h * 0.4);
    stroke(cr, kDoughEdge, t);
    ellipse(cr, w * 0.38, h * 0.38, w * 0.14, h * 0.07);
    fill(cr, Rgb::hex(0xffffff), 0.5);
}

void hands(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineW(w, h);
    const Rgb skin = Rgb::hex(0xffcc9a);
    for (double cx : {w * 0.27, w * 0.73}) {
        // A fist seen from above: palm and four knuckles, a cuff.
        roundRect(cr, cx - w * 0.2, h * 0.05, w * 0.4, h * 0.3, w * 0.06);
        outlined(cr, Rgb::hex(0xffffff), t);
        roundRect(cr, cx - w * 0.2, h * 0.3, w * 0.4, h * 0.6, w * 0.15);
        outlined(cr, skin, t);
        for (int k = 0; k < 4; ++k) {
            // Four knuckles, 0.094w apart and 0.11w wide, overlap a little and form one row. They
            // run from -0.14w to 0.142w around the middle of the fist, so the row is centred.
            circle(cr, cx - w * 0.14 + k * w * 0.094, h * 0.84, w * 0.055);
            outlined(cr, skin.darker(0.05), t * 0.8);
        }
    }
}

void rollingPin(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineW(w, h);
    roundRect(cr, 0, h * 0.38, w * 0.16, h * 0.24, h * 0.1);
    outlined(cr, kWood.darker(0.1), t);
    roundRect(cr, w * 0.84, h * 0.38, w * 0.16, h * 0.24, h * 0.1);
    outlined(cr, kWood.darker(0.1), t);
    // The barrel reaches 0.02w over each handle and is painted last, which hides the handles'
    // inner ends.
    roundRect(cr, w * 0.14, h * 0.08, w * 0.72, h * 0.84, h * 0.4);
    outlined(cr, Rgb::hex(0xe8c390), t);
    gloss(cr, w * 0.16, h * 0.1, w * 0.68, h * 0.4, 0.3);
}

// A mixing bowl seen from the front and a little above.
void mixBowl(Canvas& c, const Rgb& colour) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineW(w, h);
    cairo_move_to(cr, w * 0.03, h * 0.3);
    cairo_curve_to(cr, w * 0.06, h * 0.98, w * 0.94, h * 0.98, w * 0.97, h * 0.3);
    // Closing the path draws a straight line across at 0.3h. The rim ellipse painted next has the
    // same ends, 0.03w and 0.97w, and covers that line.
    cairo_close_path(cr);
    outlined(cr, colour, t);
    ellipse(cr, w * 0.5, h * 0.3, w * 0.47, h * 0.24);
    outlined(cr, colour.lighter(0.45), t);
    ellipse(cr, w * 0.5, h * 0.32, w * 0.41, h * 0.18);
    fill(cr, colour.darker(0.12));
    gloss(cr, w * 0.12, h * 0.55, w * 0.3, h * 0.3, 0.3);
}

// What lies in the bowl, an ellipse filling the canvas: the unmixed
// ingredients, the mix ("_mix"), swirl lines over it ("_swirl1", "_swirl2",
// transparent around them) and the finished smooth mix ("_smooth"); "egg_"
// pictures are the beaten egg.
void bowlContents(Canvas& c, const std::string& what) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineW(w, h);
    const double cx = w / 2, cy = h / 2, rx = w / 2 - 2, ry = h / 2 - 2;
    if (what == "base_unmixed") {
        ellipse(cr, cx, cy, rx, ry);
        fill(cr, Rgb::hex(0xfff8e7));
        ellipse(cr, cx - rx * 0.3, cy + ry * 0.1, rx * 0.45, ry * 0.5);
        fill(cr, Rgb::hex(0xfafafa));
        ellipse(cr, cx + rx * 0.35, cy - ry * 0.2, rx * 0.3, ry * 0.35);
        fill(cr, Rgb::hex(0xe3f2fd));
        circle(cr, cx + rx * 0.05, cy + ry * 0.35, ry * 0.22);
        outlined(cr, kYolk, t * 0.7);
        Rand rnd(hashName(what));
        for (int i = 0; i < 40; ++i) {
            // The specks fall in a box rather than an ellipse, yet stay inside the contents: the
            // box's corner at 0.7 and 0.6 gives 0.49 + 0.36 = 0.85, which is below 1. Wider ranges
            // could put specks outside the ellipse.
            circle(cr, cx + rnd.range(-0.7, 0.7) * rx, cy + rnd.range(-0.6, 0.6) * ry, rnd.range(1, 2.5));
            // Every third speck, starting with the first, is white and the others are brown: 14
            // and 26 out of 40.
            fill(cr, i % 3 ? Rgb::hex(0x5d4037) : Rgb::hex(0xffffff), 0.7);
        }
        return;
    }
    const bool egg = what.rfind("egg", 0) == 0;
    const Rgb mix = egg ? Rgb::hex(0xf9c74f) : kDough;
    const bool swirl = what.find("swirl") != std::string::npos;
    if (!swirl) {
        ellipse(cr, cx, cy, rx, ry);
        fillRadial(cr, cx, cy, rx, mix.lighter(0.2), mix.darker(0.05));
        if (what.find("smooth") != std::string::npos) {
            // The smooth mix gets a paler inner pool and a gloss instead of lumps, over the same
            // base ellipse as the mix, so the surface changes and the outline does not.
            ellipse(cr, cx, cy - ry * 0.05, rx * 0.8, ry * 0.7);
            fillRadial(cr, cx - rx * 0.2, cy - ry * 0.3, rx, mix.lighter(0.35), mix);
            gloss(cr, cx - rx * 0.5, cy - ry * 0.6, rx * 0.7, ry * 0.5, 0.35);
        } else {
            Rand rnd(hashName(what));
            for (int i = 0; i < 30; ++i) {
                ellipse(cr, cx + rnd.range(-0.7, 0.7) * rx, cy + rnd.range(-0.6, 0.6) * ry, rx * 0.06, ry * 0.06);
                fill(cr, egg ? Rgb::hex(0xffffff) : Rgb::hex(0xfafafa), 0.6);
            }
        }
        return;
    }
    // The last character tells the two swirl pictures apart: a final 2 turns the whole pattern by
    // one radian, so showing them in turn looks like stirring. The name cannot be empty here,
    // because it contains "swirl".
    const double phase = what.back() == '2' ? 1.0 : 0.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The spirals are computed as circles of radius rx and squeezed to the height of the contents.
    // For rx = 100 and ry = 50 the factor is 0.5. The canvas must be wider than 4, or rx is zero
    // or less.
    cairo_scale(cr, 1, ry / rx);
    for (int k = 0; k < 3; ++k) {
        cairo_new_sub_path(cr);
        bool first = true;
        for (double a = 0; a < 2.6 * M_PI; a += 0.1) {
            // Each arm makes 1.3 turns while its radius grows from 0.1rx to just under 0.85rx, so
            // it stays within the contents. The three arms start 2.1 radians apart, close to a
            // third of a turn.
            const double rr = rx * (0.1 + a / (2.6 * M_PI) * 0.75);
            const double x = std::cos(a + k * 2.1 + phase) * rr, y = std::sin(a + k * 2.1 + phase) * rr;
            // The first point of an arm is a move, not a line; otherwise the end of one arm would
            // be joined to the start of the next.
            if (first)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
            first = false;
        }
    }
    // The scaling is undone before the stroke. Cairo keeps the path already squeezed but shapes
    // the pen at stroke time, so the line has an even width. All three arms are one path and one
    // stroke, so crossings do not turn darker although the colour is partly clear.
    cairo_restore(cr);
    stroke(cr, mix.darker(0.25), t * 1.2, 0.75);
}

void mixerSpin(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineW(w, h);
    // The two blurs sit at 0.36w and 0.64w, the same places as the beaters in mixer. At 0.16w to
    // each side they overlap between 0.48w and 0.52w.
    for (double xx : {0.36, 0.64}) {
        ellipse(cr, w * xx, h * 0.5, w * 0.16, h * 0.42);
        fill(cr, kMetal, 0.45);
        ellipse(cr, w * xx, h * 0.5, w * 0.16, h * 0.42);
        stroke(cr, kMetal.darker(0.3), t * 0.7, 0.6);
    }
}

void wholeEgg(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineW(w, h);
    ellipse(cr, w / 2, h * 0.54, w * 0.44, h * 0.44);
    fillRadial(cr, w * 0.4, h * 0.4, w * 0.6, Rgb::hex(0xfffdf7), Rgb::hex(0xf3dcc0));
    ellipse(cr, w / 2, h * 0.54, w * 0.44, h * 0.44);
    stroke(cr, Rgb::hex(0xc8a27a), t);
}

// The cracked egg in the bowl: white and yolk.
void crackedEgg(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineW(w, h);
    cairo_move_to(cr, w * 0.1, h * 0.5);
    // Three curves run round the egg white and end where they began, at (0.1w, 0.5h). Their uneven
    // control points give the spilled, lopsided outline.
    cairo_curve_to(cr, w * 0.1, h * 0.05, w * 0.7, h * 0.0, w * 0.9, h * 0.35);
    cairo_curve_to(cr, w * 1.0, h * 0.7, w * 0.6, h * 0.98, w * 0.35, h * 0.9);
    cairo_curve_to(cr, w * 0.15, h * 0.85, w * 0.1, h * 0.7, w * 0.1, h * 0.5);
    fill(cr, Rgb::hex(0xffffff), 0.92);
    // The yolk is sized by the shorter side, so it stays round while the white stretches with the
    // canvas.
    circle(cr, w * 0.5, h * 0.48, std::min(w, h) * 0.24);
    fillRadial(cr, w * 0.45, h * 0.42, std::min(w, h) * 0.28, Rgb::hex(0xffe082), Rgb::hex(0xffa000));
    circle(cr, w * 0.5, h * 0.48, std::min(w, h) * 0.24);
    stroke(cr, Rgb::hex(0xef8f00), t * 0.6);
    ellipse(cr, w * 0.44, h * 0.4, w * 0.06, h * 0.04);
    fill(cr, Rgb::hex(0xffffff), 0.7);
}

void eggShell(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineW(w, h);
    ellipse(cr, w / 2, h * 0.55, w * 0.45, h * 0.43);
    outlined(cr, Rgb::hex(0xfff3e0), t);
    // The broken top edge.
    cairo_move_to(cr, w * 0.08, h * 0.42);
    // The crack runs from 0.08w to 0.92w in eight steps, with odd points at 0.32h and even ones at
    // 0.44h. The path is left open, so the stroke adds no line back across the shell.
    for (int i = 0; i <= 8; ++i) cairo_line_to(cr, w * (0.08 + i * 0.105), h * (i % 2 ? 0.32 : 0.44));
    stroke(cr, Rgb::hex(0xbcaaa4), t);
}

void whisk(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineW(w, h);
    // Handle up, the wire balloon down (it stirs head first).
    roundRect(cr, w * 0.4, h * 0.02, w * 0.2, h * 0.42, w * 0.1);
    outlined(cr, Rgb::hex(0xef5350), t);
    roundRect(cr, w * 0.38, h * 0.4, w * 0.24, h * 0.06, w * 0.03);
    outlined(cr, kMetal, t);
    for (int i = -2; i <= 2; ++i) {
        // The half width depends on the distance from the middle wire: 0.06w for i = 0, 0.16w for
        // 1 and 0.26w for 2. Both signs give the same ellipse, so three nested loops are seen.
        ellipse(cr, w * 0.5, h * 0.72, w * (0.06 + std::abs(i) * 0.1), h * 0.26);
        stroke(cr, kMetal.darker(0.25), t * 0.9);
    }
}

void mixer(Canvas& c, bool running) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineW(w, h);
    const Rgb body = Rgb::hex(0x4fc3f7);
    // Body and handle on top, two beaters below.
    roundRect(cr, w * 0.1, h * 0.05, w * 0.8, h * 0.36, w * 0.16);
    outlined(cr, body, t);
    roundRect(cr, w * 0.28, h * 0.1, w * 0.44, h * 0.1, w * 0.05);
    fill(cr, body.darker(0.15));
    circle(cr, w * 0.24, h * 0.3, w * 0.06);
    fill(cr, running ? Rgb::hex(0x76ff03) : Rgb::hex(0xffffff));
    for (double xx : {0.36, 0.64}) {
        line(cr, w * xx, h * 0.4, w * xx, h * 0.8, kMetal.darker(0.25), t * 1.3);
        if (running) {
            ellipse(cr, w * xx, h * 0.86, w * 0.15, h * 0.09);
            fill(cr, kMetal, 0.55);
            ellipse(cr, w * xx, h * 0.86, w * 0.15, h * 0.09);
            stroke(cr, kMetal.darker(0.3), t * 0.7, 0.6);
        } else {
            ellipse(cr, w * xx, h * 0.86, w * 0.08, h * 0.09);
            stroke(cr, kMetal.darker(0.25), t);
        }
    }
}

void lock(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineW(w, h);
    // A partly clear dark disc lies behind the padlock and sets it off from whatever the picture
    // is laid over.
    circle(cr, w / 2, h / 2, std::min(w, h) / 2 - 1);
    fill(cr, Rgb::hex(0x000000), 0.35);
    cairo_arc(cr, w / 2, h * 0.42, w * 0.18, M_PI, 2 * M_PI);
    stroke(cr, Rgb::hex(0xffd54f), t * 2);
    roundRect(cr, w * 0.26, h * 0.42, w * 0.48, h * 0.36, w * 0.06);
    outlined(cr, Rgb::hex(0xffc107), t);
    circle(cr, w / 2, h * 0.58, w * 0.05);
    fill(cr, Rgb::hex(0x5d4037));
}

void mould(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineW(w, h);
    // A round stamp: knob on top, the pressing face at the bottom (70 % down).
    roundRect(cr, w * 0.38, h * 0.02, w * 0.24, h * 0.4, w * 0.1);
    outlined(cr, Rgb::hex(0x8d6e63), t);
    // The upper plate covers the knob's lower end, the side wall then covers the plate's front
    // half, and the pressing face closes the wall at the bottom. In this order the two ellipses
    // and the rectangle read as one short cylinder.
    ellipse(cr, w * 0.5, h * 0.5, w * 0.46, h * 0.14);
    outlined(cr, Rgb::hex(0x90a4ae), t);
    cairo_rectangle(cr, w * 0.04, h * 0.5, w * 0.92, h * 0.2);
    fill(cr, Rgb::hex(0x78909c));
    ellipse(cr, w * 0.5, h * 0.7, w * 0.46, h * 0.14);
    outlined(cr, Rgb::hex(0x607d8b), t);
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        // Six studs, 60 degrees apart, on an ellipse about half the size of the face, 0.25w by
        // 0.07h within 0.46w by 0.14h, so they appear to lie flat on it.
        circle(cr, w * 0.5 + std::cos(a) * w * 0.25, h * 0.7 + std::sin(a) * h * 0.07, w * 0.03);
        fill(cr, Rgb::hex(0xcfd8dc));
    }
}

void brush(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineW(w, h);
    roundRect(cr, w * 0.36, h * 0.02, w * 0.28, h * 0.6, w * 0.14);
    outlined(cr, kWood, t);
    roundRect(cr, w * 0.26, h * 0.58, w * 0.48, h * 0.1, w * 0.04);
    outlined(cr, kMetal, t);
    // Bristles down to the bottom edge.
    cairo_move_to(cr, w * 0.26, h * 0.68);
    cairo_line_to(cr, w * 0.08, h * 0.98);
    cairo_line_to(cr, w * 0.92, h * 0.98);
    cairo_line_to(cr, w * 0.74, h * 0.68);
    cairo_close_path(cr);
    outlined(cr, Rgb::hex(0xfff3c4), t);
    // The five hairs spread with the bristles: the step is 0.08w at the top and 0.14w at the
    // bottom, so the first leans left, from 0.34w to 0.24w, and the last leans right, from 0.66w
    // to 0.8w.
    for (int i = 1; i < 6; ++i)
        line(cr, w * (0.26 + i * 0.08), h * 0.7, w * (0.1 + i * 0.14), h * 0.96, Rgb::hex(0xe0c88a), t * 0.5);
}

void brushTip(Canvas& c, const Rgb& paint) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_move_to(cr, w * 0.2, h * 0.05);
    cairo_line_to(cr, w * 0.02, h * 0.95);
    cairo_line_to(cr, w * 0.98, h * 0.95);
    cairo_line_to(cr, w * 0.8, h * 0.05);
    cairo_close_path(cr);
    fill(cr, paint, 0.95);
    gloss(cr, w * 0.1, h * 0.1, w * 0.6, h * 0.4, 0.4);
}

void progressFrame(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineW(w, h);
    roundRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
    fillPreserve(cr, Rgb::hex(0x6d4c41));
    stroke(cr, Rgb::hex(0xffffff), t);
    // The groove is inset by 0.2h on all four sides, and its radius is half its height, which
    // gives round ends. A frame of 300 by 40 has a groove of 284 by 24 with radius 12.
    roundRect(cr, h * 0.2, h * 0.2, w - h * 0.4, h * 0.6, h * 0.3);
    fill(cr, Rgb::hex(0x3e2723));
}

void progressFill(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // A radius of half the height makes both ends semicircles, in keeping with the groove of
    // progressFrame.
    roundRect(cr, 0, 0, w, h, h / 2);
    fillVertical(cr, Rgb::hex(0xaed581), Rgb::hex(0x558b2f), 0, h);
    gloss(cr, 2, 1, w - 4, h * 0.5, 0.35);
}

}  // namespace

// Entry point for the prep pictures; the names are tested from top to bottom and the first match
// paints.
void paintPrep(Canvas& c, const Look& l) {
    const std::string& s = l.subject;
    if (s == "kitchen_bg") return kitchenBackground(c);
    if (s == "board") return board(c);
    if (s == "dough_marked") return dough(c, true, true, false, false);
    // This is plain dough under flour, without rim or marks, at the same size as the marked dough,
    // so it can lie exactly over that picture.
    if (s == "mark_cover") return dough(c, false, false, false, true);
    if (s == "dough_washed") return dough(c, true, true, true, false);
    if (s == "dough_flat") return dough(c, false, false, false, false);
    if (s == "dough_ball") return doughBall(c);
    if (s == "knead_hands") return hands(c);
    if (s == "rolling_pin") return rollingPin(c);
    if (s == "mix_bowl") return mixBowl(c, Rgb::hex(0xe57373));
    if (s == "egg_bowl") return mixBowl(c, Rgb::hex(0x81c784));
    // Another name for the lumpy beaten egg: passing "egg_mix" selects the egg colour and the same
    // seed as the picture of that name.
    if (s == "bowl_egg") return bowlContents(c, "egg_mix");
    // The egg prefixes are spelled out in full on purpose of matching: a bare "egg_" would also
    // catch "egg_whole", "egg_in_bowl" and "egg_shell", which have their own painters below.
    if (s.rfind("base_", 0) == 0 || s.rfind("egg_mix", 0) == 0 || s.rfind("egg_swirl", 0) == 0 ||
        s.rfind("egg_smooth", 0) == 0)
        return bowlContents(c, s);
    if (s == "egg_whole") return wholeEgg(c);
    if (s == "mixer_spin") return mixerSpin(c);
    if (s == "egg_in_bowl") return crackedEgg(c);
    if (s == "egg_shell") return eggShell(c);
    if (s == "whisk") return whisk(c);
    if (s == "mixer") return mixer(c, false);
    if (s == "lock") return lock(c);
    if (s == "mould") return mould(c);
    if (s == "brush") return brush(c);
    if (s == "brush_egg") return brushTip(c, Rgb::hex(0xffb300));
    if (s == "progress_bg") return progressFrame(c);
    if (s == "progress_fill") return progressFill(c);
    paintObject(c, l);
}

}  // namespace artgen
