// Food pictures: ingredients in their forms (icon, whole, half, piece, jar,
// bowl, spread, brush), pizzas, pizza boxes and kitchen tools.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "artgen/Paint.h"

namespace artgen {

namespace {

const Rgb kWhite{1, 1, 1};

// Picks the branch drawShape takes, so foods with the same silhouette share an entry: basil,
// oregano and parsley all use Herb and differ only in colour. The switch there has no default, so
// a value added here needs its own case, or its food draws nothing outside the jar, bowl, spread
// and brush forms.
enum class Shape {
    Round,
    Pepper,
    Mushroom,
    Onion,
    Olive,
    Corn,
    Pineapple,
    Banana,
    Strawberry,
    Ham,
    Sausage,
    Bacon,
    Pepperoni,
    Shrimp,
    Squid,
    Fish,
    Herb,
    Sauce,
    Cheese,
    Powder,
    Egg,
    Milk,
    Bottle
};

// Colours are kept as plain hex numbers and turned into Rgb where they are used. Their roles
// depend on the shape: a tomato's second colour is its leafy star, a fish's is its skin, a
// powder's is the label on the sack. The main colour also fills the jar, bowl, spread and brush
// tip in drawFood, so it has to be the colour of the food itself.
struct FoodStyle {
    Shape shape;
    uint32_t main, second;
};

// Looks the food up by its exact name and returns a copy of its style. The table is built once, on
// the first call, and is only read after that. To add a food that fits an existing shape, one new
// row is enough.
FoodStyle styleOf(const std::string& food) {
    static const std::map<std::string, FoodStyle> styles = {
        {"tomato", {Shape::Round, 0xe53935, 0x43a047}},
        {"green_pepper", {Shape::Pepper, 0x43a047, 0x2e7d32}},
        {"mushroom", {Shape::Mushroom, 0xc8a27a, 0xf6ead8}},
        {"onion", {Shape::Onion, 0xb388c9, 0xf3e5f5}},
        {"olive", {Shape::Olive, 0x4a5a23, 0x2f3a14}},
        {"corn", {Shape::Corn, 0xfdd835, 0x7cb342}},
        {"pineapple", {Shape::Pineapple, 0xffc107, 0x558b2f}},
        {"banana", {Shape::Banana, 0xffe066, 0x8d6e63}},
        {"strawberry", {Shape::Strawberry, 0xe53950, 0x43a047}},
        {"ham", {Shape::Ham, 0xf48fb1, 0xfce4ec}},
        {"sausage", {Shape::Sausage, 0xb5533c, 0xe08a6e}},
        {"bacon", {Shape::Bacon, 0xd9625a, 0xffe3d6}},
        {"pepperoni", {Shape::Pepperoni, 0xc62828, 0xef9a9a}},
        {"shrimp", {Shape::Shrimp, 0xff8a65, 0xffccbc}},
        {"squid", {Shape::Squid, 0xf8d7d0, 0xe1a49a}},
        {"tuna", {Shape::Fish, 0xe9a0a0, 0x78909c}},
        {"basil", {Shape::Herb, 0x2e7d32, 0x66bb6a}},
        {"oregano", {Shape::Herb, 0x7c9a3a, 0xa5c163}},
        {"parsley", {Shape::Herb, 0x43a047, 0x81c784}},
        {"tomato_sauce", {Shape::Sauce, 0xd32f2f, 0xef5350}},
        {"cream_sauce", {Shape::Sauce, 0xfff3d6, 0xffe7b0}},
        {"bbq_sauce", {Shape::Sauce, 0x7b3f1f, 0xa0522d}},
        {"pesto", {Shape::Sauce, 0x558b2f, 0x7cb342}},
        {"cheese", {Shape::Cheese, 0xffd54f, 0xffb300}},
        {"flour", {Shape::Powder, 0xfafafa, 0xd7ccc8}},
        {"salt", {Shape::Powder, 0xffffff, 0x90caf9}},
        {"sugar", {Shape::Powder, 0xffffff, 0xf8bbd0}},
        {"yeast", {Shape::Powder, 0xf5deb3, 0xbcaaa4}},
        {"egg", {Shape::Egg, 0xfff8e1, 0xffcc80}},
        {"milk", {Shape::Milk, 0xffffff, 0x42a5f5}},
        {"water", {Shape::Bottle, 0x81d4fa, 0x0288d1}},
        {"olive_oil", {Shape::Bottle, 0xcddc39, 0x827717}},
        {"black_pepper", {Shape::Powder, 0x424242, 0x8d6e63}},
    };
    auto it = styles.find(food);
    if (it != styles.end()) return it->second;
    // An unlisted or empty name still gets a picture, an orange round food with a green star, so
    // callers need no failure check.
    return {Shape::Round, 0xff7043, 0x66bb6a};
}

// Outline width for a w x h box: 3.5% of the shorter side, but at least 1.2 so that small icons
// keep a visible edge. A 100 x 60 box gives 2.1; a 20 x 20 box would give 0.7 and is raised to
// 1.2.
double lw(double w, double h) { return std::max(1.2, std::min(w, h) * 0.035); }

// Paints the current path and then traces the same path in a darker shade of its own fill, so
// callers pass one colour and build the path once. The fill has to keep the path, or the stroke
// would have nothing to follow.
void outlineFill(cairo_t* cr, const Rgb& fillC, double width) {
    fillPreserve(cr, fillC);
    stroke(cr, fillC.darker(0.35), width);
}

// Draws a leaf whose base is at (cx, cy) and whose tip lies len away, straight up when angle is 0.
// Positive angles turn it clockwise, since y grows downwards. The two side curves mirror each
// other about the midrib, so wid sets how far both bulge.
void leaf(cairo_t* cr, double cx, double cy, double len, double wid, double angle, const Rgb& c, double width) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, wid, -len * 0.3, wid * 0.6, -len * 0.8, 0, -len);
    cairo_curve_to(cr, -wid * 0.6, -len * 0.8, -wid, -len * 0.3, 0, 0);
    cairo_close_path(cr);
    // Cairo stores path points already transformed and does not include the path in its saved
    // state, so the outline stays in place after the restore and can be painted afterwards. The
    // midrib below is a new path and needs the same translate and rotate again.
    cairo_restore(cr);
    outlineFill(cr, c, width);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    line(cr, 0, -len * 0.1, 0, -len * 0.8, c.darker(0.3), width * 0.6, 0.7);
    cairo_restore(cr);
}

// A ring (donut) slice, for onion, pepper, olive and squid pieces.
void ringSlice(cairo_t* cr, double cx, double cy, double r, double inner, const Rgb& c, double width) {
    // The even-odd rule leaves the inner circle empty, so whatever is behind the slice shows
    // through the hole. The save and restore keep that rule from leaking into later fills; inner
    // is a fraction of r, so 0.72 gives a thin ring and 0.45 a thick one.
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    circle(cr, cx, cy, r);
    circle(cr, cx, cy, r * inner);
    fillPreserve(cr, c);
    cairo_restore(cr);
    // The path outlives the restore, so this one stroke outlines both the outer edge and the hole.
    stroke(cr, c.darker(0.35), width);
}

