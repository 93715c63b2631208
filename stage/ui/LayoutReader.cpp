/*
 * Turns a JSON layout file into a node tree, and its timeline block into TimelineData. A path is
 * first mapped to its layout name, loadDocument parses the file or takes a kept parse, then a
 * Builder walks the nodes: it makes one by kind, applies the common and widget keys, and builds
 * the children. Reader fetches single values and notes faults in a Problems object, so a bad value
 * costs one setting and not the screen. Nested files come back through readLayoutFile, with
 * readingStack guarding against loops. Counts of missed lookups per layout are held here too.
 */
#include "stage/ui/LayoutReader.h"

#include <rapidjson/document.h>
#include "stage/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "stage/base/Log.h"
#include "stage/render/TextLayout.h"
#include "stage/scene/Sprite.h"
#include "stage/storage/FileUtils.h"
#include "stage/storage/JsonText.h"
#include "stage/storage/ParsedFileCache.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/Button.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/Layout.h"
#include "stage/ui/LayoutNode.h"
#include "stage/ui/ListView.h"
#include "stage/ui/LoadingBar.h"
#include "stage/ui/PageView.h"
#include "stage/ui/ScrollView.h"
#include "stage/ui/Text.h"
#include "stage/ui/TextAtlas.h"

namespace stage::ui {
namespace {

using Json = rapidjson::Value;

// The outermost file has depth 0 and a builder at depth 16 opens no further file, so a chain can
// hold 17 files at most.
constexpr int kMaxNesting = 16;
constexpr int kFormatVersion = 1;

// Keyed by the names layoutFileFor gives. Made on first use and kept until resetMissedLookups
// clears it.
std::unordered_map<std::string, int>& missCounts() {
    static std::unordered_map<std::string, int> counts;
    return counts;
}

// Files being read, outermost first (nested layouts must not loop).
std::vector<std::string>& readingStack() {
    static std::vector<std::string> stack;
    return stack;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The length test comes first: without it the unsigned subtraction would wrap for a text
    // shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Problems of one file: counted, the first one kept for the log line.
struct Problems {
    std::string file;
    int count = 0;
    std::string first;

    void add(const std::string& where, const std::string& what) {
        // The count goes up for each problem, but only the first is worded, so a broken file gives
        // one line such as root/ok: "size" must not be negative, with the total.
        if (count++ == 0) first = where.empty() ? what : where + ": " + what;
    }
    void report() const {
        if (count == 0) return;
        STAGE_LOG_WARN("ui", "layout %s: %d problem%s, first: %s", file.c_str(), count, count == 1 ? "" : "s",
                       first.c_str());
    }
};

// The layouts read lately, parsed: a screen or a part made again (a dialog,
// a customer's face) does not parse its file again.
ParsedFileCache<rapidjson::Document>& keptDocuments() {
    static ParsedFileCache<rapidjson::Document> kept(64);
    return kept;
}

// Reads the whole document; null and one log line when missing or malformed.
std::shared_ptr<const rapidjson::Document> loadDocument(const std::string& file, const std::string& askedFor) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(file);
    if (full.empty()) {
        // Both names are logged when they differ: asking for ui/main.json looks for
        // ui/main.layout.json.
        if (askedFor != file)
            STAGE_LOG_WARN("ui", "layout %s not found (for %s)", file.c_str(), askedFor.c_str());
        else
            STAGE_LOG_WARN("ui", "layout %s not found", file.c_str());
        return nullptr;
    }
    std::string text = files->getStringFromFile(full);
    // The file is read on each call; a hit saves only the parsing. The text goes into the lookup
    // along with the path.
    if (auto kept = keptDocuments().find(full, text)) return kept;
    auto doc = std::make_shared<rapidjson::Document>();
    JsonParseError error;
    if (!parseJson(*doc, text, &error)) {
        STAGE_LOG_WARN("ui", "layout %s is malformed: %s at offset %zu", file.c_str(), error.reason.c_str(),
                       error.offset);
        return nullptr;
    }
    if (!doc->IsObject()) {
        STAGE_LOG_WARN("ui", "layout %s is malformed: the top level is not an object", file.c_str());
        return nullptr;
    }
    // Only documents that parsed and have an object on top are kept, so a malformed file is parsed
    // and logged again each time. The text is moved away here and must not be used below. The
    // document is shared between the cache and the callers, who must not change it.
    keptDocuments().put(full, std::move(text), doc);
    return doc;
}

// ---------------------------------------------------------------- values

class Reader {
public:
    // Each typed getter returns true only when it has written out. A missing key gives false
    // silently, a key of the wrong type gives false and a noted problem, and out is untouched in
    // both cases, so callers set their default first. Keeps a reference to problems, which must
    // outlive the Reader.
    Reader(Problems& problems, std::string where) : p_(problems), where_(std::move(where)) {}

    const Json* member(const Json& obj, const char* key) const {
        auto it = obj.FindMember(key);
        return it == obj.MemberEnd() ? nullptr : &it->value;
    }

