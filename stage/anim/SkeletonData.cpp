/*
 * Turns skeleton JSON and a text atlas into the tables that nodes pose and draw from, and shares
 * each result through a process-wide cache keyed by both file names and the scale. A load resolves
 * the JSON path, parses bones, slots, skins, events and animations in that order because later
 * sections refer to earlier ones by name, and then reads the atlas. Names become indices during
 * parsing; an entry naming an unknown bone or slot is logged and dropped, or in the case of a
 * bone's parent left unattached, so the rest of the file still loads. Textures are fetched on
 * first request and kept with the atlas page or skeleton data that asked for them. A missing atlas
 * does not fail the load, since pictures can also be found by name beside the skeleton.
 */
#include "stage/anim/SkeletonData.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <unordered_map>

#include "stage/anim/AnimSupport.h"
#include "stage/base/Log.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"
#include "stage/storage/FileUtils.h"
#include "stage/storage/JsonText.h"

namespace stage {
namespace {

constexpr const char* kTag = "skeleton";

// Keys start with the kind of problem and a newline, so a missing atlas and a missing skeleton of
// the same name are reported separately.
bool firstReport(const std::string& key) { return anim_support::firstReport("SkeletonData", key); }

using anim_support::directoryOf;

// Stripping \r matters for files with Windows line endings: getline leaves it on the line, where
// it would become part of page and region names.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// "a, b, c" -> numbers; false when fewer than `n` parse.
bool numbers(const std::string& text, float* out, int n) {
    // Reads at most n items and ignores the rest, so "2, 4, 30" with n = 2 gives 2 and 4. On
    // failure `out` may be partly written, so callers use it after a true result.
    std::stringstream ss(text);
    std::string item;
    int i = 0;
    while (i < n && std::getline(ss, item, ',')) {
        item = trim(item);
        char* end = nullptr;
        float v = std::strtof(item.c_str(), &end);
        // strtof leaves `end` at the start when nothing was parsed, which tells a real 0 from text
        // that is no number.
        if (item.empty() || end == item.c_str()) return false;
        out[i++] = v;
    }
    return i == n;
}

using JValue = rapidjson::Value;

using anim_support::getFloat;
using anim_support::getString;

// Fractions are cut towards zero, so 3.7 gives 3. The 2e9 bound stays inside the range of int,
// because converting a larger double would be undefined; such values give the default.
int getInt(const JValue& o, const char* key, int def) {
    if (!o.IsObject()) return def;
    auto it = o.FindMember(key);
    if (it == o.MemberEnd() || !it->value.IsNumber()) return def;
    if (it->value.IsInt()) return it->value.GetInt();
    double d = it->value.GetDouble();
    return std::isfinite(d) && std::fabs(d) < 2e9 ? static_cast<int>(d) : def;
}

// The object test has to come first, since rapidjson asserts when members are looked up in any
// other kind of value.
bool hasKey(const JValue& o, const char* key) { return o.IsObject() && o.HasMember(key); }

// "rrggbbaa" or "rrggbb".
Color4F parseColor(const std::string& hex, const Color4F& def) {
    // Six digits mean opaque: "ff8000" gives 1, about 0.502, 0 and alpha 1. One unreadable pair
    // rejects the whole colour in favour of `def`, so no mix of parsed and default channels comes
    // out.
    if (hex.size() != 8 && hex.size() != 6) return def;
    auto byte = [&](size_t i) -> int {
        char buf[3] = {hex[i], hex[i + 1], 0};
        char* end = nullptr;
        long v = std::strtol(buf, &end, 16);
        // Both characters must be consumed; a pair like "1g" stops after one digit and counts as
        // unreadable instead of passing as 1.
        return end == buf + 2 ? static_cast<int>(v) : -1;
    };
    int r = byte(0), g = byte(2), b = byte(4), a = hex.size() == 8 ? byte(6) : 255;
    if (r < 0 || g < 0 || b < 0 || a < 0) return def;
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// Accepts three spellings: the string "stepped", an array of four control values, or a number with
// the other three in c2, c3 and c4. Anything else keeps the default curve. For example "curve":
// 0.25 with "c3": 0.75 gives the points (0.25, 0) and (0.75, 1), as c2 and c4 fall back to 0 and
// 1.
SkeletonCurve parseCurve(const JValue& key) {
    SkeletonCurve c;
    if (!key.IsObject()) return c;
    auto it = key.FindMember("curve");
    if (it == key.MemberEnd()) return c;
    const JValue& v = it->value;
    if (v.IsString()) {
        std::string s = v.GetString();
        if (s == "stepped") c.type = SkeletonCurve::STEPPED;
    } else if (v.IsArray() && v.Size() >= 4 && v[0].IsNumber() && v[1].IsNumber() && v[2].IsNumber() &&
               v[3].IsNumber()) {
        c.type = SkeletonCurve::BEZIER;
        c.cx1 = v[0].GetFloat();
        c.cy1 = v[1].GetFloat();
        c.cx2 = v[2].GetFloat();
        c.cy2 = v[3].GetFloat();
    } else if (v.IsNumber()) {
        c.type = SkeletonCurve::BEZIER;
        c.cx1 = v.GetFloat();
        c.cy1 = getFloat(key, "c2", 0);
        c.cx2 = getFloat(key, "c3", 1);
        c.cy2 = getFloat(key, "c4", 1);
    }
    if (c.type == SkeletonCurve::BEZIER) {
        // With both x controls in 0..1 the curve's x never runs backwards, which the bisection in
        // apply() relies on. The y controls stay free, so a curve may overshoot its end values.
        c.cx1 = std::clamp(c.cx1, 0.0f, 1.0f);
        c.cx2 = std::clamp(c.cx2, 0.0f, 1.0f);
    }
    return c;
}

// Any other name, including the empty string of a slot without a blend, gets ordinary
// premultiplied alpha.
BlendFunc parseBlend(const std::string& s) {
    if (s == "additive") return BlendFunc{GL_ONE, GL_ONE};
    if (s == "multiply") return BlendFunc{GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA};
    return BlendFunc::ALPHA_PREMULTIPLIED;
}

// Built on first use. Each entry holds one reference, which load() counts on when it looks for
// unused data.
std::unordered_map<std::string, RefPtr<SkeletonData>>& cache() {
    static std::unordered_map<std::string, RefPtr<SkeletonData>> c;
    return c;
}

// The sort is stable so that keys sharing a time keep their order in the file, for instance two
// events both at 0.5.
template <class K>
void sortByTime(std::vector<K>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
}

}  // namespace

// ---------------------------------------------------------------- curve

float SkeletonCurve::apply(float t) const {
    // Maps the progress between two keys to the blend amount: 0 is the first key's value, 1 the
    // next one's. A stepped curve holds the first value until t reaches 1.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (type) {
        case LINEAR: return t;
        case STEPPED: return t >= 1.0f ? 1.0f : 0.0f;
        case BEZIER: break;
    }
    // Solve x(u) = t by bisection, answer y(u).
    auto bez = [](float p1, float p2, float u) {
        // Cubic Bezier with fixed ends 0 and 1: the start adds nothing and the end adds the bare u
        // * u * u, leaving p1 and p2 as the two inner controls.
        float v = 1 - u;
        return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
    };
    float lo = 0, hi = 1, u = t;
    // 24 halvings narrow u to about 6e-8, roughly float precision. With controls (0.25, 0) and
    // (0.75, 1), t = 0.25 settles near u = 0.27 and the answer is about 0.18, a slow start.
    for (int i = 0; i < 24; ++i) {
        u = (lo + hi) / 2;
        if (bez(cx1, cx2, u) < t)
            lo = u;
        else
            hi = u;
    }
    return bez(cy1, cy2, u);
}

// ---------------------------------------------------------------- atlas

Texture2D* SkeletonAtlasPage::getTexture() const {
    // Drawn every frame by every slot: looked up once.
    if (!texture && !file.empty()) texture = TextureCache::getInstance()->addImage(file);
    // Null when the page's picture was not found on disk, as `file` is then empty and no load is
    // attempted.
    return texture.get();
}

// False means the file could not be located; lines that are not understood are logged and skipped,
// and the result is still true. The old contents are cleared first, so a failed load leaves an
// empty atlas in which findRegion answers null.
bool SkeletonAtlas::load(const std::string& atlasFile) {
    pages_.clear();
    regions_.clear();
    byName_.clear();
    FileUtils* fu = FileUtils::getInstance();
    std::string full = atlasFile.empty() ? std::string() : fu->fullPathForFilename(atlasFile);
    if (full.empty()) {
        if (firstReport("atlas missing\n" + atlasFile))
            STAGE_LOG_WARN(kTag, "atlas file not found: '%s' (pictures are looked up by name)", atlasFile.c_str());
        return false;
    }
    const std::string dir = directoryOf(full);
    std::stringstream in(fu->getStringFromFile(full));
    std::string raw;
    // The format has no explicit nesting, so the meaning of a line depends on what came before.
    // After a blank line the next name is a page; later lines without a colon are regions, and
    // lines with one describe the latest page or region. So "hero.png", "filter: Linear", "head",
    // "xy: 2, 2" gives one page holding one region at (2, 2).
    enum { WANT_PAGE, PAGE_ATTRS, REGION_ATTRS } state = WANT_PAGE;
    int lineNo = 0;
    auto bad = [&](const std::string& line) {
        // The line number is part of the key, so each faulty line of an atlas is reported
        // separately, but not again on every reload.
        if (firstReport("atlas line\n" + atlasFile + "\n" + std::to_string(lineNo)))
            STAGE_LOG_WARN(kTag, "atlas '%s' line %d not understood: '%s'", atlasFile.c_str(), lineNo, line.c_str());
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty()) {
            // A blank line closes the page; without this the next page's name would be taken for a
            // region of the previous page.
            state = WANT_PAGE;
            continue;
        }
        size_t colon = line.find(':');
        if (state == WANT_PAGE) {
            // An attribute before any page name has nothing to belong to. The state stays
            // WANT_PAGE, so a later name can still open the page.
            if (colon != std::string::npos) {
                bad(line);
                continue;
            }
            SkeletonAtlasPage page;
            page.name = line;
            std::string beside = dir + line;
            // The picture beside the atlas wins over one of the same name reached by the general
            // file lookup. If neither exists the page is still added with an empty file, so region
            // page indices stay correct.
            if (fu->isFileExist(beside))
                page.file = beside;
            else if (fu->isFileExist(line))
                page.file = fu->fullPathForFilename(line);
            else if (firstReport("atlas page\n" + beside))
                STAGE_LOG_WARN(kTag, "atlas '%s': page picture '%s' not found", atlasFile.c_str(), line.c_str());
            pages_.push_back(std::move(page));
            state = PAGE_ATTRS;
            continue;
        }
        if (colon == std::string::npos) {
            // A region name.
            SkeletonAtlasRegion r;
            r.name = line;
            // Regions belong to the page opened most recently.
            r.page = static_cast<int>(pages_.size()) - 1;
            regions_.push_back(std::move(r));
            state = REGION_ATTRS;
            continue;
        }
        std::string key = trim(line.substr(0, colon));
        std::string value = trim(line.substr(colon + 1));
        if (state == PAGE_ATTRS) {
            if (key == "filter") {
                std::string v = value;
                for (char& ch : v) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                // A prefix test on the lower-cased value, so in a pair such as "Nearest, Linear"
                // the first name decides.
                if (v.rfind("nearest", 0) == 0) pages_.back().filter = TextureFilter::NEAREST;
            }
            // size, format, repeat, pma, scale: nothing to do.
            continue;
        }
        // A region exists here because REGION_ATTRS is entered just after one is pushed.
        SkeletonAtlasRegion& r = regions_.back();
        float v[4];
        if (key == "rotate") {
            r.rotated = value == "true" || value == "90";
            // An unexpected value, such as another angle, is logged and the region is treated as
            // not rotated.
            if (value != "true" && value != "false" && value != "90" && value != "0") bad(line);
        } else if (key == "xy" && numbers(value, v, 2)) {
            r.rect.origin = {v[0], v[1]};
        } else if (key == "size" && numbers(value, v, 2)) {
            r.rect.size = {v[0], v[1]};
        } else if (key == "bounds" && numbers(value, v, 4)) {
            // "bounds" packs xy and size into one line, just as "offsets" packs offset and orig,
            // offset first.
            r.rect = Rect(v[0], v[1], v[2], v[3]);
        } else if (key == "orig" && numbers(value, v, 2)) {
            r.original = {v[0], v[1]};
        } else if (key == "offset" && numbers(value, v, 2)) {
            r.offset = {v[0], v[1]};
        } else if (key == "offsets" && numbers(value, v, 4)) {
            r.offset = {v[0], v[1]};
            r.original = {v[2], v[3]};
        } else if (key == "index" || key == "split" || key == "pad") {
            // not used
        } else {
            bad(line);
        }
    }
    for (size_t i = 0; i < regions_.size(); ++i) {
        SkeletonAtlasRegion& r = regions_[i];
        // A region without an original size counts as untrimmed: with size 30, 40 and no orig, the
        // original becomes 30 by 40. This waits until the whole file is read because orig may come
        // after size or be absent.
        if (r.original.width <= 0 || r.original.height <= 0) r.original = r.rect.size;
        if (r.page < 0) {
            bad(r.name);
            continue;
        }
        // emplace keeps the first region when a name occurs twice. Indices are stored rather than
        // pointers, so the map does not depend on where the vector keeps its elements.
        byName_.emplace(r.name, i);
    }
    return true;
}

