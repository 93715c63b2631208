/*
 * Decides from names and usage what a wanted picture should show and how large it should be.
 * classify gathers the folder, file stem and widget names into Names, then runs an ordered chain
 * of tests and returns the Look of the first that matches, so narrow rules must stay ahead of
 * broad ones. chooseSize works on that finished Look: it takes the largest suitable use and falls
 * back to a default for the kind. Colours without a rule of their own come from a hash of the
 * name, so they stay the same from run to run.
 */
#include "artgen/Look.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "artgen/Scan.h"

namespace artgen {

namespace {

std::string lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Words of a name: split at '_', '-', '.', '/', spaces, digits and lower-to-upper steps.
std::vector<std::string> words(const std::string& s) {
    // For example "btnStart_02-OK" gives "btn", "start" and "ok". Digits only separate, so they
    // never show up in a word.
    std::vector<std::string> out;
    std::string cur;
    // Stores the collected word and starts a new one. Separators in a row call it with nothing
    // collected, which adds nothing.
    auto flush = [&] {
        if (!cur.empty()) out.push_back(lower(cur));
        cur.clear();
    };
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (!std::isalpha(c)) {
            flush();
            continue;
        }
        // The step needs the original capitals: "btnStart" splits, but its lowered form stays one
        // word. A run of capitals does not split either, so "HTMLPage" becomes "htmlpage".
        if (std::isupper(c) && i > 0 && std::islower(static_cast<unsigned char>(s[i - 1]))) flush();
        cur += static_cast<char>(c);
    }
    flush();
    return out;
}

// Offers two strengths of match. has() finds text anywhere, even inside a longer word; token()
// needs a whole word, so "backdrop" has "back" but is not the token "back". Short or common words
// are therefore asked for as tokens.
struct Names {
    std::string all;  // lower: folder, stem and widget names, space separated
    std::vector<std::string> tokens;
    bool has(const char* sub) const { return all.find(sub) != std::string::npos; }
    bool token(const char* t) const { return std::find(tokens.begin(), tokens.end(), t) != tokens.end(); }
};

// Returns the last run of digits: "star2_15" gives 15 and "a3b" gives 3. Without digits the result
// is 0, the same as for a name that ends in 0.
int lastNumber(const std::string& s) {
    int n = 0, cur = 0;
    bool in = false;
    for (char c : s) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            // The cap keeps long digit runs from overflowing: the largest value computed before
            // the cut is 1000009, which fits an int.
            cur = std::min(100000, cur * 10 + (c - '0'));
            in = true;
        } else if (in) {
            n = cur;
            cur = 0;
            in = false;
        }
    }
    // A run that reaches the end of the string has not been stored in n yet, so cur is returned
    // for it.
    return in ? cur : n;
}

// The first match wins, so the order settles names with several meanings. The tests see the folder
// and widget names as well as the file's own.
Glyph glyphFor(const Names& n) {
    if (n.has("soundoff") || n.has("sound_off") || n.has("musicoff") || n.has("music_off") || n.has("mute"))
        return Glyph::SoundOff;
    // Must follow the test for the off state, because "soundoff" contains "sound" too and would
    // get the wrong glyph.
    if (n.has("sound") || n.has("music") || n.has("yinyue") || n.has("shengyin")) return Glyph::SoundOn;
    if (n.token("back") || n.token("return") || n.has("fanhui") || n.token("prev") || n.token("leave"))
        return Glyph::Back;
    if (n.token("home") || n.has("zhuye")) return Glyph::Home;
    if (n.token("close") || n.has("guanbi") || n.token("cancel") || n.token("no") || n.token("x")) return Glyph::Close;
    if (n.token("next") || n.token("go") || n.token("forward") || n.token("start") || n.token("right"))
        return Glyph::Next;
    if (n.token("capture") || n.token("camera") || n.token("photo") || n.has("paizhao") || n.token("snap"))
        return Glyph::Camera;
    if (n.token("confirm") || n.token("ok") || n.token("yes") || n.token("sure") || n.token("done") || n.token("tick"))
        return Glyph::Tick;
    // Stands ahead of the play and grid tests. "more_game" therefore stops here, while
    // "more_games" has the token "games", fails this test and goes on to the grid.
    if (n.token("minigame") || n.token("gamepad") || n.token("joystick") || n.token("game")) return Glyph::Gamepad;
    if (n.token("video") || n.token("play")) return Glyph::Play;
    if (n.token("rate") || n.token("star")) return Glyph::Star;
    if (n.token("add") || n.token("plus") || n.token("buy")) return Glyph::Plus;
    if (n.token("lock") || n.token("parent") || n.token("parents")) return Glyph::Lock;
    if (n.token("open") || n.token("menu")) return Glyph::Menu;
    if (n.token("decorate") || n.token("paint") || n.token("brush")) return Glyph::Brush;
    if (n.token("hall") || n.token("shop") || n.token("restaurant") || n.token("store")) return Glyph::Shop;
    if (n.token("more") || n.token("games") || n.token("moregame")) return Glyph::Grid;
    if (n.token("help") || n.token("question")) return Glyph::Question;
    if (n.token("random") || n.token("dice") || n.token("shuffle")) return Glyph::Dice;
    return Glyph::None;
}

