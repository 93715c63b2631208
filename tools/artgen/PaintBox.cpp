// The boxing step's pictures (imgs/boxing/), seen from above: the open box
// with its tray, the flaps and straps open, half-way and closed (each drawn
// for the left side, hinged on the picture's middle line; the layout turns
// them for the other sides), the lid with its print, the strap knot, the
// tapes, the bows, the option icons, the option slot and the packing mat.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "artgen/Paint.h"

namespace artgen {
namespace {

// Draws boxing pictures by shape and state: paintBox reads the Look's icon flag, subject and
// variant, then hands the canvas to one painter. boxingSize uses the same fields to give the pixel
// size for a picture, or false for a subject it does not know. The painters scale nearly
// everything from the width and height they receive, so bow, tapeStrip and knot serve both full
// pictures and small icons. All drawing goes through one cairo context, whose path, dash and clip
// outlive a single call; painters that set a dash or clip therefore undo it before they return.
const Rgb kTray = Rgb::hex(0xf6e7cf);
const Rgb kKraft = Rgb::hex(0xd9b48a);
const Rgb kCream = Rgb::hex(0xfff8ec);
const Rgb kTomato = Rgb::hex(0xe53935);


// Light dots over the current clip: the box's print.
void dots(cairo_t* cr, double x, double y, double w, double h, double step, const Rgb& c, double a) {
    // Rows start half a step in, so (yy - y) / step is 0.5, 1.5, 2.5 and truncates cleanly to the
    // row number; odd rows shift by half a step. With step 20 and x 0, even rows have dots at 10,
    // 30, 50 and odd rows at 20, 40, 60. The step must be above zero or the loops never advance.
    for (double yy = y + step / 2; yy < y + h; yy += step)
        for (double xx = x + step / 2 + (static_cast<int>((yy - y) / step) % 2) * step / 2; xx < x + w; xx += step) {
            // Only the centre is tested against the area, so a dot near the border can reach past
            // it; the caller's clip cuts it off.
            circle(cr, xx, yy, step * 0.16);
            fill(cr, c, a);
        }
}

// The trapezoid of a flap from the hinge at hx to the depth d (negative:
// to the left), full height at the hinge, narrower at the far edge.
void flapPath(cairo_t* cr, double hx, double d, double h, double inset) {
    // Only builds the path and draws nothing, so a caller can fill, stroke or clip with it. Each
    // of those cairo operations normally uses the path up, which is why flap calls this again
    // before the next one.
    cairo_move_to(cr, hx, 0);
    cairo_line_to(cr, hx + d, inset);
    cairo_line_to(cr, hx + d, h - inset);
    cairo_line_to(cr, hx, h);
    cairo_close_path(cr);
}

// Paints from the outside in, each layer covering part of the one before: walls, tray, fold lines,
// paper. At 250 by 250 the rim is 15, the tray runs from 15 to 235 and the paper has a radius of
// 102.5, which leaves 7.5 between it and the tray's edge.
void boxBody(cairo_t* cr, const Rgb& color, double w, double h) {
    const double t = outlineWidth(w, h), rim = w * 0.06;
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, w * 0.03);
    fillOutlined(cr, color, t);
    // The tray the pizza lies in, shaded towards its walls.
    roundRect(cr, rim, rim, w - 2 * rim, h - 2 * rim, w * 0.02);
    // The radius of 0.62 w matches the distance from the middle to the tray's corners: at 250 that
    // is 155 against about 155.6, so the darkest tone falls in the corners.
    fillRadial(cr, w / 2, h / 2, w * 0.62, kTray, kTray.darker(0.12));
    roundRect(cr, rim, rim, w - 2 * rim, h - 2 * rim, w * 0.02);
    stroke(cr, color.darker(0.3), t * 0.7);
    // Folded corners.
    for (int cx = 0; cx < 2; ++cx)
        for (int cy = 0; cy < 2; ++cy) {
            // cx and cy pick one of the four corners; each line joins the outer edge's corner to
            // the tray's corner on the same side.
            const double x0 = cx ? w - t : t, y0 = cy ? h - t : t;
            const double x1 = cx ? w - rim : rim, y1 = cy ? h - rim : rim;
            line(cr, x0, y0, x1, y1, color.darker(0.3), t * 0.6);
        }
    // A sheet of baking paper under the pizza.
    circle(cr, w / 2, h / 2, w * 0.41);
    fill(cr, kCream, 0.9);
}

// The hinge is at w / 2 in all three states, so swapping one picture for another keeps it in
// place. The open and half-way flaps extend left of it with a negative depth, the closed one
// extends right. A state other than "open" or "half" is drawn closed.
void flap(cairo_t* cr, const Rgb& color, const std::string& state, double w, double h) {
    const double t = outlineWidth(w, h), hx = w / 2, full = hx - t;
    if (state == "open") {
        // Lying flat outside the box: its inner, printed side up.
        flapPath(cr, hx, -full, h, h * 0.09);
        fillOutlined(cr, color.lighter(0.12), t);
        // The clip keeps the dots inside the slanted edges, since dots() fills a plain rectangle.
        // In cairo a clip can only be narrowed, so save and restore are what remove it again.
        cairo_save(cr);
        flapPath(cr, hx, -full, h, h * 0.09);
        cairo_clip(cr);
        dots(cr, 0, 0, hx, h, w * 0.14, kCream, 0.55);
        cairo_restore(cr);
        const double dash[] = {t * 2, t * 1.6};
        cairo_set_dash(cr, dash, 2, 0);
        line(cr, hx - t * 0.8, h * 0.03, hx - t * 0.8, h * 0.97, color.darker(0.25), t * 0.7);
        // The dash belongs to the context and would carry over to later strokes; a count of 0
        // brings back solid lines.
        cairo_set_dash(cr, nullptr, 0, 0);
    } else if (state == "half") {
        // Standing up, leaning in: seen short and in its own shadow.
        flapPath(cr, hx, -full * 0.42, h, h * 0.06);
        fillVertical(cr, color.darker(0.05), color.darker(0.22), 0, h);
        flapPath(cr, hx, -full * 0.42, h, h * 0.06);
        stroke(cr, color.darker(0.42), t);
        // The bright line marks the free edge at the same depth as the trapezoid's far side, and
        // stops a little short of its corners: the inset is 0.06 h, the line starts at 0.08 h.
        line(cr, hx - full * 0.42, h * 0.08, hx - full * 0.42, h * 0.92, color.lighter(0.3), t * 0.8);
    } else {
        // Folded in over the rim of the tray, its outer side up.
        flapPath(cr, hx, full * 0.52, h, h * 0.08);
        fillOutlined(cr, color, t);
        line(cr, hx + t, h * 0.04, hx + t, h * 0.96, color.lighter(0.35), t);
        cairo_save(cr);
        flapPath(cr, hx, full * 0.52, h, h * 0.08);
        cairo_clip(cr);
        gloss(cr, hx, 0, full * 0.52, h, 0.25);
        cairo_restore(cr);
    }
}

// Uses fixed colours and takes no Look, so the lid does not follow the box's base colour.
void lid(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = outlineWidth(w, h);
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, w * 0.04);
    fillVertical(cr, kCream, kTray, 0, h);
    // The outline is built again for the stroke, as the gradient fill before it is not one of the
    // path-preserving calls.
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, w * 0.04);
    stroke(cr, kKraft.darker(0.35), t);
    roundRect(cr, w * 0.06, h * 0.06, w * 0.88, h * 0.88, w * 0.03);
    stroke(cr, kKraft, t * 0.6, 0.8);
    // The shop's print: a slice of pizza in a red ring.
    const double cx = w / 2, cy = h / 2, r = w * 0.2;
    circle(cr, cx, cy, r);
    fillPreserve(cr, kCream);
    stroke(cr, kTomato, t * 1.6);
    // The slice points down, because y grows downwards in cairo: the tip is at 0.68 r below the
    // centre and the crust corners at 0.42 r above it. Those corners are about 0.73 r from the
    // centre, so the slice stays inside the ring.
    cairo_move_to(cr, cx, cy + r * 0.68);
    cairo_line_to(cr, cx - r * 0.6, cy - r * 0.42);
    cairo_curve_to(cr, cx - r * 0.2, cy - r * 0.62, cx + r * 0.2, cy - r * 0.62, cx + r * 0.6, cy - r * 0.42);
    cairo_close_path(cr);
    fillOutlined(cr, Rgb::hex(0xffc94d), t * 0.8);
    // The crust runs slightly wider and higher than the slice's top edge, 0.62 r against 0.6 r to
    // each side, and is drawn after it to cover that outline.
    cairo_move_to(cr, cx - r * 0.62, cy - r * 0.42);
    cairo_curve_to(cr, cx - r * 0.2, cy - r * 0.66, cx + r * 0.2, cy - r * 0.66, cx + r * 0.62, cy - r * 0.42);
    stroke(cr, Rgb::hex(0xc98a3d), t * 1.4);
    // Only the first entry names std::pair; the list's element type is deduced from it and the
    // bare braces convert to that type, so the first entry has to keep it.
    for (auto [dx, dy] : {std::pair{-0.18, -0.2}, {0.16, -0.15}, {0.0, 0.2}}) {
        circle(cr, cx + r * dx, cy + r * dy, r * 0.11);
        fill(cr, kTomato);
    }
    gloss(cr, t, t, w - 2 * t, h * 0.5, 0.18);
}