// The pointer leads into the region list and becomes invalid when load() runs again.
const SkeletonAtlasRegion* SkeletonAtlas::findRegion(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &regions_[it->second];
}

// ---------------------------------------------------------------- skins

const SkeletonAttachmentData* SkeletonSkinData::find(int slot, const std::string& name) const {
    // Looks in this skin alone; falling back to the default skin is up to the caller. Slots are
    // keyed by index, so the skin belongs to the skeleton it was parsed with.
    auto s = attachments.find(slot);
    if (s == attachments.end()) return nullptr;
    auto a = s->second.find(name);
    return a == s->second.end() ? nullptr : &a->second;
}

// ---------------------------------------------------------------- data

SkeletonData* SkeletonData::load(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    // Written as a negated comparison so that NaN is caught along with zero and negative values;
    // infinity needs the second test. All of these load at scale 1.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    // The scale is part of the key because parse() multiplies it into the stored lengths, so one
    // file at two scales needs two copies. A newline separates the parts so that neighbouring
    // names cannot run together.
    const std::string key = jsonFile + '\n' + atlasFile + '\n' + std::to_string(scale);
    auto& c = cache();
    auto it = c.find(key);
    // A hit returns before the sweep below, so data that no node holds is reused if it is asked
    // for again in time.
    if (it != c.end()) return it->second.get();
    // Forget what no node holds any more.
    for (auto d = c.begin(); d != c.end();) {
        // A count of 1 means the cache's own reference is the last. Callers must therefore take a
        // reference to the returned data before the next load, which may drop it.
        if (d->second->getReferenceCount() == 1)
            d = c.erase(d);
        else
            ++d;
    }

    FileUtils* fu = FileUtils::getInstance();
    std::string full = jsonFile.empty() ? std::string() : fu->fullPathForFilename(jsonFile);
    if (full.empty()) {
        if (firstReport("json missing\n" + jsonFile))
            STAGE_LOG_WARN(kTag, "skeleton file not found: '%s' (the skeleton stays empty)", jsonFile.c_str());
        return nullptr;
    }
    RefPtr<SkeletonData> data = RefPtr<SkeletonData>::adopt(new SkeletonData());
    data->file_ = jsonFile;
    // Failures are not cached, so the next call reads the file again; the warning is still logged
    // once.
    if (!data->parse(fu->getStringFromFile(full), jsonFile, scale)) return nullptr;
    // Pictures without an atlas region are looked for next to the skeleton.
    data->imageFolder_ = directoryOf(full) + data->imageFolder_;
    // The result is ignored on purpose: without regions, pictures can still come from
    // pictureFor().
    data->atlas_.load(atlasFile);
    c[key] = data;
    return data.get();
}

