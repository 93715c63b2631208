// Characters: body parts of skeleton pictures, face badges and the avatar's
// clothes, hats and hand-held items.
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "artgen/Paint.h"

namespace artgen {

namespace {

// Draws characters and their clothes with cairo: single body parts, round face badges, and
// garments, hats and hand-held items. paintBody and paintFace take their colours from a small
// table of character palettes, while drawClothing works out both shape and colour from keywords in
// the item's name. Sizes are fractions of the canvas or of the given box, with a minimum outline
// width, so one routine serves many picture sizes. Shapes are painted back to front, so the order
// of the calls decides what covers what. paintClothing is the bridge between a Look and
// drawClothing, either filling the canvas or fitting the item into a badge.
const Rgb kWhite{1, 1, 1};
const Rgb kInk = Rgb::hex(0x4e342e);

// One character's colours. The table in paletteFor has only five columns for these six fields,
// because the shoe colour is the same for everyone.
struct Palette {
    Rgb skin, hair, shirt, pants, shoe, accent;
};

// A positive index is one-based and wraps round: 1 gives the first row, 7 the last and 8 the first
// again. Zero or a negative index means no number is known, so the name's hash picks the row
// instead.
Palette paletteFor(int index, const std::string& name) {
    static const uint32_t table[][5] = {
        {0xffd3b0, 0x6d4c41, 0x42a5f5, 0x3949ab, 0xffca28},  // 1
        {0xffe0c8, 0xf9a825, 0xec407a, 0x7e57c2, 0x80deea},  // 2
        {0xf5cba7, 0xe0e0e0, 0x8d6e63, 0x5d4037, 0x66bb6a},  // 3
        {0xc68e65, 0x3e2723, 0x66bb6a, 0x00897b, 0xff7043},  // 4
        {0xffd3b0, 0x212121, 0xffa726, 0x455a64, 0xef5350},  // 5
        {0xfadbc8, 0xb71c1c, 0xab47bc, 0x6a1b9a, 0xffd54f},  // 6
        {0x8d5524, 0x212121, 0x26c6da, 0x37474f, 0xffee58},  // 7
    };
    // The row count comes from the table itself. Adding a row therefore also moves hashed names
    // and indexes above the old count to other palettes.
    const size_t n = sizeof table / sizeof table[0];
    const size_t i = index > 0 ? static_cast<size_t>(index - 1) % n : hashName(name) % n;
    // The order here is not the column order: the fifth column goes to accent, and the fixed brown
    // goes in before it as the shoe.
    return {Rgb::hex(table[i][0]), Rgb::hex(table[i][1]), Rgb::hex(table[i][2]),
            Rgb::hex(table[i][3]), Rgb::hex(0x5d4037),    Rgb::hex(table[i][4])};
}

// Paints the path the caller has just built. The fill must preserve the path, since the stroke
// that follows needs it. Half of the outline falls outside the shape, which is why callers near a
// canvas edge inset their shapes by the outline width.
void outlineFill(cairo_t* cr, const Rgb& c, double width) {
    fillPreserve(cr, c);
    stroke(cr, c.darker(0.35), width);
}

// Draws eyes, smile and cheeks around a centre, all scaled by r. The colours are fixed and dark,
// whatever the palette, so callers leave this out for heads that are to be tinted.
void faceFeatures(cairo_t* cr, double cx, double cy, double r, const Rgb& skin) {
    const double t = std::max(1.0, r * 0.07);
    circle(cr, cx - r * 0.34, cy - r * 0.05, r * 0.11);
    circle(cr, cx + r * 0.34, cy - r * 0.05, r * 0.11);
    fill(cr, Rgb::hex(0x3e2723));
    // Both highlights sit 0.04 r right of and above their eye's centre (-0.34 to -0.30, 0.34 to
    // 0.38), so the light seems to come from one side. Mirroring them would break that.
    circle(cr, cx - r * 0.3, cy - r * 0.09, r * 0.035);
    circle(cr, cx + r * 0.38, cy - r * 0.09, r * 0.035);
    fill(cr, kWhite);
    // cairo_arc joins the current point to the arc's start with a line, so the path is cleared
    // first.
    cairo_new_path(cr);
    // Cairo's y axis points down, so angles between 0 and pi pass through the bottom of the circle
    // and the arc reads as a smile.
    cairo_arc(cr, cx, cy + r * 0.18, r * 0.28, M_PI * 0.15, M_PI * 0.85);
    stroke(cr, Rgb::hex(0x8d3b2b), t);
    ellipse(cr, cx - r * 0.55, cy + r * 0.22, r * 0.13, r * 0.08);
    ellipse(cr, cx + r * 0.55, cy + r * 0.22, r * 0.13, r * 0.08);
    fill(cr, Rgb::hex(0xff8a80), 0.45);
    (void)skin;
}

// The hair lies wholly above cy: an arc over the top of the head from left to right, then two
// curves back along the fringe, which dips to 0.45 r above the centre. The radius is 1.04 r so
// that the hair covers the edge of a head drawn with radius r.
void hairCap(cairo_t* cr, double cx, double cy, double r, const Rgb& hair, double t) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 1.04, M_PI * 1.0, M_PI * 2.0);
    cairo_curve_to(cr, cx + r * 0.9, cy - r * 0.3, cx + r * 0.4, cy - r * 0.55, cx, cy - r * 0.45);
    cairo_curve_to(cr, cx - r * 0.4, cy - r * 0.55, cx - r * 0.9, cy - r * 0.3, cx - r * 1.04, cy);
    cairo_close_path(cr);
    outlineFill(cr, hair, t);
}

