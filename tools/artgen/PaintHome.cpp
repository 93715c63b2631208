// The home screen's skeleton parts, by region name ("home_..."): the land
// behind the pizzeria (lawn, pavement, hills with trees), clouds, the house
// (tiled roof with an attic window, brick chimney, plaster wall, framed
// windows with curtains and flower boxes, the sign board, the doorway with
// its awning and warm inside), the smoke puff, the wooden door and its knob,
// the foreground's grass, bushes and flowers, the logo's board, band,
// stripes and pizza, and the start button with its play triangle.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "artgen/Paint.h"

namespace artgen {
namespace {

// Base colours shared by the painters below, which mostly take rims and shading from them with
// darker() and lighter(). A change to kWood therefore recolours both the sign and the door, and
// one to kRed the sign, the awning and the logo's board and lettering. Literals written out with
// the same value, such as the sauce in logoPizza, do not follow.
const Rgb kWhite = Rgb::hex(0xffffff);
const Rgb kLeaf = Rgb::hex(0x4caf50);
const Rgb kWood = Rgb::hex(0xb9773f);
const Rgb kBrick = Rgb::hex(0xc0573e);
const Rgb kRed = Rgb::hex(0xe53935);
const Rgb kCream = Rgb::hex(0xfff3d6);

// A round tree on a trunk, its foot at (x, y).
void tree(cairo_t* cr, double x, double y, double r, const Rgb& leaves) {
    // The trunk goes first so that the crown can hide its upper end: it rises to 1.3 r above the
    // foot, while the crown spans 0.6 r to 2.6 r. A tree is thus 2.6 times r tall, which is the
    // figure to use when placing one.
    cairo_rectangle(cr, x - r * 0.14, y - r * 1.3, r * 0.28, r * 1.3);
    fillOutlined(cr, Rgb::hex(0x8d5a2b), 1.5);
    circle(cr, x, y - r * 1.6, r);
    fillOutlined(cr, leaves, 2);
    circle(cr, x - r * 0.3, y - r * 1.9, r * 0.35);
    fill(cr, leaves.lighter(0.3), 0.7);
}

// Rolling hills: a wavy top edge from the left to the right, filled to the bottom.
void hills(cairo_t* cr, double w, double top, double amp, double waves, double phase, double bottom, const Rgb& c) {
    cairo_move_to(cr, 0, bottom);
    // The sine is mapped to 0..1, so the edge stays between top and top + amp, with larger values
    // lower on the canvas. waves is the number of full periods across the width and phase is in
    // radians.
    for (double x = 0; x <= w; x += 8)
        cairo_line_to(cr, x, top + amp * (0.5 + 0.5 * std::sin(x / w * waves * 2 * M_PI + phase)));
    cairo_line_to(cr, w, bottom);
    cairo_close_path(cr);
    fillOutlined(cr, c, 2, 0.15);
}

// The ground behind everything: hills with trees, the pavement the
// strollers walk on, the lawn down to the foreground and the path to the door.
void land(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The whole scene is painted back to front against these two heights, so each later layer
    // hides the lower edge of the one before it.
    const double pave = h * 0.40, curb = h * 0.517;  // the pavement's far edge and its curb
    // The far ridge runs between 0.02 h and 0.14 h. Its trees stand at 0.3 h, and the near ridge,
    // whose edge lies between 0.2 h and 0.3 h, is painted after them and covers their feet.
    hills(cr, w, h * 0.02, h * 0.12, 2.2, 0.6, pave, Rgb::hex(0xa8dba0));
    for (double x : {w * 0.08, w * 0.2, w * 0.82, w * 0.93}) tree(cr, x, h * 0.3, h * 0.075, Rgb::hex(0x66bb6a));
    hills(cr, w, h * 0.2, h * 0.1, 1.6, 2.4, pave, Rgb::hex(0x8bcf7e));
    // These trees belong to the near ridge, so they come after it. Their feet at 0.39 h stay just
    // above the pavement's far edge at 0.40 h.
    for (double x : {w * 0.03, w * 0.14, w * 0.87, w * 0.98}) tree(cr, x, h * 0.39, h * 0.09, Rgb::hex(0x4caf50));
    // Pavement stones, in two staggered rows.
    cairo_rectangle(cr, 0, pave, w, curb - pave);
    fill(cr, Rgb::hex(0xeadfc8));
    const double row = (curb - pave) / 2;
    for (int r = 0; r < 2; ++r) {
        const double y = pave + r * row;
        line(cr, 0, y + row, w, y + row, Rgb::hex(0xcdbf9f), 1.5);
        // The second row starts half a stone in, 22 of 44 units, so its joints fall midway between
        // those of the first row.
        for (double x = r ? 22 : 0; x < w; x += 44) line(cr, x, y, x, y + row, Rgb::hex(0xcdbf9f), 1.5);
    }
    line(cr, 0, pave, w, pave, Rgb::hex(0xcdbf9f), 2);
    cairo_rectangle(cr, 0, curb, w, 5);
    fill(cr, Rgb::hex(0xbfae8f));
    // Lawn, lighter far away.
    cairo_rectangle(cr, 0, curb + 5, w, h - curb - 5);
    // The gradient is measured from the curb, not from the top of the rectangle, so the lawn
    // starts a trace into the blend.
    fillVertical(cr, Rgb::hex(0x8fd67a), Rgb::hex(0x66bb55), curb, h);
    // The path from the door down to the front, in flat stones.
    const double cx = w / 2;
    for (int i = 0; i < 5; ++i) {
        // t runs from 0 at the door to 1 at the front. Each step grows as it comes nearer: half
        // goes from 26 to 48 and the stones' vertical radius from 6 to 9, while y moves from curb
        // + 14 to h - 10.
        const double t = i / 4.0, y = curb + 14 + t * (h - curb - 24), half = 26 + t * 22;
        ellipse(cr, cx - half * 0.45, y, half * 0.42, 6 + t * 3);
        fillOutlined(cr, Rgb::hex(0xe9dcc0), 1.5, 0.2);
        ellipse(cr, cx + half * 0.45, y + 3, half * 0.4, 6 + t * 3);
        fillOutlined(cr, Rgb::hex(0xe0d2b4), 1.5, 0.2);
    }
    Rand rnd(11);
    for (int i = 0; i < 70; ++i) {
        const double x = rnd.range(0, w), y = rnd.range(curb + 12, h - 4);
        // Tufts near the path are dropped. The widest stones reach about 42 units from the middle,
        // so 70 leaves a clear margin. Both random numbers are drawn before the test, so changing
        // the margin does not move the remaining tufts.
        if (std::abs(x - cx) < 70) continue;
        cairo_move_to(cr, x - 4, y);
        cairo_line_to(cr, x - 1, y - 7);
        cairo_line_to(cr, x + 1, y);
        cairo_line_to(cr, x + 3, y - 6);
        cairo_line_to(cr, x + 5, y);
        cairo_close_path(cr);
        fill(cr, Rgb::hex(0x4e9a3e), 0.8);
    }
}

// A cloud: puffs on a flat bottom.
void cloud(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    auto shape = [&] {
        // Starting a new path matters because cairo_arc draws a line from any current point to the
        // start of its arc. Within the shape that same joining links the three puffs.
        cairo_new_path(cr);
        cairo_arc(cr, w * 0.3, h * 0.58, h * 0.3, M_PI * 0.5, M_PI * 1.6);
        cairo_arc(cr, w * 0.5, h * 0.42, h * 0.36, M_PI * 1.1, M_PI * 1.95);
        // The angles grow clockwise on screen, so the first arc starts at its lowest point (0.88
        // h) and this one ends at its own (0.86 h). Closing the path between them makes the nearly
        // flat bottom.
        cairo_arc(cr, w * 0.72, h * 0.56, h * 0.3, M_PI * 1.35, M_PI * 0.5);
        cairo_close_path(cr);
    };
    shape();
    fillPreserve(cr, kWhite);
    stroke(cr, Rgb::hex(0xc9e7f5), 3);
    // The shading ellipse reaches past the cloud's bottom, so it is clipped to the outline and
    // only its upper part shows. The save and restore pair keeps the clip from limiting later
    // drawing.
    cairo_save(cr);
    shape();
    cairo_clip(cr);
    ellipse(cr, w * 0.5, h * 0.92, w * 0.42, h * 0.12);
    fill(cr, Rgb::hex(0xe3f2fb));
    cairo_restore(cr);
}

// The brick chimney with its cap.
void chimney(Canvas& c) {
    cairo_t* cr = c.cr();
    // The shaft is set in by 12% of the width on each side, so the cap, which spans nearly the
    // full width, overhangs it.
    const double w = c.width(), h = c.height(), cap = h * 0.14, inset = w * 0.12;
    cairo_rectangle(cr, inset, cap, w - 2 * inset, h - cap);
    fillPreserve(cr, kBrick);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    const double bh = 9, bw = 16;
    for (int r = 0; cap + r * bh < h; ++r) {
        const double y = cap + r * bh;
        line(cr, inset, y, w - inset, y, kBrick.darker(0.3), 1.2);
        // Odd courses start half a brick in, 8 of 16 units, for a running bond. The joints run on
        // to w, past the shaft's right side, and the last course may pass h; the clip cuts both
        // off.
        for (double x = inset + (r % 2 ? bw / 2 : 0); x < w; x += bw)
            line(cr, x, y, x, y + bh, kBrick.darker(0.3), 1.2);
    }
    cairo_restore(cr);
    stroke(cr, kBrick.darker(0.4), 2);
    // The cap comes last and reaches one unit below the shaft's top, which hides the seam between
    // them.
    roundRect(cr, 1, 1, w - 2, cap, 3);
    fillOutlined(cr, Rgb::hex(0x8d6e63), 2);
}

// The gable roof in rows of round tiles, a cream trim and a round attic window.
void roof(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), px = w / 2, py = 4, base = h - 2;
    const Rgb tile = Rgb::hex(0xd9534f);
    // The gable's triangle is needed four times, as fill, clip, trim and dark line, so it is built
    // in one place to keep them aligned.
    auto outline = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, 2, base);
        cairo_line_to(cr, px, py);
        cairo_line_to(cr, w - 2, base);
        cairo_close_path(cr);
    };
    outline();
    fill(cr, tile);
    cairo_save(cr);
    outline();
    cairo_clip(cr);
    const double rowH = 12, r = 10;
    for (int row = 0; py + row * rowH < base; ++row) {
        const double y = py + 6 + row * rowH;
        // Tiles are 20 wide and odd rows shift by 10, so each tile hangs below the gap between two
        // above. Going on to w + r lets a half tile finish the right end, and the clip trims what
        // lies outside the gable.
        for (double x = (row % 2 ? r : 0); x < w + r; x += 2 * r) {
            cairo_new_path(cr);
            // With y pointing down, 0 to pi is the lower half of the circle, so each tile shows as
            // a hanging scallop. The shorter arc below is a highlight on its lower right.
            cairo_arc(cr, x, y, r, 0, M_PI);
            stroke(cr, tile.darker(0.3), 1.6);
            cairo_new_path(cr);
            cairo_arc(cr, x, y + 2, r * 0.6, M_PI * 0.15, M_PI * 0.45);
            stroke(cr, tile.lighter(0.35), 1.5, 0.8);
        }
    }
    cairo_restore(cr);
    outline();
    // The wide cream trim goes over the ragged ends of the tile rows, and the thin dark line then
    // runs along its middle.
    stroke(cr, Rgb::hex(0xfff0d0), 7);
    outline();
    stroke(cr, tile.darker(0.45), 2);
    // Attic window.
    const double ay = h * 0.5, ar = h * 0.14;
    // A cream disc four units larger than the glass leaves a ring as the frame, and the bars are
    // drawn over the glass afterwards.
    circle(cr, px, ay, ar + 4);
    fillOutlined(cr, kCream, 2, 0.3);
    circle(cr, px, ay, ar);
    fillVertical(cr, Rgb::hex(0xb3e5fc), Rgb::hex(0x6cc4ee), ay - ar, ay + ar);
    line(cr, px - ar, ay, px + ar, ay, kCream, 3);
    line(cr, px, ay - ar, px, ay + ar, kCream, 3);
}

