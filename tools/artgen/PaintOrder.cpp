// What a customer wants: the pictures inside the order bubble (a pizza, a
// pizza with a medal card, a pizza to deliver) and one picture per recipe, a
// pizza with that recipe's own toppings.
#include <cairo.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "artgen/Paint.h"

namespace artgen {
namespace {

// "imgs/pizza/recipe_3-ham-mushroom-oregano-tomato_sauce.png": the foods after the first '-'.
std::vector<std::string> foodsOf(const std::string& path) {
    std::vector<std::string> foods;
    const size_t slash = path.find_last_of('/'), dot = path.find_last_of('.');
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1,
                                         dot == std::string::npos ? std::string::npos : dot - (slash + 1));
    const size_t dash = name.find('-');
    if (dash == std::string::npos) return foods;
    std::stringstream s(name.substr(dash + 1));
    std::string f;
    while (std::getline(s, f, '-'))
        if (!f.empty()) foods.push_back(f);
    return foods;
}

bool isSauce(const std::string& f) { return f.find("sauce") != std::string::npos || f == "pesto"; }
bool isHerb(const std::string& f) { return f == "basil" || f == "oregano" || f == "parsley"; }

Rgb sauceColour(const std::string& f) {
    if (f == "cream_sauce") return Rgb::hex(0xfff3e0);
    if (f == "bbq_sauce") return Rgb::hex(0x8d3b1f);
    if (f == "pesto") return Rgb::hex(0x689f38);
    return Rgb::hex(0xe53935);
}

// A plain pizza base: crust, the recipe's sauce, melted cheese.
void base(cairo_t* cr, double cx, double cy, double r, const Rgb& sauce) {
    const double t = std::max(1.2, r * 0.04);
    const Rgb crust = Rgb::hex(0xe8b66b);
    circle(cr, cx, cy, r);
    fillPreserve(cr, crust);
    stroke(cr, crust.darker(0.35), t);
    circle(cr, cx, cy, r * 0.85);
    fill(cr, sauce);
    const int n = 20;
    for (int i = 0; i <= n; ++i) {
        const double a = i * 2 * M_PI / n, rr = r * (0.7 + 0.07 * ((i * 5) % 3) / 2.0);
        if (i == 0)
            cairo_move_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
        else
            cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    cairo_close_path(cr);
    fill(cr, Rgb::hex(0xffe082), 0.9);
}

// Toppings spread evenly: each kind on its own ring of places, so two recipes
// with different foods are told apart at a glance.
void toppings(Canvas& c, const std::vector<std::string>& foods, double cx, double cy, double r, uint32_t seed) {
    std::vector<std::string> solid, herbs;
    for (const std::string& f : foods) {
        if (isSauce(f) || f == "cheese") continue;
        (isHerb(f) ? herbs : solid).push_back(f);
    }
    const int kinds = static_cast<int>(solid.size());
    const int perKind = kinds <= 1 ? 6 : kinds == 2 ? 4 : 3;
    const double piece = r * (kinds <= 2 ? 0.36 : 0.3);
    for (int k = 0; k < kinds; ++k)
        for (int i = 0; i < perKind; ++i) {
            const double a = (i + k / static_cast<double>(std::max(1, kinds))) * 2 * M_PI / perKind + 0.4;
            const double d = r * (i % 2 ? 0.5 : 0.26 + 0.06 * k);
            drawFood(c, solid[static_cast<size_t>(k)], "piece", cx + std::cos(a) * d - piece / 2,
                     cy + std::sin(a) * d - piece / 2, piece, piece, seed + static_cast<uint32_t>(k * 31 + i));
        }
    // Herbs as small green flakes over everything.
    for (const std::string& h : herbs) {
        Rand rnd(seed ^ hashName(h));
        for (int i = 0; i < 9; ++i) {
            const double a = rnd.range(0, 2 * M_PI), d = rnd.range(0.1, 0.68) * r;
            ellipse(c.cr(), cx + std::cos(a) * d, cy + std::sin(a) * d, r * 0.07, r * 0.04);
            fill(c.cr(), h == "oregano" ? Rgb::hex(0x7c9a3a) : Rgb::hex(0x2e7d32));
        }
    }
}

}  // namespace

void paintRecipe(Canvas& c, const Look& l) {
    const std::vector<std::string> foods = foodsOf(l.name);
    Rgb sauce = sauceColour("tomato_sauce");
    for (const std::string& f : foods)
        if (isSauce(f)) sauce = sauceColour(f);
    const double s = std::min(c.width(), c.height());
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = s / 2 - 1;
    base(c.cr(), cx, cy, r, sauce);
    toppings(c, foods, cx, cy, r, hashName(l.name));
}

void paintOrder(Canvas& c, const Look& l) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), s = std::min(w, h);
    if (l.variant == "delivery") {
        // A pizza box on its way: the box with motion lines behind it.
        const double bw = s * 0.7, bh = s * 0.5, x = (w - bw) / 2 + s * 0.08, y = (h - bh) / 2;
        drawBox(cr, "box", "closed", Rgb::hex(0xd7a15f), x, y, bw, bh);
        for (int i = 0; i < 3; ++i) {
            const double ly = y + bh * (0.25 + 0.25 * i);
            cairo_move_to(cr, x - s * 0.08, ly);
            cairo_line_to(cr, x - s * (0.2 + 0.05 * (i % 2)), ly);
            stroke(cr, Rgb::hex(0x90a4ae), std::max(1.5, s * 0.04));
        }
        return;
    }
    const double r = s * (l.variant == "medal" ? 0.4 : 0.46);
    drawPizza(cr, w / 2 - (l.variant == "medal" ? s * 0.06 : 0), h / 2, r, false, hashName(l.name));
    if (l.variant == "medal") {
        // The medal card the customer brings, tucked in at the corner.
        const double m = s * 0.42, mx = w - m - 1, my = h - m - 1;
        Canvas medal(static_cast<int>(m), static_cast<int>(m));
        if (medal.ok()) {
            Look ml;
            ml.name = l.name + "_card";
            paintMedal(medal, ml);
            cairo_set_source_surface(cr, medal.surface(), mx, my);
            cairo_paint(cr);
        }
    }
}

}  // namespace artgen