    bool number(const Json& obj, const char* key, float& out) {
        const Json* v = member(obj, key);
        if (!v) return false;
        if (!v->IsNumber() || !std::isfinite(v->GetDouble())) return bad(key, "not a number");
        out = static_cast<float>(v->GetDouble());
        return true;
    }

    bool integer(const Json& obj, const char* key, int& out) {
        const Json* v = member(obj, key);
        if (!v) return false;
        // IsInt takes 32-bit whole numbers only: 3 passes, while 3.0 and 3000000000 are refused.
        if (!v->IsInt()) return bad(key, "not a whole number");
        out = v->GetInt();
        return true;
    }

    bool boolean(const Json& obj, const char* key, bool& out) {
        const Json* v = member(obj, key);
        if (!v) return false;
        if (!v->IsBool()) return bad(key, "not true or false");
        out = v->GetBool();
        return true;
    }

    bool string(const Json& obj, const char* key, std::string& out) {
        const Json* v = member(obj, key);
        if (!v) return false;
        if (!v->IsString()) return bad(key, "not a text");
        out.assign(v->GetString(), v->GetStringLength());
        return true;
    }

    // [a, b] of numbers.
    bool pair(const Json& obj, const char* key, float& a, float& b) {
        const Json* v = member(obj, key);
        if (!v) return false;
        return pairValue(*v, key, a, b);
    }

    bool pairValue(const Json& v, const char* key, float& a, float& b) {
        // Kind and length are tested before the elements are indexed, so [1] or [1, 2, 3] is
        // refused without reading past the end.
        if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber() || !std::isfinite(v[0].GetDouble()) ||
            !std::isfinite(v[1].GetDouble()))
            return bad(key, "not a pair of numbers");
        a = static_cast<float>(v[0].GetDouble());
        b = static_cast<float>(v[1].GetDouble());
        return true;
    }

    // A number or [x, y].
    bool scale(const Json& v, const char* key, float& x, float& y) {
        if (v.IsNumber() && std::isfinite(v.GetDouble())) {
            x = y = static_cast<float>(v.GetDouble());
            return true;
        }
        return pairValue(v, key, x, y);
    }

    // [x, y, w, h].
    bool rect(const Json& obj, const char* key, Rect& out) {
        const Json* v = member(obj, key);
        if (!v) return false;
        if (!v->IsArray() || v->Size() != 4) return bad(key, "not four numbers");
        // Collected aside first, so that a bad third number does not leave out half filled.
        float f[4];
        for (rapidjson::SizeType i = 0; i < 4; ++i) {
            if (!(*v)[i].IsNumber() || !std::isfinite((*v)[i].GetDouble())) return bad(key, "not four numbers");
            f[i] = static_cast<float>((*v)[i].GetDouble());
        }
        out = Rect(f[0], f[1], f[2], f[3]);
        return true;
    }

    // [r, g, b] or [r, g, b, a], each 0..255.
    bool color(const Json& obj, const char* key, Color4B& out) {
        const Json* v = member(obj, key);
        if (!v) return false;
        if (!v->IsArray() || (v->Size() != 3 && v->Size() != 4)) return bad(key, "not a colour [r, g, b(, a)]");
        // The fourth entry stays 255 when only three are given, so [255, 0, 0] is opaque red.
        int c[4] = {255, 255, 255, 255};
        for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
            if (!(*v)[i].IsInt() || (*v)[i].GetInt() < 0 || (*v)[i].GetInt() > 255)
                return bad(key, "colour parts must be 0 to 255");
            c[i] = (*v)[i].GetInt();
        }
        out = Color4B(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]),
                      static_cast<uint8_t>(c[3]));
        return true;
    }

    const Json* object(const Json& obj, const char* key) {
        return memberOfKind(obj, key, &Json::IsObject, "not an object");
    }
    const Json* array(const Json& obj, const char* key) { return memberOfKind(obj, key, &Json::IsArray, "not a list"); }

    // The member when it is of the kind `is` tests, else null (reported when present).
    const Json* memberOfKind(const Json& obj, const char* key, bool (Json::*is)() const, const char* what) {
        const Json* v = member(obj, key);
        if (!v) return nullptr;
        if (!(v->*is)()) {
            bad(key, what);
            return nullptr;
        }
        return v;
    }

    bool bad(const char* key, const char* what) {
        p_.add(where_, std::string("\"") + key + "\" " + what);
        return false;
    }
    void problem(const std::string& what) { p_.add(where_, what); }
    void setWhere(std::string where) { where_ = std::move(where); }

private:
    Problems& p_;
    std::string where_;
};

// ---------------------------------------------------------------- nodes

struct PictureSpec {
    std::string name;
    TextureResType type = TextureResType::LOCAL;
    bool scale9 = false;
    Rect insets;
    // True once a file or frame name was read; otherwise the builders leave the widget's picture
    // alone.
    bool given = false;
};