// The plaster wall with corner stones, a few bare bricks and a stone base.
void wall(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), base = 16;
    const Rgb plaster = Rgb::hex(0xfbe3b9);
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, plaster.darker(0.06), plaster.lighter(0.15), 0, h);
    // The eaves' shadow.
    cairo_rectangle(cr, 0, 0, w, 10);
    fillVertical(cr, plaster.darker(0.35), plaster.darker(0.06), 0, 10, 0.8);
    // Corner stones.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; 14 + i * 22 < h - base; ++i) {
            // Widths alternate between 26 and 18, and x is worked out from the width so that the
            // stones on both sides keep their outer edges 2 units from the wall's end.
            const double bw = i % 2 ? 18 : 26, x = side ? w - bw - 2 : 2;
            roundRect(cr, x, 14 + i * 22, bw, 19, 3);
            fillOutlined(cr, Rgb::hex(0xe8cfa4), 1.5, 0.2);
        }
    // Bare bricks where the plaster has fallen.
    auto bricks = [&](double x, double y) {
        for (int i = 0; i < 3; ++i) {
            // The middle brick is shifted by 9, half its length, and the pitch of 8 against a
            // height of 7 leaves a thin joint.
            roundRect(cr, x + (i == 1 ? 9 : 0), y + i * 8, 18, 7, 2);
            fillOutlined(cr, Rgb::hex(0xe59866), 1.2, 0.3);
        }
    };
    bricks(w * 0.15, h * 0.68);
    bricks(w * 0.78, h * 0.25);
    bricks(w * 0.3, h * 0.12);
    // Stone base.
    cairo_rectangle(cr, 0, h - base, w, base);
    fill(cr, Rgb::hex(0xb8a68c));
    for (double x = 0; x < w; x += 34) line(cr, x, h - base, x, h, Rgb::hex(0x8f7d64), 1.5);
    line(cr, 0, h - base, w, h - base, Rgb::hex(0x8f7d64), 2);
    // Setting the rectangle in by 1, half the stroke's width, keeps the whole outline on the
    // canvas.
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    stroke(cr, plaster.darker(0.4), 2);
}

