// The mini-games' own pictures: countdown, clock sign, the fishing sea, sky,
// boat, fish, hook and time signs, the cat's room, boxes and cat, the mouse
// street, house, lanes, mice and hammer, and the menu's game cards, titles
// and previews. Buttons, panels, coins, stars and digits keep their general
// painters.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "artgen/Paint.h"

namespace artgen {

namespace {

const Rgb kWhite{1, 1, 1};
const Rgb kInk = Rgb::hex(0x4a2c1a);
const Rgb kGreen = Rgb::hex(0x43a047);
const Rgb kRed = Rgb::hex(0xe53935);
const Rgb kGold = Rgb::hex(0xffc107);
const Rgb kSea = Rgb::hex(0x1e88e5);
const Rgb kSky = Rgb::hex(0x81d4fa);

// Passing 0 as the start position lets rfind match at index 0 only, so this is a prefix test that
// never scans the rest of the string. A string shorter than the prefix gives false.
bool starts(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// Reads the first run of digits and stops at the next non-digit, so "a12b3" gives 12. Text without
// digits gives 0, which callers cannot tell from a real 0.
int numberIn(const std::string& s) {
    int n = 0;
    bool any = false;
    for (char c : s)
        if (c >= '0' && c <= '9') {
            n = n * 10 + (c - '0');
            any = true;
        } else if (any) {
            break;
        }
    return n;
}

// Fills and then strokes the current path, so the caller must have traced the shape first. The
// fill has to keep the path or the stroke would have nothing to draw. The outline is a darker
// shade of the fill colour.
void outlined(cairo_t* cr, const Rgb& c, double t) {
    fillPreserve(cr, c);
    stroke(cr, c.darker(0.45), t);
}

// A rounded sign with a word, for titles and time signs.
void sign(Canvas& c, const std::string& text, const Rgb& color) {
    // The inset equals the line width. Cairo centres a stroke on its path, so the border stays
    // inside the canvas: at h = 80, t is 4.8 and the border runs from 2.4 to 7.2 pixels from the
    // edge.
    const double w = c.width(), h = c.height(), t = std::max(2.0, h * 0.06);
    roundRect(c.cr(), t, t, w - 2 * t, h - 2 * t, h * 0.3);
    fillPreserve(c.cr(), color);
    stroke(c.cr(), color.darker(0.45), t);
    gloss(c.cr(), t, t, w - 2 * t, h - 2 * t);
    c.text(text, w / 2, h / 2, w * 0.86, h * 0.7, h * 0.55, kWhite, std::max(2.0, h * 0.05), color.darker(0.5));
}

// A word on a transparent ground, outlined (time changes, "GO").
void word(Canvas& c, const std::string& text, const Rgb& color) {
    c.text(text, c.width() / 2.0, c.height() / 2.0, c.width() * 0.95, c.height() * 0.9, c.height() * 0.8, color,
           std::max(2.0, c.height() * 0.08), color.darker(0.55));
}

// The stem picks both text and colour. One containing "go" gives a green "GO!"; otherwise its
// number is shown and shifts the hue by 40 a step, so 3 gives 30 + 120 = 150 and 1 gives 70.
void countdown(Canvas& c, const std::string& stem) {
    const double w = c.width(), h = c.height(), r = std::min(w, h) * 0.46;
    const bool go = stem.find("go") != std::string::npos;
    const Rgb color = go ? kGreen : Rgb::hsv(30 + 40 * numberIn(stem), 0.8, 0.95);
    circle(c.cr(), w / 2, h / 2, r);
    fillRadial(c.cr(), w / 2, h * 0.4, r, color.lighter(0.3), color);
    // The circle is traced again for the rim because a plain cairo fill uses up its path.
    circle(c.cr(), w / 2, h / 2, r);
    stroke(c.cr(), kWhite, r * 0.08);
    const std::string text = go ? "GO!" : std::to_string(numberIn(stem));
    c.text(text, w / 2, h / 2, r * 1.6, r * 1.3, r * 1.2, kWhite, r * 0.06, color.darker(0.5));
}

void clockIcon(Canvas& c) {
    const double w = c.width(), h = c.height(), r = std::min(w, h) * 0.44;
    cairo_t* cr = c.cr();
    circle(cr, w / 2, h / 2, r);
    outlined(cr, Rgb::hex(0x29b6f6), r * 0.1);
    circle(cr, w / 2, h / 2, r * 0.75);
    fill(cr, kWhite);
    // Both hands start at the centre and end inside the white face of 0.75 r: the upright one is
    // 0.6 r long, the one pointing right 0.45 r, which reads as three o'clock.
    line(cr, w / 2, h / 2, w / 2, h / 2 - r * 0.6, kInk, r * 0.12);
    line(cr, w / 2, h / 2, w / 2 + r * 0.45, h / 2, kInk, r * 0.12);
}

void sea(Canvas& c) {
    const double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, kSea.lighter(0.25), kSea.darker(0.45), 0, h);
    // The generator is local and its seed a constant, so nothing drawn elsewhere shifts this
    // scatter of bubbles.
    Rand rnd(7);
    for (int i = 0; i < 26; ++i) {
        // Three draws per bubble, taken left to right. Adding, dropping or reordering one changes
        // all the later bubbles too.
        const double x = rnd.range(0, w), y = rnd.range(h * 0.15, h), s = rnd.range(4, 12);
        circle(cr, x, y, s);
        stroke(cr, kWhite, 1.5, 0.25);
    }
    for (int i = 0; i < 8; ++i) {  // seaweed along the floor
        // Eight stalks, from 0.05 w for i = 0 to 0.96 w for i = 7. Each rises from the bottom edge
        // to 0.7 h, and its two control points pull it 18 pixels left and then right to make the S
        // shape.
        const double x = w * (0.05 + i * 0.13);
        cairo_move_to(cr, x, h);
        cairo_curve_to(cr, x - 18, h * 0.88, x + 18, h * 0.8, x, h * 0.7);
        stroke(cr, Rgb::hex(0x2e7d32), 8, 0.9);
    }
    cairo_rectangle(cr, 0, 0, w, 10);
    fill(cr, kWhite, 0.55);
}

// Besides being a picture of its own, this is the upper part of the fishing card, so sun and cloud
// positions are fractions of the canvas. Cloud sizes are plain pixels, though, and look larger on
// a small canvas.
void sky(Canvas& c) {
    const double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, Rgb::hex(0x4fc3f7), kSky.lighter(0.5), 0, h);
    circle(cr, w * 0.85, h * 0.25, h * 0.12);
    fill(cr, kGold);
    Rand rnd(3);
    for (int i = 0; i < 5; ++i) {
        const double x = rnd.range(w * 0.05, w * 0.7), y = rnd.range(h * 0.1, h * 0.5), s = rnd.range(20, 40);
        // The middle puff (k = 0) is raised by 0.4 s: with s = 30 it sits 12 pixels above its
        // neighbours, which lie 30 pixels to either side. One fill follows for the whole cloud, as
        // a separate 0.9 fill per puff would show where they overlap.
        for (int k = -1; k <= 1; ++k) circle(cr, x + k * s, y + (k == 0 ? -s * 0.4 : 0), s);
        fill(cr, kWhite, 0.9);
    }
}

void boat(Canvas& c) {
    const double w = c.width(), h = c.height(), t = std::max(2.0, h * 0.03);
    cairo_t* cr = c.cr();
    // The hull is closed explicitly because it is also stroked; a fill closes an open path by
    // itself, but a stroke would leave the left side without an outline.
    cairo_move_to(cr, w * 0.04, h * 0.5);
    cairo_line_to(cr, w * 0.96, h * 0.5);
    cairo_line_to(cr, w * 0.82, h * 0.96);
    cairo_line_to(cr, w * 0.18, h * 0.96);
    cairo_close_path(cr);
    outlined(cr, Rgb::hex(0xd84315), t);
    cairo_rectangle(cr, w * 0.1, h * 0.58, w * 0.8, h * 0.08);
    fill(cr, kWhite, 0.8);
    // The fisher: a round cat face with a hat, and the rod.
    circle(cr, w * 0.42, h * 0.36, h * 0.16);
    outlined(cr, Rgb::hex(0xffb74d), t);
    for (double x : {0.38, 0.46}) {
        circle(cr, w * x, h * 0.34, h * 0.025);
        fill(cr, kInk);
    }
    roundRect(cr, w * 0.32, h * 0.12, w * 0.2, h * 0.08, h * 0.03);
    fill(cr, Rgb::hex(0x1565c0));
    line(cr, w * 0.5, h * 0.5, w * 0.7, h * 0.04, Rgb::hex(0x6d4c41), t * 1.5);
}

// Draws back to front: tail, body, then spikes, scales and eye. The number n selects the colours
// and the spikes, while the shape itself is shared. Any n is accepted, with unlisted ones keeping
// the hue computed from it.
void fish(Canvas& c, int n) {
    const double w = c.width(), h = c.height(), t = std::max(1.5, h * 0.04);
    cairo_t* cr = c.cr();
    // Kinds 4 and 5 take time (red, spiky), 6 and 7 add time (green), 9 is the golden prize.
    Rgb color = Rgb::hsv(40 * n, 0.65, 0.95);
    if (n == 4 || n == 5) color = Rgb::hex(0x8e24aa);
    if (n == 6 || n == 7) color = Rgb::hex(0x66bb6a);
    if (n == 9) color = kGold;
    // Facing left: head at the left, tail at the right.
    cairo_move_to(cr, w * 0.72, h * 0.5);
    cairo_line_to(cr, w * 0.98, h * 0.15);
    cairo_line_to(cr, w * 0.98, h * 0.85);
    cairo_close_path(cr);
    outlined(cr, color.darker(0.15), t);
    // The body's right end is at 0.80 w, past the tail's point at 0.72 w. Painting it after the
    // tail hides that point and joins the two.
    ellipse(cr, w * 0.42, h * 0.5, w * 0.38, h * 0.4);
    outlined(cr, color, t);
    if (n == 4 || n == 5)
        for (int i = 0; i < 4; ++i) {
            // Spikes are centred at 0.22, 0.35, 0.48 and 0.61 w, with their tips on the canvas's
            // top edge.
            const double x = w * (0.22 + i * 0.13);
            cairo_move_to(cr, x - w * 0.05, h * 0.16);
            cairo_line_to(cr, x, 0);
            cairo_line_to(cr, x + w * 0.05, h * 0.16);
            fill(cr, color.darker(0.3));
        }
    for (int i = 1; i <= 2; ++i) {
        cairo_arc(cr, w * (0.35 + i * 0.1), h * 0.5, h * 0.22, -0.9, 0.9);
        stroke(cr, color.darker(0.3), t * 0.8);
    }
    circle(cr, w * 0.18, h * 0.42, h * 0.1);
    fill(cr, kWhite);
    circle(cr, w * 0.17, h * 0.42, h * 0.05);
    fill(cr, kInk);
    gloss(cr, w * 0.1, h * 0.12, w * 0.6, h * 0.7, 0.25);
}

void hook(Canvas& c) {
    const double w = c.width(), h = c.height(), t = std::max(3.0, w * 0.14);
    cairo_t* cr = c.cr();
    line(cr, w / 2, 0, w / 2, h * 0.6, Rgb::hex(0x90a4ae), t);
    cairo_arc_negative(cr, w * 0.35, h * 0.62, w * 0.15 + t / 2, 0, M_PI);
    stroke(cr, Rgb::hex(0x90a4ae), t);
    cairo_arc(cr, w * 0.35, h * 0.62, w * 0.15 + t / 2, 0, M_PI);
    cairo_new_path(cr);
    circle(cr, w / 2, h * 0.05, t * 0.6);
    fill(cr, Rgb::hex(0x607d8b));
}

void timeSparkle(Canvas& c, bool add, int frame) {
    // The frame number cycles through four sizes, with radius factors 0.30, 0.34, 0.38 and 0.42.
    // Frame 5 therefore looks like frame 1, and the disc never outgrows the canvas.
    const double w = c.width(), h = c.height(), r = std::min(w, h) * (0.3 + 0.04 * (frame % 4));
    const Rgb color = add ? kGreen : kRed;
    circle(c.cr(), w / 2, h / 2, r);
    fillRadial(c.cr(), w / 2, h / 2, r, color.lighter(0.5), color, 1, 0.9);
    c.text(add ? "+" : "-", w / 2, h / 2, r * 1.6, r * 1.6, r * 1.6, kWhite, 2, color.darker(0.5));
}

void flash(Canvas& c) {
    const double w = c.width(), h = c.height();
    cairo_rectangle(c.cr(), 0, 0, w, h);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(w / 2, h / 2, std::min(w, h) * 0.2, w / 2, h / 2, std::max(w, h) * 0.7);
    // Fully clear at the inner circle, turning to a strong red outwards. Cairo extends the end
    // stops of a radial gradient by default, so everything within the inner circle stays clear as
    // well.
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.9, 0, 0, 0.75);
    cairo_set_source(c.cr(), p);
    cairo_fill(c.cr());
    // cairo_set_source holds its own reference to the pattern, so this only gives up the one from
    // creation. Without it each call would leak a pattern.
    cairo_pattern_destroy(p);
}

