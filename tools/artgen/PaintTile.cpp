// Seamless wall and floor patterns. Every motif that crosses an edge is also
// drawn shifted by the tile's size, so the tile repeats without a seam.
#include <cairo.h>

#include <cmath>
#include <functional>

#include "artgen/Paint.h"

namespace artgen {

namespace {

// Picks a pattern painter from words found in a name and lets it cover a rectangle of w by h. The
// painters start with a ground colour or full bands, then add detail, keeping the edges matched by
// even counts, by curves that end at the height they began, or by wrapped. paintTile either fills
// the whole canvas with the pattern or shows it inside a round badge. Random details use fixed
// seeds, so a pattern repeats from run to run.
const Rgb kWhite{1, 1, 1};

// Calls draw(ox, oy) for the nine shifted copies of a motif.
void wrapped(double w, double h, const std::function<void(double, double)>& draw) {
    // The middle call has no shift. With w = 100, a dot of radius 10 at x = 95 loses 5 pixels on
    // the right, and its copy at -5 shows them on the left. This holds for motifs that reach less
    // than one tile past an edge.
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) draw(i * w, j * h);
}

void hline(cairo_t* cr, double w, double y, const Rgb& c, double width, double a) {
    // Drawn at y and y + h so a seam on the edge is whole on both sides.
    line(cr, -1, y, w + 1, y, c, width, a);
}

// The number of rows is even, so the light and plain boards still alternate where the last row
// meets the first row of the next tile.
void planks(cairo_t* cr, double w, double h, const Rgb& wood) {
    const int rows = 4;
    const double rh = h / rows;
    Rand rnd(7);
    for (int r = 0; r < rows; ++r) {
        cairo_rectangle(cr, 0, r * rh, w, rh);
        fill(cr, r % 2 ? wood : wood.lighter(0.08));
        // Grain: gentle lines inside the board.
        for (int g = 0; g < 3; ++g) {
            const double y = r * rh + rh * (0.25 + g * 0.25);
            cairo_new_path(cr);
            cairo_move_to(cr, 0, y);
            // The curve ends at the height where it began, so the grain lines up with the next
            // tile to the side.
            cairo_curve_to(cr, w * 0.33, y - rh * 0.08, w * 0.66, y + rh * 0.08, w, y);
            stroke(cr, wood.darker(0.15), 1.0, 0.35);
        }
        // Board ends, staggered by row.
        const double x = w * (r % 2 ? 0.25 : 0.75);
        line(cr, x, r * rh, x, (r + 1) * rh, wood.darker(0.3), 2, 0.8);
    }
    // The loop includes both r = 0 and r = rows. Half of each 2 pixel edge line falls outside the
    // tile, and the two halves make one full seam when tiles meet.
    for (int r = 0; r <= rows; ++r) hline(cr, w, r * rh, wood.darker(0.3), 2, 0.9);
}

// Two squares each way is the smallest count that keeps the colours alternating across the edges;
// an odd count would put equal colours side by side.
void checks(cairo_t* cr, double w, double h, const Rgb& a, const Rgb& b) {
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            cairo_rectangle(cr, i * w / 2, j * h / 2, w / 2, h / 2);
            fill(cr, (i + j) % 2 ? b : a);
        }
}

void squares(cairo_t* cr, double w, double h, const Rgb& tile, const Rgb& grout) {
    cairo_rectangle(cr, 0, 0, w, h);
    fill(cr, grout);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            // The 2 pixel inset on each side makes a 4 pixel joint between neighbours, and the
            // same joint forms across the tile's edge.
            roundRect(cr, i * w / 2 + 2, j * h / 2 + 2, w / 2 - 4, h / 2 - 4, 4);
            fillVertical(cr, tile.lighter(0.1), tile, j * h / 2, (j + 1) * h / 2);
        }
}

void stones(cairo_t* cr, double w, double h, const Rgb& stone, const Rgb& grout) {
    cairo_rectangle(cr, 0, 0, w, h);
    fill(cr, grout);
    Rand rnd(11);
    const int n = 3;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Odd rows move by half a cell. The last stone of row 1 is therefore centred near x =
            // w, and wrapped supplies its other half at the left edge.
            const double cx = (i + 0.5 + (j % 2) * 0.5) * w / n + rnd.range(-4, 4);
            const double cy = (j + 0.5) * h / n + rnd.range(-3, 3);
            const double rw = w / n * rnd.range(0.38, 0.44), rh = h / n * rnd.range(0.36, 0.42);
            // Position, size and tint are drawn before wrapped is called. Drawing them inside the
            // lambda would give the nine copies different shapes, and the halves at the edges
            // would no longer match.
            const Rgb c = stone.mix(kWhite, rnd.range(0, 0.15));
            wrapped(w, h, [&](double ox, double oy) {
                roundRect(cr, cx + ox - rw, cy + oy - rh, rw * 2, rh * 2, rh * 0.8);
                fill(cr, c);
            });
        }
}