// A framed window with tied curtains and a flower box below.
void window(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double fx = w * 0.1, fy = h * 0.05, fw = w * 0.8, fh = h * 0.72;
    roundRect(cr, fx, fy, fw, fh, 4);
    fillOutlined(cr, kWhite, 2, 0.25);
    const double gx = fx + 6, gy = fy + 6, gw = fw - 12, gh = fh - 12;
    cairo_rectangle(cr, gx, gy, gw, gh);
    fillVertical(cr, Rgb::hex(0xc8ecfc), Rgb::hex(0x6cc4ee), gy, gy + gh);
    // A shine across the glass.
    cairo_move_to(cr, gx + gw * 0.55, gy);
    cairo_line_to(cr, gx + gw * 0.75, gy);
    cairo_line_to(cr, gx + gw * 0.3, gy + gh);
    cairo_line_to(cr, gx + gw * 0.1, gy + gh);
    cairo_close_path(cr);
    fill(cr, kWhite, 0.35);
    line(cr, gx + gw / 2, gy, gx + gw / 2, gy + gh, kWhite, 4);
    line(cr, gx, gy + gh * 0.45, gx + gw, gy + gh * 0.45, kWhite, 4);
    // Curtains, tied half-way down.
    const Rgb cloth = Rgb::hex(0xef5350);
    for (int side = 0; side < 2; ++side) {
        // s mirrors the curtain: offsets are measured inwards from x0, the pane's left edge with s
        // = 1 or its right edge with s = -1. Each curtain narrows from 0.32 gw at the top to 0.1
        // gw at the bottom.
        const double s = side ? -1 : 1, x0 = side ? gx + gw : gx;
        cairo_move_to(cr, x0, gy);
        cairo_line_to(cr, x0 + s * gw * 0.32, gy);
        cairo_curve_to(cr, x0 + s * gw * 0.2, gy + gh * 0.4, x0 + s * gw * 0.08, gy + gh * 0.55, x0 + s * gw * 0.1,
                       gy + gh);
        cairo_line_to(cr, x0, gy + gh);
        cairo_close_path(cr);
        fillOutlined(cr, cloth, 1.5);
        circle(cr, x0 + s * gw * 0.1, gy + gh * 0.58, 2.5);
        fill(cr, Rgb::hex(0xffd54f));
    }
    // The valance: a scalloped pelmet on top.
    cairo_move_to(cr, gx, gy);
    cairo_line_to(cr, gx + gw, gy);
    const int bumps = 4;
    // The top edge was drawn left to right, so the scallops are walked back from right to left to
    // close one outline. With gw = 100 the first runs from 100 to 75 around xm = 87.5. The control
    // points lie 9 down, but the curve itself dips only three quarters of that, 6.75.
    for (int i = bumps; i > 0; --i) {
        const double x1 = gx + gw * (i - 1) / bumps, xm = (gx + gw * i / bumps + x1) / 2;
        cairo_curve_to(cr, xm + 3, gy + 9, xm - 3, gy + 9, x1, gy);
    }
    cairo_close_path(cr);
    fillOutlined(cr, cloth.darker(0.1), 1.2);
    // The flower box.
    const double by = fy + fh - 2, bh = h - by - 2;
    // The blooms are painted before the box. They reach 5.8 units around by + 1, and the box
    // begins at by + 3, so it hides their lower parts and they seem to grow out of it.
    for (int i = 0; i < 4; ++i) {
        const double x = w * (0.22 + 0.19 * i), y = by + 1;
        const Rgb petal = i % 2 ? Rgb::hex(0xffd54f) : Rgb::hex(0xff80ab);
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * M_PI / 5;
            circle(cr, x + std::cos(a) * 3.2, y + std::sin(a) * 3.2, 2.6);
            fill(cr, petal);
        }
        circle(cr, x, y, 1.8);
        fill(cr, Rgb::hex(0xff7043));
    }
    roundRect(cr, 2, by + 3, w - 4, bh - 3, 3);
    fillOutlined(cr, Rgb::hex(0xa1663a), 1.5);
    line(cr, 6, by + 3 + (bh - 3) / 2, w - 6, by + 3 + (bh - 3) / 2, Rgb::hex(0x8a5530), 1.2);
}

