// Interface pictures: buttons, panels, backgrounds, badges, coins, stars,
// medals, guide marks, bars and the other small shapes of the screens.
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "artgen/Paint.h"
#include "artgen/Scan.h"

namespace artgen {

namespace {

// Turns a Look into a finished picture. The function paint is the way in: three specialised
// painters are asked first, then the kind selects one painter from this or another file. The
// painters here take their measures from the canvas, mostly from its shorter side, and lay shapes
// from back to front. Buttons, badges and flags share the glyph drawing, badges and tile icons
// share the disc, and the two coin pictures share coinAt. Filling or stroking normally uses up the
// cairo path, which is why many shapes are built again for the next layer.
const Rgb kWhite{1, 1, 1};
const Rgb kInk = Rgb::hex(0x4e342e);  // warm dark brown for outlines and text
const Rgb kGold = Rgb::hex(0xffc83d);
const Rgb kGoldDark = Rgb::hex(0xd99a1e);

double minSide(const Canvas& c) { return std::min(c.width(), c.height()); }

}  // namespace

// Builds a readable caption by cutting the file's stem at anything that is not a letter, dropping
// filler words and the folder's name, and capitalising the rest. A stem of shop_btn_red2 in
// another folder gives Shop Red. The result is empty when no word survives, so callers must cope
// with that. Capitals inside a word do not split it: bigDoor becomes Bigdoor.
std::string captionFrom(const std::string& path) {
    std::string stem = stemOf(path);
    // The folder's own name says nothing ("hall/hall_door" is a door).
    std::string folder = dirOf(path);
    // Removes the last character, the slash that closes the folder part, so that the search on the
    // next line finds the slash before the folder's own name.
    if (!folder.empty()) folder.pop_back();
    folder = folder.substr(folder.find_last_of('/') == std::string::npos ? 0 : folder.find_last_of('/') + 1);
    for (char& ch : folder) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::string out;
    std::string word;
    auto flush = [&] {
        static const char* const skip[] = {"ui", "img", "imgs", "icon", "ani", "btn", "bg", "png"};
        std::string l = word;
        // The cast matters because tolower is undefined for negative char values, which bytes
        // outside ASCII can have.
        for (char& ch : l) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // An empty word comes from two separators in a row. It must be dropped here, because the
        // code below writes to the word's first letter.
        bool drop = l.empty() || l == folder;
        for (const char* s : skip) drop = drop || l == s;
        // Length is tested before the word is added, so a caption can pass 14 letters but then
        // takes no more words. Golden, Pepperoni, Slice stops at Golden Pepperoni, which has 16
        // characters.
        if (!drop && out.size() < 14) {
            if (!out.empty()) out += ' ';
            l[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(l[0])));
            out += l;
        }
        word.clear();
    };
    for (char ch : stem) {
        if (std::isalpha(static_cast<unsigned char>(ch)))
            word += ch;
        else
            flush();
    }
    // The last word has no separator after it, so it needs this extra flush.
    flush();
    return out;
}

// ---------------------------------------------------------------- glyphs

