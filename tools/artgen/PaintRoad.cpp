// The delivery game's pictures (imgs/express/): the delivery van and the
// traffic cars seen from the side, all facing right; the road with its four
// lanes, the pavements and the sky with a row of houses, each tile seamless
// from left to right; the parking bay, the progress bar and the pause panel.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "artgen/Paint.h"

namespace artgen {
namespace {

const Rgb kWhite = Rgb::hex(0xffffff);
const Rgb kTyre = Rgb::hex(0x37474f);
const Rgb kGlass = Rgb::hex(0xb3e5fc);

// Matches anywhere in the name, not just whole words, so the order of tests in paintRoad() matters
// wherever one key is contained in another.
bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

void wheel(cairo_t* cr, double cx, double cy, double r) {
    circle(cr, cx, cy, r);
    fill(cr, kTyre);
    circle(cr, cx, cy, r * 0.55);
    fill(cr, Rgb::hex(0xcfd8dc));
    circle(cr, cx, cy, r * 0.2);
    fill(cr, Rgb::hex(0x78909c));
}

// Has to be called before the vehicle's own parts. It spans 0.83 to 0.97 of the height, and the
// wheels, which end at 0.93 or 0.94, are meant to stand on it.
void groundShadow(cairo_t* cr, double w, double h) {
    ellipse(cr, w * 0.5, h * 0.9, w * 0.46, h * 0.07);
    fill(cr, Rgb::hex(0x000000), 0.22);
}

// The delivery van: a cargo box with the restaurant's pizza on it, the cab in front.
void van(Canvas& c) {
    // Layers from back to front: shadow, cargo box, cab, lights, wheels. The cab starts at 0.63 of
    // the width and the box ends at 0.65, so the cab overlaps it and no gap shows.
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const Rgb body = Rgb::hex(0xfff3e0), stripe = Rgb::hex(0xff7043), cab = Rgb::hex(0xff8a3d);
    groundShadow(cr, w, h);
    // Cargo box.
    roundRect(cr, w * 0.03, h * 0.06, w * 0.62, h * 0.7, h * 0.1);
    fillPreserve(cr, body);
    stroke(cr, body.darker(0.35), std::max(2.0, h * 0.03));
    // Pulled in by 2 px on both sides to keep clear of the box's border. At a height of 100 the
    // border is 3 px wide and reaches 1.5 px inwards.
    cairo_rectangle(cr, w * 0.03 + 2, h * 0.56, w * 0.62 - 4, h * 0.08);
    fill(cr, stripe);
    // Ends with the same constant 7 as the logo's pizza in PaintProgress.cpp, whereas paintOrder()
    // passes a hash of the picture's name there.
    drawPizza(cr, w * 0.33, h * 0.33, h * 0.2, false, 7);
    // Cab with its window.
    cairo_move_to(cr, w * 0.63, h * 0.76);
    cairo_line_to(cr, w * 0.63, h * 0.24);
    cairo_line_to(cr, w * 0.8, h * 0.24);
    cairo_curve_to(cr, w * 0.9, h * 0.26, w * 0.95, h * 0.4, w * 0.97, h * 0.5);
    cairo_line_to(cr, w * 0.97, h * 0.76);
    cairo_close_path(cr);
    fillPreserve(cr, cab);
    stroke(cr, cab.darker(0.35), std::max(2.0, h * 0.03));
    cairo_move_to(cr, w * 0.68, h * 0.3);
    cairo_line_to(cr, w * 0.79, h * 0.3);
    cairo_curve_to(cr, w * 0.86, h * 0.32, w * 0.9, h * 0.4, w * 0.91, h * 0.47);
    cairo_line_to(cr, w * 0.68, h * 0.47);
    cairo_close_path(cr);
    fill(cr, kGlass);
    gloss(cr, w * 0.05, h * 0.08, w * 0.58, h * 0.4, 0.25);
    // Lights and bumper.
    roundRect(cr, w * 0.93, h * 0.54, w * 0.05, h * 0.1, 2);
    fill(cr, Rgb::hex(0xffee58));
    roundRect(cr, w * 0.01, h * 0.6, w * 0.03, h * 0.1, 2);
    fill(cr, Rgb::hex(0xe53935));
    wheel(cr, w * 0.2, h * 0.78, h * 0.15);
    wheel(cr, w * 0.8, h * 0.78, h * 0.15);
}

// A small car: four colours, two body shapes.
void car(Canvas& c, int index) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    static const uint32_t colours[] = {0xe53935, 0x1e88e5, 0x43a047, 0xfdd835};
    // Indices count from 1, and anything lower is treated as 1 for the colour. So 1 and 5 are red
    // and 6 is blue like 2.
    const Rgb body = Rgb::hex(colours[(std::max(index, 1) - 1) % 4]);
    // From 1 upwards colour and shape are tied, because 4 is a multiple of 2: red and green cars
    // get one body, blue and yellow the other. Index 0 is the exception, red with the even shape.
    const bool hatch = index % 2 == 0;
    groundShadow(cr, w, h);
    // Roof and windows.
    const double roofL = hatch ? w * 0.14 : w * 0.24, roofR = hatch ? w * 0.66 : w * 0.7;
    // The roof goes down to 0.46 of the height while the lower body starts at 0.42. The body is
    // painted later and hides the roof's bottom outline.
    cairo_move_to(cr, roofL - w * 0.06, h * 0.46);
    cairo_curve_to(cr, roofL, h * 0.12, roofL, h * 0.1, roofL + w * 0.1, h * 0.1);
    cairo_line_to(cr, roofR - w * 0.08, h * 0.1);
    cairo_curve_to(cr, roofR, h * 0.12, roofR + w * 0.06, h * 0.3, roofR + w * 0.12, h * 0.46);
    cairo_close_path(cr);
    fillPreserve(cr, body);
    stroke(cr, body.darker(0.35), std::max(2.0, h * 0.03));
    // Middle of the roof. The windows stop 0.02 w short of it on either side, which leaves a
    // pillar of 0.04 w, and the door's seam further down uses the same x to line up with it.
    const double mid = (roofL + roofR) / 2;
    cairo_move_to(cr, roofL + w * 0.01, h * 0.42);
    cairo_curve_to(cr, roofL + w * 0.02, h * 0.2, roofL + w * 0.05, h * 0.18, roofL + w * 0.1, h * 0.18);
    cairo_line_to(cr, mid - w * 0.02, h * 0.18);
    cairo_line_to(cr, mid - w * 0.02, h * 0.42);
    cairo_close_path(cr);
    fill(cr, kGlass);
    cairo_move_to(cr, mid + w * 0.02, h * 0.42);
    cairo_line_to(cr, mid + w * 0.02, h * 0.18);
    cairo_line_to(cr, roofR - w * 0.08, h * 0.18);
    cairo_curve_to(cr, roofR - w * 0.02, h * 0.2, roofR + w * 0.03, h * 0.32, roofR + w * 0.06, h * 0.42);
    cairo_close_path(cr);
    fill(cr, kGlass);
    // Lower body.
    roundRect(cr, w * 0.03, h * 0.42, w * 0.94, h * 0.36, h * 0.14);
    fillPreserve(cr, body);
    stroke(cr, body.darker(0.35), std::max(2.0, h * 0.03));
    gloss(cr, w * 0.06, h * 0.44, w * 0.88, h * 0.2, 0.3);
    line(cr, mid, h * 0.46, mid, h * 0.72, body.darker(0.3), std::max(1.5, h * 0.02));
    roundRect(cr, mid + w * 0.04, h * 0.5, w * 0.07, h * 0.04, 1);
    fill(cr, body.darker(0.4));
    roundRect(cr, w * 0.92, h * 0.48, w * 0.05, h * 0.1, 2);
    fill(cr, Rgb::hex(0xfff59d));
    roundRect(cr, w * 0.03, h * 0.48, w * 0.04, h * 0.1, 2);
    fill(cr, Rgb::hex(0xb71c1c));
    // Wheels come last and are centred on the lower body's bottom edge, 0.42 + 0.36 = 0.78 of the
    // height, so half of each covers the body.
    wheel(cr, w * 0.24, h * 0.78, h * 0.16);
    wheel(cr, w * 0.76, h * 0.78, h * 0.16);
}

// Four lanes of asphalt: kerb lines at the edges and dashes between the
// lanes, 100 px apart so the tile repeats seamlessly.
void road(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, Rgb::hex(0x6b7177), Rgb::hex(0x5d6369), 0, h);
    Rand rnd(hashName("road"));
    // The number of specks follows the area, one per 900 square pixels, so the density stays the
    // same at other sizes. A tile of 800 x 400 gets 355.
    for (int i = 0; i < static_cast<int>(w * h / 900); ++i) {
        circle(cr, rnd.range(0, w), rnd.range(0, h), rnd.range(0.8, 2.2));
        fill(cr, rnd.unit() < 0.5 ? Rgb::hex(0x80868c) : Rgb::hex(0x50565c), 0.6);
    }
    const double lane = h / 4;
    // Three dividers for four lanes. A dash covers 20 to 80 of each 100 px, leaving 20 px free at
    // both ends, so the gap across a tile joint is the usual 40 px. This holds when the width is a
    // multiple of 100.
    for (int i = 1; i < 4; ++i)
        for (double x = 20; x < w; x += 100) {
            roundRect(cr, x, lane * i - 4, 60, 8, 3);
            fill(cr, kWhite, 0.9);
        }
    cairo_rectangle(cr, 0, 6, w, 5);
    fill(cr, Rgb::hex(0xfff176), 0.9);
    cairo_rectangle(cr, 0, h - 11, w, 5);
    fill(cr, Rgb::hex(0xfff176), 0.9);
}