// A round cross-section slice: rind, flesh, seeds.
void roundSlice(cairo_t* cr, double cx, double cy, double r, const Rgb& rind, const Rgb& flesh, const Rgb& seed,
                int seeds, double width) {
    // The rind is a full disc and the flesh a smaller one on top, which leaves a rind band 0.18 r
    // wide.
    circle(cr, cx, cy, r);
    outlineFill(cr, rind, width);
    circle(cr, cx, cy, r * 0.82);
    fill(cr, flesh);
    // Seeds are spaced evenly on a circle at 0.45 r: six seeds sit 60 degrees apart. With seeds at
    // 0 the loop is skipped, so the division is not reached.
    for (int i = 0; i < seeds; ++i) {
        const double a = i * 2 * M_PI / seeds;
        ellipse(cr, cx + std::cos(a) * r * 0.45, cy + std::sin(a) * r * 0.45, r * 0.09, r * 0.06);
        fill(cr, seed);
    }
}

// Scatters count leaves over the box, alternating the two colours with b first. The points given
// to leaf are the leaf bases, kept within 15% to 85% of the width and 20% to 90% of the height,
// but a leaf grows upwards from there and can stick out of the box. Callers that need a hard edge
// set a clip first.
void drawHerbs(cairo_t* cr, double x, double y, double w, double h, const Rgb& a, const Rgb& b, uint32_t seed,
               int count, double size) {
    Rand rnd(seed);
    for (int i = 0; i < count; ++i) {
        const double cx = x + rnd.range(0.15, 0.85) * w, cy = y + rnd.range(0.2, 0.9) * h;
        leaf(cr, cx, cy, size * rnd.range(0.7, 1.1), size * 0.45, rnd.range(-1.2, 1.2), (i % 2) ? a : b,
             std::max(0.8, size * 0.08));
    }
}

// ---- the forms every ingredient can take

void jar(cairo_t* cr, double x, double y, double w, double h, const Rgb& content, const Rgb& lid, bool herbs,
         uint32_t seed) {
    // The jar is built from back to front: glass, contents, lid, a blank label and last the gloss,
    // which has to lie over everything to read as glass. Every measure is a fraction of w or h, so
    // the jar stretches with its box.
    const double t = lw(w, h);
    roundRect(cr, x + w * 0.12, y + h * 0.18, w * 0.76, h * 0.78, w * 0.16);
    fillPreserve(cr, Rgb{0.88, 0.95, 1.0});
    stroke(cr, Rgb::hex(0x90a4ae), t);
    roundRect(cr, x + w * 0.18, y + h * 0.36, w * 0.64, h * 0.56, w * 0.12);
    if (herbs) {
        fill(cr, content.lighter(0.55));
        // A clip can only be narrowed until the state is restored, so it is set inside a save and
        // restore pair. Without the restore, the lid and the glass highlights would be cut to the
        // contents area too. The rounded box is built a second time because the fill above has
        // used up the first.
        cairo_save(cr);
        roundRect(cr, x + w * 0.18, y + h * 0.36, w * 0.64, h * 0.56, w * 0.12);
        cairo_clip(cr);
        drawHerbs(cr, x + w * 0.1, y + h * 0.3, w * 0.8, h * 0.66, content, content.lighter(0.25), seed, 14, w * 0.16);
        cairo_restore(cr);
    } else {
        // The gradient ends at 0.92 h because the contents start at 0.36 h and are 0.56 h tall.
        fillVertical(cr, content.lighter(0.15), content, y + h * 0.36, y + h * 0.92);
    }
    roundRect(cr, x + w * 0.08, y + h * 0.04, w * 0.84, h * 0.17, w * 0.06);
    outlineFill(cr, lid, t);
    roundRect(cr, x + w * 0.2, y + h * 0.5, w * 0.6, h * 0.22, w * 0.05);
    fill(cr, kWhite, 0.85);
    gloss(cr, x + w * 0.12, y + h * 0.2, w * 0.3, h * 0.7, 0.4);
}

// Layers a bowl so that it looks filled: first the contents as a full ellipse, then the front wall
// over its lower edge, then the rim. At the centre the contents reach down to 0.58 h while the
// wall starts at about 0.545 h, so the wall hides the join. Painting the wall first would make the
// contents float in front of it.
void bowl(cairo_t* cr, double x, double y, double w, double h, const Rgb& content, bool herbs, uint32_t seed) {
    const double t = lw(w, h);
    const Rgb china = Rgb::hex(0x4fc3f7);
    // Contents, seen from above, then the bowl's front.
    ellipse(cr, x + w * 0.5, y + h * 0.38, w * 0.44, h * 0.2);
    fill(cr, herbs ? content.lighter(0.5) : content);
    if (herbs) {
        // The herb leaves are clipped to the contents ellipse, since leaves near its edge would
        // otherwise hang over the rim. The restore lifts the clip before the wall is drawn.
        cairo_save(cr);
        ellipse(cr, x + w * 0.5, y + h * 0.38, w * 0.44, h * 0.2);
        cairo_clip(cr);
        drawHerbs(cr, x, y + h * 0.12, w, h * 0.4, content, content.lighter(0.25), seed, 16, h * 0.16);
        cairo_restore(cr);
    } else {
        ellipse(cr, x + w * 0.4, y + h * 0.34, w * 0.16, h * 0.05);
        fill(cr, kWhite, 0.3);
    }
    cairo_move_to(cr, x + w * 0.04, y + h * 0.38);
    cairo_curve_to(cr, x + w * 0.06, y + h * 0.95, x + w * 0.94, y + h * 0.95, x + w * 0.96, y + h * 0.38);
    cairo_curve_to(cr, x + w * 0.7, y + h * 0.6, x + w * 0.3, y + h * 0.6, x + w * 0.04, y + h * 0.38);
    cairo_close_path(cr);
    fillPreserve(cr, china);
    stroke(cr, china.darker(0.35), t);
    // The rim is slightly larger than the contents, 0.46 w against 0.44 w, so its line runs around
    // them instead of across them.
    ellipse(cr, x + w * 0.5, y + h * 0.38, w * 0.46, h * 0.21);
    stroke(cr, china.darker(0.35), t);
    ellipse(cr, x + w * 0.3, y + h * 0.68, w * 0.08, h * 0.06);
    fill(cr, kWhite, 0.6);
}