// Data that nodes still hold lives on through their references, but a later load of the same files
// builds a separate copy.
void SkeletonData::purgeCache() { cache().clear(); }

// Includes data no node holds any more, until a load that misses the cache or a purge removes it.
size_t SkeletonData::cachedCount() { return cache().size(); }

// Fills an empty object and answers false when the text is not a JSON object. Missing sections are
// simply skipped. The scale multiplies positions and sizes, while angles, scale factors, colours
// and times are kept as written.
bool SkeletonData::parse(const std::string& jsonText, const std::string& sourceName, float scale) {
    rapidjson::Document doc;
    JsonParseError error;
    const bool parsed = parseJson(doc, jsonText, &error);
    if (!parsed || !doc.IsObject()) {
        if (firstReport("json malformed\n" + sourceName))
            STAGE_LOG_WARN(kTag, "skeleton file '%s' is not valid JSON (%s at offset %zu); the skeleton stays empty",
                           sourceName.c_str(), parsed ? "not an object" : error.reason.c_str(),
                           parsed ? size_t{0} : error.offset);
        return false;
    }
    file_ = sourceName;
    // The message itself is part of the key, so each distinct problem in a file is logged once
    // however many entries share it.
    auto warnOnce = [&](const std::string& what) {
        if (firstReport("json\n" + sourceName + "\n" + what))
            STAGE_LOG_WARN(kTag, "skeleton '%s': %s", sourceName.c_str(), what.c_str());
    };

    if (doc.HasMember("skeleton") && doc["skeleton"].IsObject()) {
        const JValue& s = doc["skeleton"];
        width_ = getFloat(s, "width", 0) * scale;
        height_ = getFloat(s, "height", 0) * scale;
        imageFolder_ = getString(s, "images");
        // Normalised so that folder, path and ".png" can be joined directly: "./images" becomes
        // "images/", and an empty folder stays empty.
        if (imageFolder_.rfind("./", 0) == 0) imageFolder_ = imageFolder_.substr(2);
        if (!imageFolder_.empty() && imageFolder_.back() != '/') imageFolder_ += '/';
    }

    // Bones: parents come first.
    if (doc.HasMember("bones") && doc["bones"].IsArray()) {
        for (const JValue& b : doc["bones"].GetArray()) {
            SkeletonBoneData bone;
            bone.name = getString(b, "name");
            if (bone.name.empty()) {
                warnOnce("a bone without a name is skipped");
                continue;
            }
            std::string parent = getString(b, "parent");
            if (!parent.empty()) {
                // The lookup sees just the bones read so far, so a found parent has a lower index
                // than its child and one forward pass can compute world transforms. A parent that
                // appears later in the file counts as unknown.
                bone.parent = findBone(parent);
                if (bone.parent < 0) warnOnce("bone '" + bone.name + "' names an unknown parent '" + parent + "'");
            }
            bone.x = getFloat(b, "x", 0) * scale;
            bone.y = getFloat(b, "y", 0) * scale;
            bone.rotation = getFloat(b, "rotation", 0);
            bone.scaleX = getFloat(b, "scaleX", 1);
            bone.scaleY = getFloat(b, "scaleY", 1);
            bones_.push_back(std::move(bone));
        }
    }
    // Guarantees at least one bone. A file without any gets a "root" at the origin, to which slots
    // naming "root" can still attach.
    if (bones_.empty()) bones_.push_back(SkeletonBoneData{"root", -1, 0, 0, 0, 1, 1});

    if (doc.HasMember("slots") && doc["slots"].IsArray()) {
        for (const JValue& s : doc["slots"].GetArray()) {
            SkeletonSlotData slot;
            slot.name = getString(s, "name");
            std::string bone = getString(s, "bone");
            slot.bone = findBone(bone);
            // A skipped slot gets no index, so skins and animations that mention it are reported
            // as naming an unknown slot.
            if (slot.name.empty() || slot.bone < 0) {
                warnOnce("slot '" + slot.name + "' has no known bone; skipped");
                continue;
            }
            slot.attachment = getString(s, "attachment");
            slot.color = parseColor(getString(s, "color"), Color4F(1, 1, 1, 1));
            slot.blend = parseBlend(getString(s, "blend"));
            slots_.push_back(std::move(slot));
        }
    }

    // Skins: {"name": {slot: {attachment: {...}}}} or [{"name", "attachments"}].
    auto readSkin = [&](const std::string& skinName, const JValue& slotsObj) {
        SkeletonSkinData skin;
        skin.name = skinName;
        if (slotsObj.IsObject()) {
            for (auto sm = slotsObj.MemberBegin(); sm != slotsObj.MemberEnd(); ++sm) {
                std::string slotName = sm->name.GetString();
                int slot = findSlot(slotName);
                if (slot < 0) {
                    warnOnce("skin '" + skinName + "' names an unknown slot '" + slotName + "'");
                    continue;
                }
                if (!sm->value.IsObject()) continue;
                for (auto am = sm->value.MemberBegin(); am != sm->value.MemberEnd(); ++am) {
                    const JValue& a = am->value;
                    std::string type = getString(a, "type", "region");
                    if (type != "region") {
                        warnOnce("attachments of type '" + type + "' are not drawn");
                        continue;
                    }
                    SkeletonAttachmentData att;
                    att.name = am->name.GetString();
                    // The picture path falls back from "path" to "name" to the attachment's own
                    // key: key "head" with name "head-blue" and no path gives "head-blue". Slots
                    // and animations refer to the key.
                    att.path = getString(a, "path", getString(a, "name", att.name));
                    att.x = getFloat(a, "x", 0) * scale;
                    att.y = getFloat(a, "y", 0) * scale;
                    att.rotation = getFloat(a, "rotation", 0);
                    att.scaleX = getFloat(a, "scaleX", 1);
                    att.scaleY = getFloat(a, "scaleY", 1);
                    att.width = getFloat(a, "width", 0) * scale;
                    att.height = getFloat(a, "height", 0) * scale;
                    att.color = parseColor(getString(a, "color"), Color4F(1, 1, 1, 1));
                    // The name is read for the map lookup before the assignment moves `att` away.
                    // A repeated key replaces the earlier attachment.
                    skin.attachments[slot][att.name] = std::move(att);
                }
            }
        }
        // Added even when it has no usable attachments, so the skin can still be found by name.
        skins_.push_back(std::move(skin));
    };
    if (doc.HasMember("skins")) {
        const JValue& skins = doc["skins"];
        if (skins.IsObject()) {
            for (auto m = skins.MemberBegin(); m != skins.MemberEnd(); ++m) readSkin(m->name.GetString(), m->value);
        } else if (skins.IsArray()) {
            for (const JValue& s : skins.GetArray()) {
                auto att = s.IsObject() ? s.FindMember("attachments") : s.MemberEnd();
                static const JValue empty(rapidjson::kObjectType);
                readSkin(getString(s, "name"), s.IsObject() && att != s.MemberEnd() ? att->value : empty);
            }
        }
    }

    // Read before the animations because event keys take their missing values from these
    // definitions.
    if (doc.HasMember("events") && doc["events"].IsObject()) {
        const JValue& ev = doc["events"];
        for (auto m = ev.MemberBegin(); m != ev.MemberEnd(); ++m) {
            SkeletonEventData e;
            e.name = m->name.GetString();
            e.intValue = getInt(m->value, "int", 0);
            e.floatValue = getFloat(m->value, "float", 0);
            e.stringValue = getString(m->value, "string");
            events_.push_back(std::move(e));
        }
    }

    if (doc.HasMember("animations") && doc["animations"].IsObject()) {
        const JValue& anims = doc["animations"];
        for (auto m = anims.MemberBegin(); m != anims.MemberEnd(); ++m) {
            SkeletonAnimationData anim;
            anim.name = m->name.GetString();
            const JValue& a = m->value;
            float duration = 0;
            // Every key's time goes through here: negative times become 0 and the animation's
            // duration grows to the latest key. Keys at 0.2 and 1.5 give 1.5.
            auto keyTime = [&](const JValue& k) {
                float t = std::max(0.0f, getFloat(k, "time", 0));
                duration = std::max(duration, t);
                return t;
            };
            if (hasKey(a, "bones") && a["bones"].IsObject()) {
                for (auto bm = a["bones"].MemberBegin(); bm != a["bones"].MemberEnd(); ++bm) {
                    SkeletonBoneTimeline tl;
                    tl.bone = findBone(bm->name.GetString());
                    if (tl.bone < 0) {
                        warnOnce("animation '" + anim.name + "' names an unknown bone '" + bm->name.GetString() + "'");
                        continue;
                    }
                    const JValue& tv = bm->value;
                    if (hasKey(tv, "rotate") && tv["rotate"].IsArray()) {
                        for (const JValue& k : tv["rotate"].GetArray()) {
                            SkeletonKey1 key;
                            key.time = keyTime(k);
                            // The angle may be stored as "angle" or "value"; the first wins when
                            // both are present, and neither means 0.
                            key.value = getFloat(k, "angle", getFloat(k, "value", 0));
                            key.curve = parseCurve(k);
                            tl.rotate.push_back(key);
                        }
                    }
                    for (const char* kind : {"translate", "scale"}) {
                        if (!hasKey(tv, kind) || !tv[kind].IsArray()) continue;
                        // Scale keys are factors, with a default of 1 and no skeleton scaling;
                        // translate keys are lengths, with a default of 0. At skeleton scale 0.5 a
                        // translate x of 20 becomes 10, while a scale x of 2 stays 2.
                        const bool isScale = kind[0] == 's';
                        for (const JValue& k : tv[kind].GetArray()) {
                            SkeletonKey2 key;
                            key.time = keyTime(k);
                            key.x = getFloat(k, "x", isScale ? 1 : 0) * (isScale ? 1 : scale);
                            key.y = getFloat(k, "y", isScale ? 1 : 0) * (isScale ? 1 : scale);
                            key.curve = parseCurve(k);
                            (isScale ? tl.scale : tl.translate).push_back(key);
                        }
                    }
                    // Sorted after all keys are read, so the file's own order need not be
                    // chronological.
                    sortByTime(tl.rotate);
                    sortByTime(tl.translate);
                    sortByTime(tl.scale);
                    anim.bones.push_back(std::move(tl));
                }
            }
            if (hasKey(a, "slots") && a["slots"].IsObject()) {
                for (auto sm = a["slots"].MemberBegin(); sm != a["slots"].MemberEnd(); ++sm) {
                    SkeletonSlotTimeline tl;
                    tl.slot = findSlot(sm->name.GetString());
                    if (tl.slot < 0) {
                        warnOnce("animation '" + anim.name + "' names an unknown slot '" + sm->name.GetString() + "'");
                        continue;
                    }
                    const JValue& tv = sm->value;
                    if (hasKey(tv, "attachment") && tv["attachment"].IsArray()) {
                        for (const JValue& k : tv["attachment"].GetArray()) {
                            SkeletonAttachmentKey key;
                            key.time = keyTime(k);
                            // An empty name is a valid key: from that time the slot shows no
                            // attachment.
                            key.name = getString(k, "name");
                            tl.attachment.push_back(key);
                        }
                    }
                    // Colour keys are stored under either name; "color" is taken when both exist.
                    const char* colorKey = hasKey(tv, "color") ? "color" : "rgba";
                    if (hasKey(tv, colorKey) && tv[colorKey].IsArray()) {
                        for (const JValue& k : tv[colorKey].GetArray()) {
                            SkeletonColorKey key;
                            key.time = keyTime(k);
                            key.color = parseColor(getString(k, "color"), Color4F(1, 1, 1, 1));
                            key.curve = parseCurve(k);
                            tl.color.push_back(key);
                        }
                    }
                    sortByTime(tl.attachment);
                    sortByTime(tl.color);
                    anim.slots.push_back(std::move(tl));
                }
            }
            if (hasKey(a, "events") && a["events"].IsArray()) {
                for (const JValue& k : a["events"].GetArray()) {
                    SkeletonEventKey key;
                    key.time = keyTime(k);
                    std::string name = getString(k, "name");
                    const SkeletonEventData* def = nullptr;
                    // The loop does not stop at a match, so the last definition of a repeated name
                    // applies. A key with no definition is kept with its own values, or zero and
                    // empty text.
                    for (const auto& e : events_)
                        if (e.name == name) def = &e;
                    key.data.name = name;
                    // Each value falls back on its own: with a definition of int 3, a key that
                    // gives just a string still carries 3.
                    key.data.intValue = getInt(k, "int", def ? def->intValue : 0);
                    key.data.floatValue = getFloat(k, "float", def ? def->floatValue : 0);
                    key.data.stringValue = getString(k, "string", def ? def->stringValue : std::string());
                    anim.events.push_back(std::move(key));
                }
                sortByTime(anim.events);
            }
            // An explicit duration can lengthen the animation but not cut off keys: with the last
            // key at 1.2, a duration of 2 gives 2 and a duration of 1 gives 1.2.
            anim.duration = std::max(duration, getFloat(a, "duration", 0));
            animations_.push_back(std::move(anim));
        }
    }
    return true;
}