// Paving stones with the kerb on the road's side.
void walkway(Canvas& c, bool kerbBelow) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double kerb = h * 0.22;
    // The stones fill what the kerb leaves. paintRoad() asks for the kerb below when the name
    // contains "top", since that pavement lies above the road.
    const double top = kerbBelow ? 0 : kerb, bottom = kerbBelow ? h - kerb : h;
    cairo_rectangle(cr, 0, 0, w, h);
    fill(cr, Rgb::hex(0xd7c4a8));
    // Picks the row count nearest to 28 px per row, at least 2, then stretches the rows to fit
    // exactly. For h = 120 the stones have 93.6 px, which rounds to 3 rows of 31.2 px.
    const int rows = std::max(2, static_cast<int>(std::lround((bottom - top) / 28)));
    const double rowH = (bottom - top) / rows;
    for (int r = 0; r < rows; ++r)
        for (double x = r % 2 ? -25 : 0; x < w; x += 50) {
            roundRect(cr, x + 2, top + r * rowH + 2, 46, rowH - 4, 4);
            // The cast drops the fraction, so the half stone at x = -25 counts as column 0. On a
            // tile 800 wide its other half starts at 775, column 15; both leave the same remainder
            // by 3, so the halves match in colour across the joint.
            fill(cr, (static_cast<int>(x / 50) + r) % 3 ? Rgb::hex(0xe8d9c0) : Rgb::hex(0xdecbab));
        }
    const double ky = kerbBelow ? h - kerb : 0;
    cairo_rectangle(cr, 0, ky, w, kerb);
    fillVertical(cr, Rgb::hex(0xeceff1), Rgb::hex(0xb0bec5), ky, ky + kerb);
    for (double x = 0; x < w; x += 80) line(cr, x, ky, x, ky + kerb, Rgb::hex(0x90a4ae), 1.5);
}

