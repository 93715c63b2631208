/*
 * Turns property-list sprite sheets into frames that are looked up by name. loadSheet parses the
 * XML into a PValue tree, settles on a texture file, then makes a frame from each usable entry
 * according to the sheet's format number. frames_ answers the lookups, while sheets_ records which
 * names and frames a sheet added, so that it loads once and can be taken out again. A name belongs
 * to whoever set it last, and removal by sheet respects that.
 */
#include "stage/render/SpriteFrameCache.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <map>
#include <memory>

#include "stage/base/Log.h"
#include "stage/render/SpriteFrame.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"
#include "stage/storage/FileUtils.h"

namespace stage {
namespace {

constexpr const char* kTag = "SpriteFrameCache";
SpriteFrameCache* gInstance = nullptr;

// Just enough of a property-list value for atlases.
struct PValue {
    // Tells which field below holds the value; the others keep their defaults. None marks an
    // unknown element or one nested too deep.
    enum class Kind { None, String, Number, Bool, Dict, Array } kind = Kind::None;
    std::string text;
    double number = 0;
    bool boolean = false;
    std::map<std::string, PValue> dict;
    std::vector<PValue> array;

    // Null for a missing key and also when this value is no dictionary, so str, num and flag fall
    // back to their defaults in both cases.
    const PValue* get(const std::string& key) const {
        if (kind != Kind::Dict) return nullptr;
        auto it = dict.find(key);
        return it == dict.end() ? nullptr : &it->second;
    }
    std::string str(const std::string& key) const {
        const PValue* v = get(key);
        return v && v->kind == Kind::String ? v->text : std::string();
    }
    // Numbers stored as strings count too: the text 12 gives 12. Text that does not start with a
    // number gives 0, not def.
    double num(const std::string& key, double def = 0) const {
        const PValue* v = get(key);
        if (!v) return def;
        if (v->kind == Kind::Number) return v->number;
        if (v->kind == Kind::String) return std::strtod(v->text.c_str(), nullptr);
        return def;
    }
    bool flag(const std::string& key) const {
        const PValue* v = get(key);
        return v && ((v->kind == Kind::Bool && v->boolean) || (v->kind == Kind::Number && v->number != 0));
    }
};

// Works by recursion from depth 0. An element at depth 33 comes back as None without its children
// being read, which bounds the stack on deeply nested input.
PValue readValue(const pugi::xml_node& n, int depth = 0) {
    PValue v;
    if (depth > 32) return v;
    std::string name = n.name();
    if (name == "dict") {
        v.kind = PValue::Kind::Dict;
        std::string key;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            // Whitespace text and XML comments between elements are not values.
            if (c.type() != pugi::node_element) continue;
            if (std::string(c.name()) == "key") {
                key = c.text().get();
            } else {
                // Keys and values alternate, so a value goes under the key read just before it. A
                // repeated key keeps the later value, and a value without a key lands under the
                // empty one.
                v.dict[key] = readValue(c, depth + 1);
                key.clear();
            }
        }
    } else if (name == "array") {
        v.kind = PValue::Kind::Array;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_element) v.array.push_back(readValue(c, depth + 1));
        }
    } else if (name == "string") {
        v.kind = PValue::Kind::String;
        v.text = n.text().get();
    } else if (name == "integer" || name == "real") {
        v.kind = PValue::Kind::Number;
        v.number = std::strtod(n.text().get(), nullptr);
    } else if (name == "true" || name == "false") {
        v.kind = PValue::Kind::Bool;
        v.boolean = name == "true";
    }
    return v;
}