// Wall and floor meet at 0.62 h. That fraction appears in the wall, its stripes and the floor, so
// moving the floor line means changing them together.
void room(Canvas& c) {
    const double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, w, h * 0.62);
    fillVertical(cr, Rgb::hex(0xfff3e0), Rgb::hex(0xffe0b2), 0, h * 0.62);
    for (double x = 0; x < w; x += 60) {
        cairo_rectangle(cr, x, 0, 24, h * 0.62);
        fill(cr, Rgb::hex(0xffcc80), 0.35);
    }
    cairo_rectangle(cr, 0, h * 0.62, w, h * 0.38);
    fillVertical(cr, Rgb::hex(0xc98e55), Rgb::hex(0x8d5a2b), h * 0.62, h);
    // The step is a fraction of the height, so the floor has the same five board lines, from 0.66
    // h to 0.98 h, at any canvas size.
    for (double y = h * 0.66; y < h; y += h * 0.08) line(cr, 0, y, w, y, Rgb::hex(0x6d4c41), 2, 0.4);
    // A window with the moon.
    roundRect(cr, w * 0.4, h * 0.2, w * 0.2, h * 0.26, 10);
    outlined(cr, Rgb::hex(0x283593), 6);
    circle(cr, w * 0.54, h * 0.27, h * 0.04);
    fill(cr, Rgb::hex(0xfff59d));
}