// A wooden sign board with the word and a slice at each end.
void sign(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRect(cr, 1.5, 1.5, w - 3, h - 3, h * 0.25);
    fillVertical(cr, kWood.lighter(0.2), kWood.darker(0.05), 0, h);
    roundRect(cr, 1.5, 1.5, w - 3, h - 3, h * 0.25);
    stroke(cr, kWood.darker(0.45), 2.5);
    line(cr, 8, h * 0.5, w - 8, h * 0.5, kWood.darker(0.15), 1, 0.6);
    for (int side = 0; side < 2; ++side) {
        // The slices are centred 20 units from each end and reach 0.27 h sideways. At h = 40 that
        // ends 30.8 units in, just inside the 32 per side that the word's width of w - 64 leaves
        // free.
        const double x = side ? w - 20 : 20, y = h / 2, r = h * 0.3;
        cairo_move_to(cr, x, y + r);
        cairo_line_to(cr, x - r * 0.9, y - r * 0.7);
        cairo_curve_to(cr, x - r * 0.4, y - r * 1.1, x + r * 0.4, y - r * 1.1, x + r * 0.9, y - r * 0.7);
        cairo_close_path(cr);
        fillOutlined(cr, Rgb::hex(0xffd54f), 1.5);
        circle(cr, x, y - r * 0.2, r * 0.2);
        fill(cr, kRed);
    }
    c.text("PIZZA", w / 2, h / 2, w - 64, h - 6, h * 0.62, kCream, 2, kWood.darker(0.5));
}