// The base is the ground line, and the house grows upwards from it. The roof adds 0.42 bw to the
// wall's height and sticks out by 8% of the width on each side, so a house needs 1.16 bw of room.
void house(cairo_t* cr, double x, double base, double bw, double bh, const Rgb& wall, const Rgb& roof) {
    cairo_rectangle(cr, x, base - bh, bw, bh);
    fillPreserve(cr, wall);
    stroke(cr, wall.darker(0.3), 2);
    cairo_move_to(cr, x - bw * 0.08, base - bh);
    cairo_line_to(cr, x + bw / 2, base - bh - bw * 0.42);
    cairo_line_to(cr, x + bw * 1.08, base - bh);
    cairo_close_path(cr);
    fillPreserve(cr, roof);
    stroke(cr, roof.darker(0.3), 2);
    const double win = bw * 0.2;
    for (int i = 0; i < 2; ++i) {
        roundRect(cr, x + bw * (0.18 + 0.44 * i), base - bh * 0.8, win, win, 2);
        fill(cr, Rgb::hex(0xfff59d));
    }
    roundRect(cr, x + bw * 0.4, base - bh * 0.42, bw * 0.2, bh * 0.42, 2);
    fill(cr, wall.darker(0.35));
}

void tree(cairo_t* cr, double x, double base, double size) {
    cairo_rectangle(cr, x - size * 0.08, base - size * 0.5, size * 0.16, size * 0.5);
    fill(cr, Rgb::hex(0x8d6e63));
    circle(cr, x, base - size * 0.75, size * 0.38);
    fillPreserve(cr, Rgb::hex(0x66bb6a));
    stroke(cr, Rgb::hex(0x388e3c), 2);
}