PictureSpec readPicture(Reader& r, const Json& obj, const char* key) {
    PictureSpec picture;
    const Json* p = r.object(obj, key);
    if (!p) return picture;
    std::string name;
    // file wins when both keys are there. frame is tried only if file is missing or not a text.
    if (r.string(*p, "file", name)) {
        picture.name = name;
        picture.type = TextureResType::LOCAL;
        picture.given = true;
    } else if (r.string(*p, "frame", name)) {
        picture.name = name;
        picture.type = TextureResType::PLIST;
        picture.given = true;
    } else {
        r.bad(key, "names neither \"file\" nor \"frame\"");
    }
    // scale9 may be true, which keeps the default insets, or four numbers, which set the insets
    // and switch it on as well.
    if (const Json* s9 = r.member(*p, "scale9")) {
        if (s9->IsBool()) {
            picture.scale9 = s9->GetBool();
        } else if (r.rect(*p, "scale9", picture.insets)) {
            picture.scale9 = true;
        }
    }
    return picture;
}

TextHAlignment readHAlign(Reader& r, const Json& obj) {
    std::string s;
    if (!r.string(obj, "hAlign", s)) return TextHAlignment::LEFT;
    if (s == "center") return TextHAlignment::CENTER;
    if (s == "right") return TextHAlignment::RIGHT;
    if (s != "left") r.bad("hAlign", "is not left, center or right");
    return TextHAlignment::LEFT;
}

TextVAlignment readVAlign(Reader& r, const Json& obj) {
    std::string s;
    if (!r.string(obj, "vAlign", s)) return TextVAlignment::TOP;
    if (s == "center") return TextVAlignment::CENTER;
    if (s == "bottom") return TextVAlignment::BOTTOM;
    if (s != "top") r.bad("vAlign", "is not top, center or bottom");
    return TextVAlignment::TOP;
}

struct TextSpec {
    std::string string, font;
    float size = 20;
    Color4B color = Color4B(255, 255, 255, 255);
    bool outline = false;
    Color4B outlineColor = Color4B(0, 0, 0, 255);
    float outlineWidth = 1;
    Size area;
    TextHAlignment h = TextHAlignment::LEFT;
    TextVAlignment v = TextVAlignment::TOP;
    bool given = false;
};

TextSpec readText(Reader& r, const Json& obj) {
    TextSpec t;
    const Json* o = r.object(obj, "text");
    if (!o) return t;
    t.given = true;
    r.string(*o, "string", t.string);
    r.string(*o, "font", t.font);
    // A size of 0 or less goes back to 20 and one above 512 is cut to 512, both reported. With no
    // size key the first test fails and the default 20 passes the second.
    if (r.number(*o, "size", t.size) && t.size <= 0) {
        r.bad("size", "must be above 0");
        t.size = 20;
    } else if (t.size > TextLayout::kMaxFontSize) {
        // The message below spells out the limit, so the build stops if the constant changes and
        // the text does not.
        static_assert(TextLayout::kMaxFontSize == 512);
        r.bad("size", "is above 512");
        t.size = TextLayout::kMaxFontSize;
    }
    r.color(*o, "color", t.color);
    // An empty outline object is enough to switch the outline on, in black with width 1.
    if (const Json* ol = r.object(*o, "outline")) {
        t.outline = true;
        r.color(*ol, "color", t.outlineColor);
        r.number(*ol, "width", t.outlineWidth);
    }
    r.pair(*o, "area", t.area.width, t.area.height);
    t.h = readHAlign(r, *o);
    t.v = readVAlign(r, *o);
    return t;
}

ScrollView::Direction readDirection(Reader& r, const Json& obj, ScrollView::Direction fallback) {
    std::string s;
    if (!r.string(obj, "direction", s)) return fallback;
    if (s == "vertical") return ScrollView::Direction::VERTICAL;
    if (s == "horizontal") return ScrollView::Direction::HORIZONTAL;
    if (s == "both") return ScrollView::Direction::BOTH;
    if (s == "none") return ScrollView::Direction::NONE;
    r.bad("direction", "is not vertical, horizontal, both or none");
    return fallback;
}

// Builds the nodes of one layout file. file_ is the name put on the nodes for later lookups,
// depth_ says how many files enclose this one, and p_ gathers the problems of the whole file, so
// each nested file gets a Builder of its own.
class Builder {
public:
    Builder(std::string file, Problems& problems, int depth) : file_(std::move(file)), p_(problems), depth_(depth) {}