// A capsule along the longer side of a box, coloured `a`, with the far end in `b`.
void limb(cairo_t* cr, double x, double y, double w, double h, const Rgb& a, const Rgb& b, double endShare, double t) {
    // A square box counts as vertical. The radius is half the inset short side, which makes the
    // ends fully round: a width of 10 with t = 1 leaves 8 and a radius of 4. t must stay below
    // half the short side.
    const bool vertical = h >= w;
    const double r = (vertical ? w : h) / 2 - t;
    roundRect(cr, x + t, y + t, w - 2 * t, h - 2 * t, r);
    outlineFill(cr, a, t);
    // A share of zero means one colour throughout, as for the tail, and b is then not used.
    if (endShare <= 0) return;
    // The end colour is a plain rectangle, so it is clipped to the same capsule to get the rounded
    // tip.
    cairo_save(cr);
    roundRect(cr, x + t, y + t, w - 2 * t, h - 2 * t, r);
    cairo_clip(cr);
    // The far end is the bottom or the right. With h = 100 and a share of 0.3 the second colour
    // covers 70 to 100.
    if (vertical)
        cairo_rectangle(cr, x, y + h * (1 - endShare), w, h * endShare);
    else
        cairo_rectangle(cr, x + w * (1 - endShare), y, w * endShare, h);
    fill(cr, b);
    cairo_restore(cr);
    // The end colour has covered the inner half of the outline there, so the outline is stroked
    // again once the clip is gone.
    roundRect(cr, x + t, y + t, w - 2 * t, h - 2 * t, r);
    stroke(cr, a.darker(0.35), t);
}

}  // namespace