// The name matters only for glyphs without a fixed colour, Glyph::None among them; these get the
// hashed colour of the name.
Rgb glyphColor(Glyph g, const std::string& name) {
    switch (g) {
        case Glyph::Tick: return Rgb::hex(0x5cb85c);
        case Glyph::Close: return Rgb::hex(0xef5350);
        case Glyph::Back: return Rgb::hex(0x42a5f5);
        case Glyph::Next: return Rgb::hex(0xff9800);
        case Glyph::Home: return Rgb::hex(0xab47bc);
        case Glyph::SoundOn: return Rgb::hex(0xffa726);
        case Glyph::SoundOff: return Rgb::hex(0x9e9e9e);
        case Glyph::Camera: return Rgb::hex(0x26a69a);
        case Glyph::Play: return Rgb::hex(0xff7043);
        case Glyph::Star: return Rgb::hex(0xffb300);
        case Glyph::Lock: return Rgb::hex(0x8d6e63);
        case Glyph::Exclaim: return Rgb::hex(0xff9800);
        case Glyph::Shop: return Rgb::hex(0xec407a);
        case Glyph::Brush: return Rgb::hex(0x7e57c2);
        case Glyph::Gamepad: return Rgb::hex(0x29b6f6);
        case Glyph::Dice: return Rgb::hex(0xffb300);
        default: return colorFor(name);
    }
}

// Order matters: a compound must come before the plain word inside it. With "tomato" first,
// "tomato_sauce" would be taken for a tomato, because '_' counts as a word border.
const char* const kFoods[] = {"tomato_sauce", "cream_sauce", "bbq_sauce",  "green_pepper", "black_pepper", "olive_oil",
                              "pesto",        "tomato",      "mushroom",   "onion",        "olive",        "corn",
                              "pineapple",    "banana",      "strawberry", "ham",          "sausage",      "bacon",
                              "pepperoni",    "shrimp",      "squid",      "tuna",         "basil",        "oregano",
                              "parsley",      "cheese",      "flour",      "egg",          "milk",         "yeast",
                              "water",        "salt",        "sugar"};

std::string foodIn(const std::string& lowerStem) {
    for (const char* f : kFoods) {
        const std::string k = f;
        const size_t at = lowerStem.find(k);
        if (at == std::string::npos) continue;
        // A letter on either side means the food is only part of a longer word, so "hamster" is
        // not ham, while "ham_01" and "ham2" are. The callers pass a lowered stem, which the
        // search relies on.
        const bool startOk = at == 0 || !std::isalpha(static_cast<unsigned char>(lowerStem[at - 1]));
        const size_t endAt = at + k.size();
        const bool endOk = endAt == lowerStem.size() || !std::isalpha(static_cast<unsigned char>(lowerStem[endAt]));
        if (startOk && endOk) return k;
    }
    return "";
}

// Finds the form in which a food is shown. A name without a known form word counts as "whole",
// which classify also uses to tell whether a form was given.
std::string foodVariant(const std::string& lowerStem) {
    static const char* const forms[] = {"icon",  "whole", "half",   "piece", "base",  "part",
                                        "shelf", "bowl",  "spread", "brush", "slice", "leaves"};
    const std::vector<std::string> w = words(lowerStem);
    // Goes from the last word back, so the ending decides: "tomato_slice_icon" is an icon, and
    // "cheese_half_02" is a half since the digits are no word. "slice" is reported as "piece", so
    // later code handles a single name for both.
    for (auto it = w.rbegin(); it != w.rend(); ++it)
        for (const char* f : forms)
            if (*it == f) return *it == "slice" ? "piece" : *it;
    return "whole";
}