    // Order matters here: the node is made first, then come its common keys, the widget keys and
    // its children. path names the parent until the node's own name is known, so a node called ok
    // in an unnamed root reports as root/ok. A null result drops the node with everything below
    // it, and the caller goes on with the next one.
    Node* build(const Json& obj, const std::string& path) {
        Reader r(p_, path);
        if (!obj.IsObject()) {
            r.problem("a node is not an object");
            return nullptr;
        }
        std::string kind, name;
        r.string(obj, "name", name);
        const std::string where = path + (name.empty() ? "" : "/" + name);
        r.setWhere(where);
        // The empty kind then falls through to a plain node in makeNode.
        if (!r.string(obj, "kind", kind)) r.problem("no \"kind\"");

        Node* node = makeNode(r, obj, kind, name);
        if (!node) return nullptr;
        applyCommon(r, obj, node);
        if (auto* w = dynamic_cast<Widget*>(node)) applyWidget(r, obj, w);
        // For a nested layout the tree comes from the other file, so children written beside the
        // file key are not read; the common keys above still override that tree's root.
        if (kind != "file") buildChildren(obj, node, where);
        // Set after the children are in place. List views are left out, so innerSize has no effect
        // on them.
        if (auto* sv = dynamic_cast<ScrollView*>(node); sv && !dynamic_cast<ListView*>(node)) {
            Size inner;
            if (r.pair(obj, "innerSize", inner.width, inner.height)) sv->setInnerContainerSize(inner);
        }
        return node;
    }

private:
    void buildChildren(const Json& obj, Node* node, const std::string& where) {
        Reader r(p_, where);
        const Json* kids = r.array(obj, "children");
        if (!kids) return;
        for (const Json& k : kids->GetArray()) {
            Node* child = build(k, where);
            if (!child) continue;
            int z = 0;
            // z is an argument of addChild and so is read here rather than in applyCommon; the z
            // of a file's own root is therefore not read.
            if (k.IsObject()) Reader(p_, where).integer(k, "z", z);
            node->addChild(child, z);
        }
    }

    void mark(Node* n) {
        // A node of neither type carries no file name; a missed lookup starting there climbs to
        // the nearest ancestor that has one.
        if (auto* w = dynamic_cast<Widget*>(n)) w->setLayoutFile(file_);
        if (auto* l = dynamic_cast<LayoutNode*>(n)) l->setLayoutFile(file_);
    }