// A ribbon lying from x0 to x1 across the middle of the picture.
void ribbon(cairo_t* cr, const Rgb& color, double x0, double x1, double h, double t) {
    // The ends may come in either order, which the min and max calls below sort out. Just the long
    // edges get an outline, leaving the short ends open where the ribbon meets the hinge or the
    // picture's border.
    const double y0 = h * 0.2, y1 = h * 0.8;
    cairo_rectangle(cr, std::min(x0, x1), y0, std::fabs(x1 - x0), y1 - y0);
    fillVertical(cr, color.lighter(0.15), color.darker(0.08), y0, y1);
    line(cr, std::min(x0, x1), y0, std::max(x0, x1), y0, color.darker(0.38), t);
    line(cr, std::min(x0, x1), y1, std::max(x0, x1), y1, color.darker(0.38), t);
    const double dash[] = {t * 2.2, t * 1.8};
    cairo_set_dash(cr, dash, 2, 0);
    line(cr, std::min(x0, x1) + t, h / 2, std::max(x0, x1) - t, h / 2, color.lighter(0.45), t * 0.7);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// Shares flap's scheme: hinge at w / 2, loose end to the left, closed part to the right, and an
// unknown state drawn closed. In each state the band meets the hinge between 0.2 h and 0.8 h, the
// same span that ribbon() uses, so the pieces line up.
void strap(cairo_t* cr, const Rgb& color, const std::string& state, double w, double h) {
    const double t = outlineWidth(w, h) * 0.5, hx = w / 2;
    if (state == "open") {
        // Hanging loose over the side, ending in a notch.
        const double end = hx * 0.28;
        cairo_move_to(cr, hx, h * 0.2);
        // The control points of the upper and lower curves are 0.58 h apart at both 0.75 hx and
        // 0.55 hx, so the band waves while keeping about the 0.6 h width it has at the hinge.
        // Change the two curves together.
        cairo_curve_to(cr, hx * 0.75, h * 0.02, hx * 0.55, h * 0.4, end, h * 0.22);
        cairo_line_to(cr, end + h * 0.22, h * 0.5);
        cairo_line_to(cr, end, h * 0.78);
        cairo_curve_to(cr, hx * 0.55, h * 0.98, hx * 0.75, h * 0.6, hx, h * 0.8);
        cairo_close_path(cr);
        fillPreserve(cr, color.lighter(0.08));
        stroke(cr, color.darker(0.38), t * 1.4);
    } else if (state == "half") {
        // Lifted and on its way over: a short bright loop.
        ribbon(cr, color, hx, hx + hx * 0.45, h, t);
        // The loop hides the ribbon's cut end, so it comes second. At 224 by 40 the ribbon stops
        // at 162.4 and the loop covers 156.8 to 179.2.
        ellipse(cr, hx + hx * 0.5, h / 2, h * 0.28, h * 0.36);
        fillPreserve(cr, color.lighter(0.25));
        stroke(cr, color.darker(0.38), t * 1.4);
    } else {
        ribbon(cr, color, hx, w, h, t);
    }
}

// Draws from the origin and has no position arguments; a caller that wants it elsewhere must
// translate the context first, as icon() does.
void knot(cairo_t* cr, const Rgb& color, double w, double h) {
    const double t = outlineWidth(w, h);
    roundRect(cr, w * 0.12, h * 0.12, w * 0.76, h * 0.76, w * 0.16);
    fillOutlined(cr, color, t);
    roundRect(cr, w * 0.3, h * 0.3, w * 0.4, h * 0.4, w * 0.08);
    fillOutlined(cr, color.lighter(0.35), t * 0.8);
    gloss(cr, w * 0.12, h * 0.12, w * 0.76, h * 0.4, 0.3);
}

void tapeStrip(cairo_t* cr, const Rgb& color, double x, double y, double w, double h) {
    const double t = outlineWidth(w, h) * 0.5, tooth = h / 6;
    // Goes down the right end and back up the left in steps of h / 6, with even points pulled in
    // by one tooth and odd ones at the full width. That makes three teeth per end, and as 0 and 6
    // are both even, the corners are pulled in and the path closes where it began. With x 1, w 94
    // and h 32 a tooth is 5.33, so the right end alternates between 89.67 and 95.
    auto path = [&] {
        cairo_move_to(cr, x + tooth, y);
        for (int i = 0; i <= 6; ++i) cairo_line_to(cr, x + w - ((i % 2) ? 0 : tooth), y + h * i / 6.0);
        for (int i = 6; i >= 0; --i) cairo_line_to(cr, x + ((i % 2) ? 0 : tooth), y + h * i / 6.0);
        cairo_close_path(cr);
    };
    path();
    fillPreserve(cr, color, 0.88);
    stroke(cr, color.darker(0.35), t);
    cairo_save(cr);
    path();
    cairo_clip(cr);
    // The stripes lean at 45 degrees, so the first starts one height left of the strip to cover
    // its upper left part. The height must be above zero, as it is also the step. With x 1, w 94
    // and h 32 they start at -31, -8.6 and so on up to 81, six in all.
    for (double sx = x - h; sx < x + w; sx += h * 0.7) line(cr, sx, y + h, sx + h, y, color.lighter(0.4), h * 0.16, 0.6);
    cairo_restore(cr);
    line(cr, x + tooth, y + h * 0.2, x + w - tooth, y + h * 0.2, kCream, t, 0.6);
}

void bow(cairo_t* cr, const Rgb& color, double x, double y, double w, double h) {
    // The smaller limit keeps the loops within the given area: they swing out to roughly 0.94 r,
    // below half the width. For 140 by 110, r is min(70, 77) = 70.
    const double t = outlineWidth(w, h), cx = x + w / 2, cy = y + h * 0.42, r = std::min(w * 0.5, h * 0.7);
    // Tails first, under the loops.
    for (int side = -1; side <= 1; side += 2) {
        // side is -1 or 1 and mirrors each x offset around cx, so both halves come from one set of
        // numbers. The tail's end is notched by its middle point, which lies higher than the two
        // beside it.
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + side * r * 0.55, y + h * 0.96);
        cairo_line_to(cr, cx + side * r * 0.3, y + h * 0.86);
        cairo_line_to(cr, cx + side * r * 0.12, y + h * 0.98);
        cairo_close_path(cr);
        fillOutlined(cr, color.darker(0.08), t);
    }
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx, cy);
        cairo_curve_to(cr, cx + side * r * 0.5, cy - r * 0.75, cx + side * r * 1.05, cy - r * 0.55, cx + side * r * 0.92,
                       cy);
        cairo_curve_to(cr, cx + side * r * 0.85, cy + r * 0.45, cx + side * r * 0.45, cy + r * 0.35, cx, cy);
        cairo_close_path(cr);
        fillOutlined(cr, color, t);
        // The inside of the loop.
        ellipse(cr, cx + side * r * 0.5, cy - r * 0.08, r * 0.16, r * 0.12);
        fill(cr, color.darker(0.3), 0.7);
        cairo_move_to(cr, cx + side * r * 0.2, cy - r * 0.25);
        cairo_curve_to(cr, cx + side * r * 0.45, cy - r * 0.5, cx + side * r * 0.75, cy - r * 0.45, cx + side * r * 0.8,
                       cy - r * 0.2);
        stroke(cr, color.lighter(0.45), t * 0.9, 0.8);
    }
    // The centre knot goes last to cover the point where both tails and both loops meet.
    roundRect(cr, cx - r * 0.16, cy - r * 0.18, r * 0.32, r * 0.36, r * 0.08);
    fillOutlined(cr, color.lighter(0.1), t);
}