// Picks the drawing by l.subject and fills the canvas with it. A subject that matches no branch
// ends in the last one and is drawn as a torso with collar and buttons.
void paintBody(Canvas& c, const Look& l) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), m = std::min(w, h);
    // The outline is 4% of the shorter side, at least one pixel: 200 pixels give 8, and anything
    // under 25 gives 1.
    const double t = std::max(1.0, m * 0.04);
    Palette p = paletteFor(l.index, l.name);
    // This replaces the palette only. Parts with fixed colours, such as the eye, the mouth, the
    // cheek and the figure's white torso, look the same with or without it.
    if (l.tinted) {
        // The skeleton colours it: keep the shape light and let the tint show.
        p = {Rgb{0.97, 0.97, 0.97}, Rgb{0.85, 0.85, 0.85}, Rgb{0.95, 0.95, 0.95},
             Rgb{0.9, 0.9, 0.9},    Rgb{0.8, 0.8, 0.8},    Rgb{0.9, 0.9, 0.9}};
    }
    const std::string& part = l.subject;
    // r follows the shorter side, so pupils and facial features keep their proportions while the
    // outer ellipses stretch with w and h.
    const double cx = w / 2, cy = h / 2, r = m / 2 - t;
    if (part == "figure") {
        // A whole standing body under the clothes: legs, arms, torso, neck and head.
        const Rgb skin = p.skin;
        // s mirrors each limb about the middle. Legs start at 0.55 h and the torso reaches down to
        // 0.64 h, so the torso has to come later to hide their tops. The neck and then the head
        // follow for the same reason.
        for (int s = -1; s <= 1; s += 2) {
            roundRect(cr, cx + s * w * 0.12 - w * 0.08, h * 0.55, w * 0.16, h * 0.42, w * 0.08);
            outlineFill(cr, skin, t);
            roundRect(cr, cx + s * w * 0.33 - w * 0.07, h * 0.3, w * 0.14, h * 0.36, w * 0.07);
            outlineFill(cr, skin, t);
        }
        roundRect(cr, cx - w * 0.27, h * 0.28, w * 0.54, h * 0.36, w * 0.16);
        outlineFill(cr, kWhite, t);
        roundRect(cr, cx - w * 0.07, h * 0.2, w * 0.14, h * 0.1, w * 0.04);
        fill(cr, skin.darker(0.06));
        circle(cr, cx, h * 0.13, std::min(w * 0.3, h * 0.12));
        outlineFill(cr, skin, t);
    } else if (part == "head" || part == "face") {
        ellipse(cr, cx, cy, w / 2 - t, h / 2 - t);
        outlineFill(cr, p.skin, t);
        // The "plain" variant and tinted heads stay blank. Otherwise the features sit slightly
        // below the middle of the head.
        if (l.variant != "plain" && !l.tinted) faceFeatures(cr, cx, cy + r * 0.1, r, p.skin);
    } else if (part == "hair") {
        // The cap lies above its centre, so the centre is lowered to 0.75 h. With a radius of at
        // most 0.7 h minus the outline, the 1.04 arc still ends below the canvas top.
        hairCap(cr, cx, cy + h * 0.25, std::min(w / 2, h * 0.7) - t, p.hair, t);
    } else if (part == "eye") {
        ellipse(cr, cx, cy, w / 2 - t, h / 2 - t);
        outlineFill(cr, kWhite, t);
        circle(cr, cx, cy, r * 0.5);
        fill(cr, Rgb::hex(0x3e2723));
        circle(cr, cx - r * 0.15, cy - r * 0.18, r * 0.15);
        fill(cr, kWhite);
    } else if (part == "mouth") {
        cairo_move_to(cr, t, h * 0.3);
        // The curve does not reach its control points. At h = 100 and t = 4 the lowest point is
        // 0.25 * 30 + 0.75 * 96 = 79.5.
        cairo_curve_to(cr, w * 0.2, h - t, w * 0.8, h - t, w - t, h * 0.3);
        cairo_close_path(cr);
        outlineFill(cr, Rgb::hex(0xc62828), t);
    } else if (part == "nose" || part == "cheek") {
        ellipse(cr, cx, cy, w / 2 - t, h / 2 - t);
        // The nose is opaque, while the cheek is translucent so that the skin under it shows
        // through.
        fill(cr, part == "nose" ? p.skin.darker(0.12) : Rgb::hex(0xff8a80), part == "nose" ? 1.0 : 0.6);
    } else if (part == "ear") {
        ellipse(cr, cx, cy, w / 2 - t, h / 2 - t);
        outlineFill(cr, p.skin, t);
        ellipse(cr, cx, cy, w * 0.22, h * 0.25);
        fill(cr, p.skin.darker(0.12));
    } else if (part == "brow") {
        roundRect(cr, t, t, w - 2 * t, h - 2 * t, std::min(w, h) / 2);
        fill(cr, p.hair.darker(0.2));
    } else if (part == "arm") {
        limb(cr, 0, 0, w, h, p.shirt, p.skin, 0.3, t);
    } else if (part == "hand") {
        ellipse(cr, cx, cy, w / 2 - t, h / 2 - t);
        outlineFill(cr, p.skin, t);
    } else if (part == "leg" || part == "pants") {
        limb(cr, 0, 0, w, h, p.pants, p.shoe, 0.22, t);
    } else if (part == "foot" || part == "shoe") {
        // A wide picture holds the pair.
        const int n = w > h * 2.5 ? 2 : 1;
        // The picture is shared out in equal slots. At 300 by 100 with t = 4 there are two slots
        // of 146, each holding a shoe of 0.88 * 146, about 128, with 6% of the slot free on either
        // side.
        const double sw = (w - 2 * t) / n;
        for (int i = 0; i < n; ++i) {
            roundRect(cr, t + i * sw + (n > 1 ? sw * 0.06 : 0), t, sw * (n > 1 ? 0.88 : 1.0), h - 2 * t,
                      std::min(sw, h) * 0.45);
            outlineFill(cr, p.shoe, t);
        }
    } else if (part == "neck") {
        // The neck runs the full height with no inset and no outline, so its colour reaches the
        // top and bottom edges of the canvas.
        roundRect(cr, t, 0, w - 2 * t, h, std::min(w, h) * 0.2);
        fill(cr, p.skin.darker(0.06));
    } else if (part == "hat") {
        cairo_new_path(cr);
        cairo_arc(cr, cx, h * 0.8, std::min(w / 2, h * 0.7) - t, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        outlineFill(cr, p.accent, t);
        // The brim spans 0.74 h to 0.96 h and is drawn after the dome, whose flat base at 0.8 h it
        // hides.
        roundRect(cr, t, h * 0.74, w - 2 * t, h * 0.22, h * 0.1);
        outlineFill(cr, p.accent.darker(0.1), t);
    } else if (part == "skirt") {
        cairo_move_to(cr, w * 0.25, t);
        cairo_line_to(cr, w * 0.75, t);
        cairo_line_to(cr, w - t, h - t);
        cairo_line_to(cr, t, h - t);
        cairo_close_path(cr);
        outlineFill(cr, p.pants, t);
    } else if (part == "tail") {
        limb(cr, 0, 0, w, h, p.hair, p.hair, 0, t);
    } else {
        // body, torso, chest, belly, shirt
        roundRect(cr, t, t, w - 2 * t, h - 2 * t, m * 0.3);
        outlineFill(cr, p.shirt, t);
        cairo_move_to(cr, cx - w * 0.18, t);
        cairo_line_to(cr, cx, t + h * 0.16);
        cairo_line_to(cr, cx + w * 0.18, t);
        cairo_close_path(cr);
        // A tinted shirt is nearly white already, so collar and buttons get fixed greys to stay
        // visible.
        fill(cr, l.tinted ? Rgb{0.85, 0.85, 0.85} : p.shirt.lighter(0.45));
        for (int i = 0; i < 3; ++i) {
            circle(cr, cx, t + h * (0.35 + i * 0.18), m * 0.05);
            fill(cr, l.tinted ? Rgb{0.8, 0.8, 0.8} : p.shirt.darker(0.3));
        }
    }
}

