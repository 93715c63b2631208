// Pictures of the progression screens that the generic kinds would draw
// wrongly: the medal list's page dots and card frames, the game's logo, the
// coins of the login reward, the well-done title and the dressing-up stage.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "artgen/Paint.h"

namespace artgen {

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void pageDot(Canvas& c, bool current) {
    cairo_t* cr = c.cr();
    const double r = std::min(c.width(), c.height()) / 2.0 - 1;
    circle(cr, c.width() / 2.0, c.height() / 2.0, r);
    fillPreserve(cr, current ? Rgb::hex(0xff8f00) : Rgb::hex(0xbdbdbd));
    stroke(cr, Rgb::hex(0xffffff), std::max(1.0, r * 0.2));
}

void cardFrame(Canvas& c, bool selected) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), line = selected ? 8 : 5, r = std::min(w, h) * 0.18;
    roundRect(cr, line / 2, line / 2, w - line, h - line, r);
    fillPreserve(cr, selected ? Rgb::hex(0xfff3c4) : Rgb::hex(0xfffaf0));
    stroke(cr, selected ? Rgb::hex(0xffa000) : Rgb::hex(0xd7b48a), line);
}

void logo(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), r = std::min(w, h) * 0.42;
    drawPizza(cr, w / 2, h * 0.58, r, false, 7);
    roundRect(cr, w * 0.04, h * 0.62, w * 0.92, h * 0.3, h * 0.1);
    fill(cr, Rgb::hex(0xe53935));
    c.text("Pizzeria", w / 2, h * 0.77, w * 0.86, h * 0.26, h * 0.2, Rgb::hex(0xffffff), 1.5, Rgb::hex(0x7f1d1d));
}

void titleBanner(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundRect(cr, 4, h * 0.12, w - 8, h * 0.76, h * 0.3);
    fillPreserve(cr, Rgb::hex(0xff7043));
    stroke(cr, Rgb::hex(0xffffff), 5);
    c.text("Well done!", w / 2, h / 2, w * 0.86, h * 0.7, h * 0.5, Rgb::hex(0xffffff), 3, Rgb::hex(0xbf360c));
}

// The round wooden stage the dressed-up chef stands on: its top seen from a
// little above, its front edge below.
void stage(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), line = std::max(2.0, h * 0.04);
    const Rgb wood = Rgb::hex(0xc8965a);
    const double cx = w / 2, rx = w / 2 - line, ry = h * 0.3, top = h * 0.34, bottom = h * 0.62;
    // The front: the lower half of the top ellipse dropped to the bottom.
    cairo_save(cr);
    cairo_translate(cr, cx, bottom);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, M_PI);
    cairo_restore(cr);
    cairo_line_to(cr, cx - rx, top);
    cairo_line_to(cr, cx + rx, top);
    cairo_close_path(cr);
    fillVertical(cr, wood.darker(0.15), wood.darker(0.4), top, bottom + ry);
    ellipse(cr, cx, top, rx, ry);
    fillVertical(cr, wood.lighter(0.3), wood.lighter(0.05), top - ry, top + ry);
    ellipse(cr, cx, top, rx, ry);
    stroke(cr, wood.darker(0.5), line);
    ellipse(cr, cx, top, rx * 0.82, ry * 0.7);
    stroke(cr, wood.darker(0.15), line * 0.6, 0.6);
}

}  // namespace

bool paintProgress(Canvas& c, const Look& l) {
    if (!c.ok()) return false;
    const std::string& n = l.name;
    if (endsWith(n, "ui_jiangzhang_xihongshixiao.png"))
        pageDot(c, true);
    else if (endsWith(n, "ui_jiangzhang_xihongshixiao_02.png"))
        pageDot(c, false);
    else if (endsWith(n, "ui_jiangzhang_jiangzhang_kuang_01.png"))
        cardFrame(c, false);
    else if (endsWith(n, "ui_jiangzhang_yuaningjuxing.png"))
        cardFrame(c, true);
    else if (endsWith(n, "imgs/common/ui_game_logo.png"))
        logo(c);
    else if (n == "welldone_title" || endsWith(n, "ui_welldone_title.png"))
        titleBanner(c);
    else if (endsWith(n, "imgs/extra/ui_stage_board.png"))
        stage(c);
    else if (endsWith(n, "ui_button_getcoins_yidui.png"))
        paintCoins(c, l);
    else
        return false;
    return true;
}

}  // namespace artgen