// Covers a round area in the middle of the box, as a layer on a pizza: herbs become loose leaves
// with gaps between them, anything else one nearly opaque sheet. The radius is 0.47 of the shorter
// side, which leaves a small margin.
void spread(cairo_t* cr, double x, double y, double w, double h, const Rgb& content, bool herbs, uint32_t seed) {
    const double cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) * 0.47;
    if (herbs) {
        Rand rnd(seed);
        for (int i = 0; i < 46; ++i) {
            // The square root spreads the leaves evenly over the area. A plain random distance
            // would crowd them at the centre, because inner rings have less room: a draw of 0.25
            // lands at half the radius, and the disc inside that holds exactly a quarter of the
            // area.
            const double a = rnd.range(0, 2 * M_PI), d = std::sqrt(rnd.unit()) * r * 0.92;
            leaf(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * 0.09, r * 0.045, rnd.range(-3, 3),
                 i % 2 ? content : content.lighter(0.25), std::max(0.8, r * 0.006));
        }
        return;
    }
    // A wobbly round layer of sauce.
    Rand rnd(seed);
    // This must match the length of rs below, because the loop indexes rs by i % n.
    const int n = 28;
    double rs[28];
    for (double& v : rs) v = r * rnd.range(0.9, 1.0);
    for (int i = 0; i <= n; ++i) {
        // The last pass, i = 28, wraps round to rs[0] and returns to the starting point, so the
        // wobbly edge closes without a step. This is why the radii are drawn in advance and not
        // inside the loop.
        const double a = i * 2 * M_PI / n, rr = rs[i % n];
        const double px = cx + std::cos(a) * rr, py = cy + std::sin(a) * rr;
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
    fillPreserve(cr, content, 0.95);
    stroke(cr, content.darker(0.15), std::max(1.0, r * 0.02), 0.8);
    for (int i = 0; i < 8; ++i) {
        const double a = rnd.range(0, 2 * M_PI), d = rnd.range(0.1, 0.7) * r;
        ellipse(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * 0.08, r * 0.04);
        fill(cr, kWhite, 0.18);
    }
}

// Draws the brush upright with its tip at the bottom. The metal band is painted after the handle
// and covers its lower end, and it stops at 0.66 h, exactly where the bristles begin. Only the
// bristles take the food's colour; wood and metal are fixed.
void brush(cairo_t* cr, double x, double y, double w, double h, const Rgb& tip) {
    const double t = lw(w, h);
    const Rgb wood = Rgb::hex(0xc58b4f);
    roundRect(cr, x + w * 0.38, y + h * 0.03, w * 0.24, h * 0.58, w * 0.12);
    outlineFill(cr, wood, t);
    roundRect(cr, x + w * 0.3, y + h * 0.56, w * 0.4, h * 0.1, w * 0.04);
    outlineFill(cr, Rgb::hex(0xb0bec5), t);
    cairo_move_to(cr, x + w * 0.3, y + h * 0.66);
    cairo_line_to(cr, x + w * 0.7, y + h * 0.66);
    cairo_curve_to(cr, x + w * 0.78, y + h * 0.85, x + w * 0.6, y + h * 0.98, x + w * 0.5, y + h * 0.98);
    cairo_curve_to(cr, x + w * 0.4, y + h * 0.98, x + w * 0.22, y + h * 0.85, x + w * 0.3, y + h * 0.66);
    cairo_close_path(cr);
    outlineFill(cr, tip, t);
}

// ---- whole foods and their pieces