void carpet(cairo_t* cr, double w, double h, const Rgb& base) {
    cairo_rectangle(cr, 0, 0, w, h);
    fill(cr, base);
    // Diamonds: lines x + y = k * w/2 and x - y = k * w/2 meet the edges where they wrap.
    for (int k = -4; k <= 4; ++k) {
        // These lines move sideways by h over the tile's height, so top and bottom meet when h is
        // a whole multiple of w / 2, as on a square tile. There the lines leaning right need
        // starts from -w and those leaning left need starts up to 2w; -4 to 4 covers both.
        line(cr, k * w / 2, 0, k * w / 2 + h, h, base.lighter(0.25), 3, 0.8);
        line(cr, k * w / 2, 0, k * w / 2 - h, h, base.lighter(0.25), 3, 0.8);
    }
    wrapped(w, h, [&](double ox, double oy) {
        for (int i = 0; i < 2; ++i) {
            // On a square tile the dots sit where the lines cross: at (0.25, 0.25) x - y is 0 and
            // x + y is w / 2.
            circle(cr, ox + w * (0.25 + 0.5 * i), oy + h * (0.25 + 0.5 * i), 4);
            fill(cr, base.lighter(0.4));
            circle(cr, ox + w * (0.75 - 0.5 * i), oy + h * (0.25 + 0.5 * i), 4);
            fill(cr, base.lighter(0.4));
        }
    });
}

void marble(cairo_t* cr, double w, double h, const Rgb& base) {
    cairo_rectangle(cr, 0, 0, w, h);
    fill(cr, base);
    Rand rnd(5);
    for (int v = 0; v < 3; ++v) {
        // Both heights are fixed before the copies are drawn, so the copies share one vein. y0
        // sets the two ends, which must be equal to meet at the sides; y1 only bends the middle.
        const double y0 = rnd.range(0, h), y1 = rnd.range(0, h);
        wrapped(w, h, [&](double ox, double oy) {
            cairo_new_path(cr);
            cairo_move_to(cr, ox, oy + y0);
            cairo_curve_to(cr, ox + w * 0.3, oy + y0 - h * 0.2, ox + w * 0.6, oy + y1 + h * 0.2, ox + w, oy + y0);
            stroke(cr, base.darker(0.22), 1.5, 0.55);
        });
        (void)y1;
    }
}

void stripes(cairo_t* cr, double w, double h, const Rgb& a, const Rgb& b) {
    const int n = 4;
    for (int i = 0; i < n * 2; ++i) {
        cairo_rectangle(cr, i * w / (n * 2), 0, w / (n * 2), h);
        fill(cr, i % 2 ? b : a);
    }
    // The thin lines run down the middle of the odd bands: with w = 80 the bands are 10 wide and
    // the lines stand at 15, 35, 55 and 75.
    for (int i = 0; i < n; ++i)
        line(cr, (i * 2 + 1.5) * w / (n * 2), 0, (i * 2 + 1.5) * w / (n * 2), h, kWhite, 1.5, 0.5);
}

void motifs(cairo_t* cr, double w, double h, const Rgb& base, const std::function<void(double, double, int)>& motif) {
    cairo_rectangle(cr, 0, 0, w, h);
    fill(cr, base);
    // A staggered 2 x 2 grid of motifs.
    const double pts[4][2] = {{0.25, 0.25}, {0.75, 0.25}, {0.0, 0.75}, {0.5, 0.75}};
    // The motif's index goes unchanged to its nine copies, so one cut by the edge, such as the
    // third at x = 0, has the same colour on both sides.
    for (int i = 0; i < 4; ++i)
        wrapped(w, h, [&](double ox, double oy) { motif(ox + pts[i][0] * w, oy + pts[i][1] * h, i); });
}

void bricks(cairo_t* cr, double w, double h, const Rgb& brick, const Rgb& mortar) {
    cairo_rectangle(cr, 0, 0, w, h);
    fill(cr, mortar);
    const int rows = 4;
    const double rh = h / rows, bw = w / 2;
    for (int r = 0; r < rows; ++r) {
        const double shift = (r % 2) ? bw / 2 : 0;
        // Odd rows start half a brick to the right, and i = -1 fills the gap this leaves at the
        // left edge.
        for (int i = -1; i <= 2; ++i) {
            roundRect(cr, i * bw + shift + 2, r * rh + 2, bw - 4, rh - 4, 3);
            // Adding 4 keeps the sum positive for i = -1, since a negative remainder would give a
            // negative mix. The share of white is 0, 0.06 or 0.12.
            fill(cr, brick.mix(kWhite, ((r * 3 + i + 4) % 3) * 0.06));
        }
    }
}

}  // namespace