// Builds a head and shoulders inside a badge. drawBadgeDisc paints the disc and returns the inner
// radius, and everything after it is sized from that radius and clipped to it.
void paintFace(Canvas& c, const Look& l) {
    cairo_t* cr = c.cr();
    const double s = std::min(c.width(), c.height()), cx = c.width() / 2.0, cy = c.height() / 2.0, r = s / 2 - 1;
    const Palette p = paletteFor(l.index, l.name);
    const double ri = drawBadgeDisc(cr, cx, cy, r, p.shirt, p.shirt.lighter(0.6));
    const double t = std::max(1.0, s * 0.02);
    cairo_save(cr);
    circle(cr, cx, cy, ri);
    cairo_clip(cr);
    // The shoulders are centred on the disc's bottom edge, so the clip cuts away their lower half.
    ellipse(cr, cx, cy + ri * 1.0, ri * 0.85, ri * 0.5);
    outlineFill(cr, p.shirt, t);
    const double hr = ri * 0.5, hy = cy - ri * 0.05;
    circle(cr, cx, hy, hr);
    outlineFill(cr, p.skin, t);
    // The hair goes over the head but before the features. Its fringe ends 0.45 hr above the
    // head's centre, which leaves the eyes free.
    hairCap(cr, cx, hy, hr, p.hair, t);
    faceFeatures(cr, cx, hy + hr * 0.12, hr, p.skin);
    cairo_restore(cr);
}

// ---------------------------------------------------------------- clothes