void drawShape(cairo_t* cr, const FoodStyle& st, const std::string& form, double x, double y, double w, double h,
               uint32_t seed) {
    // Nearly every part below is placed relative to the centre (cx, cy) in units of r, so one
    // drawing works at any size. Herb and Sauce are the exceptions and use the box itself.
    const Rgb a = Rgb::hex(st.main), b = Rgb::hex(st.second);
    const double t = lw(w, h);
    // With r at 0.42 of the side, a 100 x 100 box has r = 42 and 8 units of margin, which leaves
    // room for outlines and for details that reach a little past r, such as the tomato's star.
    const double cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) * 0.42;
    // "piece" and "part" mean the same here. A form that a shape does not test for falls through
    // to its whole look, so an unknown or empty form still draws something.
    const bool piece = form == "piece" || form == "part";
    const bool half = form == "half";
    switch (st.shape) {
        case Shape::Round:
            if (piece || half) {
                roundSlice(cr, cx, cy, r, a, a.lighter(0.35), Rgb::hex(0xfff59d), 6, t);
            } else {
                // The body is shrunk and moved down together, so its bottom still touches cy + r
                // while its top drops to cy - 0.88 r and makes room for the star.
                circle(cr, cx, cy + r * 0.06, r * 0.94);
                outlineFill(cr, a, t);
                gloss(cr, cx - r, cy - r * 0.9, r * 2, r * 2, 0.45);
                star(cr, cx, cy - r * 0.78, r * 0.34, r * 0.12, 5);
                outlineFill(cr, b, t * 0.8);
            }
            break;
        case Shape::Pepper:
            if (piece || half) {
                ringSlice(cr, cx, cy, r, 0.72, a, t);
            } else {
                // The three lobes are painted from left to right and overlap, each covering the
                // edge of the one before, which gives the creases. The middle one is lighter so
                // that it seems to bulge forward.
                for (int i = -1; i <= 1; ++i) {
                    ellipse(cr, cx + i * r * 0.42, cy + r * 0.12, r * 0.48, r * 0.78);
                    outlineFill(cr, i == 0 ? a.lighter(0.1) : a, t);
                }
                roundRect(cr, cx - r * 0.1, cy - r * 0.95, r * 0.2, r * 0.35, r * 0.08);
                outlineFill(cr, b.darker(0.1), t);
                gloss(cr, cx - r * 0.6, cy - r * 0.6, r * 0.9, r * 1.4, 0.4);
            }
            break;
        // The braces are needed because this case declares an initialised variable, and C++ does
        // not let the later case labels jump past one in the same scope.
        case Shape::Mushroom: {
            const double top = piece ? cy - r * 0.7 : cy - r * 0.85;
            roundRect(cr, cx - r * 0.3, cy - r * 0.1, r * 0.6, r * 1.0, r * 0.2);
            outlineFill(cr, b, t);
            cairo_move_to(cr, cx - r, cy + r * 0.05);
            // A curve whose two control points share one height rises three quarters of the way
            // towards them, so they are set 0.3 r above the wanted top. For the whole mushroom the
            // cap starts at +0.05 r and the controls lie at -1.15 r, so it peaks at 0.05 - 0.9 =
            // -0.85 r, which is top.
            cairo_curve_to(cr, cx - r, top - r * 0.3, cx + r, top - r * 0.3, cx + r, cy + r * 0.05);
            cairo_close_path(cr);
            outlineFill(cr, piece ? b.darker(0.05) : a, t);
            if (!piece)
                for (int i = 0; i < 3; ++i) {
                    circle(cr, cx + (i - 1) * r * 0.45, cy - r * 0.42 + (i % 2) * r * 0.15, r * 0.11);
                    fill(cr, kWhite, 0.7);
                }
            break;
        }
        case Shape::Onion:
            if (piece) {
                ringSlice(cr, cx, cy, r, 0.78, a, t);
            } else if (half) {
                circle(cr, cx, cy, r);
                outlineFill(cr, b, t);
                // Gives four rings, at 0.8, 0.6, 0.4 and 0.2 of r. The limit of 0.15 lies well
                // away from any of those values, so rounding in the repeated subtraction cannot
                // add or drop a ring.
                for (double k = 0.8; k > 0.15; k -= 0.2) {
                    circle(cr, cx, cy, r * k);
                    stroke(cr, a, t * 0.9);
                }
            } else {
                cairo_move_to(cr, cx, cy - r);
                cairo_curve_to(cr, cx + r * 1.3, cy - r * 0.2, cx + r, cy + r, cx, cy + r);
                cairo_curve_to(cr, cx - r, cy + r, cx - r * 1.3, cy - r * 0.2, cx, cy - r);
                cairo_close_path(cr);
                outlineFill(cr, a, t);
                line(cr, cx, cy - r * 0.8, cx, cy + r * 0.8, a.darker(0.2), t * 0.7, 0.5);
                gloss(cr, cx - r * 0.7, cy - r * 0.6, r, r * 1.4, 0.35);
            }
            break;
        case Shape::Olive:
            if (piece) {
                ringSlice(cr, cx, cy, r * 0.8, 0.45, a, t);
            } else {
                ellipse(cr, cx, cy, r * 0.7, r * 0.92);
                outlineFill(cr, a, t);
                ellipse(cr, cx - r * 0.22, cy - r * 0.35, r * 0.14, r * 0.22);
                fill(cr, kWhite, 0.35);
            }
            break;
        case Shape::Corn:
            if (piece) {
                for (int i = 0; i < 3; ++i) {
                    roundRect(cr, cx - r * 0.55 + i * r * 0.38, cy - r * 0.25 + (i % 2) * r * 0.2, r * 0.36, r * 0.42,
                              r * 0.14);
                    outlineFill(cr, a, t * 0.8);
                }
            } else {
                const double len = half ? 0.6 : 1.0;
                ellipse(cr, cx, cy, r * 0.5, r * len);
                outlineFill(cr, a, t);
                // The kernel grid is drawn as long straight lines across the whole square and cut
                // to the cob by the clip. The restore has to come before the husk leaves, which
                // reach outside the cob.
                cairo_save(cr);
                ellipse(cr, cx, cy, r * 0.5, r * len);
                cairo_clip(cr);
                for (double yy = cy - r; yy < cy + r; yy += r * 0.22)
                    line(cr, cx - r, yy, cx + r, yy, a.darker(0.25), t * 0.6, 0.6);
                for (double xx = cx - r * 0.5; xx < cx + r * 0.5; xx += r * 0.25)
                    line(cr, xx, cy - r, xx, cy + r, a.darker(0.25), t * 0.6, 0.6);
                cairo_restore(cr);
                // The husk leaves are rooted at cy + r, the bottom end of a full-length cob. A
                // half cob ends at cy + 0.6 r, so they would hang loose below it.
                if (!half) {
                    leaf(cr, cx - r * 0.1, cy + r, r * 1.1, r * 0.4, -0.35, b, t);
                    leaf(cr, cx + r * 0.1, cy + r, r * 1.1, r * 0.4, 0.35, b, t);
                }
            }
            break;
        case Shape::Pineapple:
            if (form == "part" || piece) {
                cairo_move_to(cr, cx - r * 0.8, cy - r * 0.4);
                cairo_line_to(cr, cx + r * 0.8, cy - r * 0.4);
                cairo_line_to(cr, cx, cy + r * 0.8);
                cairo_close_path(cr);
                outlineFill(cr, a.lighter(0.35), t);
                // The rind strip shares its lower edge with the top of the wedge and is painted
                // over the wedge's outline there.
                cairo_move_to(cr, cx - r * 0.8, cy - r * 0.4);
                cairo_line_to(cr, cx + r * 0.8, cy - r * 0.4);
                cairo_line_to(cr, cx + r * 0.7, cy - r * 0.6);
                cairo_line_to(cr, cx - r * 0.7, cy - r * 0.6);
                cairo_close_path(cr);
                outlineFill(cr, a.darker(0.05), t);
            } else {
                // "base" is a form that only the pineapple knows: the peeled fruit, with paler
                // flesh and no crown of leaves.
                const bool peeled = form == "base";
                ellipse(cr, cx, cy + r * 0.25, r * 0.62, r * 0.72);
                outlineFill(cr, peeled ? a.lighter(0.35) : a, t);
                cairo_save(cr);
                ellipse(cr, cx, cy + r * 0.25, r * 0.62, r * 0.72);
                cairo_clip(cr);
                // Each pass draws one line leaning each way, which makes the diamond pattern.
                // Steps of 0.5 are exact in binary, so k reaches 2 precisely and the pattern is
                // symmetrical.
                for (double k = -2; k <= 2; k += 0.5) {
                    line(cr, cx + k * r * 0.5 - r, cy - r, cx + k * r * 0.5 + r, cy + r * 1.5, a.darker(0.3), t * 0.6,
                         0.5);
                    line(cr, cx + k * r * 0.5 + r, cy - r, cx + k * r * 0.5 - r, cy + r * 1.5, a.darker(0.3), t * 0.6,
                         0.5);
                }
                cairo_restore(cr);
                if (!peeled)
                    for (int i = -2; i <= 2; ++i)
                        leaf(cr, cx, cy - r * 0.4, r * (0.7 - std::abs(i) * 0.08), r * 0.22, i * 0.35, b, t);
            }
            break;
        case Shape::Banana:
            if (piece) {
                circle(cr, cx, cy, r * 0.85);
                outlineFill(cr, Rgb::hex(0xfff8e1), t);
                for (int i = 0; i < 5; ++i) {
                    const double an = i * 2 * M_PI / 5;
                    circle(cr, cx + std::cos(an) * r * 0.3, cy + std::sin(an) * r * 0.3, r * 0.06);
                    fill(cr, Rgb::hex(0x8d6e63), 0.6);
                }
            } else {
                cairo_move_to(cr, cx - r, cy - r * 0.5);
                cairo_curve_to(cr, cx - r * 0.6, cy + r * 0.9, cx + r * 0.7, cy + r * 0.8, cx + r, cy - r * 0.3);
                cairo_curve_to(cr, cx + r * 0.6, cy + r * 0.3, cx - r * 0.4, cy + r * 0.4, cx - r, cy - r * 0.5);
                cairo_close_path(cr);
                outlineFill(cr, a, t);
                circle(cr, cx + r, cy - r * 0.32, r * 0.08);
                fill(cr, b);
            }
            break;
        case Shape::Strawberry: {
            cairo_move_to(cr, cx, cy + r);
            cairo_curve_to(cr, cx - r * 1.2, cy + r * 0.1, cx - r * 0.9, cy - r * 0.8, cx, cy - r * 0.55);
            cairo_curve_to(cr, cx + r * 0.9, cy - r * 0.8, cx + r * 1.2, cy + r * 0.1, cx, cy + r);
            cairo_close_path(cr);
            outlineFill(cr, piece || half ? a.lighter(0.3) : a, t);
            if (piece || half) {
                cairo_move_to(cr, cx, cy + r * 0.7);
                cairo_curve_to(cr, cx - r * 0.6, cy, cx - r * 0.4, cy - r * 0.4, cx, cy - r * 0.3);
                cairo_curve_to(cr, cx + r * 0.4, cy - r * 0.4, cx + r * 0.6, cy, cx, cy + r * 0.7);
                fill(cr, kWhite, 0.5);
            } else {
                Rand rnd(seed);
                for (int i = 0; i < 9; ++i) {
                    ellipse(cr, cx + rnd.range(-0.5, 0.5) * r, cy + rnd.range(-0.3, 0.6) * r, r * 0.04, r * 0.07);
                    fill(cr, Rgb::hex(0xfff176));
                }
                star(cr, cx, cy - r * 0.62, r * 0.45, r * 0.15, 6);
                outlineFill(cr, b, t * 0.8);
            }
            break;
        }
        case Shape::Ham:
            if (piece) {
                circle(cr, cx, cy, r);
                outlineFill(cr, a, t);
                circle(cr, cx, cy, r * 0.78);
                stroke(cr, b, t * 1.2, 0.8);
            } else {
                roundRect(cr, cx - r, cy - r * 0.7, r * 2, r * 1.4, r * 0.5);
                outlineFill(cr, a, t);
                roundRect(cr, cx - r * 0.8, cy - r * 0.5, r * 1.6, r * 1.0, r * 0.4);
                stroke(cr, b, t * 1.4, 0.8);
                ellipse(cr, cx - r * 0.3, cy - r * 0.1, r * 0.25, r * 0.12);
                fill(cr, b, 0.6);
            }
            break;
        case Shape::Sausage:
        case Shape::Pepperoni:
            if (piece) {
                circle(cr, cx, cy, r);
                outlineFill(cr, a, t);
                Rand rnd(seed);
                for (int i = 0; i < 7; ++i) {
                    circle(cr, cx + rnd.range(-0.55, 0.55) * r, cy + rnd.range(-0.55, 0.55) * r, r * 0.09);
                    fill(cr, b, 0.9);
                }
            } else {
                // len scales only the length, so a half sausage is as thick as a whole one. Its
                // cut face is set just inside the right end, at 0.55 r - 0.12 r = 0.43 r from the
                // centre.
                const double len = half ? 0.55 : 1.0;
                roundRect(cr, cx - r * len, cy - r * 0.36, r * 2 * len, r * 0.72, r * 0.36);
                outlineFill(cr, a, t);
                if (half) {
                    ellipse(cr, cx + r * len - r * 0.12, cy, r * 0.14, r * 0.34);
                    fill(cr, b);
                }
                roundRect(cr, cx - r * len * 0.7, cy - r * 0.24, r * len * 1.2, r * 0.12, r * 0.06);
                fill(cr, kWhite, 0.35);
            }
            break;
        case Shape::Bacon: {
            const double len = piece ? 0.45 : (half ? 0.6 : 1.0);
            const double top = cy - r * 0.35, hh = r * 0.7;
            // Adds one zigzag edge, shifted down by dy, to the path without painting it. That lets
            // the caller continue the same path back along the lower edge, or stroke the line
            // alone as the stripe. Eight steps of a quarter of r * len span the full width of 2 *
            // r * len.
            auto wave = [&](double dy) {
                cairo_move_to(cr, cx - r * len, top + dy);
                for (int i = 1; i <= 8; ++i) {
                    const double xx = cx - r * len + i * r * len * 0.25;
                    cairo_line_to(cr, xx, top + dy + ((i % 2) ? -r * 0.08 : r * 0.08));
                }
            };
            wave(0);
            // Runs from right to left to bring the outline back round. It uses the same odd and
            // even offsets as the top edge, so the two edges run parallel and the rasher keeps an
            // even thickness.
            for (int i = 8; i >= 0; --i) {
                const double xx = cx - r * len + i * r * len * 0.25;
                cairo_line_to(cr, xx, top + hh + ((i % 2) ? -r * 0.08 : r * 0.08));
            }
            cairo_close_path(cr);
            outlineFill(cr, a, t);
            cairo_new_path(cr);
            wave(hh * 0.5);
            stroke(cr, b, hh * 0.18);
            break;
        }
        case Shape::Shrimp: {
            const double s = piece ? 0.8 : 1.0;
            // cairo_arc joins itself to an existing current point with a straight line, so the
            // path has to be empty before the body is drawn.
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, r * 0.62 * s, M_PI * 0.7, M_PI * 2.2);
            cairo_set_line_width(cr, r * 0.5 * s);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            setColor(cr, a.darker(0.35));
            cairo_set_line_width(cr, r * 0.5 * s + 2 * t);
            // The body is a thick stroked arc, not a filled shape. It is stroked first in the dark
            // shade and 2 t wider, then in the body colour on the same path, which leaves an
            // outline of width t on both sides. The path must be preserved for the second stroke.
            cairo_stroke_preserve(cr);
            setColor(cr, a);
            cairo_set_line_width(cr, r * 0.5 * s);
            cairo_stroke(cr);
            for (int i = 0; i < 4; ++i) {
                const double an = M_PI * (0.95 + i * 0.3);
                // The stripes run from 0.40 r to 0.85 r, just inside the body band of 0.37 r to
                // 0.87 r, so they do not poke through the outline.
                line(cr, cx + std::cos(an) * r * 0.4 * s, cy + std::sin(an) * r * 0.4 * s,
                     cx + std::cos(an) * r * 0.85 * s, cy + std::sin(an) * r * 0.85 * s, b, t, 0.9);
            }
            star(cr, cx + std::cos(M_PI * 0.7) * r * 0.62 * s, cy + std::sin(M_PI * 0.7) * r * 0.62 * s, r * 0.3 * s,
                 r * 0.12 * s, 3);
            outlineFill(cr, a.darker(0.05), t * 0.8);
            break;
        }
        case Shape::Squid:
            if (piece) {
                ringSlice(cr, cx, cy, r * 0.85, 0.6, a, t);
            } else {
                // The arms come first so that the body, painted over them, hides their upper ends.
                for (int i = -2; i <= 2; ++i) {
                    roundRect(cr, cx + i * r * 0.18 - r * 0.07, cy, r * 0.14, r * (0.8 + (i % 2) * 0.15), r * 0.07);
                    outlineFill(cr, a, t * 0.8);
                }
                cairo_move_to(cr, cx, cy - r);
                cairo_curve_to(cr, cx + r * 0.7, cy - r * 0.4, cx + r * 0.6, cy + r * 0.2, cx + r * 0.5, cy + r * 0.1);
                cairo_line_to(cr, cx - r * 0.5, cy + r * 0.1);
                cairo_curve_to(cr, cx - r * 0.6, cy + r * 0.2, cx - r * 0.7, cy - r * 0.4, cx, cy - r);
                cairo_close_path(cr);
                outlineFill(cr, a, t);
                circle(cr, cx - r * 0.2, cy - r * 0.05, r * 0.08);
                circle(cr, cx + r * 0.2, cy - r * 0.05, r * 0.08);
                fill(cr, Rgb::hex(0x3e2723));
            }
            break;
        case Shape::Fish:
            if (piece) {
                Rand rnd(seed);
                for (int i = 0; i < 3; ++i) {
                    ellipse(cr, cx + rnd.range(-0.4, 0.4) * r, cy + rnd.range(-0.3, 0.3) * r, r * 0.45, r * 0.3);
                    outlineFill(cr, i % 2 ? a : a.lighter(0.2), t);
                }
            } else {
                const double len = half ? 0.7 : 1.0;
                // The tail goes first: on a whole fish its point at 0.55 r lies under the body,
                // which reaches 0.60 r. The style's second colour is the skin here, and the main
                // colour is the band along the belly.
                cairo_move_to(cr, cx + r * 0.55 * len, cy);
                cairo_line_to(cr, cx + r * len, cy - r * 0.45);
                cairo_line_to(cr, cx + r * len, cy + r * 0.45);
                cairo_close_path(cr);
                outlineFill(cr, b, t);
                ellipse(cr, cx - r * 0.15, cy, r * 0.75 * len, r * 0.45);
                outlineFill(cr, b.lighter(0.2), t);
                ellipse(cr, cx - r * 0.15, cy + r * 0.12, r * 0.6 * len, r * 0.2);
                fill(cr, a, 0.9);
                circle(cr, cx - r * 0.6 * len, cy - r * 0.1, r * 0.08);
                fill(cr, Rgb::hex(0x263238));
            }
            break;
        case Shape::Herb:
            // Herbs fill the box with loose leaves: three larger ones for a piece, seven smaller
            // ones otherwise.
            drawHerbs(cr, x, y, w, h, a, b, seed, piece ? 3 : 7, std::min(w, h) * (piece ? 0.4 : 0.35));
            break;
        // Sauce has no loose form, so whichever form gets here is shown as a bowl. It takes 80% of
        // the height, moved down by 10% to stay centred.
        case Shape::Sauce: bowl(cr, x, y + h * 0.1, w, h * 0.8, a, false, seed); break;
        case Shape::Cheese:
            cairo_move_to(cr, cx - r, cy + r * 0.5);
            cairo_line_to(cr, cx + r, cy + r * 0.5);
            cairo_line_to(cr, cx + r, cy - r * 0.1);
            cairo_line_to(cr, cx - r * 0.8, cy - r * 0.6);
            cairo_close_path(cr);
            outlineFill(cr, a, t);
            for (int i = 0; i < 3; ++i) {
                circle(cr, cx - r * 0.3 + i * r * 0.45, cy + r * 0.1 + (i % 2) * r * 0.15, r * 0.12);
                fill(cr, b, 0.8);
            }
            break;
        // The sack is a fixed cloth colour because flour, salt and sugar are nearly white. The
        // label in the second colour is what tells them apart, and the main colour shows only in
        // the open mouth.
        case Shape::Powder:
            cairo_move_to(cr, cx - r * 0.6, cy - r * 0.8);
            cairo_line_to(cr, cx + r * 0.6, cy - r * 0.8);
            cairo_curve_to(cr, cx + r * 0.95, cy, cx + r * 0.9, cy + r * 0.9, cx + r * 0.6, cy + r * 0.95);
            cairo_line_to(cr, cx - r * 0.6, cy + r * 0.95);
            cairo_curve_to(cr, cx - r * 0.9, cy + r * 0.9, cx - r * 0.95, cy, cx - r * 0.6, cy - r * 0.8);
            cairo_close_path(cr);
            outlineFill(cr, Rgb::hex(0xf1dfc4), t);
            roundRect(cr, cx - r * 0.5, cy - r * 0.1, r, r * 0.6, r * 0.1);
            fill(cr, b);
            ellipse(cr, cx, cy - r * 0.8, r * 0.6, r * 0.12);
            fill(cr, a);
            break;
        case Shape::Egg:
            ellipse(cr, cx, cy + r * 0.08, r * 0.72, r * 0.92);
            outlineFill(cr, a, t);
            gloss(cr, cx - r * 0.7, cy - r * 0.8, r * 1.2, r * 1.6, 0.5);
            break;
        case Shape::Milk:
            cairo_move_to(cr, cx - r * 0.55, cy - r * 0.4);
            cairo_line_to(cr, cx - r * 0.3, cy - r * 0.9);
            cairo_line_to(cr, cx + r * 0.3, cy - r * 0.9);
            cairo_line_to(cr, cx + r * 0.55, cy - r * 0.4);
            cairo_line_to(cr, cx + r * 0.55, cy + r);
            cairo_line_to(cr, cx - r * 0.55, cy + r);
            cairo_close_path(cr);
            outlineFill(cr, a, t);
            roundRect(cr, cx - r * 0.55, cy - r * 0.05, r * 1.1, r * 0.5, r * 0.05);
            fill(cr, b);
            break;
        case Shape::Bottle:
            roundRect(cr, cx - r * 0.45, cy - r * 0.4, r * 0.9, r * 1.4, r * 0.25);
            outlineFill(cr, a, t);
            roundRect(cr, cx - r * 0.18, cy - r, r * 0.36, r * 0.65, r * 0.1);
            outlineFill(cr, a, t);
            roundRect(cr, cx - r * 0.22, cy - r * 1.02, r * 0.44, r * 0.18, r * 0.05);
            fill(cr, b);
            gloss(cr, cx - r * 0.45, cy - r * 0.4, r * 0.6, r * 1.4, 0.45);
            break;
    }
}

}  // namespace