void drawPattern(cairo_t* cr, const std::string& pattern, double w, double h) {
    // The search is case sensitive and the first match wins, so the order of the tests matters:
    // wall_star must reach star before the late test for wall turns it into stripes.
    auto has = [&](const char* s) { return pattern.find(s) != std::string::npos; };
    if (has("checker") || has("check")) return checks(cr, w, h, Rgb::hex(0xfff3e0), Rgb::hex(0xef9a9a));
    if (has("stone")) return stones(cr, w, h, Rgb::hex(0xbcaaa4), Rgb::hex(0x8d7b72));
    if (has("tile")) return squares(cr, w, h, Rgb::hex(0xb3e5fc), Rgb::hex(0xeceff1));
    if (has("carpet")) return carpet(cr, w, h, Rgb::hex(0xc2185b));
    if (has("marble")) return marble(cr, w, h, Rgb::hex(0xf5f5f5));
    if (has("brick")) return bricks(cr, w, h, Rgb::hex(0xe57357), Rgb::hex(0xf3e0d0));
    if (has("dot"))
        return motifs(cr, w, h, Rgb::hex(0xfff3e0), [&](double x, double y, int i) {
            circle(cr, x, y, w * 0.07);
            fill(cr, i % 2 ? Rgb::hex(0xffab91) : Rgb::hex(0x80cbc4));
        });
    if (has("flower"))
        return motifs(cr, w, h, Rgb::hex(0xf1f8e9), [&](double x, double y, int i) {
            const Rgb petal = i % 2 ? Rgb::hex(0xf48fb1) : Rgb::hex(0xce93d8);
            for (int p = 0; p < 5; ++p) {
                const double a = p * 2 * M_PI / 5;
                circle(cr, x + std::cos(a) * w * 0.05, y + std::sin(a) * w * 0.05, w * 0.04);
                fill(cr, petal);
            }
            circle(cr, x, y, w * 0.03);
            fill(cr, Rgb::hex(0xffd54f));
        });
    if (has("star"))
        return motifs(cr, w, h, Rgb::hex(0x3f51b5).lighter(0.25), [&](double x, double y, int i) {
            star(cr, x, y, w * (i % 2 ? 0.07 : 0.05), w * (i % 2 ? 0.03 : 0.022));
            fill(cr, Rgb::hex(0xfff59d));
        });
    if (has("cloud"))
        return motifs(cr, w, h, Rgb::hex(0xb3e5fc), [&](double x, double y, int) {
            circle(cr, x - w * 0.06, y, w * 0.06);
            // One fill for the three circles keeps their overlaps from growing denser.
            circle(cr, x + w * 0.04, y - w * 0.03, w * 0.08);
            circle(cr, x + w * 0.12, y + w * 0.01, w * 0.05);
            fill(cr, kWhite, 0.95);
        });
    if (has("stripe") || has("wall")) return stripes(cr, w, h, Rgb::hex(0xffe0b2), Rgb::hex(0xfff3e0));
    return planks(cr, w, h, Rgb::hex(0xc8925a));  // floors, wood and anything else
}

void paintTile(Canvas& c, const Look& l) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    if (!l.icon) {
        drawPattern(cr, l.subject, w, h);
        return;
    }
    const double s = std::min(w, h), cx = w / 2, cy = h / 2, r = s / 2 - 1;
    const Rgb ring = Rgb::hex(0x8d6e63);
    drawBadgeDisc(cr, cx, cy, r, ring, ring);
    cairo_save(cr);
    // The clip radius equals the inner disc of the badge, and the shift puts the pattern's origin
    // at the corner of the square around it. For s = 100, r is 49 and the pattern is 78.4 wide.
    circle(cr, cx, cy, r * 0.8);
    cairo_clip(cr);
    cairo_translate(cr, cx - r * 0.8, cy - r * 0.8);
    drawPattern(cr, l.subject, r * 1.6, r * 1.6);
    // Clip and shift must end here: the gloss uses canvas coordinates, and the ribbon is wider
    // than the clipped disc.
    cairo_restore(cr);
    gloss(cr, cx - r * 0.8, cy - r * 0.8, r * 1.6, r * 1.6, 0.3);
    if (!l.label.empty()) drawBadgeRibbon(c, cx, cy, r, ring, l.label);
}

}  // namespace artgen