// Draws one of three pictures. With lid set, only the lid is drawn and open has no effect;
// otherwise open chooses between a dark, empty interior and a closed front with ribbon and
// question mark.
void catBox(Canvas& c, bool lid, bool open) {
    const double w = c.width(), h = c.height(), t = std::max(2.0, h * 0.03);
    cairo_t* cr = c.cr();
    const Rgb card = Rgb::hex(0xd7a86e);
    if (lid) {
        // The lid fills only the middle 60 percent of the height, leaving clear bands above and
        // below.
        roundRect(cr, t, h * 0.2, w - 2 * t, h * 0.6, h * 0.12);
        outlined(cr, card.lighter(0.1), t);
        cairo_rectangle(cr, w * 0.42, h * 0.2, w * 0.16, h * 0.6);
        fill(cr, Rgb::hex(0xef5350), 0.8);
        return;
    }
    cairo_rectangle(cr, t, t, w - 2 * t, h - 2 * t);
    outlined(cr, open ? card.darker(0.35) : card, t);
    if (!open) {
        // The ribbon uses the same 0.42 w offset and 0.16 w width as the one on the lid, so the
        // two line up when box and lid are shown at equal width. Change both together.
        cairo_rectangle(cr, w * 0.42, t, w * 0.16, h - 2 * t);
        fill(cr, Rgb::hex(0xef5350), 0.8);
        c.text("?", w / 2, h * 0.55, w * 0.4, h * 0.5, h * 0.45, kWhite, 3, card.darker(0.5));
    }
}