// The doorway: a stone frame, the warm room inside and a striped awning.
void doorway(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), aw = 24;
    // The opening has a fixed size, 90 by 150, centred and resting on the bottom edge. door()
    // takes its size from its own canvas, so the two sizes must be kept in step by hand. The stone
    // frame needs a width of at least 104, and a height of 181 to stay clear of the awning.
    const double ox = (w - 90) / 2, oy = h - 150;  // the opening the door fills
    cairo_rectangle(cr, ox - 7, oy - 7, 90 + 14, 150 + 7);
    fillOutlined(cr, Rgb::hex(0xd7ccc8), 2, 0.35);
    for (double y = oy + 14; y < h; y += 22) {
        line(cr, ox - 7, y, ox, y, Rgb::hex(0xa1887f), 1.2);
        line(cr, ox + 90, y, ox + 97, y, Rgb::hex(0xa1887f), 1.2);
    }
    cairo_rectangle(cr, ox, oy, 90, 150);
    fillVertical(cr, Rgb::hex(0xffb74d), Rgb::hex(0xffe0a3), oy, h);
    // A lamp glowing inside and the floor.
    circle(cr, w / 2, oy + 36, 26);
    // The glow ends fully transparent at its radius in the colour of the wall's lower end, so it
    // blends into the room without a visible rim.
    fillRadial(cr, w / 2, oy + 36, 26, Rgb::hex(0xfff8e1), Rgb::hex(0xffe0a3), 1, 0);
    line(cr, w / 2, oy, w / 2, oy + 26, Rgb::hex(0x6d4c41), 1.5);
    // The bulb covers oy + 24 to oy + 36 and comes after the cord, hiding the cord's end at oy +
    // 26.
    circle(cr, w / 2, oy + 30, 6);
    fill(cr, Rgb::hex(0xfff59d));
    cairo_rectangle(cr, ox, h - 30, 90, 30);
    fill(cr, Rgb::hex(0xbc8a5f));
    for (double x = ox; x < ox + 90; x += 15) line(cr, x, h - 30, x, h, Rgb::hex(0x9c6b43), 1);
    // The awning: red and white stripes with a scalloped edge.
    const int stripes = 8;
    const double sw = w / stripes;
    for (int i = 0; i < stripes; ++i) {
        const double x = i * sw;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + sw, 0);
        cairo_line_to(cr, x + sw, aw - 7);
        // The stripe's sides end at aw - 7 and the curve bulges below them. The outline further
        // down repeats these same control points, so a change to the scallop must be made in both
        // places.
        cairo_curve_to(cr, x + sw, aw, x, aw, x, aw - 7);
        cairo_close_path(cr);
        fill(cr, i % 2 ? kWhite : kRed);
    }
    cairo_rectangle(cr, 0, 0, w, 5);
    fill(cr, kRed.darker(0.2));
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, aw - 7);
    // One outline follows the scallops from right to left, instead of outlining each stripe, so no
    // dark lines appear between the stripes.
    for (int i = stripes; i > 0; --i) cairo_curve_to(cr, i * sw, aw, (i - 1) * sw, aw, (i - 1) * sw, aw - 7);
    cairo_close_path(cr);
    stroke(cr, kRed.darker(0.4), 1.5);
}

// A soft puff of smoke, drawn white for the animation's fading tint.
void smoke(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double puffs[][3] = {{0.36, 0.58, 0.26}, {0.62, 0.56, 0.28}, {0.5, 0.36, 0.3}};
    // All grey discs go down before any light one. The second pass uses radii 1.5 smaller, so grey
    // is left only around the joint silhouette and the overlaps inside show no rings.
    for (const auto& p : puffs) {
        circle(cr, w * p[0], h * p[1], w * p[2]);
        fill(cr, Rgb::hex(0xb0bec5));
    }
    for (const auto& p : puffs) {
        circle(cr, w * p[0], h * p[1], w * p[2] - 1.5);
        fillRadial(cr, w * p[0] - 2, h * p[1] - 2, w * p[2], kWhite, Rgb::hex(0xe3e8eb));
    }
}