void drawGlyph(cairo_t* cr, Glyph g, double cx, double cy, double s, const Rgb& color) {
    // In a group of its own: cut-outs (the camera lens) must not cut what lies below.
    cairo_push_group(cr);
    // Glyphs are laid out around (0, 0) in units of s and stay within about 0.45 of the centre.
    // The save pairs with the restore after the switch and also undoes the operators, fill rules
    // and line styles that single glyphs set.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Line widths are scaled too, so 0.15 means 15 percent of the glyph's size. The size must not
    // be zero, because cairo puts the context into an error state for a scale of zero.
    cairo_scale(cr, s, s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, color);
    auto strokeW = [&](double w) {
        cairo_set_line_width(cr, w);
        cairo_stroke(cr);
    };
    auto speaker = [&] {
        // Shared by both sound glyphs. The fill leaves the path empty, so the waves or the cross
        // can follow at once.
        cairo_new_path(cr);
        cairo_move_to(cr, -0.38, -0.11);
        cairo_line_to(cr, -0.2, -0.11);
        cairo_line_to(cr, 0.02, -0.3);
        cairo_line_to(cr, 0.02, 0.3);
        cairo_line_to(cr, -0.2, 0.11);
        cairo_line_to(cr, -0.38, 0.11);
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    switch (g) {
        case Glyph::None: break;
        case Glyph::Tick:
            cairo_move_to(cr, -0.3, 0.0);
            cairo_line_to(cr, -0.08, 0.22);
            cairo_line_to(cr, 0.32, -0.24);
            strokeW(0.15);
            break;
        case Glyph::Close:
            cairo_move_to(cr, -0.24, -0.24);
            cairo_line_to(cr, 0.24, 0.24);
            cairo_move_to(cr, 0.24, -0.24);
            cairo_line_to(cr, -0.24, 0.24);
            strokeW(0.15);
            break;
        case Glyph::Back:
        case Glyph::Next: {
            // The sign mirrors one arrow for both directions: the tip lies at -0.24 for Back and
            // at +0.24 for Next.
            const double d = g == Glyph::Back ? 1 : -1;
            cairo_move_to(cr, 0.06 * d, -0.27);
            cairo_line_to(cr, -0.24 * d, 0.0);
            cairo_line_to(cr, 0.06 * d, 0.27);
            cairo_move_to(cr, -0.22 * d, 0.0);
            cairo_line_to(cr, 0.3 * d, 0.0);
            strokeW(0.14);
            break;
        }
        case Glyph::Home:
            cairo_move_to(cr, -0.4, 0.0);
            cairo_line_to(cr, 0.0, -0.36);
            cairo_line_to(cr, 0.4, 0.0);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_rectangle(cr, -0.26, -0.06, 0.52, 0.38);
            cairo_rectangle(cr, 0.07, 0.1, -0.14, 0.22);  // the door, cut out (winding)
            // With the even-odd rule the area inside both rectangles stays empty, which makes the
            // door. The rule must be set before the fill, and the roof is filled earlier so that
            // it takes no part in this.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
            break;
        case Glyph::SoundOn:
            speaker();
            // A cairo arc is joined by a line to the current point if there is one, so each wave
            // starts from an empty path.
            cairo_new_path(cr);
            cairo_arc(cr, 0.02, 0, 0.17, -M_PI / 4, M_PI / 4);
            strokeW(0.07);
            cairo_new_path(cr);
            cairo_arc(cr, 0.02, 0, 0.32, -M_PI / 4, M_PI / 4);
            strokeW(0.07);
            break;
        case Glyph::SoundOff:
            speaker();
            cairo_move_to(cr, 0.14, -0.12);
            cairo_line_to(cr, 0.36, 0.12);
            cairo_move_to(cr, 0.36, -0.12);
            cairo_line_to(cr, 0.14, 0.12);
            strokeW(0.08);
            break;
        case Glyph::Camera:
            roundRect(cr, -0.4, -0.2, 0.8, 0.5, 0.09);
            roundRect(cr, -0.15, -0.32, 0.3, 0.16, 0.04);
            cairo_fill(cr);
            // CLEAR erases whatever the path covers, whatever the source colour is. Inside the
            // group this opens a hole in the camera body alone, and the operator must go back to
            // OVER before the small inner lens is drawn.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            circle(cr, 0, 0.05, 0.16);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            setColor(cr, color);
            circle(cr, 0, 0.05, 0.09);
            cairo_fill(cr);
            break;
        case Glyph::Dice: {
            // A die turned a little, showing five.
            cairo_save(cr);
            cairo_rotate(cr, -0.2);
            roundRect(cr, -0.3, -0.3, 0.6, 0.6, 0.12);
            cairo_fill(cr);
            // No switch back to OVER is needed here: the inner restore returns the operator
            // together with the rotation.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            for (const auto& [px, py] : {std::pair{-0.15, -0.15}, {0.15, -0.15}, {0.0, 0.0}, {-0.15, 0.15}, {0.15, 0.15}}) {
                circle(cr, px, py, 0.065);
                cairo_fill(cr);
            }
            cairo_restore(cr);
            break;
        }
        case Glyph::Play:
            cairo_move_to(cr, -0.17, -0.28);
            cairo_line_to(cr, 0.3, 0.0);
            cairo_line_to(cr, -0.17, 0.28);
            cairo_close_path(cr);
            cairo_set_line_width(cr, 0.08);
            // The stroke with round joins softens the triangle's corners, and preserving the path
            // lets the fill use the same outline.
            cairo_stroke_preserve(cr);
            cairo_fill(cr);
            break;
        case Glyph::Star:
            star(cr, 0, 0.03, 0.4, 0.18);
            cairo_set_line_width(cr, 0.05);
            cairo_stroke_preserve(cr);
            cairo_fill(cr);
            break;
        case Glyph::Plus:
            cairo_move_to(cr, 0, -0.28);
            cairo_line_to(cr, 0, 0.28);
            cairo_move_to(cr, -0.28, 0);
            cairo_line_to(cr, 0.28, 0);
            strokeW(0.15);
            break;
        case Glyph::Lock:
            roundRect(cr, -0.26, -0.04, 0.52, 0.38, 0.07);
            cairo_fill(cr);
            cairo_new_path(cr);
            // With y pointing down, the sweep from pi to 2 pi is the upper half of the circle. Its
            // round caps reach into the top of the lock's body, so the parts join.
            cairo_arc(cr, 0, -0.06, 0.16, M_PI, 2 * M_PI);
            strokeW(0.09);
            break;
        case Glyph::Menu:
            for (int i = -1; i <= 1; ++i) {
                cairo_move_to(cr, -0.28, i * 0.2);
                cairo_line_to(cr, 0.28, i * 0.2);
            }
            strokeW(0.12);
            break;
        case Glyph::Brush:
            cairo_move_to(cr, 0.3, -0.32);
            cairo_line_to(cr, -0.02, 0.02);
            strokeW(0.1);
            cairo_move_to(cr, -0.04, 0.0);
            cairo_curve_to(cr, -0.3, 0.0, -0.2, 0.3, -0.36, 0.34);
            cairo_curve_to(cr, -0.1, 0.36, 0.12, 0.24, 0.04, 0.06);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Glyph::Shop:
            cairo_move_to(cr, -0.38, -0.08);
            cairo_line_to(cr, -0.3, -0.32);
            cairo_line_to(cr, 0.3, -0.32);
            cairo_line_to(cr, 0.38, -0.08);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_rectangle(cr, -0.3, -0.04, 0.6, 0.36);
            // The door is cut out by the even-odd rule, as in the Home glyph.
            cairo_rectangle(cr, 0.08, 0.1, -0.16, 0.22);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
            break;
        case Glyph::Grid:
            // The remainder picks the column and the division picks the row. Squares start at
            // -0.32 and 0.04 and are 0.28 wide, which leaves a gap of 0.08 and keeps the grid
            // centred.
            for (int i = 0; i < 4; ++i) roundRect(cr, (i % 2 ? 0.04 : -0.32), (i / 2 ? 0.04 : -0.32), 0.28, 0.28, 0.06);
            cairo_fill(cr);
            break;
        case Glyph::Gamepad:
            // A rounded pad with a cross on the left and two buttons on the right.
            roundRect(cr, -0.42, -0.2, 0.84, 0.44, 0.2);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            // Both bars of the cross run the same way round, so the default winding rule clears
            // their overlap as well. An even-odd fill would leave a solid square in the middle.
            cairo_rectangle(cr, -0.3, -0.03, 0.22, 0.08);
            cairo_rectangle(cr, -0.23, -0.1, 0.08, 0.22);
            cairo_fill(cr);
            circle(cr, 0.17, -0.03, 0.05);
            circle(cr, 0.27, 0.07, 0.05);
            cairo_fill(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            break;
        case Glyph::Exclaim:
            cairo_move_to(cr, 0, -0.3);
            cairo_line_to(cr, 0, 0.08);
            strokeW(0.15);
            circle(cr, 0, 0.27, 0.08);
            cairo_fill(cr);
            break;
        case Glyph::Question:
            cairo_new_path(cr);
            // The hook starts at the left, goes over the top and stops 54 degrees past the right
            // side, near (0.09, 0.03). The line then leads down to the stem's end above the dot.
            cairo_arc(cr, 0, -0.1, 0.16, M_PI, 2.3 * M_PI);
            cairo_line_to(cr, 0, 0.12);
            strokeW(0.11);
            circle(cr, 0, 0.27, 0.065);
            cairo_fill(cr);
            break;
    }
    // This restore belongs to the save made inside the group and must come before the pop, because
    // cairo keeps its own saved state around a group.
    cairo_restore(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// A glyph with a soft dark drop below it, so white reads on any colour.
static void glyphWithDrop(cairo_t* cr, Glyph g, double cx, double cy, double s, const Rgb& color, const Rgb& drop) {
    // The drop is painted into a group so that the 0.35 opacity applies to the finished shape at
    // once. It lies 5 percent of the size lower and comes first, so the glyph covers most of it.
    cairo_push_group(cr);
    drawGlyph(cr, g, cx, cy + s * 0.05, s, drop);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.35);
    drawGlyph(cr, g, cx, cy, s, color);
}

// ---------------------------------------------------------------- buttons and panels

void paintButton(Canvas& c, const Look& l) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), m = minSide(c);
    Rgb base = l.base;
    // Grey replaces the base colour before the pressed state darkens it, so a disabled button can
    // still look pressed.
    if (l.disabled) base = Rgb{0.72, 0.72, 0.72};
    if (l.pressed) base = base.darker(0.15);
    const double pad = std::max(1.0, m * 0.03);
    const double lip = std::max(2.0, h * 0.07);
    const double r = m * 0.3;
    // Pressing moves the face down over the ledge while the outer size stays the same. For 200 by
    // 100, pad is 3 and lip is 7: the face spans 3 to 90 above a ledge ending at 97. Pressed, it
    // spans 7.2 to 94.2, so 2.8 pixels of ledge remain in view.
    const double drop = l.pressed ? lip * 0.6 : 0;
    // The ledge under the face.
    roundRect(cr, pad, pad + lip, w - 2 * pad, h - 2 * pad - lip, r);
    fill(cr, base.darker(0.32));
    // The face.
    const double fy = pad + drop, fh = h - 2 * pad - lip;
    roundRect(cr, pad, fy, w - 2 * pad, fh, r);
    fillVertical(cr, base.lighter(0.28), base, fy, fy + fh);
    const double border = std::max(2.0, m * 0.05);
    // A stroke is centred on its path, so the inset of half the border puts its outer side exactly
    // on the face's edge. The corner radius shrinks by the same amount to stay parallel.
    roundRect(cr, pad + border / 2, fy + border / 2, w - 2 * pad - border, fh - border, r - border / 2);
    stroke(cr, kWhite, border, 0.85);
    gloss(cr, pad + border, fy + border * 0.5, w - 2 * pad - 2 * border, fh, 0.3);
    // The glyph is centred on the face and not on the canvas, so it moves down with a pressed
    // button.
    if (l.glyph != Glyph::None)
        glyphWithDrop(cr, l.glyph, w / 2, fy + fh / 2, std::min(w, fh) * 0.62, kWhite, base.darker(0.6));
}