// Finds a picture by path when no atlas region supplies one. With the skeleton in "hero/" and the
// image folder "images/", path "head" becomes "hero/images/head.png".
Texture2D* SkeletonData::pictureFor(const std::string& path) const {
    auto it = pictures_.find(path);
    if (it == pictures_.end()) {
        std::string file = imageFolder_ + path + ".png";
        if (!FileUtils::getInstance()->isFileExist(file)) {
            STAGE_LOG_WARN(kTag, "skeleton '%s': no atlas region or picture for '%s' (looked for '%s')", file_.c_str(),
                           path.c_str(), file.c_str());
            file.clear();
        }
        // A missing picture is remembered with an empty file name, so the disk check and the
        // warning happen once per path for this data, and later calls return null directly.
        it = pictures_.emplace(path, Picture{file, nullptr}).first;
    }
    Picture& picture = it->second;
    if (!picture.texture && !picture.file.empty())
        picture.texture = TextureCache::getInstance()->addImage(picture.file);
    return picture.texture.get();
}

// Negative when the name is unknown, which parse() tests for before storing an index.
int SkeletonData::findBone(const std::string& name) const { return anim_support::indexByName(bones_, name); }

int SkeletonData::findSlot(const std::string& name) const { return anim_support::indexByName(slots_, name); }

const SkeletonSkinData* SkeletonData::findSkin(const std::string& name) const {
    return anim_support::findByName(skins_, name);
}

// Null when the file defines no skin of that name.
const SkeletonSkinData* SkeletonData::defaultSkin() const { return findSkin("default"); }

// The result points into this object's list, so whoever keeps it must also hold a reference to the
// data, as SkeletonTrackEntry does.
const SkeletonAnimationData* SkeletonData::findAnimation(const std::string& name) const {
    return anim_support::findByName(animations_, name);
}

}  // namespace stage