void cat(Canvas& c) {
    const double w = c.width(), h = c.height(), t = std::max(2.0, h * 0.03);
    cairo_t* cr = c.cr();
    const Rgb fur = Rgb::hex(0xffa726);
    for (double x : {0.22, 0.78}) {
        // The ear path is left open: the fill closes it by itself, while the stroke leaves the
        // base unlined. Ears come before the head, which then covers part of that base.
        cairo_move_to(cr, w * (x - 0.14), h * 0.35);
        cairo_line_to(cr, w * x, h * 0.02);
        cairo_line_to(cr, w * (x + 0.14), h * 0.35);
        outlined(cr, fur, t);
    }
    ellipse(cr, w / 2, h * 0.55, w * 0.44, h * 0.4);
    outlined(cr, fur, t);
    for (double x : {0.35, 0.65}) {
        ellipse(cr, w * x, h * 0.5, w * 0.07, h * 0.09);
        fill(cr, Rgb::hex(0x2e7d32));
        circle(cr, w * x, h * 0.5, w * 0.025);
        fill(cr, kInk);
    }
    circle(cr, w / 2, h * 0.64, w * 0.04);
    fill(cr, Rgb::hex(0xf06292));
    for (int s : {-1, 1})
        for (double dy : {-0.03, 0.03})
            line(cr, w / 2 + s * w * 0.1, h * 0.66, w / 2 + s * w * 0.4, h * (0.64 + dy * 2), kInk, t * 0.6);
}

void street(Canvas& c) {
    const double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, Rgb::hex(0x9ccc65), Rgb::hex(0x689f38), 0, h);
    Rand rnd(11);
    for (int i = 0; i < 60; ++i) {
        const double x = rnd.range(0, w), y = rnd.range(0, h);
        // Each blade of grass is a short stroke leaning right, from its root up 9 pixels and
        // across 3.
        line(cr, x, y, x + 3, y - 9, Rgb::hex(0x33691e), 2, 0.6);
    }
    for (int i = 0; i < 10; ++i) {
        circle(cr, rnd.range(0, w), rnd.range(0, h), 5);
        fill(cr, i % 2 ? kWhite : Rgb::hex(0xfff176));
    }
}

void house(Canvas& c) {
    const double w = c.width(), h = c.height(), t = std::max(3.0, w * 0.02);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, Rgb::hex(0xbcaaa4), Rgb::hex(0x8d6e63), 0, h);
    for (double y = 0; y < h; y += 40)
        for (double x = (static_cast<int>(y / 40) % 2) * 30; x < w; x += 60) {
            roundRect(cr, x + 2, y + 2, 56, 36, 6);
            stroke(cr, Rgb::hex(0x6d4c41), 2, 0.5);
        }
    // Four mouse holes, one a lane.
    for (int i = 0; i < 4; ++i) {
        const double cy = h * (0.2 + 0.2 * i);
        // The arc runs from top to bottom through the right side, and closing it adds the flat
        // edge on the wall's left border. Centres are at 0.2, 0.4, 0.6 and 0.8 h.
        cairo_arc(cr, 0, cy, h * 0.07, -M_PI / 2, M_PI / 2);
        cairo_close_path(cr);
        fill(cr, Rgb::hex(0x3e2723));
    }
    // Painted last so that this dark edge strip runs unbroken over the flat side of the holes.
    cairo_rectangle(cr, 0, 0, t, h);
    fill(cr, Rgb::hex(0x5d4037));
}