// Draws one food in one form inside the given box. Jar, bowl, spread and brush look alike for all
// foods and need just the main colour and the herb flag, so they are handled here and stretch to
// the box; the remaining forms go to drawShape, which knows the food's own silhouette. The same
// seed should be passed for the same picture, since it drives the scattered details.
void drawFood(Canvas& c, const std::string& food, const std::string& form, double x, double y, double w, double h,
              uint32_t seed) {
    cairo_t* cr = c.cr();
    const FoodStyle st = styleOf(food);
    const Rgb a = Rgb::hex(st.main);
    const bool herbs = st.shape == Shape::Herb;
    const Rgb lid = herbs ? Rgb::hex(0x8d6e63) : a.darker(0.15);
    if (form == "shelf") return jar(cr, x, y, w, h, a, lid, herbs, seed);
    if (form == "bowl") return bowl(cr, x, y, w, h, a, herbs, seed);
    if (form == "spread" || form == "leaves") return spread(cr, x, y, w, h, a, herbs, seed);
    if (form == "brush") return brush(cr, x, y, w, h, a);
    // Keep the food's own proportions inside tall or wide boxes.
    const double s = std::min(w, h);
    // Centres a square in the box: a 200 x 100 box gives a 100 x 100 drawing that starts 50 in
    // from the left.
    drawShape(cr, st, form, x + (w - s) / 2, y + (h - s) / 2, s, s, seed);
}