void paintPanel(Canvas& c, const Look& l) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), m = minSide(c);
    double r = std::clamp(m * 0.08, 12.0, 40.0);
    const double capCorner = std::min(l.cap[0], l.cap[1]);
    // Keeps the rounded corner inside the smaller of the two caps; values up to 2 set no limit.
    // With a short side of 400 the radius is 32, and caps of 20 reduce it to 18.
    if (capCorner > 2) r = std::min(r, capCorner * 0.9);
    const double b = std::clamp(m * 0.018, 3.0, 8.0);
    const Rgb rim = Rgb::hex(0xe0a064), cream = Rgb::hex(0xfff8e6), cream2 = Rgb::hex(0xffeccb);
    roundRect(cr, 0.5, 0.5, w - 1, h - 1, r);
    fillVertical(cr, rim.lighter(0.1), rim.darker(0.08), 0, h);
    // Taking the inset off the radius keeps the inner and outer corners concentric. The floor of 2
    // guards against a zero or negative radius when the cap is small.
    roundRect(cr, b, b, w - 2 * b, h - 2 * b, std::max(2.0, r - b));
    fillVertical(cr, cream, cream2, b, h - b);
    const double in = b * 2.2;
    roundRect(cr, in, in, w - 2 * in, h - 2 * in, std::max(2.0, r - in));
    stroke(cr, kWhite, std::max(1.5, b * 0.4), 0.8);
    (void)l;
}