    // Makes the bare node for a kind with the keys that belong to that kind; size, position and
    // the like follow in applyCommon. Unknown kinds are reported and become plain nodes, so their
    // children are still built.
    Node* makeNode(Reader& r, const Json& obj, const std::string& kind, const std::string& name) {
        Node* n = nullptr;
        if (kind == "panel") {
            n = makePanel(r, obj, Layout::create());
        } else if (kind == "image") {
            auto* v = ImageView::create();
            PictureSpec pic = readPicture(r, obj, "picture");
            // Scale-9 is switched on before the picture is loaded. In ImageView that also ends
            // natural-size mode, so the picture is loaded into a widget already set to stretch it.
            if (pic.scale9) {
                v->setScale9Enabled(true);
                v->setCapInsets(pic.insets);
            }
            if (pic.given) v->loadTexture(pic.name, pic.type);
            n = v;
        } else if (kind == "button") {
            auto* b = Button::create();
            PictureSpec normal = readPicture(r, obj, "normal");
            PictureSpec pressed = readPicture(r, obj, "pressed");
            PictureSpec disabled = readPicture(r, obj, "disabled");
            // A button has one scale-9 switch for its three pictures, so the setting and insets of
            // the normal one apply to all; those of pressed and disabled are read but not used.
            if (normal.scale9) {
                b->setScale9Enabled(true);
                b->setCapInsets(normal.insets);
            }
            if (normal.given) b->loadTextureNormal(normal.name, normal.type);
            if (pressed.given) b->loadTexturePressed(pressed.name, pressed.type);
            if (disabled.given) b->loadTextureDisabled(disabled.name, disabled.type);
            TextSpec t = readText(r, obj);
            if (t.given) {
                // The label is made by the first of these calls, and font name and size each keep
                // the other. The title takes only font, size, colour and string: alpha, outline,
                // area and alignment of the text block are dropped.
                b->setTitleFontName(t.font);
                b->setTitleFontSize(t.size);
                b->setTitleColor(Color3B(t.color.r, t.color.g, t.color.b));
                b->setTitleText(t.string);
            }
            n = b;
        } else if (kind == "text") {
            auto* text = Text::create();
            TextSpec t = readText(r, obj);
            text->setFontName(t.font);
            text->setFontSize(t.size);
            text->setTextColor(t.color);
            // Rounds to the nearest whole width, halves away from zero: 1.5 becomes 2 and 2.4
            // becomes 2.
            if (t.outline) text->enableOutline(t.outlineColor, static_cast<int>(std::lround(t.outlineWidth)));
            text->setTextHorizontalAlignment(t.h);
            text->setTextVerticalAlignment(t.v);
            if (t.area.width > 0 || t.area.height > 0) text->setTextAreaSize(t.area);
            text->setString(t.string);
            n = text;
        } else if (kind == "atlas") {
            auto* atlas = TextAtlas::create();
            if (const Json* a = r.object(obj, "atlas")) {
                std::string str, file, start = "0";
                int w = 0, h = 0;
                r.string(*a, "string", str);
                r.string(*a, "file", file);
                r.integer(*a, "itemWidth", w);
                r.integer(*a, "itemHeight", h);
                r.string(*a, "startChar", start);
                if (w <= 0 || h <= 0) r.problem("number atlas needs itemWidth and itemHeight above 0");
                atlas->setProperty(str, file, w, h, start);
            } else {
                r.problem("number atlas without \"atlas\"");
            }
            n = atlas;
        } else if (kind == "loadingbar") {
            auto* bar = LoadingBar::create();
            PictureSpec pic = readPicture(r, obj, "picture");
            if (pic.scale9) {
                bar->setScale9Enabled(true);
                bar->setCapInsets(pic.insets);
            }
            if (pic.given) bar->loadTexture(pic.name, pic.type);
            float percent = 100;
            if (r.number(obj, "percent", percent)) bar->setPercent(percent);
            std::string dir;
            if (r.string(obj, "direction", dir)) {
                if (dir == "right")
                    bar->setDirection(LoadingBar::Direction::RIGHT);
                else if (dir != "left")
                    r.bad("direction", "is not left or right");
            }
            n = bar;
        } else if (kind == "scrollview") {
            auto* sv = static_cast<ScrollView*>(makePanel(r, obj, ScrollView::create()));
            sv->setDirection(readDirection(r, obj, ScrollView::Direction::VERTICAL));
            readScrollFlags(r, obj, sv);
            n = sv;
        } else if (kind == "listview") {
            auto* lv = static_cast<ListView*>(makePanel(r, obj, ListView::create()));
            lv->setDirection(readDirection(r, obj, ScrollView::Direction::VERTICAL));
            readScrollFlags(r, obj, lv);
            float spacing = 0;
            if (r.number(obj, "spacing", spacing)) lv->setItemsMargin(spacing);
            std::string g;
            if (r.string(obj, "gravity", g)) {
                // Needs the direction set just above, as the meaning of center depends on it.
                // Anything but horizontal, both and none included, counts as vertical.
                const bool vertical = lv->getDirection() != ScrollView::Direction::HORIZONTAL;
                if (g == "left")
                    lv->setGravity(ListView::Gravity::LEFT);
                else if (g == "right")
                    lv->setGravity(ListView::Gravity::RIGHT);
                else if (g == "top")
                    lv->setGravity(ListView::Gravity::TOP);
                else if (g == "bottom")
                    lv->setGravity(ListView::Gravity::BOTTOM);
                // Centred across the list, whichever way it runs.
                else if (g == "center")
                    lv->setGravity(vertical ? ListView::Gravity::CENTER_HORIZONTAL
                                            : ListView::Gravity::CENTER_VERTICAL);
                else
                    r.bad("gravity", "is not left, right, top, bottom or center");
            }
            n = lv;
        } else if (kind == "pageview") {
            auto* pv = static_cast<PageView*>(makePanel(r, obj, PageView::create()));
            pv->setDirection(readDirection(r, obj, ScrollView::Direction::HORIZONTAL));
            readScrollFlags(r, obj, pv);
            n = pv;
        } else if (kind == "sprite") {
            PictureSpec pic = readPicture(r, obj, "picture");
            // No picture gives an empty sprite, a frame is looked up by name and a file is loaded
            // directly. If the result is null, build drops the node and its children.
            Sprite* s = !pic.given                          ? Sprite::create()
                        : pic.type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(pic.name)
                                                            : Sprite::create(pic.name);
            n = s;
        } else if (kind == "file") {
            n = makeNested(r, obj, name);
        } else if (kind == "particle") {
            std::string file;
            r.string(obj, "file", file);
            // A particle file that cannot be read leaves a stand-in naming it.
            if (!file.empty()) n = ParticleSystem::create(file);
            if (!n) {
                auto* stand = LayoutNode::create();
                stand->setParticleFile(file);
                n = stand;
            }
        } else {
            if (kind != "node" && !kind.empty()) r.problem("unknown kind \"" + kind + "\", read as a plain node");
            n = LayoutNode::create();
        }
        if (n && kind != "file") mark(n);
        return n;
    }

    Node* makePanel(Reader& r, const Json& obj, Layout* panel) {
        if (const Json* bg = r.object(obj, "background")) {
            Color4B c;
            if (r.color(*bg, "color", c)) {
                panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
                panel->setBackGroundColor(Color3B(c.r, c.g, c.b));
                panel->setBackGroundColorOpacity(c.a);
            }
            int opacity = 0;
            // Comes after the colour so that it wins: colour [0, 0, 0, 128] with opacity 200 ends
            // at 200. A value out of range leaves the 128.
            if (r.integer(*bg, "opacity", opacity)) {
                if (opacity < 0 || opacity > 255)
                    r.bad("opacity", "must be 0 to 255");
                else
                    panel->setBackGroundColorOpacity(static_cast<uint8_t>(opacity));
            }
            PictureSpec pic = readPicture(r, *bg, "picture");
            if (pic.scale9) {
                panel->setBackGroundImageScale9Enabled(true);
                panel->setBackGroundImageCapInsets(pic.insets);
            }
            if (pic.given) panel->setBackGroundImage(pic.name, pic.type);
        }
        bool clip = false;
        if (r.boolean(obj, "clip", clip)) panel->setClippingEnabled(clip);
        return panel;
    }

    void readScrollFlags(Reader& r, const Json& obj, ScrollView* sv) {
        bool on = false;
        if (r.boolean(obj, "scrollBar", on)) sv->setScrollBarEnabled(on);
        if (r.boolean(obj, "bounce", on)) sv->setBounceEnabled(on);
    }