// The wooden door: planks, braces, hinges and a round window.
void door(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    fill(cr, kWood);
    // Four lines at fifths of the width split the door into five planks.
    for (int i = 1; i < 5; ++i) line(cr, w * i / 5, 1, w * i / 5, h - 1, kWood.darker(0.25), 1.5);
    for (double y : {h * 0.55, h * 0.86}) {
        cairo_rectangle(cr, 4, y, w - 8, 9);
        fillOutlined(cr, kWood.darker(0.1), 1.5, 0.3);
    }
    // The hinges start at x = 0, so this is the side the door hangs on.
    for (double y : {h * 0.15, h * 0.78}) {
        roundRect(cr, 0, y, 18, 7, 2);
        fill(cr, Rgb::hex(0x5d4037));
    }
    const double cx = w / 2, cy = h * 0.27, r = w * 0.15;
    circle(cr, cx, cy, r + 3);
    fillOutlined(cr, Rgb::hex(0xe0b050), 1.5);
    circle(cr, cx, cy, r);
    fillVertical(cr, Rgb::hex(0xd6f1fd), Rgb::hex(0x8fd3f3), cy - r, cy + r);
    line(cr, cx - r, cy, cx + r, cy, Rgb::hex(0xe0b050), 2);
    line(cr, cx, cy - r, cx, cy + r, Rgb::hex(0xe0b050), 2);
    // The border is drawn last so that it covers the ends of the planks and the outer ends of the
    // hinges.
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    stroke(cr, kWood.darker(0.45), 2.5);
}

// The radius comes from the shorter side, so the knob always fits. The gradient's centre lies up
// and to the left of the circle's, which makes the disc look like a lit ball.
void knob(Canvas& c) {
    cairo_t* cr = c.cr();
    const double r = std::min(c.width(), c.height()) / 2.0;
    circle(cr, r, r, r - 1);
    fillRadial(cr, r * 0.7, r * 0.7, r, Rgb::hex(0xfff59d), Rgb::hex(0xf9a825));
    circle(cr, r, r, r - 1);
    stroke(cr, Rgb::hex(0xb07d12), 1.2);
}

// The foreground's grass strip: a jagged top of blades over a green band.
void grass(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), top = 12;
    Rand rnd(5);
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, top);
    // Each step of 10 makes two blades with a notch between them: tips at heights 1 to 6 and 3 to
    // 8, the notch at 9 to 12, then back to top. The last step may pass w, which falls outside the
    // canvas and leaves no gap at the right edge.
    for (double x = 0; x < w; x += 10) {
        cairo_line_to(cr, x + 3 + rnd.range(-1, 1), rnd.range(1, 6));
        cairo_line_to(cr, x + 6, top - rnd.range(0, 3));
        cairo_line_to(cr, x + 8, rnd.range(3, 8));
        cairo_line_to(cr, x + 10, top);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    fillVertical(cr, Rgb::hex(0x7cc95f), Rgb::hex(0x3f9b42), 0, h);
    for (int i = 0; i < 260; ++i) {
        // These blades start at top + 8 or lower and rise 6, so they stay below the notches of the
        // jagged edge and never stick out above the grass. The range needs h to be at least 23.
        const double x = rnd.range(0, w), y = rnd.range(top + 8, h - 3);
        line(cr, x, y, x + rnd.range(-2, 2), y - 6, Rgb::hex(0x2e7d32), 1.5, 0.6);
    }
    for (int i = 0; i < 90; ++i) {
        circle(cr, rnd.range(0, w), rnd.range(top + 6, h - 4), 1.6);
        fill(cr, Rgb::hex(0xc5e1a5), 0.8);
    }
}

// A round bush of a few lobes, with a highlight and berries.
void bush(Canvas& c, uint32_t seed) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Each lobe is x as a share of the width, y as a share of the height and radius as a share of
    // the width, so the lobes stay round at any proportions.
    const double lobes[][3] = {
        {0.2, 0.68, 0.2}, {0.4, 0.42, 0.27}, {0.63, 0.38, 0.26}, {0.82, 0.64, 0.19}, {0.5, 0.7, 0.3}};
    // The first pass lays down dark lobes and the second covers them with green ones 2.5 smaller,
    // which leaves a rim around the whole bush but none where lobes overlap.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& l : lobes) {
            const double r = l[2] * w * (pass ? 1 : 1.0) - (pass ? 2.5 : 0);
            // The clamp lifts a lobe that would pass the bottom edge. For w = 100 and h = 60 the
            // last lobe has r = 30, so its centre moves from 42 up to 30.
            circle(cr, l[0] * w, std::min(l[1] * h, h - r), r);
            fill(cr, pass ? kLeaf : kLeaf.darker(0.4));
        }
    for (const auto& l : lobes) {
        circle(cr, (l[0] - l[2] * 0.3) * w, l[1] * h - l[2] * w * 0.35, l[2] * w * 0.35);
        fill(cr, kLeaf.lighter(0.3), 0.6);
    }
    cairo_rectangle(cr, w * 0.06, h - 8, w * 0.88, 8);
    fill(cr, kLeaf.darker(0.3), 0.6);
    Rand rnd(seed);
    for (int i = 0; i < 7; ++i) {
        const double x = rnd.range(0.2, 0.8) * w, y = rnd.range(0.3, 0.8) * h;
        // The seed sets both the places and the colour of the berries: odd gives red, even white.
        // A new seed tried only for its layout can therefore change the colour too.
        circle(cr, x, y, 4);
        fillOutlined(cr, seed % 2 ? Rgb::hex(0xff5252) : kWhite, 1.2, 0.3);
    }
}