// The sky over the street with clouds, houses and trees along its foot.
void sky(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, Rgb::hex(0x81d4fa), Rgb::hex(0xe1f5fe), 0, h);
    // Cloud positions are given for a width of 800 and scaled to the real one, but the puffs keep
    // their size of 20 px.
    for (double x : {120.0, 460.0, 690.0}) {
        const double cy = h * (x > 400 ? 0.22 : 0.3);
        for (double dx : {-26.0, 0.0, 26.0}) {
            circle(cr, x * w / 800 + dx, cy + (dx == 0 ? -8 : 0), 20);
            fill(cr, kWhite, 0.9);
        }
    }
    static const uint32_t walls[] = {0xffccbc, 0xfff9c4, 0xc5e1a5, 0xb3e5fc, 0xf8bbd0};
    static const uint32_t roofs[] = {0xd84315, 0x6d4c41, 0xc62828, 0x5c6bc0, 0x8e24aa};
    const double base = h;
    double x = 20;
    // Sizes are worked out from the index rather than drawn at random, so the street is the same
    // each time: the first two houses are 70 x 46 and 77 x 69. No house is started within 90 px of
    // the right edge.
    for (int i = 0; x < w - 90; ++i) {
        const double bw = 70 + (i * 37 % 30), bh = 46 + (i * 23 % 28);
        house(cr, x, base, bw, bh, Rgb::hex(walls[i % 5]), Rgb::hex(roofs[i % 5]));
        // Widths stay below 100, so two facing roof overhangs take less than 16 of these 22 px and
        // neighbouring roofs don't touch.
        x += bw + 22;
        if (x < w - 40 && i % 2 == 0) {
            tree(cr, x + 6, base, 54);
            x += 30;
        }
    }
}

// A parking bay painted on the road: a blue box, a dashed white rim and the P.
void parking(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRect(cr, 4, 4, w - 8, h - 8, 12);
    fill(cr, Rgb::hex(0x1e88e5), 0.75);
    roundRect(cr, 8, 8, w - 16, h - 16, 10);
    const double dash[] = {14, 9};
    cairo_set_dash(cr, dash, 2, 0);
    stroke(cr, kWhite, 5);
    // The dash pattern belongs to the context and would carry over to whatever is stroked on it
    // next, so it is switched off again.
    cairo_set_dash(cr, nullptr, 0, 0);
    c.text("P", w / 2, h / 2, w * 0.5, h * 0.8, h * 0.62, kWhite, 3, Rgb::hex(0x0d47a1));
}

// The progress track: a pizza box at the start, the customer's house at the end.
void progressBack(Canvas& c) {
    // Most positions here are fixed pixels tied to the bar's place on screen. The house's roof
    // ends a little past x = 432, so the canvas has to be wider than that.
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRect(cr, 2, 4, w - 4, h - 8, (h - 8) / 2);
    fillPreserve(cr, Rgb::hex(0x6d4c41), 0.85);
    stroke(cr, kWhite, 3);
    // The bar's slot (the bar stands 300 x 26 around (238, 30) from the bottom).
    roundRect(cr, 86, h - 30 - 15, 304, 30, 15);
    // The slot is 304 x 30 for a bar of 300 x 26 with the same centre, which leaves a rim of 2 px
    // around the bar.
    fill(cr, Rgb::hex(0x3e2723), 0.9);
    drawBox(cr, "box", "closed", Rgb::hex(0xff8a3d), 18, h * 0.16, 52, h * 0.68);
    house(cr, 400, h - 12, 30, 22, Rgb::hex(0xfff9c4), Rgb::hex(0xd84315));
}