    Node* makeNested(Reader& r, const Json& obj, const std::string& name);

    // Applies the keys shared by all kinds; an absent key changes nothing. For a nested layout n
    // is the other file's root, so a position given beside the file key replaces the one that root
    // had.
    void applyCommon(Reader& r, const Json& obj, Node* n) {
        std::string name;
        if (r.string(obj, "name", name)) n->setName(name);
        int i = 0;
        if (r.integer(obj, "tag", i)) n->setTag(i);
        if (r.integer(obj, "actionTag", i)) n->setActionTag(i);
        float a = 0, b = 0;
        if (r.pair(obj, "anchor", a, b)) n->setAnchorPoint(Vec2(a, b));
        if (r.pair(obj, "size", a, b)) {
            if (a < 0 || b < 0) {
                r.bad("size", "must not be negative");
            } else {
                auto* w = dynamic_cast<Widget*>(n);
                bool adapt = false;
                // With adaptSize the widget stays in natural-size mode. Otherwise that mode is
                // ended before the size is set, so that the size from the file holds and not the
                // picture's. A node that is no widget takes the size as it is.
                if (w && r.boolean(obj, "adaptSize", adapt) && adapt) {
                    w->setContentSize(Size(a, b));  // kept as the custom size
                } else {
                    if (w && w->isIgnoreContentAdaptWithSize()) w->ignoreContentAdaptWithSize(false);
                    n->setContentSize(Size(a, b));
                }
            }
        }
        if (r.pair(obj, "position", a, b)) n->setPosition(Vec2(a, b));
        if (const Json* s = r.member(obj, "scale")) {
            if (r.scale(*s, "scale", a, b)) n->setScale(a, b);
        }
        float rot = 0;
        if (r.number(obj, "rotation", rot)) n->setRotation(rot);
        bool visible = true;
        if (r.boolean(obj, "visible", visible)) n->setVisible(visible);
        int opacity = 255;
        if (r.integer(obj, "opacity", opacity)) {
            // Checked before the cast, since 256 would wrap to 0 and make the node invisible.
            if (opacity < 0 || opacity > 255)
                r.bad("opacity", "must be 0 to 255");
            else
                n->setOpacity(static_cast<uint8_t>(opacity));
        }
        Color4B c;
        // Only the colour part is used; the alpha is dropped, and the opacity key sets that.
        if (r.color(obj, "color", c)) n->setColor(Color3B(c.r, c.g, c.b));
        bool flip = false;
        if (r.boolean(obj, "flipX", flip)) {
            if (auto* w = dynamic_cast<Widget*>(n)) w->setFlippedX(flip);
            if (auto* s = dynamic_cast<Sprite*>(n)) s->setFlippedX(flip);
        }
        if (r.boolean(obj, "flipY", flip)) {
            if (auto* w = dynamic_cast<Widget*>(n)) w->setFlippedY(flip);
            if (auto* s = dynamic_cast<Sprite*>(n)) s->setFlippedY(flip);
        }
    }

    void applyWidget(Reader& r, const Json& obj, Widget* w) {
        bool on = false;
        if (r.boolean(obj, "swallow", on)) w->setSwallowTouches(on);
        if (r.boolean(obj, "touch", on)) w->setTouchEnabled(on);
        if (r.boolean(obj, "enabled", on)) w->setEnabled(on);
        if (r.boolean(obj, "bright", on)) w->setBright(on);
    }

    std::string file_;
    Problems& p_;
    int depth_;
};

// Declared ahead because makeNested and readLayoutFile call each other.
Node* readLayoutFile(const std::string& file, const std::string& askedFor, int depth);

Node* Builder::makeNested(Reader& r, const Json& obj, const std::string& name) {
    std::string nested;
    Node* n = nullptr;
    if (!r.string(obj, "file", nested) || nested.empty()) {
        r.problem("nested layout without \"file\"");
    } else {
        const std::string nestedFile = LayoutReader::layoutFileFor(nested);
        auto& stack = readingStack();
        // The stack stops a file that is still being read from being opened again: a includes b
        // includes a ends at the second a. Names are compared as text, so a loop spelled with
        // different paths gets past that test and is ended by the depth limit.
        if (depth_ >= kMaxNesting || std::find(stack.begin(), stack.end(), nestedFile) != stack.end()) {
            r.problem("nested layout " + nestedFile + " includes itself");
        } else {
            n = readLayoutFile(nestedFile, nested, depth_ + 1);
        }
    }
    if (!n) {
        // Keep the name findable: the game goes on without the nested content.
        auto* empty = LayoutNode::create();
        empty->setLayoutFile(file_);
        n = empty;
    }
    return n;
}