void paintBackground(Canvas& c, const Look& l) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // This one test decides the gradient, the number and kind of scattered shapes, and the
    // strength of the floor band.
    const bool dark = l.base.luma() < 0.35;
    cairo_rectangle(cr, 0, 0, w, h);
    if (dark)
        fillVertical(cr, l.base.darker(0.35), l.base.lighter(0.15), 0, h);
    else
        fillVertical(cr, l.base.lighter(0.6), l.base.lighter(0.12), 0, h);
    // The seed comes from the name, so a background keeps its layout while different names get
    // different ones. The shapes share one sequence, so adding or removing a random call changes
    // the ones after it.
    Rand rnd(hashName(l.name));
    const int n = dark ? 60 : 14;
    for (int i = 0; i < n; ++i) {
        // Stars on dark grounds stay in the upper three quarters, above the floor band that starts
        // at 0.78 of the height. Pale discs may lie anywhere.
        const double x = rnd.range(0, w), y = rnd.range(0, h * (dark ? 0.75 : 1.0));
        if (dark) {
            star(cr, x, y, rnd.range(1.5, 4.0), 1.2, 4);
            fill(cr, Rgb::hex(0xfff9c4), rnd.range(0.5, 0.95));
        } else {
            const double r = rnd.range(std::min(w, h) * 0.05, std::min(w, h) * 0.2);
            circle(cr, x, y, r);
            fill(cr, kWhite, rnd.range(0.08, 0.18));
        }
    }
    // A soft floor band keeps the lower part calmer.
    cairo_rectangle(cr, 0, h * 0.78, w, h * 0.22);
    fillVertical(cr, l.base, l.base.darker(0.08), h * 0.78, h, dark ? 0.25 : 0.18);
}

// ---------------------------------------------------------------- badges

double drawBadgeDisc(cairo_t* cr, double cx, double cy, double r, const Rgb& color, const Rgb& inner) {
    // Stacks three discs, so their uncovered edges form the rims. For r = 50 the dark rim runs
    // from 50 to 45.5, the white one from 45.5 to 40, and the colour fills the rest. The inner
    // radius is returned so that callers can fit their content to it.
    circle(cr, cx, cy, r);
    fill(cr, color.darker(0.28));
    circle(cr, cx, cy, r * 0.91);
    fill(cr, kWhite);
    const double ri = r * 0.8;
    circle(cr, cx, cy, ri);
    // The light's centre sits up and to the left, about 0.46 ri from the middle. The far edge is
    // thus 1.46 ri away, and a gradient radius of 1.5 ri still covers it.
    fillRadial(cr, cx - ri * 0.3, cy - ri * 0.35, ri * 1.5, inner.lighter(0.3), inner);
    return ri;
}

void drawBadgeRibbon(Canvas& c, double cx, double cy, double r, const Rgb& color, const std::string& label) {
    // On a disc this small the ribbon is left out altogether, so callers need not check the size
    // themselves.
    if (label.empty() || r < 24) return;
    cairo_t* cr = c.cr();
    // For r = 50 the ribbon is 95 wide and 23 high and runs from 20 to 43 below the centre. Its
    // ends pass the disc's edge but stay within the square around it. The minimum height of 12
    // takes effect for radii below about 26.
    const double rw = r * 1.9, rh = std::max(12.0, r * 0.46);
    const double ry = cy + r * 0.4;
    roundRect(cr, cx - rw / 2, ry, rw, rh, rh * 0.35);
    fillPreserve(cr, color.darker(0.12));
    stroke(cr, kWhite, std::max(1.5, r * 0.05));
    c.text(label, cx, ry + rh / 2, rw - rh * 0.4, rh * 0.92, rh * 0.62, kWhite, std::max(1.0, rh * 0.07),
           color.darker(0.55));
}

void paintBadge(Canvas& c, const Look& l) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), s = minSide(c);
    const double cx = w / 2, cy = h / 2, r = s / 2 - 1;
    const double ri = drawBadgeDisc(cr, cx, cy, r, l.base, l.base);
    gloss(cr, cx - ri, cy - ri, ri * 2, ri * 2, 0.35);
    // Content is chosen in order: a glyph, then the given label, then a caption made from the
    // name. A star fills the disc when there is no text or when the text call reports failure.
    if (l.glyph != Glyph::None) {
        glyphWithDrop(cr, l.glyph, cx, cy, ri * 1.25, kWhite, l.base.darker(0.6));
        return;
    }
    std::string label = l.label.empty() ? captionFrom(l.name) : l.label;
    if (!label.empty() &&
        c.text(label, cx, cy, ri * 1.7, ri * 1.2, ri * 0.5, kWhite, std::max(1.0, ri * 0.06), l.base.darker(0.55)))
        return;
    glyphWithDrop(cr, Glyph::Star, cx, cy, ri * 1.2, kWhite, l.base.darker(0.6));
}

void paintFlag(Canvas& c, const Look& l) {
    cairo_t* cr = c.cr();
    const double s = minSide(c), cx = c.width() / 2.0, cy = c.height() / 2.0, r = s / 2 - 0.5;
    circle(cr, cx, cy, r);
    fill(cr, kWhite);
    circle(cr, cx, cy, r * 0.84);
    fillVertical(cr, l.base.lighter(0.2), l.base, cy - r, cy + r);
    // A Look without a glyph is fine here: drawGlyph then draws nothing and the plain disc
    // remains.
    drawGlyph(cr, l.glyph, cx, cy, r * 1.5, kWhite);
}

// ---------------------------------------------------------------- coins, stars, medals

static void coinAt(cairo_t* cr, double cx, double cy, double r) {
    circle(cr, cx, cy, r);
    fill(cr, kGoldDark);
    // The face is smaller and shifted up by 4 percent, so the dark edge looks thicker below. For r
    // = 50 it shows 2 pixels at the top and 6 at the bottom.
    circle(cr, cx, cy - r * 0.04, r * 0.92);
    fillVertical(cr, Rgb::hex(0xffe082), kGold, cy - r, cy + r);
    circle(cr, cx, cy - r * 0.04, r * 0.7);
    stroke(cr, kGoldDark, std::max(1.0, r * 0.08), 0.8);
    star(cr, cx, cy - r * 0.02, r * 0.42, r * 0.19);
    fill(cr, kGoldDark, 0.9);
    gloss(cr, cx - r, cy - r, r * 2, r * 2, 0.45);
}

