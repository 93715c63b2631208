#pragma once
// How a picture should look, guessed from its path, the names of the widgets
// that show it and the way they use it.
#include <string>
#include <vector>

#include "artgen/Catalog.h"
#include "artgen/Draw.h"

namespace artgen {

enum class Kind {
    Button,      // rounded button, optional glyph
    Panel,       // cream dialog box
    Background,  // soft full-screen gradient
    Badge,       // round icon with a glyph or a short label
    Coin,
    Coins,  // a small pile of coins (coin rewards)
    Star,
    Medal,
    Ring,       // a thick ring (radial progress)
    Rays,       // turning light behind a reward
    Bubble,     // speech bubble
    Arrow,      // guide arrow pointing down
    Hand,       // guide hand pointing up
    ClickRing,  // guide tap rings
    Flag,       // right / wrong badge
    Dot,        // small warm glowing dot
    Shadow,     // soft dark ellipse
    Bar,        // progress bar fill
    Candle,     // candle body (a bar)
    Gift,
    Digits,  // number atlas
    Pizza,
    Ingredient,  // a food: icon, whole, half, piece ... (subject = food key, variant = form)
    Box,         // pizza box and its strap, tape and bow
    Tool,        // kitchen tool
    Tile,        // seamless wall or floor pattern (subject = pattern)
    Body,        // a body part of a character (subject = part)
    Face,        // a character's face badge
    Clothing,    // avatar clothes (subject = class, label = the item's name)
    Furniture,   // the restaurant's things (subject = table, door, oven, litter ...)
    Kitchen,     // the kitchen's props under imgs/kitchen/ and imgs/selection/ (subject = the stem; not backgrounds)
    Prep,        // the making steps' props under imgs/prep/ (subject = the picture's stem)
    Cook,        // the ovens' and topping desk's props under imgs/oven/ and imgs/cook/ (subject = the stem)
    Serving,     // the eating screen's room and counter (imgs/eat/) and the slice masks (imgs/pizza/mode_N)
    Particle,    // white soft dot (or star) for particles
    White,       // plain white (tinted by the skeleton)
    MiniGame,    // the mini-games' own pictures (subject = the stem; PaintMiniGame.cpp)
    Sky,         // the night's moon, sun, stars and hills (subject), drawn light for tinting
    Road,        // the delivery game's pictures under imgs/express/ (subject = the stem; PaintRoad.cpp)
    Object,      // anything else: a friendly labelled shape
};

enum class Glyph {
    None,
    SoundOn,
    SoundOff,
    Back,
    Home,
    Close,
    Next,
    Camera,
    Tick,
    Play,
    Star,
    Plus,
    Lock,
    Menu,
    Brush,
    Shop,
    Grid,
    Question,
    Exclaim,
    Gamepad,
    Dice
};

struct Look {
    Kind kind = Kind::Object;
    Glyph glyph = Glyph::None;
    std::string subject;
    std::string variant;
    std::string label;  // drawn text, may be empty
    std::string name;   // the picture's stem, for hashing
    Rgb base{0.95, 0.6, 0.3};
    bool icon = false;      // drawn as a round badge holding the subject
    bool pressed = false;   // button pressed state: darker
    bool disabled = false;  // button disabled state: grey
    bool tinted = false;    // the user tints it: draw it light
    int index = 0;          // the number in the name (medal, role, bubble)
    float cap[4] = {0, 0, 0, 0};
    std::string glyphs;  // number atlas glyphs
    int cellW = 0, cellH = 0;
};

Look classify(const PictureWant& want);
// The size to draw at: the largest use, else a default by kind.
void chooseSize(const PictureWant& want, const Look& look, int& w, int& h);
const char* kindName(Kind k);

// The mini-games' pictures by stem (PaintMiniGame.cpp): claims the look, and
// gives a default size when nothing names one.
bool miniGameLook(const std::string& stem, Look& look);
bool miniGameSize(const Look& look, int& w, int& h);
// The boxing step's pictures (PaintBox.cpp): their size by part and state.
bool boxingSize(const Look& look, int& w, int& h);
// The delivery game's pictures (PaintRoad.cpp), the same way, by folder.
bool roadLook(const std::string& dir, const std::string& stem, Look& look);
bool roadSize(const Look& look, int& w, int& h);

// A friendly colour for a name (bright, never muddy).
Rgb colorFor(const std::string& name);
// A colour word in a name ("red", "blue" ...), or false.
bool colorWord(const std::string& lowerName, Rgb& out);

}  // namespace artgen