void lanes(Canvas& c) {
    const double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    for (int i = 0; i < 4; ++i) {
        // The bands are partly transparent, so whatever lies beneath, such as the street on the
        // game card, shows through.
        cairo_rectangle(cr, 0, h * i / 4, w, h / 4);
        fill(cr, i % 2 ? Rgb::hex(0xd7ccc8) : Rgb::hex(0xefebe9), 0.55);
    }
    // Starts at 1 and stops before 4, so only the three borders between lanes get dashes, 20
    // pixels drawn and 20 left out.
    for (int i = 1; i < 4; ++i)
        for (double x = 0; x < w; x += 40) line(cr, x, h * i / 4, x + 20, h * i / 4, kWhite, 3, 0.9);
}

void laneLine(Canvas& c, bool shadow) {
    cairo_rectangle(c.cr(), 0, 0, c.width(), c.height());
    fill(c.cr(), shadow ? Rgb{0, 0, 0} : Rgb::hex(0xfff8e1), shadow ? 0.25 : 0.95);
}

// The stem is searched for markers: "lane" and "fast" set the fur, "hit" changes the face. The
// later test wins, so a stem with both "lane" and "fast" gets the fast colour, and one with
// neither stays grey.
void mouse(Canvas& c, const std::string& stem) {
    const double w = c.width(), h = c.height(), t = std::max(2.0, h * 0.04);
    cairo_t* cr = c.cr();
    Rgb fur = Rgb::hex(0x9e9e9e);  // slow
    if (stem.find("lane") != std::string::npos) fur = Rgb::hex(0x8d6e63);
    if (stem.find("fast") != std::string::npos) fur = Rgb::hex(0x455a64);
    const bool hit = stem.find("hit") != std::string::npos;
    // Running right: the tail at the left, the nose at the right.
    cairo_move_to(cr, w * 0.25, h * 0.62);
    cairo_curve_to(cr, w * 0.1, h * 0.5, w * 0.1, h * 0.9, 0, h * 0.7);
    stroke(cr, Rgb::hex(0xf48fb1), t * 1.2);
    ellipse(cr, w * 0.5, h * 0.62, w * 0.3, h * 0.3);
    outlined(cr, fur, t);
    circle(cr, w * 0.68, h * 0.3, h * 0.16);
    outlined(cr, fur.lighter(0.1), t);
    circle(cr, w * 0.68, h * 0.3, h * 0.09);
    fill(cr, Rgb::hex(0xf8bbd0));
    ellipse(cr, w * 0.82, h * 0.55, w * 0.14, h * 0.2);
    outlined(cr, fur.lighter(0.1), t);
    circle(cr, w * 0.96, h * 0.58, h * 0.05);
    fill(cr, Rgb::hex(0xf06292));
    if (hit) {
        // The two values of s draw the two diagonals of a cross in place of the eye. Offsets are
        // in units of h on both axes, so the cross stays square when the canvas is not.
        for (int s : {-1, 1}) line(cr, w * 0.8 + s * h * 0.05, h * 0.43, w * 0.8 - s * h * 0.05, h * 0.53, kInk, t);
        for (int i = 0; i < 3; ++i) {
            star(cr, w * (0.45 + 0.15 * i), h * 0.12, h * 0.1, h * 0.04);
            fill(cr, kGold);
        }
    } else {
        circle(cr, w * 0.84, h * 0.48, h * 0.05);
        fill(cr, kInk);
    }
    for (double x : {0.35, 0.62}) {
        ellipse(cr, w * x, h * 0.92, w * 0.07, h * 0.06);
        fill(cr, fur.darker(0.3));
    }
}

void hammer(Canvas& c) {
    const double w = c.width(), h = c.height(), t = std::max(2.0, w * 0.03);
    cairo_t* cr = c.cr();
    roundRect(cr, w * 0.42, h * 0.3, w * 0.16, h * 0.68, w * 0.06);
    outlined(cr, Rgb::hex(0xffca28), t);
    // The head comes after the handle and covers its top end: the handle starts at 0.30 h and the
    // head reaches down to 0.36 h.
    roundRect(cr, w * 0.04, h * 0.02, w * 0.92, h * 0.34, h * 0.1);
    outlined(cr, kRed, t);
    gloss(cr, w * 0.04, h * 0.02, w * 0.92, h * 0.34);
}