void mat(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), band = h * 0.06;
    const Rgb green = Rgb::hex(0x8fcfb6);
    cairo_rectangle(cr, 0, band, w, h - 2 * band);
    fillVertical(cr, green.lighter(0.1), green.darker(0.05), band, h - band);
    // The grid has a fixed pitch of 40 pixels and does not scale with the canvas; at 960 by 440 it
    // gives 23 upright and 9 level lines.
    for (double x = 40; x < w; x += 40) line(cr, x, band, x, h - band, green.lighter(0.35), 1.5, 0.7);
    for (double y = band + 40; y < h - band; y += 40) line(cr, 0, y, w, y, green.lighter(0.35), 1.5, 0.7);
    // These darker strips lie inside the mat's own edges and go over the grid lines. At height 440
    // a band is 26.4, so they cover 26.4 to 52.8 and 387.2 to 413.6, while the outermost band
    // above and below is left unpainted.
    for (double y : {band, h - 2 * band}) {
        cairo_rectangle(cr, 0, y, w, band);
        fill(cr, green.darker(0.25));
    }
}

void slot(Canvas& c) {
    cairo_t* cr = c.cr();
    // Insetting the outline by its own thickness keeps the stroke on the canvas, as cairo centres
    // a stroke on its path and half of it falls outside.
    const double w = c.width(), h = c.height(), t = outlineWidth(w, h) * 1.4;
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, w * 0.2);
    fillVertical(cr, kCream, Rgb::hex(0xffe7c2), 0, h);
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, w * 0.2);
    stroke(cr, Rgb::hex(0xe0a458), t);
}