// Lists the kinds for which chooseSize first looks for a use close to square. A kind left out here
// takes its largest use even when that is stretched.
bool squareKind(Kind k) {
    switch (k) {
        case Kind::Badge:
        case Kind::Coin:
        case Kind::Coins:
        case Kind::Star:
        case Kind::Medal:
        case Kind::Ring:
        case Kind::Rays:
        case Kind::Flag:
        case Kind::Dot:
        case Kind::Gift:
        case Kind::Pizza:
        case Kind::Face:
        case Kind::Particle:
        case Kind::ClickRing:
        case Kind::Tile: return true;
        default: return false;
    }
}

}  // namespace

Rgb colorFor(const std::string& name) {
    // Friendly hues, skipping the muddy yellow-greens.
    static const uint32_t palette[] = {0xef5350, 0xec407a, 0xab47bc, 0x7e57c2, 0x5c6bc0, 0x42a5f5, 0x29b6f6,
                                       0x26c6da, 0x26a69a, 0x66bb6a, 0xffca28, 0xffa726, 0xff7043, 0x8d6e63};
    // The index depends on both the length and the order of the palette, so adding or moving an
    // entry recolours existing names.
    return Rgb::hex(palette[hashName(name) % (sizeof palette / sizeof palette[0])]);
}

// Looks for a colour word anywhere in the lowered name and takes the first in table order, so
// "red_gold" is red. When none is found, out is left as it was and the caller has to choose a
// colour.
bool colorWord(const std::string& n, Rgb& out) {
    static const std::pair<const char*, uint32_t> words[] = {
        {"red", 0xe53935},   {"blue", 0x1e88e5},   {"green", 0x43a047},  {"yellow", 0xfdd835},
        {"pink", 0xf48fb1},  {"purple", 0x8e24aa}, {"orange", 0xfb8c00}, {"brown", 0x8d6e63},
        {"white", 0xfafafa}, {"black", 0x424242},  {"grey", 0x9e9e9e},   {"gray", 0x9e9e9e},
        {"gold", 0xffc107},  {"navy", 0x283593},   {"silver", 0xcfd8dc}, {"jeans", 0x3f6fb5}};
    for (const auto& [w, c] : words)
        if (n.find(w) != std::string::npos) {
            out = Rgb::hex(c);
            return true;
        }
    return false;
}

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Button: return "button";
        case Kind::Panel: return "panel";
        case Kind::Background: return "background";
        case Kind::Badge: return "icon";
        case Kind::Coin: return "coin";
        case Kind::Coins: return "coins";
        case Kind::Star: return "star";
        case Kind::Medal: return "medal";
        case Kind::Ring: return "ring";
        case Kind::Rays: return "light";
        case Kind::Bubble: return "bubble";
        case Kind::Arrow: return "arrow";
        case Kind::Hand: return "hand";
        case Kind::ClickRing: return "tap rings";
        case Kind::Flag: return "flag";
        case Kind::Dot: return "dot";
        case Kind::Shadow: return "shadow";
        case Kind::Bar: return "bar";
        case Kind::Candle: return "candle";
        case Kind::Gift: return "gift";
        case Kind::Digits: return "digits";
        case Kind::Pizza: return "pizza";
        case Kind::Ingredient: return "food";
        case Kind::Box: return "box";
        case Kind::Tool: return "tool";
        case Kind::Tile: return "tile";
        case Kind::Body: return "body part";
        case Kind::Face: return "face";
        case Kind::Clothing: return "clothes";
        case Kind::Furniture: return "furniture";
        case Kind::Kitchen: return "kitchen";
        case Kind::Particle: return "particle";
        case Kind::Prep: return "prep";
        case Kind::Cook: return "cook";
        case Kind::Serving: return "serving";
        case Kind::White: return "white";
        case Kind::MiniGame: return "mini-game";
        case Kind::Sky: return "sky";
        case Kind::Road: return "road";
        case Kind::Object: return "object";
    }
    // Reached only for a value outside the listed kinds. Because the switch has no default label,
    // compilers can warn when a new kind is missing above.
    return "object";
}