// Builds a small scene by running the full-size painters on temporary canvases and copying these
// in, back to front. The painters scale by canvas size, but details given in plain pixels, such as
// bubbles and grass, do not shrink.
void card(Canvas& c, const std::string& stem) {
    const double w = c.width(), h = c.height(), t = std::max(3.0, w * 0.03);
    cairo_t* cr = c.cr();
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, w * 0.12);
    // A cairo clip can only be narrowed, so the state is saved first. The matching restore lifts
    // the clip before the frame, whose stroke lies half outside this path and would otherwise be
    // cut.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    const bool preview = stem.find("preview") != std::string::npos;
    // The card shows the game's own scene, drawn small.
    if (stem.find("fishing") != std::string::npos) {
        Canvas s(static_cast<int>(w), static_cast<int>(h * 0.45));
        sky(s);
        c.blit(s, 0, 0);
        // The extra row makes up for the fraction lost in the cast. At h = 250 the sea starts at
        // 112.5 and the cast gives 137 rows, ending at 249.5; one more row carries it past the
        // bottom edge.
        Canvas d(static_cast<int>(w), static_cast<int>(h * 0.55) + 1);
        sea(d);
        c.blit(d, 0, h * 0.45);
        Canvas b(static_cast<int>(w * 0.5), static_cast<int>(h * 0.3));
        boat(b);
        c.blit(b, w * 0.25, h * 0.2);
        Canvas f(static_cast<int>(w * 0.3), static_cast<int>(h * 0.15));
        fish(f, preview ? 9 : 2);
        c.blit(f, w * 0.55, h * 0.7);
    } else if (stem.find("findcat") != std::string::npos) {
        Canvas r(static_cast<int>(w), static_cast<int>(h));
        room(r);
        c.blit(r, 0, 0);
        for (int i = 0; i < 3; ++i) {
            Canvas b(static_cast<int>(w * 0.24), static_cast<int>(h * 0.24));
            // Only the middle box is open. The boxes stand at 0.06, 0.38 and 0.70 w, and the cat
            // drawn afterwards overlaps the top of the middle one.
            catBox(b, false, i == 1);
            c.blit(b, w * (0.06 + 0.32 * i), h * 0.6);
        }
        Canvas k(static_cast<int>(w * 0.2), static_cast<int>(h * 0.2));
        cat(k);
        c.blit(k, w * 0.4, h * 0.45);
    } else {
        // This branch takes every stem that names neither of the other two games, so a new game
        // needs its own test above or its card will show the mouse street.
        Canvas s(static_cast<int>(w), static_cast<int>(h));
        street(s);
        c.blit(s, 0, 0);
        Canvas l(static_cast<int>(w), static_cast<int>(h * 0.6));
        lanes(l);
        c.blit(l, 0, h * 0.25);
        Canvas m(static_cast<int>(w * 0.34), static_cast<int>(h * 0.2));
        mouse(m, "mouse_run_slow");
        c.blit(m, w * 0.12, h * 0.5);
        Canvas hm(static_cast<int>(w * 0.3), static_cast<int>(h * 0.36));
        hammer(hm);
        c.blit(hm, w * 0.6, h * 0.28);
    }
    cairo_restore(cr);
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, w * 0.12);
    // The wide white line goes first and the thin dark one on top of its centre. At w = 240 they
    // are 10.8 and 3.6 pixels wide, leaving 3.6 pixels of white on each side.
    stroke(cr, kWhite, t * 1.5);
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, w * 0.12);
    stroke(cr, kInk, t * 0.5);
}

void loading(Canvas& c) {
    const double w = c.width(), h = c.height();
    const double r = h * 0.4;
    drawPizza(c.cr(), r + h * 0.1, h / 2, r, false, 5);
    c.text("Loading", w * 0.62, h / 2, w * 0.6, h * 0.6, h * 0.45, kWhite, 3, kInk);
}

// What each claimed stem is.
enum class What {
    // The stem does not belong to these painters; miniGameLook then refuses it.
    None,
    Countdown,
    Clock,
    Rope,
    Sea,
    Sky,
    Boat,
    Fish,
    Hook,
    AddSparkle,
    SubSparkle,
    TimeText,
    Flash,
    Room,
    BoxBody,
    BoxOpen,
    BoxLid,
    Cat,
    // A stem that is claimed on purpose but draws nothing, so no other painter gets it and the
    // canvas stays as it was handed over.
    Blank,
    Street,
    House,
    Lanes,
    Line,
    LineShadow,
    Mouse,
    Hammer,
    Card,
    Title,
    Loading,
    Target,
    Banner,
    Inner,
    PauseButton
};