// Reads one file and builds its tree; null when the file is missing, malformed or has no usable
// root. A file has its own Problems and so at most one summary line; an inner file's line comes
// before the outer one's, as it finishes first.
Node* readLayoutFile(const std::string& file, const std::string& askedFor, int depth) {
    auto doc = loadDocument(file, askedFor);
    if (!doc) return nullptr;
    Problems problems;
    problems.file = file;
    Reader r(problems, "");
    int version = kFormatVersion;
    // A missing version counts as the current one. A newer one is only reported, and reading goes
    // on.
    if (r.integer(*doc, "version", version) && version > kFormatVersion)
        r.problem("format version " + std::to_string(version) + " is newer than " + std::to_string(kFormatVersion));
    const Json* root = r.object(*doc, "root");
    if (!root) {
        STAGE_LOG_WARN("ui", "layout %s is malformed: no \"root\" node", file.c_str());
        return nullptr;
    }
    // The name is on the stack only while the tree is built. No return may come between push and
    // pop, or the file would look as if it were still being read and later nested uses of it would
    // be refused.
    readingStack().push_back(file);
    Builder builder(file, problems, depth);
    Node* node = builder.build(*root, "root");
    readingStack().pop_back();
    problems.report();
    return node;
}

// ---------------------------------------------------------------- timelines

template <class T, class ReadValue>
void readKeys(Reader& r, const Json& track, const char* key, std::vector<KeyFrame<T>>& out, ReadValue readValue) {
    // Appends the valid keyframes of one list to out. A bad one is reported and skipped without
    // losing the rest; readValue may have written part of the value before failing, but that frame
    // is dropped whole.
    const Json* list = r.array(track, key);
    if (!list) return;
    for (const Json& k : list->GetArray()) {
        if (!k.IsObject()) {
            r.bad(key, "has a keyframe that is not an object");
            continue;
        }
        KeyFrame<T> frame;
        if (!r.integer(k, "frame", frame.frame) || frame.frame < 0) {
            r.bad(key, "has a keyframe without a frame >= 0");
            continue;
        }
        const Json* v = r.member(k, "value");
        if (!v || !readValue(*v, frame.value)) {
            r.bad(key, "has a keyframe with a bad value");
            continue;
        }
        r.boolean(k, "tween", frame.tween);
        out.push_back(frame);
    }
    // readTimeline takes back() as the last frame, which needs this order. The sort is stable, so
    // keyframes on the same frame stay in file order.
    std::stable_sort(out.begin(), out.end(),
                     [](const KeyFrame<T>& a, const KeyFrame<T>& b) { return a.frame < b.frame; });
}

// Collects clips, tracks and events and skips faulty entries. The final duration is the largest
// frame among those kept and the stated one: a stated 30 with a clip ending at 60 and a keyframe
// at 75 gives 75, so a short duration cannot cut anything off.
std::shared_ptr<TimelineData> readTimeline(Reader& r, const Json& t) {
    auto data = std::make_shared<TimelineData>();
    float fps = 60;
    if (r.number(t, "fps", fps)) {
        if (fps <= 0) {
            r.bad("fps", "must be above 0");
            fps = 60;
        }
    }
    data->frameRate = fps;
    int duration = 0;
    if (r.integer(t, "duration", duration) && duration < 0) {
        r.bad("duration", "must not be negative");
        duration = 0;
    }
    int last = duration;
    if (const Json* clips = r.array(t, "clips")) {
        for (const Json& c : clips->GetArray()) {
            if (!c.IsObject()) continue;
            AnimationInfo info;
            int s = -1, e = -1;
            // start and end may be equal. The chain stops at the first failure, so s and e are
            // compared only once both were read.
            if (!r.string(c, "name", info.name) || info.name.empty() || !r.integer(c, "start", s) ||
                !r.integer(c, "end", e) || s < 0 || e < s) {
                r.problem("a clip needs a name and 0 <= start <= end");
                continue;
            }
            bool dup = false;
            for (auto& known : data->clips) dup = dup || known.name == info.name;
            if (dup) {
                r.problem("clip \"" + info.name + "\" given twice; the first one counts");
                continue;
            }
            info.startIndex = s;
            info.endIndex = e;
            last = std::max(last, e);
            data->clips.push_back(info);
        }
    }
    // These readers note nothing themselves, as readKeys reports each bad value. The finite test
    // is made on the converted floats.
    auto readVec2 = [](const Json& v, Vec2& out) {
        if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) return false;
        out = Vec2(static_cast<float>(v[0].GetDouble()), static_cast<float>(v[1].GetDouble()));
        return std::isfinite(out.x) && std::isfinite(out.y);
    };
    auto readScale = [&](const Json& v, Vec2& out) {
        if (v.IsNumber()) {
            out = Vec2(static_cast<float>(v.GetDouble()), static_cast<float>(v.GetDouble()));
            return std::isfinite(out.x);
        }
        return readVec2(v, out);
    };
    auto readFloat = [](const Json& v, float& out) {
        if (!v.IsNumber()) return false;
        out = static_cast<float>(v.GetDouble());
        return std::isfinite(out);
    };
    auto readBool = [](const Json& v, bool& out) {
        if (!v.IsBool()) return false;
        out = v.GetBool();
        return true;
    };
    auto readPic = [](const Json& v, TimelinePicture& out) {
        if (!v.IsObject()) return false;
        auto f = v.FindMember("file");
        if (f != v.MemberEnd() && f->value.IsString()) {
            out = {f->value.GetString(), TextureResType::LOCAL};
            return true;
        }
        f = v.FindMember("frame");
        if (f != v.MemberEnd() && f->value.IsString()) {
            out = {f->value.GetString(), TextureResType::PLIST};
            return true;
        }
        return false;
    };
    if (const Json* tracks = r.array(t, "tracks")) {
        for (const Json& tr : tracks->GetArray()) {
            if (!tr.IsObject()) continue;
            TimelineTrack track;
            if (!r.integer(tr, "actionTag", track.actionTag) || track.actionTag <= 0) {
                r.problem("a track needs an actionTag above 0");
                continue;
            }
            readKeys(r, tr, "position", track.position, readVec2);
            readKeys(r, tr, "scale", track.scale, readScale);
            readKeys(r, tr, "rotation", track.rotation, readFloat);
            readKeys(r, tr, "opacity", track.opacity, readFloat);
            readKeys(r, tr, "visible", track.visible, readBool);
            readKeys(r, tr, "picture", track.picture, readPic);
            // Relies on the lists being sorted by readKeys; an empty list counts as frame 0, which
            // cannot raise the maximum.
            auto lastOf = [](const auto& keys) { return keys.empty() ? 0 : keys.back().frame; };
            last = std::max({last, lastOf(track.position), lastOf(track.scale), lastOf(track.rotation),
                             lastOf(track.opacity), lastOf(track.visible), lastOf(track.picture)});
            data->tracks.push_back(std::move(track));
        }
    }
    if (const Json* events = r.array(t, "events")) {
        for (const Json& e : events->GetArray()) {
            TimelineEvent ev;
            if (!e.IsObject() || !r.integer(e, "frame", ev.frame) || ev.frame < 0 || !r.string(e, "name", ev.name)) {
                r.problem("an event needs a frame >= 0 and a name");
                continue;
            }
            last = std::max(last, ev.frame);
            data->events.push_back(ev);
        }
        std::stable_sort(data->events.begin(), data->events.end(),
                         [](const TimelineEvent& a, const TimelineEvent& b) { return a.frame < b.frame; });
    }
    data->duration = last;
    return data;
}

}  // namespace