// A plain picture fills the canvas with the food in the form named by the variant. An icon ignores
// the variant and shows the whole food on a round badge, with a ribbon when there is a label and
// enough room. The seed comes from the look's name alone, so it does not depend on the order in
// which pictures are painted.
void paintIngredient(Canvas& c, const Look& l) {
    const double w = c.width(), h = c.height();
    const uint32_t seed = hashName(l.name);
    if (!l.icon) {
        drawFood(c, l.subject, l.variant, 0, 0, w, h, seed);
        return;
    }
    cairo_t* cr = c.cr();
    const Rgb a = Rgb::hex(styleOf(l.subject).main);
    const double s = std::min(w, h), cx = w / 2, cy = h / 2, r = s / 2 - 1;
    // Very pale foods such as flour or milk would give a ring that hardly shows, so they get an
    // orange one.
    const Rgb ring = a.luma() > 0.85 ? Rgb::hex(0xffb74d) : a;
    const double ri = drawBadgeDisc(cr, cx, cy, r, ring, a.lighter(0.72));
    // Below a radius of 24, which means a shorter side under 50, the label is left out.
    const bool labelled = !l.label.empty() && r >= 24;
    // With a ribbon the food is drawn smaller and, in the next call, moved up by 0.24 ri so that
    // the ribbon covers less of it. The ribbon is painted last to lie on top.
    const double fs = ri * (labelled ? 1.3 : 1.5);
    drawFood(c, l.subject, "whole", cx - fs / 2, cy - fs / 2 - (labelled ? ri * 0.24 : 0), fs, fs, seed);
    if (labelled) drawBadgeRibbon(c, cx, cy, r, ring, l.label);
}