void paintCoin(Canvas& c, const Look&) {
    const double s = minSide(c);
    // The spare pixel keeps the smoothed edge of the circle inside the canvas.
    coinAt(c.cr(), c.width() / 2.0, c.height() / 2.0, s / 2 - 1);
}

void paintCoins(Canvas& c, const Look&) {
    cairo_t* cr = c.cr();
    const double s = minSide(c), cx = c.width() / 2.0, cy = c.height() / 2.0;
    // At this radius the group fits the square: the lower coins reach 1.75 r, or 0.455 s, to each
    // side. The upper coin is drawn last so that it overlaps both.
    const double r = s * 0.26;
    coinAt(cr, cx - r * 0.75, cy + r * 0.55, r);
    coinAt(cr, cx + r * 0.75, cy + r * 0.55, r);
    coinAt(cr, cx, cy - r * 0.5, r);
    star(cr, cx + r * 1.3, cy - r * 1.2, r * 0.35, r * 0.1, 4);
    fill(cr, kWhite, 0.95);
}

void paintStar(Canvas& c, const Look&) {
    cairo_t* cr = c.cr();
    const double s = minSide(c), cx = c.width() / 2.0, cy = c.height() / 2.0;
    const double lw = std::max(1.5, s * 0.05);
    // The outline is 2 lw wide and half of it lies outside the path, so the radius leaves lw free
    // for it. The fill comes afterwards and hides the inner half.
    const double r = s / 2 - lw;
    star(cr, cx, cy + r * 0.08, r, r * 0.46);
    // Round joins keep the sharp points from growing long spikes, which could be cut off at the
    // canvas edge.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokePreserve(cr, Rgb::hex(0xf08c00), lw * 2);
    fillVertical(cr, Rgb::hex(0xfff176), Rgb::hex(0xffc107), cy - r, cy + r);
    star(cr, cx - r * 0.12, cy - r * 0.05, r * 0.3, r * 0.14);
    fill(cr, kWhite, 0.45);
}

void paintMedal(Canvas& c, const Look& l) {
    cairo_t* cr = c.cr();
    const double s = minSide(c), cx = c.width() / 2.0, top = (c.height() - s) / 2.0;
    // Adding a suffix to the name before the lookup gives the ribbon a colour of its own that
    // stays the same for that name.
    const Rgb rib = colorFor(l.name + "ribbon");
    // Ribbon tails.
    cairo_move_to(cr, cx - s * 0.34, top);
    cairo_line_to(cr, cx - s * 0.12, top);
    cairo_line_to(cr, cx + s * 0.06, top + s * 0.5);
    cairo_line_to(cr, cx - s * 0.14, top + s * 0.5);
    cairo_close_path(cr);
    fill(cr, rib);
    cairo_move_to(cr, cx + s * 0.34, top);
    cairo_line_to(cr, cx + s * 0.12, top);
    cairo_line_to(cr, cx - s * 0.06, top + s * 0.5);
    cairo_line_to(cr, cx + s * 0.14, top + s * 0.5);
    cairo_close_path(cr);
    fill(cr, rib.darker(0.2));
    // The disc.
    const double r = s * 0.31, cy = top + s * 0.64;
    circle(cr, cx, cy, r);
    fill(cr, kGoldDark);
    circle(cr, cx, cy, r * 0.88);
    fillVertical(cr, Rgb::hex(0xffe082), kGold, cy - r, cy + r);
    circle(cr, cx, cy, r * 0.66);
    fill(cr, l.base);
    star(cr, cx, cy + r * 0.04, r * 0.5, r * 0.22);
    fill(cr, kWhite);
    gloss(cr, cx - r, cy - r, 2 * r, 2 * r, 0.4);
}