void icon(Canvas& c, const Look& l) {
    cairo_t* cr = c.cr();
    const double s = std::min(c.width(), c.height()), cx = c.width() / 2.0, cy = c.height() / 2.0;
    const double ri = drawBadgeDisc(cr, cx, cy, s / 2 - 1, l.base, l.base.lighter(0.75));
    // bs is the side of a square centred on the disc. Its corners are 1.25 / 2 * 1.414 = 0.88 of
    // ri from the centre, so artwork kept within the square also fits a circle of radius ri.
    const double bs = ri * 1.25, x = cx - bs / 2, y = cy - bs / 2;
    if (l.subject == "box") {
        // The closed box in its colour, the shop's print on its lid.
        const double t = outlineWidth(bs, bs);
        roundRect(cr, x + bs * 0.06, y + bs * 0.06, bs * 0.88, bs * 0.88, bs * 0.06);
        fillOutlined(cr, l.base, t);
        roundRect(cr, x + bs * 0.16, y + bs * 0.16, bs * 0.68, bs * 0.68, bs * 0.04);
        fillOutlined(cr, kCream, t * 0.8);
        circle(cr, cx, cy, bs * 0.2);
        stroke(cr, kTomato, t * 1.2);
        cairo_move_to(cr, cx, cy + bs * 0.13);
        cairo_line_to(cr, cx - bs * 0.12, cy - bs * 0.09);
        cairo_line_to(cr, cx + bs * 0.12, cy - bs * 0.09);
        cairo_close_path(cr);
        fillOutlined(cr, Rgb::hex(0xffc94d), t * 0.7);
        gloss(cr, x + bs * 0.06, y + bs * 0.06, bs * 0.88, bs * 0.4, 0.25);
    } else if (l.subject == "strap") {
        roundRect(cr, x + bs * 0.08, y + bs * 0.08, bs * 0.84, bs * 0.84, bs * 0.06);
        fillOutlined(cr, kCream, outlineWidth(bs, bs));
        cairo_rectangle(cr, cx - bs * 0.1, y + bs * 0.08, bs * 0.2, bs * 0.84);
        fillOutlined(cr, l.base, outlineWidth(bs, bs) * 0.6);
        cairo_rectangle(cr, x + bs * 0.08, cy - bs * 0.1, bs * 0.84, bs * 0.2);
        fillOutlined(cr, l.base, outlineWidth(bs, bs) * 0.6);
        cairo_save(cr);
        // Moves the origin so that the knot, 0.32 bs wide, is centred where the two straps cross.
        cairo_translate(cr, cx - bs * 0.16, cy - bs * 0.16);
        knot(cr, l.base, bs * 0.32, bs * 0.32);
        cairo_restore(cr);
    } else if (l.subject == "tape") {
        // A roll with its end pulled out.
        circle(cr, cx - bs * 0.1, cy - bs * 0.05, bs * 0.34);
        fillOutlined(cr, l.base, outlineWidth(bs, bs));
        circle(cr, cx - bs * 0.1, cy - bs * 0.05, bs * 0.16);
        fillOutlined(cr, kCream, outlineWidth(bs, bs) * 0.8);
        // Starts under the roll's centre and is painted after the roll, so the strip overlaps it
        // and sticks out to the right, ending 0.48 bs from the middle.
        tapeStrip(cr, l.base, cx - bs * 0.1, cy + bs * 0.16, bs * 0.58, bs * 0.18);
    } else {
        // Bows come here, and so does any subject not matched above.
        bow(cr, l.base, x, y + bs * 0.1, bs, bs * 0.8);
    }
}

}  // namespace