// A flower on a stem with two leaves.
void flower(Canvas& c, const Rgb& petal) {
    cairo_t* cr = c.cr();
    // The bloom is sized and placed from the width alone, so extra height only lengthens the stem.
    // Petals reach 1.95 r, about 0.43 w, from a centre 0.5 w from the top and sides, which keeps
    // them on the canvas.
    const double w = c.width(), h = c.height(), cx = w / 2, cy = w / 2, r = w * 0.22;
    line(cr, cx, cy, cx, h, Rgb::hex(0x388e3c), 3);
    for (int side = 0; side < 2; ++side) {
        const double s = side ? 1 : -1, y = h * (side ? 0.7 : 0.8);
        ellipse(cr, cx + s * w * 0.2, y, w * 0.2, w * 0.09);
        fill(cr, Rgb::hex(0x66bb6a));
    }
    for (int k = 0; k < 5; ++k) {
        // Subtracting a quarter turn points the first petal straight up.
        const double a = k * 2 * M_PI / 5 - M_PI / 2;
        circle(cr, cx + std::cos(a) * r, cy + std::sin(a) * r, r * 0.95);
        fillOutlined(cr, petal, 1.2, 0.25);
    }
    circle(cr, cx, cy, r * 0.75);
    fillOutlined(cr, Rgb::hex(0xffa726), 1.2);
}

// The logo's red board with a white rim.
void logoBoard(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), r = h * 0.3;
    roundRect(cr, 3, 3, w - 6, h - 6, r);
    fillVertical(cr, kRed.lighter(0.1), kRed.darker(0.12), 0, h);
    roundRect(cr, 3, 3, w - 6, h - 6, r);
    stroke(cr, kWhite, 4);
    // The white stroke covers 1 to 5 units from the edge, and this dark one covers 0 to 2 on top
    // of it, leaving 3 of white. Its radius is 2 larger because it lies 2 further out, so the
    // corners stay concentric.
    roundRect(cr, 1, 1, w - 2, h - 2, r + 2);
    stroke(cr, kRed.darker(0.45), 2);
    gloss(cr, 0, 0, w, h, 0.25);
}

// The band with the game's name.
void logoBand(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRect(cr, 2, 2, w - 4, h - 4, h * 0.3);
    fillVertical(cr, kCream, Rgb::hex(0xffe2a8), 0, h);
    roundRect(cr, 2, 2, w - 4, h - 4, h * 0.3);
    stroke(cr, Rgb::hex(0xd9a45b), 2);
    c.text("Pizzeria", w * 0.53, h / 2, w * 0.82, h * 0.86, h * 0.68, kRed, 2.5, kWhite);
}

// A corner radius of half the inner height turns the ends into semicircles. The colour is a
// parameter so that the green and white stripes share one shape.
void logoStripe(Canvas& c, const Rgb& colour) {
    cairo_t* cr = c.cr();
    roundRect(cr, 1, 1, c.width() - 2, c.height() - 2, (c.height() - 2) / 2.0);
    fillOutlined(cr, colour, 1, 0.25);
}

// The logo's pizza without its toppings: crust, sauce and cheese.
void logoPizza(Canvas& c) {
    cairo_t* cr = c.cr();
    // r leaves 2 units for the outline and depends only on the width. logoToppings uses the same
    // formula, so the two layers line up when their regions have equal sizes.
    const double w = c.width(), r = w / 2 - 2, cx = w / 2, cy = c.height() / 2.0;
    const Rgb crust = Rgb::hex(0xe8b66b);
    circle(cr, cx, cy, r);
    fillOutlined(cr, crust, 2.5);
    circle(cr, cx, cy, r * 0.82);
    fill(cr, Rgb::hex(0xe53935));
    cairo_new_path(cr);
    // The radius alternates between 0.76 r and 0.7 r for a wavy cheese edge, inside the sauce at
    // 0.82 r. The number of steps must be even: point 24 then falls on point 0 and the wave closes
    // without a jump.
    for (int i = 0; i <= 24; ++i) {
        const double a = i * 2 * M_PI / 24, rr = r * (i % 2 ? 0.7 : 0.76);
        cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    cairo_close_path(cr);
    fill(cr, Rgb::hex(0xffe082));
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        line(cr, cx, cy, cx + std::cos(a) * r * 0.82, cy + std::sin(a) * r * 0.82, crust.darker(0.1), 1.2, 0.5);
    }
}

// The toppings the logo's pizza wears: pepperoni and basil.
void logoToppings(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), cx = w / 2, cy = c.height() / 2.0, r = w / 2 - 2;
    for (int i = 0; i < 7; ++i) {
        // Six pieces sit on a ring 60 degrees apart, and the seventh gets d = 0, which puts it in
        // the centre whatever its angle. The offset of 0.4, about 23 degrees, keeps the ring's
        // pieces off the cut lines that logoPizza draws at multiples of 60 degrees.
        const double a = i * 2 * M_PI / 6 + 0.4, d = i == 6 ? 0 : r * 0.46;
        circle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * 0.14);
        fillOutlined(cr, Rgb::hex(0xc62828), 1.2, 0.3);
    }
    for (int i = 0; i < 3; ++i) {
        const double a = i * 2 * M_PI / 3 + 1.0, d = r * 0.28;
        ellipse(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * 0.1, r * 0.055);
        fill(cr, Rgb::hex(0x43a047));
    }
}