// The single table from stem to picture, used for claiming, sizing and painting alike, so the
// three cannot disagree. Names that begin another name, such as "findcat_box" and "hitmouse_line",
// are compared whole; as prefixes they would swallow "findcat_box_open" and
// "hitmouse_line_shadow". A broad new prefix like "fish_" would do the same to the entries below
// it.
What whatOf(const std::string& s) {
    if (starts(s, "countdown_")) return What::Countdown;
    if (s == "mini_ui_info_time") return What::Clock;
    if (s == "fishrope") return What::Rope;
    if (s == "fishing_sea") return What::Sea;
    if (s == "fishing_sky") return What::Sky;
    if (s == "fishing_boat") return What::Boat;
    if (starts(s, "fishing_ani_fiah_")) return What::Fish;
    if (s == "fishing_ani_hook") return What::Hook;
    if (starts(s, "fish_ani_zengyi_")) return What::AddSparkle;
    if (starts(s, "fish_ani_jianyi_")) return What::SubSparkle;
    if (starts(s, "fish_add_") || starts(s, "fish_sub_") || starts(s, "ani_suzi_")) return What::TimeText;
    if (s == "fish_attack_effect") return What::Flash;
    if (s == "findcat_bg") return What::Room;
    if (s == "findcat_box") return What::BoxBody;
    if (s == "findcat_box_open") return What::BoxOpen;
    if (s == "findcat_lid") return What::BoxLid;
    if (s == "findcat_cat") return What::Cat;
    if (s == "findcat_none" || s == "hitmouse_none") return What::Blank;
    if (s == "hitmouse_street") return What::Street;
    if (s == "hitmouse_house") return What::House;
    if (s == "hitmouse_board") return What::Lanes;
    if (s == "hitmouse_line") return What::Line;
    if (s == "hitmouse_line_shadow") return What::LineShadow;
    if (starts(s, "mouse_run_") || starts(s, "mouse_hit_")) return What::Mouse;
    if (s == "hitmouse_hammer") return What::Hammer;
    if (starts(s, "mini_game_") || starts(s, "mini_preview_")) return What::Card;
    if (starts(s, "ui_name_") || starts(s, "mini_title_")) return What::Title;
    if (s == "mini_loading") return What::Loading;
    if (s == "mini_icon_target") return What::Target;
    if (s == "mini_top_bar") return What::Banner;
    if (s == "mini_board_inner") return What::Inner;
    if (s == "mini_btn_pause") return What::PauseButton;
    return What::None;
}

// The first match wins and game names are tried before results, so a stem holding both "fishing"
// and "fail" reads "Fishing". Unknown stems fall back to a caption made from the stem itself.
std::string titleText(const std::string& s) {
    if (s.find("hitmouse") != std::string::npos) return "Hit the Mouse";
    if (s.find("findcat") != std::string::npos) return "Find the Cat";
    if (s.find("fishing") != std::string::npos) return "Fishing";
    if (s.find("pause") != std::string::npos) return "Paused";
    if (s.find("success") != std::string::npos) return "Well done!";
    if (s.find("fail") != std::string::npos) return "Try again";
    return captionFrom(s);
}

// Turns "fish_add_5" into "+5s" and "fish_sub_3" into "-3s". Any prefix other than "fish_add_"
// counts as a loss.
std::string timeText(const std::string& s) {
    const bool add = starts(s, "fish_add_");
    return std::string(add ? "+" : "-") + std::to_string(numberIn(s)) + "s";
}

void target(Canvas& c) {
    const double w = c.width(), h = c.height(), r = std::min(w, h) * 0.45;
    for (int i = 0; i < 4; ++i) {
        // Discs shrink from r to 0.76, 0.52 and 0.28 r, each painted over the last, so the largest
        // must come first. Red and white alternate, which leaves the centre white.
        circle(c.cr(), w / 2, h / 2, r * (1 - i * 0.24));
        fill(c.cr(), i % 2 ? kWhite : kRed);
    }
}

void banner(Canvas& c) {
    const double w = c.width(), h = c.height();
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, Rgb::hex(0x8d5a2b), Rgb::hex(0x5d3a1a), 0, h);
    for (double x = 0; x < w; x += 48) {
        // Each triangle stands on the bottom edge with its tip at 0.8 h. The last one may run past
        // the right side, where the canvas cuts it off.
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + 24, h * 0.8);
        cairo_line_to(cr, x + 48, h);
        fill(cr, Rgb::hex(0xffb74d), 0.9);
    }
    line(cr, 0, h * 0.08, w, h * 0.08, Rgb::hex(0xffcc80), 3, 0.7);
}

void inner(Canvas& c) {
    const double w = c.width(), h = c.height();
    roundRect(c.cr(), 4, 4, w - 8, h - 8, 24);
    fillPreserve(c.cr(), Rgb::hex(0xfff8e1));
    stroke(c.cr(), Rgb::hex(0xd7a86e), 4);
}