// Numbers of "{{x,y},{w,h}}" / "{x,y}" in order.
std::vector<float> numbers(const std::string& s) {
    std::vector<float> out;
    const char* p = s.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float f = std::strtof(p, &end);
            // A lone sign or dot is no number; without this step the loop would stay on it
            // forever.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(f);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// With fewer than four numbers *r is left untouched; extra numbers are ignored.
bool parseRect(const std::string& s, Rect* r) {
    auto n = numbers(s);
    if (n.size() < 4) return false;
    *r = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

Vec2 parsePoint(const std::string& s) {
    auto n = numbers(s);
    return n.size() >= 2 ? Vec2(n[0], n[1]) : Vec2::ZERO;
}

Size parseSize(const std::string& s) {
    auto n = numbers(s);
    return n.size() >= 2 ? Size(n[0], n[1]) : Size::ZERO;
}

// The slash is kept so that a file name can be appended directly: ui/a.plist gives ui/, and a bare
// a.plist gives an empty string.
std::string dirOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPng(const std::string& plist) {
    size_t dot = plist.find_last_of('.');
    size_t slash = plist.find_last_of('/');
    // A dot before the last slash belongs to a directory: v1.2/hero becomes v1.2/hero.png, not
    // v1.png.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return plist + ".png";
    return plist.substr(0, dot) + ".png";
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!gInstance) gInstance = new SpriteFrameCache();
    return gInstance;
}

void SpriteFrameCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { loadSheet(plist, ""); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    loadSheet(plist, textureFile);
}

// True also when the sheet was loaded before, and then textureFile is ignored. When it returns
// false, no frame has been registered.
bool SpriteFrameCache::loadSheet(const std::string& plist, const std::string& textureFile) {
    if (sheets_.count(plist)) return true;
    auto* files = FileUtils::getInstance();
    if (plist.empty() || !files->isFileExist(plist)) {
        STAGE_LOG_WARN(kTag, "sprite sheet not found: %s", plist.c_str());
        return false;
    }
    std::string xml = files->getStringFromFile(plist);
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size());
    pugi::xml_node top = doc.child("plist").child("dict");
    if (!res || !top) {
        STAGE_LOG_WARN(kTag, "sprite sheet %s is not a property list: %s", plist.c_str(),
                       res ? "no top dictionary" : res.description());
        return false;
    }
    PValue root = readValue(top);
    const PValue* frames = root.get("frames");
    if (!frames || frames->kind != PValue::Kind::Dict) {
        STAGE_LOG_WARN(kTag, "sprite sheet %s has no frames dictionary", plist.c_str());
        return false;
    }
    const PValue* meta = root.get("metadata");
    // Formats are 0 to 3; anything else (also nan or huge) is unsupported.
    const double formatNumber = meta ? meta->num("format", 0) : 0;
    // The range is tested before the cast because converting nan or a huge double to int is
    // undefined. Fractions are cut off, so 2.5 reads as format 2.
    const int format = formatNumber >= 0 && formatNumber <= 3 ? static_cast<int>(formatNumber) : -1;

    // The caller's texture name comes first. Without one, the sheet's metadata names it, looked
    // for beside the sheet and then at the path as written.
    std::string texFile = textureFile;
    if (texFile.empty() && meta) {
        std::string name = meta->str("textureFileName");
        if (name.empty()) name = meta->str("realTextureFileName");
        if (!name.empty()) {
            texFile = dirOf(plist) + name;
            if (!files->isFileExist(texFile) && files->isFileExist(name)) texFile = name;
        }
    }
    if (texFile.empty() || !files->isFileExist(texFile)) {
        std::string guess = withPng(plist);
        // The sheet's own name with .png replaces a named but absent texture only if that file
        // exists; otherwise the name stays as it was given.
        if (texFile.empty() || files->isFileExist(guess)) texFile = guess;
    }
    // Missing texture: the cache logs it; frames still register (placeholders).
    Texture2D* texture = TextureCache::getInstance()->addImage(texFile);

    // The entry is made before any frame is read, so a sheet whose entries are all malformed still
    // counts as loaded.
    auto& added = sheets_[plist];
    int bad = 0;
    for (const auto& [name, fd] : frames->dict) {
        if (fd.kind != PValue::Kind::Dict) {
            ++bad;
            continue;
        }
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        std::vector<std::string> aliases;
        if (format == 0) {
            rect = Rect(static_cast<float>(fd.num("x")), static_cast<float>(fd.num("y")),
                        static_cast<float>(fd.num("width")), static_cast<float>(fd.num("height")));
            offset = Vec2(static_cast<float>(fd.num("offsetX")), static_cast<float>(fd.num("offsetY")));
            // The sign of the original size is dropped, so -64 reads as 64.
            original = Size(std::abs(static_cast<float>(fd.num("originalWidth"))),
                            std::abs(static_cast<float>(fd.num("originalHeight"))));
        } else if (format == 1 || format == 2) {
            if (!parseRect(fd.str("frame"), &rect)) {
                ++bad;
                continue;
            }
            // The turned flag counts in format 2 only; a format 1 sheet that carries it is read as
            // upright.
            rotated = format == 2 && fd.flag("rotated");
            offset = parsePoint(fd.str("offset"));
            original = parseSize(fd.str("sourceSize"));
        } else if (format == 3) {
            if (!parseRect(fd.str("textureRect"), &rect)) {
                ++bad;
                continue;
            }
            rotated = fd.flag("textureRotated");
            offset = parsePoint(fd.str("spriteOffset"));
            original = parseSize(fd.str("spriteSourceSize"));
            if (const PValue* al = fd.get("aliases"); al && al->kind == PValue::Kind::Array) {
                for (const PValue& a : al->array) {
                    if (a.kind == PValue::Kind::String) aliases.push_back(a.text);
                }
            }
        } else {
            STAGE_LOG_WARN(kTag, "sprite sheet %s: unsupported format %d", plist.c_str(), format);
            // The format is the same for all entries, so this happens before any frame was added.
            // Erasing the entry, which added refers to, lets a later call try the sheet again.
            sheets_.erase(plist);
            return false;
        }
        // Format 0 fields that are absent read as 0, so an entry without a size is caught here.
        if (rect.size.width <= 0 || rect.size.height <= 0) {
            ++bad;
            continue;
        }
        // Without a texture the frame is made through the file name, so it still records which
        // file it wanted.
        SpriteFrame* f = texture ? SpriteFrame::createWithTexture(texture, rect, rotated, offset, original)
                                 : SpriteFrame::create(texFile, rect, rotated, offset, original);
        // This replaces a frame of the same name from elsewhere, but the older sheet's list in
        // sheets_ keeps its own entry.
        frames_[name] = f;
        added.emplace_back(name, f);
        for (const std::string& a : aliases) {
            // Aliases share the one frame object, so a change made through one name shows under
            // the others.
            frames_[a] = f;
            added.emplace_back(a, f);
        }
    }
    if (bad > 0) STAGE_LOG_WARN(kTag, "sprite sheet %s: %d malformed frame entries skipped", plist.c_str(), bad);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return sheets_.count(plist) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = sheets_.find(plist);
    if (it == sheets_.end()) return;
    for (const auto& [name, frame] : it->second) {
        auto f = frames_.find(name);
        // The name goes only while it still leads to this sheet's frame. If sheet B replaced the
        // hero of sheet A, removing A leaves B's hero in place.
        if (f != frames_.end() && f->second.get() == frame.get()) frames_.erase(f);
    }
    sheets_.erase(it);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // Nothing is noted in sheets_, so removing a sheet leaves a frame that replaced the sheet's
    // own here.
    frames_[name] = frame;
}

// Null when the name is unknown. The pointer is handed out without a retain, so a caller that
// needs the frame beyond its time in the cache must retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

// The sheet still counts as loaded, so adding its file again does not bring the name back until
// the sheet itself is removed.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

// Both maps must go together: with sheets_ left filled, loadSheet would return early and the names
// would stay missing.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheets_.clear();
}

}  // namespace stage