// The result is built up in one Look, and whatever a test sets before it returns is kept. Fields
// filled early, such as label, tinted, index and base, therefore reach the later kinds unless a
// branch replaces them.
Look classify(const PictureWant& want) {
    Look look;
    const std::string stem = stemOf(want.path);
    const std::string ls = lower(stem);
    const std::string dir = lower(dirOf(want.path));
    look.name = want.path;
    look.label = want.label;
    for (int i = 0; i < 4; ++i) look.cap[i] = want.cap[i];

    Names n;
    n.all = dir + " " + ls;
    std::vector<std::string> roles;
    // True only when there is at least one use and every use tints the picture. A single untinted
    // use, or no use at all, makes it false.
    bool tintedAll = !want.uses.empty();
    for (const Use& u : want.uses) {
        n.all += " " + lower(u.widget);
        roles.push_back(u.role);
        tintedAll = tintedAll && u.tinted;
    }
    look.tinted = tintedAll;
    // Runs before the tokens, index and base colour exist, so a look it accepts leaves with only
    // the name, label, cap and tinted fields from here, plus what the call itself sets.
    if (miniGameLook(ls, look)) return look;
    // The stem goes in with its capitals so that words() can split "BtnClose"; the folder is
    // already lowered and splits only at non-letters.
    for (const std::string& part : {dir, stem})
        for (const std::string& w : words(part)) n.tokens.push_back(w);
    for (const Use& u : want.uses)
        for (const std::string& w : words(u.widget)) n.tokens.push_back(w);
    auto role = [&](const char* r) { return std::find(roles.begin(), roles.end(), r) != roles.end(); };
    look.index = lastNumber(stem);
    look.base = colorFor(stem);
    // Comes after index and base are set, so these stand as defaults for a look accepted here.
    if (roadLook(dir, ls, look)) return look;

    float maxW = 0, maxH = 0;
    for (const Use& u : want.uses) {
        // Width and height are taken separately and may come from different uses: 900 x 100
        // together with 50 x 600 gives 900 x 600, which is large enough for the background test
        // near the end.
        maxW = std::max(maxW, u.width);
        maxH = std::max(maxH, u.height);
    }

    // Sets the kind and returns a copy of the look, so subject, variant, colour and the rest must
    // be set before it is called.
    auto is = [&](Kind k) {
        look.kind = k;
        return look;
    };

    // Explicit glyphs or an atlas role outrank all name tests below. An atlas without glyphs gets
    // the ten digits and a colon, and missing cell sizes become 24 x 32; chooseSize multiplies
    // these into the final size.
    if (!want.glyphs.empty() || role("atlas")) {
        look.glyphs = want.glyphs.empty() ? "0123456789:" : want.glyphs;
        look.cellW = want.cellW > 0 ? want.cellW : 24;
        look.cellH = want.cellH > 0 ? want.cellH : 32;
        look.base = Rgb::hex(0xffffff);
        return is(Kind::Digits);
    }
    if (role("particle")) {
        look.subject = (n.has("star") || n.has("xing")) ? "star" : "dot";
        return is(Kind::Particle);
    }
    // Whole-name comparison, so "white_box" does not stop here.
    if (ls == "white" || ls == "blank" || ls == "pixel" || ls == "solid") return is(Kind::White);
    // The plain shapes a skeleton tints and stretches into its parts.
    if ((role("region") || role("attachment")) && (ls == "box" || ls == "disc")) {
        look.subject = ls;
        return is(Kind::White);
    }
    // The marker that rides the loading bar: a little pizza (a file of a
    // loading folder, or a frame of the loading sheet).
    if (lower(want.path).find("loading") != std::string::npos && n.token("marker")) {
        look.variant = "good";
        return is(Kind::Pizza);
    }
    // rfind with position 0 is a starts-with test, so "imgs/oven_parts/" matches as well. The
    // folder alone decides, and the stem is passed on as the subject.
    if (dir.rfind("imgs/oven", 0) == 0 || dir.rfind("imgs/cook", 0) == 0) {
        look.subject = ls;
        return is(Kind::Cook);
    }
    // Here the folder has to match exactly, with its trailing slash. In the pizza folder only
    // stems beginning with "mode_" are taken; the others go on to the pizza rules further down.
    if (dir == "imgs/eat/" || (dir == "imgs/pizza/" && ls.rfind("mode_", 0) == 0)) {
        look.subject = ls;
        return is(Kind::Serving);
    }
    // The word "bg" lets a backdrop in these folders go on to the background test, where the
    // "kitchen" in its folder name can still choose the colour.
    if ((dir == "imgs/kitchen/" || dir == "imgs/selection/") && !n.token("bg")) {
        look.subject = ls;
        return is(Kind::Kitchen);
    }
    // Pictures with the word "sd" are left for the shadow test further down.
    if (dir.rfind("imgs/prep", 0) == 0 && !n.token("sd")) {
        look.subject = ls;
        return is(Kind::Prep);
    }
    if ((role("region") || role("attachment")) && dir.find("night") != std::string::npos) {
        for (const char* thing : {"moon", "sun", "star", "hills"})
            if (n.has(thing)) {
                look.subject = thing;
                return is(Kind::Sky);
            }
    }
    // Skeleton parts are matched anywhere in the combined names, folder and widgets included. The
    // first entry of the list that fits wins, so "head_hair" is a head.
    if (role("region") || role("attachment")) {
        static const char* const parts[] = {"head",  "face",  "hair", "eye",   "mouth", "nose",  "ear",   "body",
                                            "torso", "chest", "arm",  "hand",  "leg",   "foot",  "shoe",  "neck",
                                            "hat",   "belly", "brow", "cheek", "skirt", "pants", "shirt", "tail"};
        for (const char* p : parts)
            if (n.has(p)) {
                look.subject = p;
                return is(Kind::Body);
            }
    }
    // A food word alone is not enough: the folder must hold materials, or the name must give a
    // form, or the stem must be just the food. Outside such a folder "corn_icon" passes and
    // "corn_01" does not, since its form is "whole" and the stem is longer than "corn".
    if (const std::string food = foodIn(ls);
        !food.empty() && (dir.find("material") != std::string::npos || foodVariant(ls) != "whole" || ls == food)) {
        look.subject = food;
        look.variant = foodVariant(ls);
        look.icon = look.variant == "icon";
        return is(Kind::Ingredient);
    }
    if (dir.find("boxing") != std::string::npos || n.token("box") || n.token("strap") || n.token("tape") ||
        n.token("bow")) {
        if (dir.find("boxing") != std::string::npos) {
            // The first word says what the thing is and the last which variant, so
            // "ribbon_red_icon" is a ribbon as an icon. A single word serves as both; a stem
            // without letters becomes "box" and "main".
            const std::vector<std::string> w = words(ls);
            look.subject = w.empty() ? "box" : w.front();
            look.variant = w.empty() ? "main" : w.back();
            look.icon = look.variant == "icon";
            // colorWord writes the base only when it finds a colour, so the hash fills in for the
            // rest.
            if (!colorWord(ls, look.base)) look.base = colorFor(ls);
            return is(Kind::Box);
        }
    }
    if (dir.find("decoration") != std::string::npos || dir.find("tile") != std::string::npos ||
        ls.rfind("floor_", 0) == 0 || ls.rfind("wall_", 0) == 0 || n.has("diban") || n.has("qiang")) {
        const std::vector<std::string> w = words(ls);
        std::string pattern;
        // The surface comes first and the second word of the name is appended, so "floor_wood_01"
        // gives "floor_wood" and plain "floor" stays "floor". If both surfaces are named, the wall
        // test runs last and wins.
        if (n.has("diban") || ls.rfind("floor", 0) == 0) pattern = "floor";
        if (n.has("qiang") || ls.rfind("wall", 0) == 0) pattern = "wall";
        if (w.size() >= 2) pattern += "_" + w[1];
        look.subject = pattern.empty() ? ls : pattern;
        // chooseSize forces tiles to 128 x 128 when a use gives a size, except icons, which keep
        // the size of that use.
        look.icon = n.token("icon");
        return is(Kind::Tile);
    }
    if (dir.find("avatar") != std::string::npos) {
        // Names starting with "ui_" are menu icons. The flag also keeps them out of the body part
        // loop, so they end up as clothing.
        look.icon = ls.rfind("ui_", 0) == 0;
        static const char* const bodyParts[] = {"body", "face", "eye",  "mouth", "hair", "shoe", "arm",
                                                "leg",  "hand", "nose", "ear",   "brow", "head"};
        for (const char* p : bodyParts)
            if (n.token(p) && !look.icon) {
                // The avatar's own body: a whole figure when tall, else the part.
                look.subject = p;
                look.index = 1;  // the first palette: brown hair, light skin
                // Over 1.6 times as tall as wide counts as a whole figure: 100 x 170 does, since
                // 170 > 160, and 100 x 150 does not. Without uses both sizes are 0 and it stays a
                // body.
                if (std::string(p) == "body" && maxH > maxW * 1.6f) look.subject = "figure";
                return is(Kind::Body);
            }
        static const char* const classes[] = {"suit", "coat", "pants", "hat", "item"};
        look.subject = "item";
        // This loop does not stop at a match, so the last class that fits wins: a name with both
        // "hat" and "item" is an item. The two checks below can still replace the result.
        for (const char* c : classes)
            if (n.token(c)) look.subject = c;
        if (ls.find("default_hat") != std::string::npos) {
            look.subject = "hat";
            if (look.label.empty()) look.label = "Chef hat";
        }
        if (n.token("cloth") || n.token("clothes")) {
            look.subject = "coat";
            // A label that came with the request is kept; this one only fills an empty label.
            if (look.label.empty()) look.label = n.token("default") ? "Chef shirt" : "Shirt";
        }
        return is(Kind::Clothing);
    }
    if (dir.find("role") != std::string::npos && n.token("icon")) return is(Kind::Face);
    if (n.has("decoration_circle")) {
        look.variant = "selection";
        return is(Kind::Ring);
    }
    if (n.has("pinggai") || n.token("ring")) {
        look.base = Rgb::hex(0xffc107);
        return is(Kind::Ring);
    }
    if (dir.find("medal") != std::string::npos || n.has("medal") || n.has("jiangzhang")) return is(Kind::Medal);
    // The exclamation mark is fixed here instead of being looked up with glyphFor, which never
    // returns it. The colour follows from the glyph.
    if (n.token("tip") && !n.token("cabinet")) {
        look.glyph = Glyph::Exclaim;
        look.base = glyphColor(look.glyph, stem);
        return is(Kind::Badge);
    }
    // What the order bubble holds: by the kind of order, not a bubble itself.
    if (dir.find("dialog") != std::string::npos &&
        (ls == "ui_qipaokuang02" || ls == "ui_qipaokuang03" || ls == "ui_qipaokuang04")) {
        look.variant = ls == "ui_qipaokuang02" ? "medal" : ls == "ui_qipaokuang04" ? "delivery" : "plain";
        return is(Kind::Pizza);
    }
    // The layers of the pizza picture: blank, dough by how it rose and baked, cheese.
    if ((dir.find("imgs/pizza") != std::string::npos || dir.find("imgs/production") != std::string::npos) &&
        (ls == "blank_pizza" || ls.rfind("ani_pizza_", 0) == 0)) {
        // The prefix is read again in chooseSize, where it selects 360 instead of 160, so both
        // places must keep the same spelling.
        look.variant = "layer:" + ls;
        return is(Kind::Pizza);
    }
    if (ls.rfind("recipe_", 0) == 0) {
        look.variant = "recipe";
        return is(Kind::Pizza);
    }
    // The dialog names handled above contain "qipao" as well, so that test has to stay ahead of
    // this one.
    if (n.has("qipao") || n.has("bubble") || n.token("chat")) return is(Kind::Bubble);
    if (n.has("shadow") || n.token("sd") || (ls.size() > 3 && ls.substr(ls.size() - 3) == "_sd"))
        return is(Kind::Shadow);
    if (n.has("lazhu") || n.has("candle")) return is(Kind::Candle);
    if (role("loadingbar") || n.has("loading_bar") || n.has("progress") || n.token("bar")) {
        look.base = Rgb::hex(0x66bb6a);
        return is(Kind::Bar);
    }
    if (n.token("dot")) return is(Kind::Dot);
    if (n.token("light") || n.has("guang") || n.token("shine") || n.token("rays")) return is(Kind::Rays);
    if (n.token("arrow") || n.has("jiantou")) return is(Kind::Arrow);
    if (n.token("finger") || n.token("hand") || n.has("shouzhi")) return is(Kind::Hand);
    if (n.token("click") || n.token("tap")) return is(Kind::ClickRing);
    if (n.token("flag")) {
        // Number 1, "right" or "yes" gives a tick. Everything else gets a cross, including a flag
        // without a number, whose index is 0.
        look.glyph = (look.index == 1 || n.token("right") || n.token("yes")) ? Glyph::Tick : Glyph::Close;
        look.base = glyphColor(look.glyph, stem);
        return is(Kind::Flag);
    }
    if (n.token("coin") || n.token("coins") || n.has("jinbi")) return is(Kind::Coin);
    if (n.token("gift") || n.has("liwu")) return is(Kind::Gift);
    // A reward without a number, or numbered 0, is shown as coins; "reward_3" fails this test and
    // becomes a gift on the next line.
    if (n.token("reward") && look.index == 0) return is(Kind::Coins);
    if (n.token("reward")) return is(Kind::Gift);
    if (n.has("xingxing") || n.token("star") || n.token("stars")) return is(Kind::Star);
    if (n.token("pizza")) {
        look.variant = n.token("bad") || n.token("burnt") ? "bad" : "good";
        return is(Kind::Pizza);
    }
    if (n.token("whisk") || n.token("mixer") || n.token("tool")) {
        look.subject = n.token("mixer") ? "mixer" : "whisk";
        return is(Kind::Tool);
    }
    const bool buttonRole = role("button") || role("button-titled") || role("pressed") || role("disabled");
    // The starts-with test catches stems such as "btnstart", where no capital splits off "btn" as
    // a word. The role test covers buttons whose names say nothing.
    if (buttonRole || n.token("btn") || ls.rfind("btn", 0) == 0) {
        // A button with its own title gets the colour of its meaning, not the glyph.
        const bool titled = role("button-titled");
        // Worked out even for a titled button, because the colour below uses it: a titled
        // "btn_start" has no glyph but still gets the orange of Glyph::Next.
        const Glyph meaning = glyphFor(n);
        look.glyph = titled ? Glyph::None : meaning;
        // The role counts only when the picture is not also the normal one. A file used for both
        // states is drawn unpressed, or the button would look held down all the time; disabled
        // follows the same rule.
        look.pressed = n.token("pressed") || n.token("p") || n.token("down") || (role("pressed") && !role("button"));
        look.disabled =
            n.token("disabled") || n.token("gray") || n.token("grey") || (role("disabled") && !role("button"));
        look.base = glyphColor(meaning, stem);
        return is(Kind::Button);
    }
    {
        static const std::pair<const char*, const char*> things[] = {
            {"laji", "litter"},       {"litter", "litter"},   {"trash", "litter"},  {"rubbish", "litter"},
            {"cleaner", "cleaner"},   {"broom", "broom"},     {"menu", "menu"},     {"showcase", "showcase"},
            {"register", "register"}, {"counter", "counter"}, {"table", "table"},   {"stool", "stool"},
            {"chair", "chair"},       {"door", "door"},       {"window", "window"}, {"oven", "oven"},
            {"plant", "plant"},       {"bell", "bell"},       {"carpet", "carpet"}, {"rug", "rug"},
            {"screen", "screen"},     {"shelf", "shelf"},     {"line", "line"},     {"place", "place"}};
        // Table order decides when several words fit, so "table_menu" is a menu. "laji" is also
        // accepted inside a longer word, unlike the other entries.
        for (const auto& [token, subject] : things)
            if (n.token(token) || (std::string(token) == "laji" && n.has("laji"))) {
                look.subject = subject;
                return is(Kind::Furniture);
            }
    }
    // Broad substrings such as "dialog" and "kuang" make this a wide net, so it has to stay below
    // the order bubble, speech bubble and button rules.
    if (n.has("img_center") || n.has("img_dialog") || n.has("dialog") || n.has("popup") || n.token("panel") ||
        n.has("kuang") || n.token("board") || role("panel"))
        return is(Kind::Panel);
    // A use of at least 900 x 560 counts as a background whatever its name. The scene words are
    // tried in order, so a kitchen at night is dark blue; without one the hash gives a pale hue
    // from 180 to 239 degrees, between cyan and blue.
    if (n.token("bg") || n.has("background") || n.has("beijing") || (maxW >= 900 && maxH >= 560)) {
        if (n.has("night") || n.has("yewan"))
            look.base = Rgb::hex(0x283593);
        else if (n.has("kitchen") || n.has("chufang"))
            look.base = Rgb::hex(0xffcc80);
        else if (n.has("hall") || n.has("shop"))
            look.base = Rgb::hex(0xfff176);
        else if (n.has("wash") || n.has("clean"))
            look.base = Rgb::hex(0x80deea);
        else
            look.base = Rgb::hsv(180 + (hashName(stem) % 60), 0.35, 0.95);
        return is(Kind::Background);
    }
    if (n.token("icon") || ls.rfind("ui_", 0) == 0 || role("config") || role("code")) {
        // May be Glyph::None, in which case the badge keeps the colour hashed from the stem.
        look.glyph = glyphFor(n);
        return is(Kind::Badge);
    }
    // Nothing matched, so the picture stays a plain object in its hashed colour.
    return is(Kind::Object);
}