namespace {

// A case-sensitive substring test, so the words are given in lower case and the text must be
// lowered first. It also matches inside longer words: "cap" is found in "cape".
bool has(const std::string& s, const char* w) { return s.find(w) != std::string::npos; }

// Only adds the outline to the current path; the caller fills it or clips to it. hem is the bottom
// edge as a share of h and should stay below the sleeves, which end at 0.48.
void shirtPath(cairo_t* cr, double x, double y, double w, double h, double hem) {
    cairo_move_to(cr, x + w * 0.36, y + h * 0.04);
    cairo_curve_to(cr, x + w * 0.42, y + h * 0.14, x + w * 0.58, y + h * 0.14, x + w * 0.64, y + h * 0.04);
    cairo_line_to(cr, x + w * 0.88, y + h * 0.14);
    cairo_line_to(cr, x + w * 0.99, y + h * 0.4);
    cairo_line_to(cr, x + w * 0.82, y + h * 0.48);
    cairo_line_to(cr, x + w * 0.8, y + h * hem);
    cairo_line_to(cr, x + w * 0.2, y + h * hem);
    cairo_line_to(cr, x + w * 0.18, y + h * 0.48);
    cairo_line_to(cr, x + w * 0.01, y + h * 0.4);
    cairo_line_to(cr, x + w * 0.12, y + h * 0.14);
    cairo_close_path(cr);
}

// Like shirtPath, this only adds to the path. The legs part at 0.36 h, so legs has to be larger
// than that; the callers use 0.6 and 0.96.
void pantsPath(cairo_t* cr, double x, double y, double w, double h, double legs) {
    cairo_move_to(cr, x + w * 0.12, y + h * 0.04);
    cairo_line_to(cr, x + w * 0.88, y + h * 0.04);
    cairo_line_to(cr, x + w * 0.94, y + h * legs);
    cairo_line_to(cr, x + w * 0.56, y + h * legs);
    cairo_line_to(cr, x + w * 0.5, y + h * 0.36);
    cairo_line_to(cr, x + w * 0.44, y + h * legs);
    cairo_line_to(cr, x + w * 0.06, y + h * legs);
    cairo_close_path(cr);
}

// Stripes, checks or stars over the current clip.
void decorate(cairo_t* cr, const std::string& n, double x, double y, double w, double h, const Rgb& c) {
    if (has(n, "strip")) {
        // At h = 100 the stripes start at 15, 31, 47, 63, 79 and 95, each 7 thick.
        for (double yy = y + h * 0.15; yy < y + h; yy += h * 0.16) {
            cairo_rectangle(cr, x, yy, w, h * 0.07);
            // White stripes would vanish on light cloth, so cloth with a luma above 0.7 gets blue
            // ones.
            fill(cr, c.luma() > 0.7 ? Rgb::hex(0x1e88e5) : kWhite, 0.85);
        }
    }
    if (has(n, "check")) {
        // The bars are translucent, so the cloth looks lightest where columns and rows cross,
        // which makes the check.
        for (double xx = x; xx < x + w; xx += w * 0.16) {
            cairo_rectangle(cr, xx, y, w * 0.06, h);
            fill(cr, kWhite, 0.35);
        }
        for (double yy = y; yy < y + h; yy += h * 0.16) {
            cairo_rectangle(cr, x, yy, w, h * 0.06);
            fill(cr, kWhite, 0.35);
        }
    }
    if (has(n, "star") || has(n, "super")) {
        star(cr, x + w * 0.5, y + h * 0.42, std::min(w, h) * 0.16, std::min(w, h) * 0.07);
        fill(cr, Rgb::hex(0xffeb3b));
    }
}

// Expects a lower-case name. The first match wins: a colour word beats every theme, and "super
// cape" takes the "super" blue because that test comes before "cap". With no match the colour is
// derived from name and class together.
Rgb clothColor(const std::string& n, const std::string& cls) {
    Rgb c;
    if (colorWord(n, c)) return c;
    if (has(n, "chef")) return Rgb::hex(0xfafafa);
    if (has(n, "sailor")) return Rgb::hex(0x283593);
    if (has(n, "space")) return Rgb::hex(0xcfd8dc);
    if (has(n, "princess")) return Rgb::hex(0xf48fb1);
    if (has(n, "pirate")) return Rgb::hex(0x424242);
    if (has(n, "super")) return Rgb::hex(0x1e88e5);
    if (has(n, "crown")) return Rgb::hex(0xffc107);
    if (has(n, "cowboy")) return Rgb::hex(0xa1673c);
    if (has(n, "bunny")) return Rgb::hex(0xfafafa);
    if (has(n, "party")) return Rgb::hex(0xab47bc);
    if (has(n, "cap")) return Rgb::hex(0xef5350);
    if (has(n, "spoon")) return Rgb::hex(0xc58b4f);
    if (has(n, "balloon")) return Rgb::hex(0xef5350);
    if (has(n, "wand")) return Rgb::hex(0x7e57c2);
    if (has(n, "flower")) return Rgb::hex(0xf06292);
    if (has(n, "teddy")) return Rgb::hex(0xa1673c);
    return colorFor(n + cls);
}

}  // namespace

