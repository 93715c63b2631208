#pragma once
// The painters: one per kind of picture. Each fills a whole canvas; shared
// pieces (glyphs, badges, foods, patterns, clothes) can draw into a box.
#include <string>

#include "artgen/Draw.h"
#include "artgen/Look.h"

namespace artgen {

// Paints the look over the whole canvas.
void paint(Canvas& c, const Look& look);

// ---- shared pieces (box = x, y, w, h in canvas pixels)
void drawGlyph(cairo_t* cr, Glyph g, double cx, double cy, double size, const Rgb& color);
// Round badge base (ring, white rim, filled disc); returns the inner radius.
double drawBadgeDisc(cairo_t* cr, double cx, double cy, double r, const Rgb& color, const Rgb& inner);
// A ribbon with a label across the lower part of a badge.
void drawBadgeRibbon(Canvas& c, double cx, double cy, double r, const Rgb& color, const std::string& label);
void drawFood(Canvas& c, const std::string& food, const std::string& form, double x, double y, double w, double h,
              uint32_t seed);
void drawPattern(cairo_t* cr, const std::string& pattern, double w, double h);
void drawClothing(cairo_t* cr, const std::string& cls, const std::string& name, double x, double y, double w, double h);
void drawBox(cairo_t* cr, const std::string& part, const std::string& state, const Rgb& color, double x, double y,
             double w, double h);
void drawPizza(cairo_t* cr, double cx, double cy, double r, bool burnt, uint32_t seed);

// ---- painters by kind (defined across the Paint*.cpp files)
void paintButton(Canvas& c, const Look& l);
void paintPanel(Canvas& c, const Look& l);
void paintBackground(Canvas& c, const Look& l);
void paintBadge(Canvas& c, const Look& l);
void paintCoin(Canvas& c, const Look& l);
void paintCoins(Canvas& c, const Look& l);
void paintStar(Canvas& c, const Look& l);
void paintMedal(Canvas& c, const Look& l);
void paintRing(Canvas& c, const Look& l);
void paintRays(Canvas& c, const Look& l);
void paintBubble(Canvas& c, const Look& l);
void paintArrow(Canvas& c, const Look& l);
void paintHand(Canvas& c, const Look& l);
void paintClickRing(Canvas& c, const Look& l);
void paintFlag(Canvas& c, const Look& l);
void paintDot(Canvas& c, const Look& l);
void paintShadow(Canvas& c, const Look& l);
void paintBar(Canvas& c, const Look& l);
void paintCandle(Canvas& c, const Look& l);
void paintGift(Canvas& c, const Look& l);
void paintDigits(Canvas& c, const Look& l);
void paintObject(Canvas& c, const Look& l);
void paintParticle(Canvas& c, const Look& l);
void paintPizza(Canvas& c, const Look& l);
void paintRecipe(Canvas& c, const Look& l);  // a recipe's pizza with its own toppings
void paintOrder(Canvas& c, const Look& l);
void paintSky(Canvas& c, const Look& l);
void paintPizzaLayer(
    Canvas& c,
    const std::string& name);  // the pizza picture's dough and cheese layers  // moon, sun, star or hills, light, for
                               // the night's tints   // inside the order bubble: plain, medal or delivery
void paintIngredient(Canvas& c, const Look& l);
void paintBox(Canvas& c, const Look& l);
void paintTool(Canvas& c, const Look& l);
void paintTile(Canvas& c, const Look& l);
void paintBody(Canvas& c, const Look& l);
void paintFace(Canvas& c, const Look& l);
void paintClothing(Canvas& c, const Look& l);
void paintFurniture(Canvas& c, const Look& l);
void paintKitchen(Canvas& c, const Look& l);
void paintMiniGame(Canvas& c, const Look& l);
void paintRoad(Canvas& c, const Look& l);  // imgs/express/ (PaintRoad.cpp)
void paintPrep(Canvas& c, const Look& l);
void paintServing(Canvas& c, const Look& l);  // imgs/eat/, the slice masks (PaintServing.cpp)
void paintCook(Canvas& c, const Look& l);  // imgs/oven/, imgs/cook/ (PaintOven.cpp)

// The progression screens' own pictures, chosen by path (PaintProgress.cpp);
// false when the look is not one of them.
bool paintProgress(Canvas& c, const Look& l);
// The checkout's pictures and its register's parts, by path (PaintCheckout.cpp).
bool paintCheckout(Canvas& c, const Look& l);
// The chores' props (washing dishes and the window, clearing tables, the tidy
// belt), by path (PaintChores.cpp).
bool paintChores(Canvas& c, const Look& l);
// The home screen's skeleton parts, by their "home_" region names (PaintHome.cpp).
bool paintHome(Canvas& c, const Look& l);

// A readable caption from a file stem ("tool_whisk" -> "Whisk").
std::string captionFrom(const std::string& path);

}  // namespace artgen
