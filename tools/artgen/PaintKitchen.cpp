// The kitchen's own pictures (imgs/kitchen/, imgs/selection/): the counter,
// the shelf, the basket, the mixing bowl and what lands in it, and the
// containers of the base ingredients.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "artgen/Paint.h"

namespace artgen {

namespace {

// Draws the kitchen pictures with cairo, one picture per call. paintKitchen compares the look's
// subject with fixed names and two prefixes and hands the canvas to the matching painter; a name
// it does not know goes on to paintObject. The painters place their shapes by fractions of the
// canvas width and height, so a layout holds at other sizes, while some insets, line widths and
// speck sizes are plain numbers that do not scale. Shapes go down back to front, so the order of
// the calls decides what hides what.
const Rgb kInk = Rgb::hex(0x5d4037);
const Rgb kWhiteish = Rgb::hex(0xfffdf7);

double lineWidth(double w, double h) { return outlineWidth(w, h); }
void filled(cairo_t* cr, const Rgb& c, double t) { fillOutlined(cr, c, t, 0.4); }

// The search may match only at position 0, so this tests a prefix without scanning the rest. A
// name equal to the prefix passes too, and substr(5) then yields an empty string.
bool starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// ---- the shelf, the basket and the order

void cabinet(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineWidth(w, h);
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, w * 0.04);
    filled(cr, Rgb::hex(0xb8794a), t);
    roundRect(cr, w * 0.05, h * 0.05, w * 0.9, h * 0.9, w * 0.02);
    fillVertical(cr, Rgb::hex(0xf3dcb8), Rgb::hex(0xe4c391), h * 0.05, h * 0.95);
    // A little roof with a scalloped awning.
    for (int i = 0; i < 8; ++i) {
        // Eight circles of radius w/16 stand w/8 apart, so neighbours just touch and the row spans
        // the full width: the first centre is at 0.0625w and the last at 0.9375w. A different
        // count needs a new radius and step. Even ones are pale, odd ones red.
        const double cx = w * (0.0625 + i * 0.125);
        circle(cr, cx, h * 0.05, w * 0.0625);
        fill(cr, i % 2 ? Rgb::hex(0xef5350) : kWhiteish);
    }
}

void shelfBoard(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRect(cr, 1, h * 0.2, w - 2, h * 0.6, h * 0.2);
    fillVertical(cr, Rgb::hex(0xd69a63), Rgb::hex(0x9c6236), h * 0.2, h * 0.8);
    line(cr, w * 0.04, h * 0.45, w * 0.96, h * 0.45, Rgb::hex(0xe8b585), 2, 0.6);
}

void basket(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineWidth(w, h);
    const Rgb straw = Rgb::hex(0xd9a35b);
    cairo_move_to(cr, w * 0.04, h * 0.28);
    cairo_line_to(cr, w * 0.96, h * 0.28);
    cairo_line_to(cr, w * 0.86, h * 0.96);
    cairo_line_to(cr, w * 0.14, h * 0.96);
    cairo_close_path(cr);
    filled(cr, straw, t);
    for (int i = 1; i < 5; ++i) {
        // The bands divide the side, 0.28h to 0.96h, into five steps of 0.136h. The slanted side
        // moves inwards by 0.10w over that height, or 0.02w a step, so band 2 runs from 0.08w to
        // 0.92w at 0.552h and ends exactly on both edges.
        const double y = h * (0.28 + i * 0.136);
        line(cr, w * (0.04 + i * 0.02), y, w * (0.96 - i * 0.02), y, straw.darker(0.3), t * 0.8);
    }
    for (int i = 1; i < 8; ++i) {
        // The uprights cut the top edge (0.92w long) and the bottom edge (0.72w long) into eight
        // equal parts, hence the steps 0.115 and 0.09. They lean with the sides: i = 1 goes from
        // 0.155w down to 0.23w, while i = 4 is vertical at 0.5w.
        const double x0 = w * (0.04 + i * 0.115), x1 = w * (0.14 + i * 0.09);
        line(cr, x0, h * 0.28, x1, h * 0.96, straw.darker(0.22), t * 0.6);
    }
    // The rim comes last because it covers 0.2h to 0.32h and so hides the basket's top edge and
    // the upper ends of the uprights, both at 0.28h.
    roundRect(cr, w * 0.02, h * 0.2, w * 0.96, h * 0.12, h * 0.06);
    filled(cr, straw.darker(0.1), t);
}

void clipboard(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineWidth(w, h);
    roundRect(cr, w * 0.1, h * 0.08, w * 0.8, h * 0.88, w * 0.08);
    filled(cr, Rgb::hex(0x8d6e63), t);
    roundRect(cr, w * 0.18, h * 0.18, w * 0.64, h * 0.72, w * 0.04);
    filled(cr, kWhiteish, t * 0.6);
    // The clip is painted after the board and the sheet, as it reaches above the board's top edge
    // at 0.08h and overlaps it down to 0.15h. The sheet starts lower, at 0.18h, and stays clear of
    // it.
    roundRect(cr, w * 0.34, h * 0.03, w * 0.32, h * 0.12, w * 0.04);
    filled(cr, Rgb::hex(0xb0bec5), t);
    drawPizza(cr, w * 0.5, h * 0.38, w * 0.16, false, 7);
    for (int i = 0; i < 3; ++i)
        line(cr, w * 0.28, h * (0.62 + i * 0.09), w * 0.72, h * (0.62 + i * 0.09), Rgb::hex(0x90a4ae), t);
}

void thoughtBubble(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineWidth(w, h);
    ellipse(cr, w * 0.54, h * 0.46, w * 0.42, h * 0.4);
    filled(cr, kWhiteish, t);
    // Two smaller circles trail from the bubble to the lower left corner. Their outlines thin
    // along with their size, so the smallest is not swallowed by its own line.
    circle(cr, w * 0.12, h * 0.86, w * 0.06);
    filled(cr, kWhiteish, t * 0.8);
    circle(cr, w * 0.05, h * 0.96, w * 0.03);
    filled(cr, kWhiteish, t * 0.6);
}

void priceTag(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineWidth(w, h) * 0.6;
    // The inset of t on each side leaves room for an outline centred on the edge, half of which
    // falls outside the shape. The padlock and the other outlined shapes near a border depend on
    // such a margin too.
    roundRect(cr, t, t, w - 2 * t, h - 2 * t, h * 0.45);
    filled(cr, Rgb::hex(0xfff176), t);
}

void padlock(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineWidth(w, h) * 1.4;
    // Cairo's y axis points down, so the arc from pi to 2 pi is the upper half of the circle. Its
    // open ends lie at 0.42h, just below the top of the body at 0.4h, and the body painted next
    // covers them.
    cairo_arc(cr, w * 0.5, h * 0.42, w * 0.22, M_PI, 2 * M_PI);
    stroke(cr, Rgb::hex(0x78909c), t * 1.6);
    roundRect(cr, w * 0.18, h * 0.4, w * 0.64, h * 0.52, w * 0.1);
    filled(cr, Rgb::hex(0xffca28), t * 0.6);
    circle(cr, w * 0.5, h * 0.62, w * 0.07);
    fill(cr, kInk);
}

void dashedRing(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double dash[] = {6, 6};
    // Six units drawn, six left out. Cairo keeps the dash pattern in the context, so it is
    // switched off again after the ring; otherwise later strokes on this canvas would be dashed as
    // well.
    cairo_set_dash(cr, dash, 2, 0);
    circle(cr, w / 2, h / 2, std::min(w, h) * 0.4);
    stroke(cr, Rgb::hex(0xbcaaa4), 3, 0.7);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void markBadge(Canvas& c, bool right) {
    cairo_t* cr = c.cr();
    // The sizes hang on r, taken from the shorter side, so the badge stays a circle on an oblong
    // canvas. On 100 by 100, r is 45 and the strokes of the mark are 9.9 wide.
    const double w = c.width(), h = c.height(), r = std::min(w, h) * 0.45, t = r * 0.22;
    circle(cr, w / 2, h / 2, r);
    filled(cr, right ? Rgb::hex(0x66bb6a) : Rgb::hex(0xef5350), r * 0.08);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (right) {
        // The tick goes down and then up, with larger y being lower. For r = 45 on 100 by 100 it
        // runs from (27.5, 50) to its lowest point (44.6, 68) and up to (72.5, 32).
        cairo_move_to(cr, w / 2 - r * 0.5, h / 2);
        cairo_line_to(cr, w / 2 - r * 0.12, h / 2 + r * 0.4);
        cairo_line_to(cr, w / 2 + r * 0.5, h / 2 - r * 0.4);
        stroke(cr, {1, 1, 1}, t);
    } else {
        line(cr, w / 2 - r * 0.4, h / 2 - r * 0.4, w / 2 + r * 0.4, h / 2 + r * 0.4, {1, 1, 1}, t);
        line(cr, w / 2 + r * 0.4, h / 2 - r * 0.4, w / 2 - r * 0.4, h / 2 + r * 0.4, {1, 1, 1}, t);
    }
}

// ---- the bowl and the bar

const Rgb kBowl = Rgb::hex(0x90caf9);

// Paints either the whole empty bowl or just its front wall. The front picture has its own
// proportions, with the rim ends at the top edge instead of 0.3h, so the two are not the same
// drawing cropped.
void bowl(Canvas& c, bool frontOnly) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineWidth(w, h);
    if (frontOnly) {
        // The lower front of the bowl, drawn over what is inside.
        cairo_move_to(cr, w * 0.03, 0);
        // The outer curve goes left to right and the inner one returns to the start, which closes
        // a crescent. With control points at 1.2h and 0.35h, the curves pass the middle at 0.9h
        // and about 0.26h, so the wall stays inside the canvas although its controls do not.
        cairo_curve_to(cr, w * 0.1, h * 1.2, w * 0.9, h * 1.2, w * 0.97, 0);
        cairo_curve_to(cr, w * 0.7, h * 0.35, w * 0.3, h * 0.35, w * 0.03, 0);
        fillVertical(cr, kBowl, kBowl.darker(0.2), 0, h);
        gloss(cr, w * 0.15, h * 0.1, w * 0.3, h * 0.4, 0.3);
        return;
    }
    ellipse(cr, w * 0.5, h * 0.3, w * 0.47, h * 0.2);
    filled(cr, kBowl.darker(0.25), t);
    ellipse(cr, w * 0.5, h * 0.32, w * 0.42, h * 0.16);
    fill(cr, Rgb::hex(0xe3f2fd));
    // The wall is painted over the rim and the pale inside. In the middle its upper edge lies at
    // about 0.49h, just under the inside's lowest point at 0.48h, so the opening stays visible.
    // Moving either one means checking the other.
    cairo_move_to(cr, w * 0.03, h * 0.3);
    cairo_curve_to(cr, w * 0.08, h * 1.05, w * 0.92, h * 1.05, w * 0.97, h * 0.3);
    cairo_curve_to(cr, w * 0.9, h * 0.55, w * 0.1, h * 0.55, w * 0.03, h * 0.3);
    fillVertical(cr, kBowl, kBowl.darker(0.2), h * 0.3, h);
}

// What one ingredient adds inside the bowl, as a layer of the bowl's inside.
void bowlLayer(Canvas& c, const std::string& what) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The seed comes from the ingredient's name, so each ingredient scatters its specks in its own
    // pattern.
    Rand rand(hashName(what));
    auto specks = [&](const Rgb& col, int n, double size) {
        for (int i = 0; i < n; ++i) {
            // The square root spreads the specks evenly over the area; without it they would crowd
            // the middle. A draw of 0.25 gives d = 0.5, so a quarter of the specks falls in the
            // inner half of the radius, which is a quarter of the area. The factors 0.36w and
            // 0.32h then flatten the disc into an ellipse.
            const double a = rand.range(0, 2 * M_PI), d = std::sqrt(rand.unit());
            circle(cr, w * 0.5 + std::cos(a) * d * w * 0.36, h * 0.5 + std::sin(a) * d * h * 0.32, size);
            fill(cr, col);
        }
    };
    if (what == "flour" || what == "sugar") {
        ellipse(cr, w * 0.45, h * 0.55, w * 0.28, h * 0.3);
        fillRadial(cr, w * 0.45, h * 0.45, w * 0.3, kWhiteish, Rgb::hex(0xeeeeee));
        // Sugar shares flour's heap and adds bluish grains, which must come after the heap to
        // show.
        if (what == "sugar") specks(Rgb::hex(0xe1f5fe), 40, 2.2);
    } else if (what == "egg") {
        ellipse(cr, w * 0.6, h * 0.5, w * 0.2, h * 0.3);
        fill(cr, Rgb::hex(0xfffde7), 0.95);
        circle(cr, w * 0.6, h * 0.48, h * 0.16);
        fillRadial(cr, w * 0.58, h * 0.44, h * 0.16, Rgb::hex(0xffe082), Rgb::hex(0xffb300));
    } else if (what == "milk" || what == "water" || what == "oil") {
        const Rgb col = what == "milk" ? Rgb::hex(0xfffaf0) : what == "water" ? Rgb::hex(0x81d4fa) : Rgb::hex(0xffd54f);
        ellipse(cr, w * 0.5, h * 0.55, w * 0.4, h * 0.32);
        fill(cr, col, what == "water" ? 0.6 : 0.85);
        ellipse(cr, w * 0.4, h * 0.45, w * 0.1, h * 0.06);
        fill(cr, {1, 1, 1}, 0.5);
    } else if (what == "yeast") {
        specks(Rgb::hex(0xc9a26b), 70, 3);
    } else if (what == "pepper") {
        specks(Rgb::hex(0x3e2723), 60, 2);
    } else {
        // Names without a branch of their own end here. Salt is one of them: it has a shaker in
        // container, but in the bowl it is these pale specks.
        specks(kWhiteish, 70, 2);
    }
}