// Draws one item into the box x, y, w, h. The class picks the group (coat and suit, pants, hat),
// and any other class is treated as a hand-held item. Inside a group, words in the lowered name
// choose the shape and extras, and unknown words still give a default shape.
void drawClothing(cairo_t* cr, const std::string& cls, const std::string& name, double x, double y, double w,
                  double h) {
    std::string n = name;
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative for non-ASCII bytes, hence the cast.
    for (char& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const Rgb c = clothColor(n, cls);
    const double t = std::max(1.2, std::min(w, h) * 0.035);
    if (cls == "coat" || cls == "suit") {
        // A dress is finished here, so the patterns and extras further down do not apply to it.
        // Its colour still follows the name.
        if (has(n, "dress")) {
            cairo_move_to(cr, x + w * 0.34, y + h * 0.04);
            cairo_line_to(cr, x + w * 0.66, y + h * 0.04);
            cairo_line_to(cr, x + w * 0.7, y + h * 0.4);
            cairo_line_to(cr, x + w * 0.98, y + h * 0.96);
            cairo_line_to(cr, x + w * 0.02, y + h * 0.96);
            cairo_line_to(cr, x + w * 0.3, y + h * 0.4);
            cairo_close_path(cr);
            outlineFill(cr, c, t);
            for (int i = 0; i < 5; ++i) {
                circle(cr, x + w * (0.16 + i * 0.17), y + h * 0.9, std::min(w, h) * 0.035);
                fill(cr, kWhite, 0.8);
            }
            return;
        }
        // The cape comes first so that the shirt covers its middle and only the sides show.
        if (has(n, "super")) {
            cairo_move_to(cr, x + w * 0.2, y + h * 0.1);
            cairo_line_to(cr, x + w * 0.8, y + h * 0.1);
            cairo_line_to(cr, x + w * 0.95, y + h * 0.98);
            cairo_line_to(cr, x + w * 0.05, y + h * 0.98);
            cairo_close_path(cr);
            outlineFill(cr, Rgb::hex(0xe53935), t);
        }
        // A suit's shirt is shortened to leave room for trousers. At h = 100 its hem is at 0.6 *
        // 95 = 57, while the trousers start at about 52, so the two overlap without a gap.
        const double hem = cls == "suit" ? 0.6 : 0.96;
        shirtPath(cr, x, y, w, h * (cls == "suit" ? 0.95 : 1.0), hem);
        if (cls == "suit") {
            // The trousers join the shirt's path and both are filled at once. Both outlines run
            // the same way round, so under cairo's default winding rule the overlap stays filled.
            pantsPath(cr, x + w * 0.18, y + h * 0.5, w * 0.64, h * 0.48, 0.96);
        }
        outlineFill(cr, c, t);
        cairo_save(cr);
        // The clip needs the path built again. The trousers are left out this time, so a suit has
        // its pattern on the shirt only.
        shirtPath(cr, x, y, w, h * (cls == "suit" ? 0.95 : 1.0), hem);
        cairo_clip(cr);
        decorate(cr, n, x, y, w, h * (cls == "suit" ? 0.6 : 1.0), c);
        if (has(n, "sailor")) {
            cairo_move_to(cr, x + w * 0.3, y);
            cairo_line_to(cr, x + w * 0.5, y + h * 0.3);
            cairo_line_to(cr, x + w * 0.7, y);
            cairo_close_path(cr);
            fill(cr, kWhite);
        }
        if (has(n, "pirate")) {
            // Five red stripes, from 0.12 h to 0.52 h. The clip is still active, so they follow
            // the shirt's shape.
            for (double yy = y + h * 0.12; yy < y + h * 0.6; yy += h * 0.1) {
                cairo_rectangle(cr, x, yy, w, h * 0.05);
                fill(cr, Rgb::hex(0xe53935));
            }
        }
        cairo_restore(cr);
        if (has(n, "chef") || has(n, "jacket"))
            for (int i = 0; i < 3; ++i)
                for (int s = -1; s <= 1; s += 2) {
                    // A jacket has one centred column of buttons, so the second pass is skipped;
                    // chef clothes have two, at 0.4 w and 0.6 w. A "chef jacket" gets one column
                    // in the chef's grey.
                    if (has(n, "jacket") && s > 0) continue;
                    circle(cr, x + w * (has(n, "jacket") ? 0.5 : 0.5 + s * 0.1), y + h * (0.25 + i * 0.12),
                           std::min(w, h) * 0.03);
                    fill(cr, has(n, "chef") ? Rgb::hex(0x9e9e9e) : kWhite);
                }
        if (has(n, "hoodie")) {
            cairo_new_path(cr);
            cairo_arc(cr, x + w * 0.5, y + h * 0.08, w * 0.16, 0, M_PI);
            stroke(cr, c.darker(0.3), t * 1.5);
        }
        if (has(n, "space")) {
            cairo_rectangle(cr, x + w * 0.2, y + h * 0.45, w * 0.6, h * 0.06);
            fill(cr, Rgb::hex(0xff7043));
        }
        return;
    }
    if (cls == "pants") {
        if (has(n, "skirt")) {
            cairo_move_to(cr, x + w * 0.22, y + h * 0.06);
            cairo_line_to(cr, x + w * 0.78, y + h * 0.06);
            cairo_line_to(cr, x + w * 0.96, y + h * 0.8);
            cairo_line_to(cr, x + w * 0.04, y + h * 0.8);
            cairo_close_path(cr);
            outlineFill(cr, c, t);
            return;
        }
        // Shorts end at 0.6 h. The same value scales the pattern below, so its spacing fits the
        // shorter cloth.
        const double legs = has(n, "short") ? 0.6 : 0.96;
        pantsPath(cr, x, y, w, h, legs);
        outlineFill(cr, c, t);
        cairo_save(cr);
        pantsPath(cr, x, y, w, h, legs);
        cairo_clip(cr);
        decorate(cr, n, x, y, w, h * legs, c);
        cairo_restore(cr);
        line(cr, x + w * 0.12, y + h * 0.14, x + w * 0.88, y + h * 0.14, c.darker(0.3), t, 0.8);
        return;
    }
    if (cls == "hat") {
        const double cx = x + w / 2;
        // Chef and bunny hats use fixed colours, so a colour word in the name does not change
        // them. The first matching word decides the shape.
        if (has(n, "chef")) {
            for (int i = -1; i <= 1; ++i) {
                circle(cr, cx + i * w * 0.22, y + h * 0.36, w * 0.22);
                outlineFill(cr, kWhite, t);
            }
            // The band is drawn over the lower parts of the three puffs and ties them together.
            roundRect(cr, x + w * 0.2, y + h * 0.5, w * 0.6, h * 0.42, w * 0.05);
            outlineFill(cr, kWhite, t);
        } else if (has(n, "crown")) {
            cairo_move_to(cr, x + w * 0.1, y + h * 0.92);
            cairo_line_to(cr, x + w * 0.1, y + h * 0.25);
            cairo_line_to(cr, x + w * 0.3, y + h * 0.55);
            cairo_line_to(cr, cx, y + h * 0.1);
            cairo_line_to(cr, x + w * 0.7, y + h * 0.55);
            cairo_line_to(cr, x + w * 0.9, y + h * 0.25);
            cairo_line_to(cr, x + w * 0.9, y + h * 0.92);
            cairo_close_path(cr);
            outlineFill(cr, c, t);
            circle(cr, cx, y + h * 0.72, std::min(w, h) * 0.08);
            fill(cr, Rgb::hex(0xe53935));
        } else if (has(n, "party")) {
            cairo_move_to(cr, cx, y + h * 0.1);
            cairo_line_to(cr, x + w * 0.8, y + h * 0.94);
            cairo_line_to(cr, x + w * 0.2, y + h * 0.94);
            cairo_close_path(cr);
            outlineFill(cr, c, t);
            circle(cr, cx, y + h * 0.1, std::min(w, h) * 0.08);
            fill(cr, Rgb::hex(0xffeb3b));
            for (int i = 1; i <= 3; ++i) {
                // i runs from 1 to 3, which puts the dots on a diagonal: x at -0.1, 0 and 0.1 w
                // from the middle, y at 0.5, 0.65 and 0.8 h.
                circle(cr, cx + (i - 2) * w * 0.1, y + h * (0.35 + i * 0.15), std::min(w, h) * 0.04);
                fill(cr, kWhite);
            }
        } else if (has(n, "cowboy")) {
            // Brim first, then the crown of the hat over it, then the band on the crown.
            ellipse(cr, cx, y + h * 0.78, w * 0.48, h * 0.14);
            outlineFill(cr, c, t);
            roundRect(cr, x + w * 0.28, y + h * 0.2, w * 0.44, h * 0.6, w * 0.12);
            outlineFill(cr, c.lighter(0.1), t);
            cairo_rectangle(cr, x + w * 0.28, y + h * 0.6, w * 0.44, h * 0.08);
            fill(cr, c.darker(0.35));
        } else if (has(n, "bunny")) {
            for (int s = -1; s <= 1; s += 2) {
                ellipse(cr, cx + s * w * 0.18, y + h * 0.42, w * 0.12, h * 0.4);
                outlineFill(cr, kWhite, t);
                ellipse(cr, cx + s * w * 0.18, y + h * 0.45, w * 0.06, h * 0.3);
                fill(cr, Rgb::hex(0xf8bbd0));
            }
            // The ears reach down to 0.82 h and the band starts at 0.8 h, so drawing it last hides
            // their ends.
            roundRect(cr, x + w * 0.12, y + h * 0.8, w * 0.76, h * 0.12, h * 0.06);
            outlineFill(cr, Rgb::hex(0xf48fb1), t);
        } else {
            cairo_new_path(cr);
            cairo_arc(cr, cx, y + h * 0.8, w * 0.36, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            outlineFill(cr, c, t);
            // The visor runs from the middle to the right edge only, so the default cap faces
            // right.
            cairo_move_to(cr, cx, y + h * 0.8);
            cairo_line_to(cr, x + w * 0.98, y + h * 0.8);
            cairo_line_to(cr, x + w * 0.98, y + h * 0.92);
            cairo_line_to(cr, cx, y + h * 0.92);
            cairo_close_path(cr);
            outlineFill(cr, c.darker(0.1), t);
        }
        return;
    }
    // Hand-held items.
    const double cx = x + w / 2;
    // The first matching word wins, and a name with none of them becomes a star. Handles, strings
    // and stems are drawn before the part that covers their upper end.
    if (has(n, "spoon")) {
        roundRect(cr, cx - w * 0.08, y + h * 0.4, w * 0.16, h * 0.56, w * 0.08);
        outlineFill(cr, c, t);
        ellipse(cr, cx, y + h * 0.24, w * 0.26, h * 0.2);
        outlineFill(cr, c, t);
    } else if (has(n, "pizza")) {
        cairo_move_to(cr, cx, y + h * 0.95);
        cairo_line_to(cr, x + w * 0.05, y + h * 0.15);
        cairo_curve_to(cr, x + w * 0.35, y + h * 0.02, x + w * 0.65, y + h * 0.02, x + w * 0.95, y + h * 0.15);
        cairo_close_path(cr);
        outlineFill(cr, Rgb::hex(0xffd54f), t);
        // The top edge is traced again as an open path, so the thick crust stroke stays off the
        // two straight sides.
        cairo_move_to(cr, x + w * 0.05, y + h * 0.15);
        cairo_curve_to(cr, x + w * 0.35, y + h * 0.02, x + w * 0.65, y + h * 0.02, x + w * 0.95, y + h * 0.15);
        stroke(cr, Rgb::hex(0xd4954a), t * 3);
        for (int i = 0; i < 3; ++i) {
            circle(cr, x + w * (0.36 + (i % 2) * 0.26), y + h * (0.3 + i * 0.18), std::min(w, h) * 0.08);
            fill(cr, Rgb::hex(0xc62828));
        }
    } else if (has(n, "balloon")) {
        cairo_move_to(cr, cx, y + h * 0.62);
        cairo_curve_to(cr, cx - w * 0.1, y + h * 0.75, cx + w * 0.1, y + h * 0.85, cx, y + h * 0.98);
        stroke(cr, Rgb::hex(0x757575), t * 0.7);
        ellipse(cr, cx, y + h * 0.34, w * 0.36, h * 0.3);
        outlineFill(cr, c, t);
        gloss(cr, cx - w * 0.36, y + h * 0.04, w * 0.5, h * 0.5, 0.5);
    } else if (has(n, "wand")) {
        line(cr, cx - w * 0.2, y + h * 0.95, cx + w * 0.05, y + h * 0.35, c.darker(0.2), t * 3);
        star(cr, cx + w * 0.08, y + h * 0.24, std::min(w, h) * 0.3, std::min(w, h) * 0.13);
        outlineFill(cr, Rgb::hex(0xffeb3b), t);
    } else if (has(n, "flower")) {
        line(cr, cx, y + h * 0.4, cx, y + h * 0.96, Rgb::hex(0x43a047), t * 2.5);
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3;
            // Both offsets use w, so the six petals form a true circle even in a box that is not
            // square.
            circle(cr, cx + std::cos(a) * w * 0.18, y + h * 0.28 + std::sin(a) * w * 0.18, w * 0.14);
            outlineFill(cr, c, t);
        }
        circle(cr, cx, y + h * 0.28, w * 0.12);
        outlineFill(cr, Rgb::hex(0xffd54f), t);
    } else if (has(n, "teddy")) {
        // Body, ears, head, muzzle, in that order: the head hides the inner parts of the ears and
        // the top of the body.
        ellipse(cr, cx, y + h * 0.7, w * 0.34, h * 0.26);
        outlineFill(cr, c, t);
        for (int s = -1; s <= 1; s += 2) {
            circle(cr, cx + s * w * 0.24, y + h * 0.12, w * 0.12);
            outlineFill(cr, c, t);
        }
        circle(cr, cx, y + h * 0.3, w * 0.3);
        outlineFill(cr, c, t);
        ellipse(cr, cx, y + h * 0.38, w * 0.12, h * 0.07);
        fill(cr, c.lighter(0.4));
        circle(cr, cx - w * 0.1, y + h * 0.26, w * 0.035);
        circle(cr, cx + w * 0.1, y + h * 0.26, w * 0.035);
        circle(cr, cx, y + h * 0.36, w * 0.035);
        fill(cr, kInk);
    } else {
        star(cr, cx, y + h / 2, std::min(w, h) * 0.45, std::min(w, h) * 0.2);
        outlineFill(cr, c, t);
    }
}

// The label, or else a caption made from the picture's stem, is what drawClothing searches for
// keywords, so changing an item's label can change its shape and colour.
void paintClothing(Canvas& c, const Look& l) {
    const double w = c.width(), h = c.height();
    const std::string name = l.label.empty() ? captionFrom(l.name) : l.label;
    if (!l.icon) {
        drawClothing(c.cr(), l.subject, name, w * 0.03, h * 0.03, w * 0.94, h * 0.94);
        return;
    }
    cairo_t* cr = c.cr();
    const double s = std::min(w, h), cx = w / 2, cy = h / 2, r = s / 2 - 1;
    // The ring colour depends on the class alone, so items of one class share it.
    const Rgb ring = colorFor(l.subject + "badge");
    const double ri = drawBadgeDisc(cr, cx, cy, r, ring, ring.lighter(0.75));
    // A ribbon needs a radius of at least 24, which means a shorter side of at least 50 pixels.
    // Smaller badges drop the label.
    const bool labelled = !l.label.empty() && r >= 24;
    // Both boxes fit the inner disc. For ri = 100 the plain box is 130 wide with corners about 92
    // from the centre; the labelled one is 110 wide and raised by 22, with its upper corners about
    // 95 away.
    const double bs = ri * (labelled ? 1.1 : 1.3);
    drawClothing(cr, l.subject, name, cx - bs / 2, cy - bs / 2 - (labelled ? ri * 0.22 : 0), bs, bs);
    // The ribbon comes last so that it lies over the lower part of the item.
    if (labelled) drawBadgeRibbon(c, cx, cy, r, ring, l.label);
}

}  // namespace artgen