void chooseSize(const PictureWant& want, const Look& look, int& w, int& h) {
    // Largest use by area; for round kinds prefer uses that are not stretched.
    float bw = 0, bh = 0;
    // Keeps the use with the largest area; on a tie the first one stays. Sizes below 1 are
    // ignored, which also keeps the ratio from dividing by zero.
    auto consider = [&](bool squareOnly) {
        for (const Use& u : want.uses) {
            if (u.width < 1 || u.height < 1) continue;
            const float ratio = std::max(u.width, u.height) / std::min(u.width, u.height);
            // On the first pass a 300 x 100 use has ratio 3 and is skipped, so a round picture is
            // not drawn to suit a stretched use.
            if (squareOnly && ratio > 1.5f) continue;
            if (u.width * u.height > bw * bh) {
                bw = u.width;
                bh = u.height;
            }
        }
    };
    if (squareKind(look.kind)) consider(true);
    // If every use was stretched or too small, or the kind is not square, the limit is dropped and
    // the largest use counts.
    if (bw < 1) consider(false);
    if (look.kind == Kind::Digits) {
        // One cell for each glyph, side by side: the default 11 glyphs at 24 x 32 make 264 x 32.
        // The early return skips the cap and clamp steps below, which could change the cell grid.
        w = look.cellW * static_cast<int>(look.glyphs.size());
        h = look.cellH;
        return;
    }
    if (bw >= 1 && bh >= 1) {
        w = static_cast<int>(std::lround(bw));
        h = static_cast<int>(std::lround(bh));
        if (look.kind == Kind::Tile && !look.icon) w = h = 128;  // tiles repeat at their own size
    } else if (look.kind == Kind::MiniGame && miniGameSize(look, w, h)) {
        // its own default
    } else if (look.kind == Kind::Road && roadSize(look, w, h)) {
        // its own default
    } else {
        // Reached only when no use gave a size and neither helper above supplied one.
        switch (look.kind) {
            case Kind::Background: w = 960, h = 640; break;

            case Kind::Tile: w = h = look.icon ? 96 : 128; break;
            case Kind::Particle: w = h = 32; break;
            case Kind::Rays: w = h = 320; break;
            case Kind::Bubble: w = 200, h = 150; break;
            case Kind::Arrow: w = 70, h = 90; break;
            case Kind::Hand: w = 90, h = 110; break;
            case Kind::ClickRing: w = h = 110; break;
            case Kind::Dot: w = h = 32; break;
            case Kind::Shadow: w = 128, h = 32; break;
            case Kind::Bar: w = 400, h = 36; break;
            case Kind::Candle: w = 200, h = 40; break;
            case Kind::Button:
                // A button without a glyph is made wide, leaving room for a title; one with a
                // glyph is square.
                w = look.glyph == Glyph::None ? 200 : 100;
                h = look.glyph == Glyph::None ? 90 : 100;
                break;
            case Kind::Panel: w = 500, h = 360; break;
            case Kind::Serving: w = h = 180; break;  // the slice masks, as big as the pizza shown in a slice
            // Layers are as large as the "spread" food pictures below, 360 on each side.
            case Kind::Pizza: w = h = look.variant.rfind("layer:", 0) == 0 ? 360 : 160; break;
            case Kind::Ingredient: {
                // The names are those foodVariant returns. "whole", "half" and "base" have no
                // entry of their own and take the final 128.
                const std::string& v = look.variant;
                if (v == "icon")
                    w = h = 96;
                else if (v == "piece")
                    w = h = 56;
                else if (v == "part")
                    w = h = 80;
                else if (v == "shelf")
                    w = 100, h = 130;
                else if (v == "bowl")
                    w = 150, h = 110;
                else if (v == "spread")
                    w = h = 360;
                else if (v == "leaves")
                    w = h = 170;  // a pinch of herb to lay on the pizza
                else if (v == "brush")
                    w = 80, h = 200;
                else
                    w = h = 128;
                break;
            }
            case Kind::Box:
                // boxingSize has the first say; these sizes apply only when it returns false.
                if (!boxingSize(look, w, h)) w = h = look.icon ? 96 : 240;
                break;
            case Kind::Tool: w = 120, h = 200; break;
            case Kind::Clothing:
                if (look.icon) w = h = 96;
                // The picture slots of the avatar layout (ui/Node_Avatar).
                else if (look.subject == "suit")
                    w = 160, h = 200;
                else if (look.subject == "coat")
                    w = 150, h = 120;
                else if (look.subject == "pants")
                    w = 110, h = 100;
                else if (look.subject == "hat")
                    w = 130, h = 80;
                else
                    w = h = 96;
                break;
            case Kind::Body: w = h = 64; break;
            case Kind::Furniture: w = h = 120; break;
            case Kind::White: w = h = 8; break;
            default: w = h = 96; break;
        }
    }
    // Keep nine-slice insets inside the picture.
    if (look.cap[0] > 0 || look.cap[2] > 0) {
        // The left and top insets are counted twice, once for each side, plus the middle and 2
        // spare pixels. Insets 20 and 10 with a middle of 5 x 5 need at least 47 x 27.
        w = std::max(w, static_cast<int>(look.cap[0] * 2 + look.cap[2]) + 2);
        h = std::max(h, static_cast<int>(look.cap[1] * 2 + look.cap[3]) + 2);
    }
    // Comes last, so large insets cannot push the picture past 2048 and neither side can drop to
    // 0.
    w = std::clamp(w, 1, 2048);
    h = std::clamp(h, 1, 2048);
}

}  // namespace artgen