void bar(Canvas& c, bool fillPart) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Both parts use the same outline, so a fill painted at the background's size matches its
    // shape.
    roundRect(cr, 1, 1, w - 2, h - 2, h * 0.45);
    if (fillPart) {
        fillVertical(cr, Rgb::hex(0xaed581), Rgb::hex(0x7cb342), 0, h);
        gloss(cr, 2, 2, w - 4, h * 0.5, 0.35);
    } else {
        // The fill keeps the path, so the stroke can follow the same outline without tracing it
        // again.
        fillPreserve(cr, Rgb::hex(0x6d4c41));
        stroke(cr, Rgb::hex(0xffecb3), 3);
    }
}

// ---- the containers of the base ingredients

void label(Canvas& c, const std::string& text, double cx, double cy, double maxW, double maxH, const Rgb& col) {
    c.text(text, cx, cy, maxW, maxH, maxH * 0.8, col, 2, {1, 1, 1});
}

// Picks the packaging by ingredient. Each earlier group returns when done, and what remains is
// painted as a bottle, with water as the default: an unknown name gives a blue bottle labelled
// Water.
void container(Canvas& c, const std::string& what) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lineWidth(w, h);
    if (what == "flour" || what == "sugar" || what == "cheese") {
        // A paper bag, rolled at the top.
        const Rgb paper = what == "flour"   ? Rgb::hex(0xf5e6c8)
                          : what == "sugar" ? Rgb::hex(0xe3f2fd)
                                            : Rgb::hex(0xffe082);
        roundRect(cr, w * 0.12, h * 0.16, w * 0.76, h * 0.8, w * 0.1);
        filled(cr, paper, t);
        // The rolled top overlaps the bag, which begins at 0.16h, by 0.04h and is painted later,
        // so it hides the bag's upper edge.
        roundRect(cr, w * 0.16, h * 0.06, w * 0.68, h * 0.14, w * 0.05);
        filled(cr, paper.darker(0.12), t);
        roundRect(cr, w * 0.2, h * 0.42, w * 0.6, h * 0.3, w * 0.06);
        filled(cr, what == "cheese" ? Rgb::hex(0x4fc3f7) : Rgb::hex(0xef5350), t * 0.6);
        label(c,
              what == "flour"   ? "Flour"
              : what == "sugar" ? "Sugar"
                                : "Cheese",
              w * 0.5, h * 0.57, w * 0.56, h * 0.2, {1, 1, 1});
        return;
    }
    if (what == "egg" || what == "egg_open") {
        if (what == "egg") {
            ellipse(cr, w * 0.5, h * 0.55, w * 0.36, h * 0.38);
            fillRadial(cr, w * 0.42, h * 0.45, w * 0.45, kWhiteish, Rgb::hex(0xffe0b2));
            ellipse(cr, w * 0.5, h * 0.55, w * 0.36, h * 0.38);
            stroke(cr, Rgb::hex(0xd7a86e), t);
            return;
        }
        // Two shell halves with a zigzag edge.
        for (int side : {-1, 1}) {
            const double cx = w * 0.5 + side * w * 0.2;
            cairo_save(cr);
            cairo_translate(cr, cx, h * 0.45);
            // The halves tilt opposite ways by 0.5 radian, about 29 degrees. Saving and restoring
            // around each half matters, as the second would otherwise start from the first one's
            // shifted and turned axes.
            cairo_rotate(cr, side * 0.5);
            cairo_arc(cr, 0, 0, w * 0.24, 0, M_PI);
            // The arc ends at the left, so the zigzag runs back from -0.24w to 0.24w in six steps
            // of 0.08w. Odd points rise by 0.05h, and the last one, being even, lands on the arc's
            // start.
            for (int i = 0; i <= 6; ++i) cairo_line_to(cr, -w * 0.24 + i * w * 0.08, (i % 2) ? -h * 0.05 : 0);
            cairo_close_path(cr);
            filled(cr, Rgb::hex(0xffe0b2), t);
            cairo_restore(cr);
        }
        return;
    }
    if (what == "yolk") {
        ellipse(cr, w * 0.5, h * 0.5, w * 0.45, h * 0.4);
        fill(cr, Rgb::hex(0xfffde7), 0.95);
        circle(cr, w * 0.5, h * 0.5, std::min(w, h) * 0.28);
        fillRadial(cr, w * 0.45, h * 0.45, w * 0.3, Rgb::hex(0xffe082), Rgb::hex(0xffb300));
        return;
    }
    if (what == "pepper" || what == "salt") {
        // A shaker with holes in its cap.
        const Rgb body = what == "pepper" ? Rgb::hex(0x5d4037) : Rgb::hex(0xeceff1);
        roundRect(cr, w * 0.22, h * 0.3, w * 0.56, h * 0.66, w * 0.14);
        filled(cr, body, t);
        gloss(cr, w * 0.26, h * 0.34, w * 0.2, h * 0.5, 0.3);
        roundRect(cr, w * 0.2, h * 0.1, w * 0.6, h * 0.24, w * 0.1);
        filled(cr, Rgb::hex(0xb0bec5), t);
        for (int i = 0; i < 3; ++i) {
            circle(cr, w * (0.36 + i * 0.14), h * 0.2, w * 0.035);
            fill(cr, kInk);
        }
        label(c, what == "pepper" ? "P" : "S", w * 0.5, h * 0.64, w * 0.4, h * 0.24,
              what == "pepper" ? kWhiteish : kInk);
        return;
    }
    if (what == "yeast") {
        // A small packet with a zigzag top.
        cairo_move_to(cr, w * 0.16, h * 0.2);
        // Nine points from 0.16w to 0.84w. Odd ones rise to 0.14h; the step count must stay even
        // so that the right end is back at 0.2h, level with the left.
        for (int i = 0; i <= 8; ++i) cairo_line_to(cr, w * (0.16 + i * 0.085), h * ((i % 2) ? 0.14 : 0.2));
        cairo_line_to(cr, w * 0.84, h * 0.9);
        cairo_line_to(cr, w * 0.16, h * 0.9);
        cairo_close_path(cr);
        filled(cr, Rgb::hex(0xffcc80), t);
        circle(cr, w * 0.5, h * 0.5, w * 0.18);
        filled(cr, Rgb::hex(0xa1887f), t * 0.6);
        label(c, "Yeast", w * 0.5, h * 0.76, w * 0.6, h * 0.14, kInk);
        return;
    }
    // Bottles: milk, oil, water.
    const Rgb glass = what == "milk" ? kWhiteish : what == "oil" ? Rgb::hex(0xc5e1a5) : Rgb::hex(0xb3e5fc);
    const Rgb content = what == "milk" ? kWhiteish : what == "oil" ? Rgb::hex(0xffca28) : Rgb::hex(0x4fc3f7);
    cairo_move_to(cr, w * 0.4, h * 0.06);
    cairo_line_to(cr, w * 0.6, h * 0.06);
    cairo_line_to(cr, w * 0.6, h * 0.26);
    cairo_curve_to(cr, w * 0.82, h * 0.32, w * 0.82, h * 0.4, w * 0.82, h * 0.46);
    cairo_line_to(cr, w * 0.82, h * 0.9);
    cairo_curve_to(cr, w * 0.82, h * 0.96, w * 0.18, h * 0.96, w * 0.18, h * 0.9);
    cairo_line_to(cr, w * 0.18, h * 0.46);
    // Mirror of the right shoulder. The path climbs on this side, so the two control points come
    // in the opposite order.
    cairo_curve_to(cr, w * 0.18, h * 0.4, w * 0.18, h * 0.32, w * 0.4, h * 0.26);
    cairo_close_path(cr);
    filled(cr, glass, t);
    // The content starts at 0.5h, below the shoulders, and goes over the glass. The cap, the gloss
    // and the label follow, so the text is not covered by any of them.
    roundRect(cr, w * 0.2, h * 0.5, w * 0.6, h * 0.42, w * 0.08);
    fill(cr, content, 0.9);
    roundRect(cr, w * 0.37, h * 0.02, w * 0.26, h * 0.08, w * 0.04);
    filled(cr, what == "milk" ? Rgb::hex(0x42a5f5) : what == "oil" ? Rgb::hex(0x558b2f) : Rgb::hex(0x0288d1), t);
    gloss(cr, w * 0.24, h * 0.3, w * 0.16, h * 0.55, 0.35);
    label(c, what == "milk" ? "Milk" : what == "oil" ? "Oil" : "Water", w * 0.5, h * 0.7, w * 0.56, h * 0.16, kInk);
}

}  // namespace