// Half the shorter side sets the size, and the tips stop one unit short of it to leave room for
// the outline.
void sparkle(Canvas& c) {
    cairo_t* cr = c.cr();
    const double r = std::min(c.width(), c.height()) / 2.0;
    star(cr, r, r, r - 1, r * 0.3, 4);
    fillOutlined(cr, Rgb::hex(0xfffde7), 1, 0.15);
}

// The soft edge comes from four nested pills inset by 2, 5, 8 and 11, each at 10% opacity. Where
// all four overlap the shadow builds up to about 34%, since 1 - 0.9^4 = 0.344. The innermost needs
// a height above 22.
void startShadow(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    for (int i = 0; i < 4; ++i) {
        const double m = 2 + i * 3;
        roundRect(cr, m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2);
        fill(cr, Rgb::hex(0x1b4d2a), 0.1);
    }
}

// The start button: a green pill with a ledge and a big play triangle.
void startButton(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), ledge = h * 0.1;
    const Rgb green = Rgb::hex(0x3ccf6e);
    // The dark pill has the full height and the bright face the same top but a height smaller by
    // ledge, so a dark lip shows below. With h = 100 the face ends at 87 and the lip at 97.
    roundRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
    fill(cr, green.darker(0.3));
    roundRect(cr, 3, 3, w - 6, h - 6 - ledge, (h - 6 - ledge) / 2);
    fillVertical(cr, green.lighter(0.2), green, 3, h - ledge);
    roundRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
    stroke(cr, kWhite, 5);
    // The triangle is centred on the bright face, not on the whole button, hence h - ledge. Its
    // centre of mass lies s / 6, or 0.05 h, left of cx, so the shift of 0.06 h to the right makes
    // it look centred.
    const double cx = w / 2 + h * 0.06, cy = (h - ledge) / 2 + 1, s = h * 0.3;
    cairo_move_to(cr, cx - s * 0.75, cy - s);
    cairo_line_to(cr, cx + s, cy);
    cairo_line_to(cr, cx - s * 0.75, cy + s);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillPreserve(cr, kWhite);
    stroke(cr, green.darker(0.35), 3);
}

// Both gradient ends are the same white, so this is an even veil at 45% opacity in the shape of a
// pill.
void startShine(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
    fillVertical(cr, kWhite, kWhite, 0, h, 0.45);
}

}  // namespace

// Paints the part named by l.name and tells the caller whether the name belongs here. The prefix
// is stripped and the rest looked up in kParts, so "home_bush_wide" becomes "bush_wide" and runs
// bush(c, 8).
bool paintHome(Canvas& c, const Look& l) {
    using Painter = void (*)(Canvas&);
    // The entries are plain function pointers, so painters that need a seed or a colour are
    // wrapped in lambdas. These must not capture anything, or they would no longer convert to
    // Painter.
    static const std::pair<const char*, Painter> kParts[] = {
        {"land", land},
        {"cloud", cloud},
        {"chimney", chimney},
        {"roof", roof},
        {"wall", wall},
        {"window", window},
        {"sign", sign},
        {"doorway", doorway},
        {"smoke", smoke},
        {"door", door},
        {"knob", knob},
        {"grass", grass},
        {"bush_round", [](Canvas& c) { bush(c, 3); }},
        {"bush_wide", [](Canvas& c) { bush(c, 8); }},
        {"flower_pink", [](Canvas& c) { flower(c, Rgb::hex(0xff80ab)); }},
        {"flower_yellow", [](Canvas& c) { flower(c, Rgb::hex(0xffe066)); }},
        {"logo_board", logoBoard},
        {"logo_band", logoBand},
        {"logo_stripe_green", [](Canvas& c) { logoStripe(c, Rgb::hex(0x43a047)); }},
        {"logo_stripe_white", [](Canvas& c) { logoStripe(c, kWhite); }},
        {"logo_pizza", logoPizza},
        {"logo_toppings", logoToppings},
        {"logo_sparkle", sparkle},
        {"start_shadow", startShadow},
        {"start_button", startButton},
        {"start_shine", startShine},
    };
    const std::string& n = l.name;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The 5 below is the prefix's length and has to change with it.
    if (n.rfind("home_", 0) != 0) return false;
    const std::string part = n.substr(5);
    for (const auto& [name, painter] : kParts)
        if (part == name) {
            // A canvas that is not ok is left unpainted, yet the name still counts as handled, so
            // true means recognised and not necessarily drawn.
            if (c.ok()) painter(c);
            return true;
        }
    // An unknown home part falls to the other painters (and --check names it).
    return false;
}

}  // namespace artgen