void pauseButton(Canvas& c) {
    const double w = c.width(), h = c.height(), r = std::min(w, h) * 0.46;
    circle(c.cr(), w / 2, h / 2, r);
    outlined(c.cr(), Rgb::hex(0x42a5f5), r * 0.1);
    gloss(c.cr(), w / 2 - r, h / 2 - r, 2 * r, 2 * r);
    for (double dx : {-0.22, 0.22}) {
        // The bars are 0.24 r wide with centres 0.22 r from the middle, so a gap of 0.2 r remains
        // between them.
        roundRect(c.cr(), w / 2 + dx * r - r * 0.12, h / 2 - r * 0.45, r * 0.24, r * 0.9, r * 0.06);
        fill(c.cr(), kWhite);
    }
}

}  // namespace

// Claims a stem for these painters. On false the look is left untouched, so the caller can go on
// to try something else; on true only kind and subject are written, and subject keeps the whole
// stem for the sizing and painting steps.
bool miniGameLook(const std::string& stem, Look& look) {
    if (whatOf(stem) == What::None) return false;
    look.kind = Kind::MiniGame;
    look.subject = stem;
    return true;
}

// Gives a size only for the kinds listed. On false w and h are not written, so the caller must
// have its own size for pictures such as the sea, boat or fish.
bool miniGameSize(const Look& look, int& w, int& h) {
    switch (whatOf(look.subject)) {
        case What::Countdown: w = h = 128; return true;
        case What::Clock: w = h = 56; return true;
        case What::Rope: w = 8, h = 2; return true;
        case What::TimeText: w = 96, h = 44; return true;
        case What::Card:
            // The word "preview" alone decides between the wide 600 by 340 picture and the 240 by
            // 240 card.
            w = look.subject.find("preview") != std::string::npos ? 600 : 240;
            h = look.subject.find("preview") != std::string::npos ? 340 : 240;
            return true;
        case What::Title: w = 360, h = 80; return true;
        default: return false;
    }
}

// Expects a look whose subject miniGameLook has accepted; for any other subject it draws nothing.
// The kind is worked out again from the stem, since the look stores only the text.
void paintMiniGame(Canvas& c, const Look& l) {
    const std::string& s = l.subject;
    switch (whatOf(s)) {
        case What::Countdown: countdown(c, s); break;
        case What::Clock: clockIcon(c); break;
        case What::Rope:
            cairo_rectangle(c.cr(), 0, 0, c.width(), c.height());
            fill(c.cr(), kWhite);
            break;
        case What::Sea: sea(c); break;
        case What::Sky: sky(c); break;
        case What::Boat: boat(c); break;
        // whatOf has matched the 17-character prefix, so substr cannot start past the end. A stem
        // that stops there leaves an empty string and gives kind 0. The two sparkle cases below do
        // the same with 16 characters.
        case What::Fish: fish(c, numberIn(s.substr(17))); break;
        case What::Hook: hook(c); break;
        case What::AddSparkle: timeSparkle(c, true, numberIn(s.substr(16))); break;
        case What::SubSparkle: timeSparkle(c, false, numberIn(s.substr(16))); break;
        case What::TimeText:
            // The "ani_suzi_" stems are shown as losses, so "ani_suzi_5" becomes a red "-5s";
            // green is kept for "fish_add_".
            word(c, starts(s, "ani_suzi_") ? "-" + std::to_string(numberIn(s)) + "s" : timeText(s),
                 starts(s, "fish_add_") ? kGreen : kRed);
            break;
        case What::Flash: flash(c); break;
        case What::Room: room(c); break;
        case What::BoxBody: catBox(c, false, false); break;
        case What::BoxOpen: catBox(c, false, true); break;
        case What::BoxLid: catBox(c, true, false); break;
        case What::Cat: cat(c); break;
        case What::Blank: break;
        case What::Street: street(c); break;
        case What::House: house(c); break;
        case What::Lanes: lanes(c); break;
        case What::Line: laneLine(c, false); break;
        case What::LineShadow: laneLine(c, true); break;
        case What::Mouse: mouse(c, s); break;
        case What::Hammer: hammer(c); break;
        case What::Card: card(c, s); break;
        case What::Title:
            // The colour is chosen apart from the text: any title with "fail" in its stem turns
            // brown, even when titleText picked a game name for it.
            sign(c, titleText(s), s.find("fail") != std::string::npos ? Rgb::hex(0x8d6e63) : Rgb::hex(0xfb8c00));
            break;
        case What::Loading: loading(c); break;
        case What::Target: target(c); break;
        case What::Banner: banner(c); break;
        case What::Inner: inner(c); break;
        case What::PauseButton: pauseButton(c); break;
        case What::None: break;
    }
}

}  // namespace artgen