// ---------------------------------------------------------------- pizza

void drawPizza(cairo_t* cr, double cx, double cy, double r, bool burnt, uint32_t seed) {
    // Paints crust, sauce, cheese, toppings and spots as ever smaller layers, each leaving a band
    // of the one below visible. burnt changes the colours and the spots but not the layout.
    const double t = std::max(1.2, r * 0.04);
    const Rgb crust = burnt ? Rgb::hex(0x6d4c41) : Rgb::hex(0xe8b66b);
    circle(cr, cx, cy, r);
    fillPreserve(cr, crust);
    stroke(cr, crust.darker(0.35), t);
    circle(cr, cx, cy, r * 0.84);
    fill(cr, burnt ? Rgb::hex(0x8d3b2b) : Rgb::hex(0xe53935));
    Rand rnd(seed);
    const int n = 22;
    for (int i = 0; i <= n; ++i) {
        // Gives the cheese a ragged edge without random draws: the remainder is 0, 1 or 2, so the
        // radius is 0.72, 0.75 or 0.78 of r. The seed only shifts where that pattern starts, and
        // taking it modulo 5 before the cast keeps the sum small and non-negative. All three
        // values stay inside the sauce edge at 0.84 r.
        const double a = i * 2 * M_PI / n, rr = r * (0.72 + 0.06 * ((i * 7 + static_cast<int>(seed % 5)) % 3) / 2.0);
        const double px = cx + std::cos(a) * rr, py = cy + std::sin(a) * rr;
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
    fill(cr, burnt ? Rgb::hex(0xa1887f) : Rgb::hex(0xffe082));
    for (int i = 0; i < 6; ++i) {
        // Toppings alternate between 0.3 r and 0.45 r from the centre. With their own radius of
        // 0.12 r they reach 0.57 r at most and stay on the cheese.
        const double a = i * 2 * M_PI / 6 + 0.3, d = r * (i % 2 ? 0.45 : 0.3);
        circle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * 0.12);
        fillPreserve(cr, burnt ? Rgb::hex(0x4e342e) : Rgb::hex(0xc62828));
        stroke(cr, Rgb::hex(0x8e1b1b), t * 0.6, 0.6);
    }
    for (int i = 0; i < (burnt ? 9 : 4); ++i) {
        const double a = rnd.range(0, 2 * M_PI), d = rnd.range(0.1, 0.65) * r;
        if (burnt) {
            circle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * rnd.range(0.05, 0.11));
            fill(cr, Rgb::hex(0x212121), 0.75);
        } else {
            ellipse(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, r * 0.09, r * 0.05);
            fill(cr, Rgb::hex(0x43a047));
        }
    }
}

// Sends each pizza variant to its painter. Recipe, layer and order pictures are drawn by other
// functions; whatever is left, including an empty variant, is a plain pizza, burnt when the
// variant is "bad".
void paintPizza(Canvas& c, const Look& l) {
    if (l.variant == "recipe") return paintRecipe(c, l);
    // rfind with position 0 tests only the start of the string. The 6 is the length of "layer:",
    // so "layer:blank_pizza" passes on "blank_pizza", one of the names paintPizzaLayer compares
    // against.
    if (l.variant.rfind("layer:", 0) == 0) return paintPizzaLayer(c, l.variant.substr(6));
    if (l.variant == "plain" || l.variant == "medal" || l.variant == "delivery") return paintOrder(c, l);
    const double s = std::min(c.width(), c.height());
    drawPizza(c.cr(), c.width() / 2.0, c.height() / 2.0, s / 2 - 1, l.variant == "bad", hashName(l.name));
}

// ---------------------------------------------------------------- boxes