// ---------------------------------------------------------------- public

std::string LayoutReader::layoutFileFor(const std::string& path) {
    // A name that already has the tail is returned as it is, so applying the function twice
    // changes nothing and file names kept on nodes can be used as keys.
    static const std::string kTail = ".layout.json";
    if (endsWith(path, kTail)) return path;
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot counts as an extension only after the last slash: ui/main.json becomes
    // ui/main.layout.json, while ui.v2/main keeps its folder name and becomes
    // ui.v2/main.layout.json.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return path.substr(0, dot) + kTail;
    return path + kTail;
}

Node* LayoutReader::createNode(const std::string& path) {
    if (path.empty()) {
        STAGE_LOG_WARN("ui", "layout: empty file name");
        return nullptr;
    }
    return readLayoutFile(layoutFileFor(path), path, 0);
}

Widget* LayoutReader::createWidget(const std::string& path) {
    Node* n = createNode(path);
    if (!n) return nullptr;
    auto* w = dynamic_cast<Widget*>(n);
    if (!w) STAGE_LOG_WARN("ui", "layout %s: the root is not a widget", layoutFileFor(path).c_str());
    return w;
}

// Uses the same kept documents as createNode, so reading the tree and then the timeline of one
// file need not parse it twice. The data itself is made anew on each call.
std::shared_ptr<const TimelineData> LayoutReader::readTimelineData(const std::string& path) {
    if (path.empty()) {
        STAGE_LOG_WARN("ui", "timeline: empty file name");
        return nullptr;
    }
    const std::string file = layoutFileFor(path);
    auto doc = loadDocument(file, path);
    if (!doc) return nullptr;
    Problems problems;
    problems.file = file;
    Reader r(problems, "timeline");
    const Json* t = r.object(*doc, "timeline");
    if (!t) {
        problems.report();
        STAGE_LOG_WARN("ui", "layout %s has no timeline", file.c_str());
        return nullptr;
    }
    auto data = readTimeline(r, *t);
    problems.report();
    return data;
}

ActionTimeline* LayoutReader::createTimeline(const std::string& path) {
    auto data = readTimelineData(path);
    if (!data) return nullptr;
    return ActionTimeline::create(std::move(data));
}

int LayoutReader::missedLookups(const std::string& path) {
    // Uses find and not [], so that asking about a layout does not add an entry for it.
    auto it = missCounts().find(layoutFileFor(path));
    return it == missCounts().end() ? 0 : it->second;
}

// layoutFile must already be in the layoutFileFor form, or missedLookups will not find the count.
// A new entry starts at 0.
void LayoutReader::countMissedLookup(const std::string& layoutFile) { ++missCounts()[layoutFile]; }

void LayoutReader::resetMissedLookups() { missCounts().clear(); }

}  // namespace stage::ui