void paintRing(Canvas& c, const Look& l) {
    cairo_t* cr = c.cr();
    const double s = minSide(c), cx = c.width() / 2.0, cy = c.height() / 2.0, r = s / 2 - 1;
    if (l.variant == "selection") {
        // The ring around a selected piece: a light dashed circle with a soft dark edge.
        const double w = std::max(2.0, s * 0.045);
        const double dash[] = {s * 0.09, s * 0.05};
        // The circle is pulled in by w so that the dark stroke, which reaches 0.9 w outward, stays
        // inside r. For s = 100 that means a radius of 44.5 and an outer edge at about 48.6.
        circle(cr, cx, cy, r - w);
        stroke(cr, kInk, w * 1.8, 0.35);
        cairo_set_dash(cr, dash, 2, 0);
        circle(cr, cx, cy, r - w);
        stroke(cr, kWhite, w);
        // A dash pattern stays on the context until changed, so it is reset to solid for whatever
        // is drawn next.
        cairo_set_dash(cr, nullptr, 0, 0);
        return;
    }
    // With the even-odd rule, two circles in one path fill as a band with an open middle. The rule
    // outlives the fill, so it is set back at the end.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    circle(cr, cx, cy, r);
    circle(cr, cx, cy, r * 0.76);
    fillVertical(cr, l.base.lighter(0.35), l.base.darker(0.05), cy - r, cy + r);
    circle(cr, cx, cy, r - 0.5);
    stroke(cr, l.base.darker(0.3), std::max(1.0, s * 0.02));
    circle(cr, cx, cy, r * 0.76);
    stroke(cr, l.base.darker(0.3), std::max(1.0, s * 0.02));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void paintRays(Canvas& c, const Look&) {
    cairo_t* cr = c.cr();
    const double s = minSide(c), cx = c.width() / 2.0, cy = c.height() / 2.0, r = s / 2;
    const int n = 12;
    for (int i = 0; i < n; ++i) {
        // Rays start every 30 degrees and are 13.5 degrees wide, which leaves gaps of 16.5. The
        // factor 0.9 makes the rays narrower than the gaps.
        const double a0 = i * 2 * M_PI / n, a1 = a0 + M_PI / n * 0.9;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_close_path(cr);
    }
    // The wedges share one path, so a single gradient fades them all from the centre to full
    // transparency at the rim.
    fillRadial(cr, cx, cy, r, Rgb::hex(0xfffde7), Rgb::hex(0xffe082), 0.95, 0.0);
    circle(cr, cx, cy, r * 0.45);
    fillRadial(cr, cx, cy, r * 0.45, kWhite, Rgb::hex(0xfff59d), 0.9, 0.0);
}

// ---------------------------------------------------------------- bubbles and guide marks

void paintBubble(Canvas& c, const Look& l) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), m = minSide(c);
    const double b = std::max(2.0, m * 0.03);
    // The body takes the upper four fifths and leaves the rest for the tail, whose tip reaches h -
    // b.
    const double bodyH = h * 0.8 - b;
    const double r = std::min(bodyH * 0.3, w * 0.2);
    Rgb paper = kWhite;
    if (l.index == 2) paper = Rgb::hex(0xfff8dc);
    if (l.index == 4) paper = Rgb::hex(0xe3f2fd);
    auto shape = [&] {
        roundRect(cr, b, b, w - 2 * b, bodyH, r);
        cairo_new_sub_path(cr);
        // The tail starts one pixel inside the body, so no gap can show between the two.
        cairo_move_to(cr, w * 0.2, b + bodyH - 1);
        cairo_line_to(cr, w * 0.14, h - b);
        cairo_line_to(cr, w * 0.4, b + bodyH - 1);
        cairo_close_path(cr);
    };
    shape();
    // The outline comes first at double width. The paper then covers its inner half and also the
    // line between body and tail, so the bubble reads as one shape.
    stroke(cr, Rgb::hex(0x90a4ae), b * 2);
    shape();
    fill(cr, paper);
}

void paintArrow(Canvas& c, const Look&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), b = std::max(2.0, std::min(w, h) * 0.05);
    // The outline points down: a shaft in the upper half, then a head from mid-height to the tip.
    // It is built three times because the stroke and fill helpers use up the path.
    auto shape = [&] {
        cairo_move_to(cr, w * 0.32, b * 1.2);
        cairo_line_to(cr, w * 0.68, b * 1.2);
        cairo_line_to(cr, w * 0.68, h * 0.5);
        cairo_line_to(cr, w - b * 1.2, h * 0.5);
        cairo_line_to(cr, w * 0.5, h - b * 1.2);
        cairo_line_to(cr, b * 1.2, h * 0.5);
        cairo_line_to(cr, w * 0.32, h * 0.5);
        cairo_close_path(cr);
    };
    shape();
    // The wide white stroke goes under the fill, so its outer half alone remains as a halo. The
    // thin orange line is drawn last, on top of the edge.
    stroke(cr, kWhite, b * 2.2);
    shape();
    fillVertical(cr, Rgb::hex(0xffca28), Rgb::hex(0xff7043), 0, h);
    shape();
    stroke(cr, Rgb::hex(0xe65100), std::max(1.0, b * 0.35), 0.6);
}

void paintHand(Canvas& c, const Look&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), b = std::max(2.0, std::min(w, h) * 0.035);
    auto shape = [&] {
        roundRect(cr, w * 0.32, h * 0.04, w * 0.2, h * 0.6, w * 0.1);     // index finger
        roundRect(cr, w * 0.22, h * 0.42, w * 0.62, h * 0.42, w * 0.16);  // palm
        circle(cr, w * 0.6, h * 0.46, w * 0.1);
        circle(cr, w * 0.76, h * 0.5, w * 0.09);
        ellipse(cr, w * 0.2, h * 0.6, w * 0.1, h * 0.11);  // thumb
    };
    shape();
    // The parts overlap, so this stroke also leaves lines inside the hand. The fill that follows
    // covers them, and one outline around the whole hand is left. Swapping the two steps would
    // show each part separately.
    stroke(cr, kInk, b * 2);
    shape();
    fill(cr, Rgb::hex(0xfff3e0));
    // The cuff is drawn after the hand to cover the palm's lower edge: the palm ends at 0.84 of
    // the height and the cuff begins at 0.82.
    roundRect(cr, w * 0.26, h * 0.82, w * 0.54, h * 0.15, w * 0.05);  // cuff
    fillPreserve(cr, Rgb::hex(0x42a5f5));
    stroke(cr, kInk, b);
    line(cr, w * 0.45, h * 0.5, w * 0.45, h * 0.62, kInk, b * 0.6, 0.5);
}

void paintClickRing(Canvas& c, const Look&) {
    cairo_t* cr = c.cr();
    const double s = minSide(c), cx = c.width() / 2.0, cy = c.height() / 2.0, r = s / 2;
    const Rgb warm = Rgb::hex(0xffb300);
    // Each of the two rings is a wide warm stroke with a white one of half the width on top, so
    // the warm colour shows on both sides. The outer ring ends at 0.485 s, just inside the canvas.
    circle(cr, cx, cy, r * 0.9);
    stroke(cr, warm, s * 0.07, 0.35);
    circle(cr, cx, cy, r * 0.9);
    stroke(cr, kWhite, s * 0.035, 0.7);
    circle(cr, cx, cy, r * 0.6);
    stroke(cr, warm, s * 0.08, 0.55);
    circle(cr, cx, cy, r * 0.6);
    stroke(cr, kWhite, s * 0.04, 0.9);
    circle(cr, cx, cy, r * 0.28);
    fillRadial(cr, cx, cy, r * 0.28, kWhite, Rgb::hex(0xffe082), 1, 0.85);
}