void drawBox(cairo_t* cr, const std::string& part, const std::string& state, const Rgb& color, double x, double y,
             double w, double h) {
    // part chooses between box, strap, tape and, for any other value, a bow. state matters only
    // for the box, where anything but "open" or "half" shows the lid from above.
    const double t = lw(w, h);
    const double m = std::min(w, h) * 0.06;
    const double bx = x + m, by = y + m, bw = w - 2 * m, bh = h - 2 * m;
    const Rgb card = color.lighter(0.15);
    if (part == "box") {
        if (state == "open") {
            // The lid stands up behind; the inside shows in front.
            roundRect(cr, bx, by, bw, bh * 0.42, bw * 0.04);
            outlineFill(cr, card.darker(0.1), t);
            roundRect(cr, bx, by + bh * 0.45, bw, bh * 0.55, bw * 0.04);
            outlineFill(cr, card, t);
            roundRect(cr, bx + bw * 0.06, by + bh * 0.5, bw * 0.88, bh * 0.45, bw * 0.03);
            fill(cr, Rgb::hex(0xf3dfc1));
        } else if (state == "half") {
            roundRect(cr, bx, by + bh * 0.3, bw, bh * 0.7, bw * 0.04);
            outlineFill(cr, card, t);
            roundRect(cr, bx + bw * 0.06, by + bh * 0.34, bw * 0.88, bh * 0.3, bw * 0.03);
            fill(cr, Rgb::hex(0xf3dfc1));
            // The half-raised lid is painted last and widens towards the viewer, from 0.84 bw at
            // the back to 1.04 bw at the front. It ends at 0.62 bh and the inside at 0.64 bh, so
            // only a thin strip of the inside shows.
            cairo_move_to(cr, bx - bw * 0.02, by + bh * 0.62);
            cairo_line_to(cr, bx + bw * 1.02, by + bh * 0.62);
            cairo_line_to(cr, bx + bw * 0.92, by);
            cairo_line_to(cr, bx + bw * 0.08, by);
            cairo_close_path(cr);
            outlineFill(cr, card.darker(0.05), t);
        } else {
            roundRect(cr, bx, by, bw, bh, bw * 0.04);
            outlineFill(cr, card, t);
            roundRect(cr, bx + bw * 0.07, by + bh * 0.07, bw * 0.86, bh * 0.86, bw * 0.03);
            stroke(cr, card.darker(0.2), t * 0.8, 0.7);
            // Only the "closed" state gets this darker front edge; other names that reach this
            // branch show the same lid without it.
            if (state == "closed") {
                cairo_rectangle(cr, bx, by + bh * 0.9, bw, bh * 0.1);
                fill(cr, card.darker(0.2));
            }
            const double cx = bx + bw / 2, cy = by + bh / 2, r = std::min(bw, bh) * 0.24;
            circle(cr, cx, cy, r);
            fillPreserve(cr, kWhite);
            stroke(cr, card.darker(0.25), t);
            cairo_move_to(cr, cx, cy + r * 0.6);
            cairo_line_to(cr, cx - r * 0.55, cy - r * 0.45);
            cairo_line_to(cr, cx + r * 0.55, cy - r * 0.45);
            cairo_close_path(cr);
            outlineFill(cr, Rgb::hex(0xffca28), t * 0.8);
            circle(cr, cx, cy - r * 0.1, r * 0.13);
            fill(cr, Rgb::hex(0xd32f2f));
        }
        return;
    }
    if (part == "strap") {
        // The strap takes its height from the box's inset by and bh, not from y and h, so when
        // both are drawn in the same rectangle it ends level with the box edges.
        roundRect(cr, x + w * 0.43, by, w * 0.14, bh, w * 0.02);
        outlineFill(cr, color, t);
        roundRect(cr, x + w * 0.4, y + h * 0.45, w * 0.2, h * 0.1, w * 0.02);
        outlineFill(cr, Rgb::hex(0xffd54f), t);
        return;
    }
    if (part == "tape") {
        cairo_save(cr);
        cairo_translate(cr, x + w / 2, y + h / 2);
        // After the translate, the tape can be built around the origin and turns about its own
        // middle. Minus 0.14 radians lifts the right end by about 8 degrees.
        cairo_rotate(cr, -0.14);
        const double tw = w * 0.9, th = h * 0.15;
        cairo_move_to(cr, -tw / 2, -th / 2);
        // Goes down the right end, and the next loop goes up the left, so the outline is walked
        // once without crossing itself. The odd points stick out by 0.08 th, which makes the
        // torn-looking ends.
        for (int i = 0; i <= 6; ++i) cairo_line_to(cr, tw / 2 + ((i % 2) ? th * 0.08 : 0), -th / 2 + th * i / 6.0);
        for (int i = 6; i >= 0; --i) cairo_line_to(cr, -tw / 2 - ((i % 2) ? th * 0.08 : 0), -th / 2 + th * i / 6.0);
        cairo_close_path(cr);
        fillPreserve(cr, color, 0.85);
        stroke(cr, color.darker(0.3), t * 0.8);
        cairo_restore(cr);
        return;
    }
    // bow
    const double cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) * 0.22;
    // side is -1 and then 1 and multiplies just the x offsets, so the left and right halves are
    // mirror images. The knot is drawn after both to cover the point where they meet.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx, cy);
        cairo_curve_to(cr, cx + side * r * 1.6, cy - r * 1.2, cx + side * r * 1.8, cy + r * 0.9, cx, cy);
        cairo_close_path(cr);
        outlineFill(cr, color, t);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + side * r * 0.7, cy + r * 1.4);
        cairo_line_to(cr, cx + side * r * 0.25, cy + r * 1.3);
        cairo_close_path(cr);
        outlineFill(cr, color.darker(0.1), t);
    }
    circle(cr, cx, cy, r * 0.3);
    outlineFill(cr, color.lighter(0.1), t);
}

// ---------------------------------------------------------------- tools

void paintTool(Canvas& c, const Look& l) {
    // "mixer" gives the electric mixer; any other subject gives the whisk.
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), t = lw(w, h);
    const Rgb metal = Rgb::hex(0xb0bec5), handle = l.subject == "mixer" ? Rgb::hex(0x4fc3f7) : Rgb::hex(0xef5350);
    if (l.subject == "mixer") {
        // The beater shafts start at 0.45 h, above the lower edge of the body at 0.48 h. The body
        // is painted later and hides their tops.
        line(cr, w * 0.38, h * 0.45, w * 0.38, h * 0.9, metal.darker(0.2), t * 1.5);
        line(cr, w * 0.62, h * 0.45, w * 0.62, h * 0.9, metal.darker(0.2), t * 1.5);
        for (double xx : {0.38, 0.62}) {
            ellipse(cr, w * xx, h * 0.86, w * 0.09, h * 0.08);
            stroke(cr, metal.darker(0.2), t);
        }
        roundRect(cr, w * 0.14, h * 0.12, w * 0.72, h * 0.36, w * 0.18);
        outlineFill(cr, handle, t);
        roundRect(cr, w * 0.26, h * 0.04, w * 0.5, h * 0.12, w * 0.06);
        outlineFill(cr, handle.darker(0.1), t);
        circle(cr, w * 0.3, h * 0.3, w * 0.06);
        fill(cr, kWhite);
        return;
    }
    for (int i = -2; i <= 2; ++i) {
        // The wire loops share one centre and one height and differ only in width, so they meet at
        // the top and bottom. The handle starts at 0.52 h and covers the lower meeting point at
        // 0.56 h.
        ellipse(cr, w * 0.5, h * 0.3, w * (0.08 + std::abs(i) * 0.08), h * 0.26);
        stroke(cr, metal.darker(0.15), t);
    }
    roundRect(cr, w * 0.42, h * 0.52, w * 0.16, h * 0.44, w * 0.08);
    outlineFill(cr, handle, t);
}

}  // namespace artgen