// Entry point for the kitchen pictures; paints at most one picture and leaves the rest to
// paintObject.
void paintKitchen(Canvas& c, const Look& l) {
    const std::string& s = l.subject;
    if (s == "cabinet") return cabinet(c);
    if (s == "shelf_board") return shelfBoard(c);
    if (s == "basket") return basket(c);
    if (s == "cooklist") return clipboard(c);
    if (s == "order_bubble") return thoughtBubble(c);
    if (s == "order_empty") return dashedRing(c);
    if (s == "price_tag") return priceTag(c);
    if (s == "lock") return padlock(c);
    if (s == "ui_xuanshicai_duigou") return markBadge(c, true);
    if (s == "ui_xuanshicai_chacha") return markBadge(c, false);
    if (s == "bowl") return bowl(c, false);
    // This test has to come before the "bowl_" prefix. Otherwise "front" would be taken for an
    // ingredient and give pale specks instead of the bowl's front wall.
    if (s == "bowl_front") return bowl(c, true);
    if (starts(s, "bowl_")) return bowlLayer(c, s.substr(5));
    if (s == "bar_bg") return bar(c, false);
    if (s == "bar_fill") return bar(c, true);
    if (s == "egg_yolk") return container(c, "yolk");
    // The five characters cut off are the prefix, so "item_egg_open" becomes "egg_open", the two
    // shell halves. The yolk has its own name above because it does not carry this prefix.
    if (starts(s, "item_")) return container(c, s.substr(5));
    if (s == "cabinet_sd") return paintShadow(c, l);
    paintObject(c, l);
}

}  // namespace artgen