// ---------------------------------------------------------------- small shapes

void paintDot(Canvas& c, const Look&) {
    const double s = minSide(c), cx = c.width() / 2.0, cy = c.height() / 2.0, r = s / 2;
    cairo_t* cr = c.cr();
    circle(cr, cx, cy, r);
    // The gradient has three stops, and its last one is fully transparent so that the dot melts
    // away without a hard rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.98, 0.88, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.45, 1, 0.8, 0.25, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.6, 0.1, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern after cairo_set_source, so the one from
    // the create call must be released here or it would leak.
    cairo_pattern_destroy(p);
}

void paintShadow(Canvas& c, const Look&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // Scaling turns the unit circle into an ellipse that fills the canvas. The gradient is set
    // under the same scale, so it stretches too and fades out exactly at the ellipse's edge.
    cairo_scale(cr, w / 2, h / 2);
    circle(cr, 0, 0, 1);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.42);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 0, 0, 0, 0.3);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void paintBar(Canvas& c, const Look& l) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), r = std::min(h, w) / 2;
    roundRect(cr, 0, 0, w, h, r);
    fillVertical(cr, l.base.lighter(0.3), l.base.darker(0.12), 0, h);
    cairo_save(cr);
    // The same outline serves as a clip, so the slanted stripes and the highlight cannot spill
    // past the rounded ends.
    roundRect(cr, 0, 0, w, h, r);
    cairo_clip(cr);
    // Stripes lean right by 0.6 h, so the loop starts left of the bar to cover its first part. For
    // h = 20 they are 10 wide and repeat every 24. The step comes from h, so h must be above zero
    // for the loop to end.
    for (double x = -h; x < w + h; x += h * 1.2) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + h * 0.5, h);
        cairo_line_to(cr, x + h * 1.1, 0);
        cairo_line_to(cr, x + h * 0.6, 0);
        cairo_close_path(cr);
    }
    fill(cr, kWhite, 0.14);
    roundRect(cr, r * 0.5, h * 0.12, w - r, h * 0.3, h * 0.15);
    fill(cr, kWhite, 0.35);
    cairo_restore(cr);
}

void paintCandle(Canvas& c, const Look&) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), r = std::min(w, h) * 0.3;
    const double b = std::max(1.5, std::min(w, h) * 0.06);
    roundRect(cr, b / 2, b / 2, w - b, h - b, r);
    fillVertical(cr, Rgb::hex(0xfffaf0), Rgb::hex(0xffe0b2), 0, h);
    cairo_save(cr);
    roundRect(cr, b / 2, b / 2, w - b, h - b, r);
    cairo_clip(cr);
    for (double x = -h; x < w + h; x += h * 1.4) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + h * 0.45, h);
        cairo_line_to(cr, x + h * 1.0, 0);
        cairo_line_to(cr, x + h * 0.55, 0);
        cairo_close_path(cr);
    }
    fill(cr, Rgb::hex(0xef5350), 0.55);
    cairo_restore(cr);
    // The outline waits until the clip is gone, because the clip would cut off its outer half. It
    // also covers the cut ends of the stripes.
    roundRect(cr, b / 2, b / 2, w - b, h - b, r);
    stroke(cr, Rgb::hex(0xd39a5a), b);
}

void paintGift(Canvas& c, const Look& l) {
    cairo_t* cr = c.cr();
    // The picture is laid out in a centred square, so a canvas that is not square leaves empty
    // margins.
    const double s = minSide(c), x0 = (c.width() - s) / 2.0, y0 = (c.height() - s) / 2.0;
    const Rgb box = l.base, ribbon = Rgb::hex(0xffd54f);
    const double lw = std::max(1.5, s * 0.03);
    // Bow loops.
    ellipse(cr, x0 + s * 0.36, y0 + s * 0.22, s * 0.14, s * 0.09);
    ellipse(cr, x0 + s * 0.64, y0 + s * 0.22, s * 0.14, s * 0.09);
    fillPreserve(cr, ribbon);
    stroke(cr, ribbon.darker(0.35), lw);
    roundRect(cr, x0 + s * 0.14, y0 + s * 0.44, s * 0.72, s * 0.5, s * 0.05);
    fillPreserve(cr, box);
    stroke(cr, box.darker(0.35), lw);
    roundRect(cr, x0 + s * 0.08, y0 + s * 0.3, s * 0.84, s * 0.17, s * 0.05);
    fillPreserve(cr, box.lighter(0.15));
    stroke(cr, box.darker(0.35), lw);
    // The band runs from the lid's top at 0.3 to the box's bottom at 0.94, so it must come after
    // both. The knot follows and covers the place where band and bow meet.
    cairo_rectangle(cr, x0 + s * 0.43, y0 + s * 0.3, s * 0.14, s * 0.64);
    fillPreserve(cr, ribbon);
    stroke(cr, ribbon.darker(0.35), lw * 0.8);
    circle(cr, x0 + s * 0.5, y0 + s * 0.25, s * 0.07);
    fillPreserve(cr, ribbon.darker(0.05));
    stroke(cr, ribbon.darker(0.35), lw);
}

void paintDigits(Canvas& c, const Look& l) {
    const double cw = l.cellW, ch = l.cellH;
    for (size_t i = 0; i < l.glyphs.size(); ++i) {
        const std::string g(1, l.glyphs[i]);
        // A blank leaves its cell empty but still counts, so the later characters keep their
        // places.
        if (g == " ") continue;
        // Characters are centred in equal cells: with cells 30 wide, the third one sits at x = 75.
        // One byte makes one character here, so the glyph list must hold single-byte characters.
        c.text(g, cw * (static_cast<double>(i) + 0.5), ch / 2, cw, ch, ch * 0.9, kWhite, std::max(1.0, ch * 0.07),
               kInk);
    }
}