void progressBar(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRect(cr, 0, 0, w, h, h / 2);
    fillVertical(cr, Rgb::hex(0xffd54f), Rgb::hex(0xff8f00), 0, h);
    // A clip can't be widened again except by restoring the saved state, so this pair confines the
    // stripes to the rounded bar without affecting the gloss.
    cairo_save(cr);
    roundRect(cr, 0, 0, w, h, h / 2);
    cairo_clip(cr);
    // Stripes lean right by the bar's height, so the first starts that far outside on the left;
    // otherwise the upper left corner would stay bare. With h = 26 they start at -26, -4, 18 and
    // so on, 10 px wide with gaps of 12.
    for (double x = -h; x < w + h; x += 22) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + 10, h);
        cairo_line_to(cr, x + 10 + h, 0);
        cairo_line_to(cr, x + h, 0);
        cairo_close_path(cr);
        fill(cr, kWhite, 0.22);
    }
    cairo_restore(cr);
    gloss(cr, 2, 1, w - 4, h, 0.35);
}

void pauseButton(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), r = std::min(w, h) / 2 - 2;
    const Rgb base = Rgb::hex(0xff8a3d);
    circle(cr, w / 2, h / 2 + 2, r);
    fill(cr, base.darker(0.35));
    circle(cr, w / 2, h / 2, r);
    fillVertical(cr, base.lighter(0.3), base, h / 2 - r, h / 2 + r);
    circle(cr, w / 2, h / 2, r - 3);
    stroke(cr, kWhite, 4, 0.9);
    for (double dx : {-0.17, 0.17}) {
        // The offset comes to 0.34 r either side of the centre. With r = 50 the bars are 11 px
        // wide, centred 17 px left and right, and 40 px tall.
        roundRect(cr, w / 2 + dx * r * 2 - r * 0.11, h / 2 - r * 0.4, r * 0.22, r * 0.8, r * 0.06);
        fill(cr, kWhite);
    }
}

}  // namespace

// Searching backwards from position 0 tests just the start of the folder name, so subfolders match
// too. The look is changed on a match alone, and then only its kind and subject.
bool roadLook(const std::string& dir, const std::string& stem, Look& look) {
    if (dir.rfind("imgs/express", 0) != 0) return false;
    look.kind = Kind::Road;
    look.subject = stem;
    return true;
}

// Sets a size for the two kinds of vehicle. For other subjects w and h keep the caller's values,
// and the false result tells it so.
bool roadSize(const Look& look, int& w, int& h) {
    const std::string& s = look.subject;
    if (has(s, "huoche")) {
        w = 200, h = 100;
        return true;
    }
    if (has(s, "xiaoqiche")) {
        w = 170, h = 86;
        return true;
    }
    return false;
}

// The first match wins, so narrow keys stand before the wider ones they contain: "pause_board" has
// to be tested before "pause", or the panel would be painted as a round button. A new key needs
// checking against the ones above it.
void paintRoad(Canvas& c, const Look& l) {
    const std::string& s = l.subject;
    if (has(s, "huoche")) return van(c);
    if (has(s, "xiaoqiche")) return car(c, l.index);
    if (has(s, "road")) return road(c);
    if (has(s, "walkway")) return walkway(c, has(s, "top"));
    if (has(s, "sky")) return sky(c);
    if (has(s, "parking")) return parking(c);
    if (has(s, "progress_bg")) return progressBack(c);
    if (has(s, "progress_bar")) return progressBar(c);
    if (has(s, "pause_board")) return paintPanel(c, l);
    if (has(s, "pause")) return pauseButton(c);
    if (has(s, "btn")) {
        // Works on a copy because the look passed in is const. Names with "home" become a blue
        // home button, and the remaining ones a green play button.
        Look button = l;
        button.kind = Kind::Button;
        button.glyph = has(s, "home") ? Glyph::Home : Glyph::Play;
        button.base = has(s, "home") ? Rgb::hex(0x42a5f5) : Rgb::hex(0x66bb6a);
        return paintButton(c, button);
    }
    paintObject(c, l);
}

}  // namespace artgen