// Tells whether the subject belongs to this set. When it returns false, w and h are left as they
// were.
bool boxingSize(const Look& l, int& w, int& h) {
    // Icons are decided before the subject is looked at, so any subject gets 96 by 96. The comma
    // operator makes each of these returns set the size first and then yield true.
    if (l.icon) return w = h = 96, true;
    const std::string& s = l.subject;
    const bool part = l.variant == "open" || l.variant == "half" || l.variant == "closed";
    // The comma binds more loosely than the conditional, so true is returned for both sizes. The
    // three state names give the hinged, double-sided layout and other variants the square one;
    // these names must stay in step with those tested in flap() and strap().
    if (s == "box") return part ? (w = 156, h = 250) : (w = h = 250), true;
    if (s == "strap") return part ? (w = 224, h = 40) : (w = h = 70), true;
    if (s == "tape") return w = 96, h = 34, true;
    if (s == "bow") return w = 140, h = 110, true;
    if (s == "lid") return w = h = 226, true;
    if (s == "tile") return w = h = 92, true;
    if (s == "bench") return w = 960, h = 440, true;
    return false;
}

// Has no way to report a failure: a subject it does not match is drawn as a bow, so boxingSize is
// the one that turns unknown subjects down.
void paintBox(Canvas& c, const Look& l) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    if (l.icon) return icon(c, l);
    const std::string& s = l.subject;
    if (s == "lid") return lid(c);
    if (s == "tile") return slot(c);
    if (s == "bench") return mat(c);
    if (s == "box") {
        // "main" is the square centre piece, the box body or the knot; other variants are passed
        // on as the state of a flap or strap.
        if (l.variant == "main")
            boxBody(cr, l.base, w, h);
        else
            flap(cr, l.base, l.variant, w, h);
    } else if (s == "strap") {
        if (l.variant == "main")
            knot(cr, l.base, w, h);
        else
            strap(cr, l.base, l.variant, w, h);
    } else if (s == "tape") {
        // The one-pixel margin leaves room for the outer half of the outline around the strip.
        tapeStrip(cr, l.base, 1, 1, w - 2, h - 2);
    } else {
        bow(cr, l.base, 0, 0, w, h);
    }
}

}  // namespace artgen