void paintObject(Canvas& c, const Look& l) {
    c.markLabelledBox();
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), m = minSide(c);
    const double pad = std::max(1.0, m * 0.05), r = m * 0.22;
    // Tinted objects are drawn in neutral greys instead of the base colour, and they also get no
    // label further down.
    const Rgb base = l.tinted ? Rgb{0.95, 0.95, 0.95} : l.base;
    roundRect(cr, pad, pad, w - 2 * pad, h - 2 * pad, r);
    fillVertical(cr, base.lighter(0.3), base, pad, h - pad);
    roundRect(cr, pad, pad, w - 2 * pad, h - 2 * pad, r);
    stroke(cr, l.tinted ? Rgb{0.7, 0.7, 0.7} : base.darker(0.3), std::max(1.0, m * 0.04));
    gloss(cr, pad, pad, w - 2 * pad, h - 2 * pad, 0.3);
    // Boxes below 40 by 24 stay blank. The label's size follows the height but stops at 28, so
    // large boxes do not get huge text.
    if (w >= 40 && h >= 24 && !l.tinted) {
        const std::string label = l.label.empty() ? captionFrom(l.name) : l.label;
        c.text(label, w / 2, h / 2, w - 4 * pad, h - 4 * pad, std::min(h * 0.3, 28.0), kWhite, std::max(1.0, m * 0.025),
               base.darker(0.55));
    }
}

void paintParticle(Canvas& c, const Look& l) {
    cairo_t* cr = c.cr();
    const double s = minSide(c), cx = c.width() / 2.0, cy = c.height() / 2.0, r = s / 2;
    if (l.subject == "star") {
        circle(cr, cx, cy, r);
        // A faint glow lies under the star and fades to nothing at the rim. Other subjects get a
        // soft round spot instead.
        fillRadial(cr, cx, cy, r, kWhite, kWhite, 0.45, 0);
        star(cr, cx, cy + r * 0.06, r * 0.9, r * 0.4);
        fill(cr, kWhite);
        return;
    }
    circle(cr, cx, cy, r);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// ---------------------------------------------------------------- dispatch

void paint(Canvas& c, const Look& l) {
    // The first three painters may claim the picture by returning true, which ends the work. They
    // run before the kind is looked at, so their order decides when two could claim the same Look.
    if (paintProgress(c, l)) return;
    if (paintCheckout(c, l)) return;
    if (paintChores(c, l)) return;
    // The canvas state is tested after those three, so it protects just the painters in the switch
    // below.
    if (!c.ok()) return;
    // There is no default case, so a compiler can warn when a new kind is not handled. A kind
    // without a case would leave the canvas as it is.
    switch (l.kind) {
        case Kind::Button: paintButton(c, l); break;
        case Kind::Panel: paintPanel(c, l); break;
        case Kind::Background: paintBackground(c, l); break;
        case Kind::Badge: paintBadge(c, l); break;
        case Kind::Coin: paintCoin(c, l); break;
        case Kind::Coins: paintCoins(c, l); break;
        case Kind::Star: paintStar(c, l); break;
        case Kind::Medal: paintMedal(c, l); break;
        case Kind::Ring: paintRing(c, l); break;
        case Kind::Rays: paintRays(c, l); break;
        case Kind::Bubble: paintBubble(c, l); break;
        case Kind::Arrow: paintArrow(c, l); break;
        case Kind::Hand: paintHand(c, l); break;
        case Kind::ClickRing: paintClickRing(c, l); break;
        case Kind::Flag: paintFlag(c, l); break;
        case Kind::Dot: paintDot(c, l); break;
        case Kind::Shadow: paintShadow(c, l); break;
        case Kind::Bar: paintBar(c, l); break;
        case Kind::Candle: paintCandle(c, l); break;
        case Kind::Gift: paintGift(c, l); break;
        case Kind::Digits: paintDigits(c, l); break;
        case Kind::Pizza: paintPizza(c, l); break;
        case Kind::Ingredient: paintIngredient(c, l); break;
        case Kind::Box: paintBox(c, l); break;
        case Kind::Tool: paintTool(c, l); break;
        case Kind::Tile: paintTile(c, l); break;
        case Kind::Body: paintBody(c, l); break;
        case Kind::Face: paintFace(c, l); break;
        case Kind::Clothing: paintClothing(c, l); break;
        case Kind::Furniture: paintFurniture(c, l); break;
        case Kind::Kitchen: paintKitchen(c, l); break;
        case Kind::Prep: paintPrep(c, l); break;
        case Kind::Cook: paintCook(c, l); break;
        case Kind::Serving: paintServing(c, l); break;
        case Kind::Particle: paintParticle(c, l); break;
        case Kind::White:
            // A skeleton's tinted primitive: a disc or a full square.
            cairo_set_source_rgba(c.cr(), 1, 1, 1, 1);
            // The disc's radii are half the canvas sides, so it touches all four edges and becomes
            // an ellipse on a canvas that is not square.
            if (l.subject == "disc") {
                ellipse(c.cr(), c.width() / 2.0, c.height() / 2.0, c.width() / 2.0, c.height() / 2.0);
                cairo_fill(c.cr());
            } else {
                cairo_paint(c.cr());
            }
            break;
        case Kind::MiniGame: paintMiniGame(c, l); break;
        case Kind::Sky: paintSky(c, l); break;
        case Kind::Road: paintRoad(c, l); break;
        case Kind::Object: paintObject(c, l); break;
    }
}

}  // namespace artgen
