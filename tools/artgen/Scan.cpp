/*
 * Walks a resource folder and some source folders and fills a Catalog with the pictures, sheets,
 * atlas pages and frames they name, along with sizes and roles. scanResources builds one Scanner,
 * whose run reads the files in a fixed order: tables, layouts, skeletons and armatures, atlases,
 * plists, sources. The order matters, since tables tell scanSkeleton which atlas to use, skeletons
 * tell scanAtlas which regions are tinted, and scanSources checks against sheets found before it.
 * Picture paths pass through cleanPath, so different spellings share one entry. Unreadable files
 * go to the log, while refused or missing items become catalog notes.
 */
#include "artgen/Scan.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

#include "artgen/Plist.h"

namespace artgen {

namespace fs = std::filesystem;
using JValue = rapidjson::Value;

// ---------------------------------------------------------------- paths

std::string cleanPath(const std::string& in) {
    // Gives a relative path with single forward slashes, or "" when the input is refused.
    // "ui\.\a//b.png" becomes "ui/a/b.png"; a leading slash, a colon or a ".." part refuses the
    // whole path, even where ".." would stay inside, as in "ui/x/../a.png".
    std::string p = in;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.empty() || p == "null" || p.front() == '/' || p.find(':') != std::string::npos) return "";
    std::vector<std::string> parts;
    std::stringstream ss(p);
    std::string part;
    while (std::getline(ss, part, '/')) {
        if (part.empty() || part == ".") continue;
        if (part == "..") return "";  // never outside the resource folder
        parts.push_back(part);
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

// Keeps the trailing slash so that a file name can be appended directly: "ui/a.png" gives "ui/",
// and "a.png" gives "".
std::string dirOf(const std::string& path) {
    size_t s = path.find_last_of('/');
    return s == std::string::npos ? std::string() : path.substr(0, s + 1);
}

// Drops the folder and only the last extension: "ui/Main.layout.json" gives "Main.layout".
std::string stemOf(const std::string& path) {
    std::string f = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    size_t dot = f.find_last_of('.');
    return dot == std::string::npos ? f : f.substr(0, dot);
}

namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
    // This test must come first, because std::equal would otherwise read beyond the start of a
    // shorter s.
    if (s.size() < suffix.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), s.rbegin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool isPicture(const std::string& p) { return endsWith(p, ".png") || endsWith(p, ".jpg") || endsWith(p, ".jpeg"); }

// Binary mode keeps the bytes as they are, which is why the atlas readers strip '\r' themselves. A
// file that cannot be opened looks the same as an empty one: parseJson then reports a parse error,
// and the atlas readers find no lines.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return "";
    std::ostringstream o;
    o << in.rdbuf();
    return o.str();
}

// Paths come back relative to root with forward slashes, so they can serve as catalog keys.
// Directory order is unspecified, so the sort is what makes the result repeatable in the places
// where the first entry found wins. A root that is not a directory gives an empty list.
std::vector<std::string> listFiles(const fs::path& root) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return out;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
    for (; it != end && !ec; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] == '.') {
            // Skipping the entry alone would still descend into a hidden folder on the next
            // increment, so the pending recursion is cancelled too.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec)) out.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Null stands for both a missing key and a value that is not an object. The type check is needed
// because FindMember may only be called on objects. The pointer aims into the document and must
// not outlive it.
const JValue* member(const JValue& o, const char* key) {
    if (!o.IsObject()) return nullptr;
    auto it = o.FindMember(key);
    return it == o.MemberEnd() ? nullptr : &it->value;
}

// A value of another type reads the same as a missing key, so callers need only test for "".
std::string jstr(const JValue& o, const char* key) {
    const JValue* v = member(o, key);
    return (v && v->IsString()) ? v->GetString() : "";
}

float jnum(const JValue& o, const char* key, float def = 0) {
    const JValue* v = member(o, key);
    return (v && v->IsNumber()) ? v->GetFloat() : def;
}

// On failure w and h keep their old values, so callers set them to 0 first. Signs are dropped:
// [-120, 40] gives 120 by 40.
bool jsize(const JValue& o, const char* key, float& w, float& h) {
    const JValue* v = member(o, key);
    if (!v || !v->IsArray() || v->Size() < 2 || !(*v)[0].IsNumber() || !(*v)[1].IsNumber()) return false;
    w = std::abs((*v)[0].GetFloat());
    h = std::abs((*v)[1].GetFloat());
    return true;
}

// Keeps references to the caller's catalog and log, so both must outlive it. The two maps at the
// end carry facts from one pass to a later one and are not part of the result.
class Scanner {
public:
    Scanner(const std::string& res, Catalog& cat, std::vector<std::string>& log) : res_(res), cat_(cat), log_(log) {}

    // Takes a path already cleaned by cleanPath. A refused path is "" and therefore counts as not
    // existing.
    bool exists(const std::string& rel) const {
        std::error_code ec;
        return !rel.empty() && fs::is_regular_file(fs::path(res_) / rel, ec);
    }

    void note(const std::string& line) { cat_.notes.push_back(line); }

    // Each cleaned path has one entry, and each mention adds a Use to it, so a picture named in
    // three places carries three uses. Whether the file exists is not tested here. Empty and
    // "null" mean that no picture was given and pass silently; other refused paths leave a note.
    void addPicture(const std::string& rawPath, const Use& use) {
        const std::string path = cleanPath(rawPath);
        if (path.empty()) {
            if (!rawPath.empty() && rawPath != "null") note("refused picture path '" + rawPath + "' in " + use.from);
            return;
        }
        if (!isPicture(path)) return;
        PictureWant& w = cat_.pictures[path];
        w.path = path;
        w.uses.push_back(use);
    }

    void run(const std::vector<std::string>& sourceDirs);

private:
    // Success only means that the text is JSON. The top value may still be of any type, so callers
    // check for an object or array themselves.
    bool parseJson(const std::string& rel, rapidjson::Document& doc) {
        const std::string text = readText(fs::path(res_) / rel);
        doc.Parse(text.c_str(), text.size());
        if (doc.HasParseError()) {
            log_.push_back("cannot read " + rel + ": not JSON (offset " + std::to_string(doc.GetErrorOffset()) + ")");
            return false;
        }
        return true;
    }

    void scanLayout(const std::string& rel);
    void layoutNode(const std::string& from, const JValue& n, std::map<int, std::pair<float, float>>& tags);
    void layoutPicture(const std::string& from, const JValue& pic, const std::string& widget, const std::string& role,
                       float w, float h);
    void scanConfigs(const std::vector<std::string>& files);
    void scanSkeleton(const std::string& rel, const JValue& doc);
    void scanArmature(const std::string& rel, const JValue& doc);
    void scanAtlas(const std::string& rel);
    void scanPlist(const std::string& rel);
    void scanSources(const std::string& dir);

    std::string res_;
    Catalog& cat_;
    std::vector<std::string>& log_;
    std::map<std::string, std::string> jsonToAtlas_;                 // skeleton pairs from the tables
    std::map<std::string, std::map<std::string, bool>> regionTint_;  // atlas -> region -> tinted
};

// ---------------------------------------------------------------- layouts

void Scanner::layoutPicture(const std::string& from, const JValue& pic, const std::string& widget,
                            const std::string& role, float w, float h) {
    // A picture is either a plain path string or an object with a "file", a "frame" or both, and
    // each one present is recorded. w and h are the size of the node that shows it, or 0 when
    // unknown.
    Use use{from, widget, role, w, h, false};
    if (pic.IsString()) {
        addPicture(pic.GetString(), use);
        return;
    }
    if (!pic.IsObject()) return;
    const std::string file = jstr(pic, "file");
    const std::string frame = jstr(pic, "frame");
    if (!file.empty()) {
        addPicture(file, use);
        const std::string path = cleanPath(file);
        const JValue* s9 = member(pic, "scale9");
        // The count test matters: addPicture drops names that are not pictures, and indexing the
        // map for one of those would create an empty entry. Each cap keeps the largest value asked
        // for, so users with 10 and 14 leave 14.
        if (!path.empty() && s9 && s9->IsArray() && s9->Size() == 4 && cat_.pictures.count(path)) {
            PictureWant& pw = cat_.pictures[path];
            for (unsigned i = 0; i < 4; ++i)
                if ((*s9)[i].IsNumber()) pw.cap[i] = std::max(pw.cap[i], (*s9)[i].GetFloat());
        }
    }
    if (!frame.empty()) {
        FrameWant& f = cat_.frameRefs[frame];
        f.name = frame;
        if (f.from.empty()) f.from = from + ": " + widget;
        // Keeps the node size with the largest area, with both sides from the same node: after 40
        // by 40 (1600), 30 by 60 (1800) replaces it as a pair. The from text stays that of the
        // first node.
        if (w * h > static_cast<float>(f.w * f.h)) {
            f.w = static_cast<int>(std::lround(w));
            f.h = static_cast<int>(std::lround(h));
        }
    }
}

void Scanner::layoutNode(const std::string& from, const JValue& n, std::map<int, std::pair<float, float>>& tags) {
    if (!n.IsObject()) return;
    const std::string kind = jstr(n, "kind");
    const std::string name = jstr(n, "name");
    float w = 0, h = 0;
    jsize(n, "size", w, h);
    const JValue* tag = member(n, "actionTag");
    // The first node with a given positive tag wins. scanLayout later uses this map to find the
    // size behind a timeline track; a node without a size is stored as 0 by 0.
    if (tag && tag->IsInt() && tag->GetInt() > 0 && !tags.count(tag->GetInt())) tags[tag->GetInt()] = {w, h};

    if (kind == "button") {
        // A button counts as titled through its own "text" member or through a direct child of
        // kind "text"; deeper descendants are not looked at. This changes only the role of the
        // normal picture, not of the pressed and disabled ones.
        bool titled = member(n, "text") != nullptr;
        if (const JValue* kids = member(n, "children"); kids && kids->IsArray())
            for (const JValue& c : kids->GetArray())
                if (jstr(c, "kind") == "text") titled = true;
        const std::string base = titled ? "button-titled" : "button";
        if (const JValue* p = member(n, "normal")) layoutPicture(from, *p, name, base, w, h);
        if (const JValue* p = member(n, "pressed")) layoutPicture(from, *p, name, "pressed", w, h);
        if (const JValue* p = member(n, "disabled")) layoutPicture(from, *p, name, "disabled", w, h);
    }
    if (const JValue* p = member(n, "picture")) layoutPicture(from, *p, name, kind.empty() ? "image" : kind, w, h);
    if (const JValue* bg = member(n, "background"); bg && bg->IsObject())
        if (const JValue* p = member(*bg, "picture")) layoutPicture(from, *p, name, "panel", w, h);
    if (kind == "atlas") {
        if (const JValue* a = member(n, "atlas"); a && a->IsObject()) {
            const std::string file = cleanPath(jstr(*a, "file"));
            const int cw = static_cast<int>(jnum(*a, "itemWidth")), ch = static_cast<int>(jnum(*a, "itemHeight"));
            std::string start = jstr(*a, "startChar");
            // The strip runs from the start character, or '0' if none is given, to ten places
            // later, capped at 126. From '0' (48) that is 48 to 58, or 11 glyphs. If the shown
            // string holds an 'A' (65), the end moves to 65 and there are 18. Bytes from 127 up
            // never widen the range.
            const unsigned char first = start.empty() ? '0' : static_cast<unsigned char>(start[0]);
            unsigned char last = static_cast<unsigned char>(std::min(126, first + 10));
            for (unsigned char c : jstr(*a, "string"))
                if (c > last && c < 127) last = c;
            // Both cell sides must lie in 1 to 512; otherwise the node's atlas picture is not
            // recorded at all.
            if (!file.empty() && cw > 0 && ch > 0 && cw <= 512 && ch <= 512) {
                addPicture(file, Use{from, name, "atlas", 0, 0, false});
                PictureWant& pw = cat_.pictures[file];
                // The first node that gives glyphs fixes the range and cell size for this picture.
                // Later nodes with the same file only add a use.
                if (pw.glyphs.empty()) {
                    for (unsigned c = first; c <= last; ++c) pw.glyphs += static_cast<char>(c);
                    pw.cellW = cw;
                    pw.cellH = ch;
                }
            }
        }
    }
    if (kind == "particle") {
        const std::string file = cleanPath(jstr(n, "file"));
        if (!file.empty() && !exists(file))
            note("particle " + file + " named by " + from + " is missing (not drawn by artgen)");
    }
    if (const JValue* kids = member(n, "children"); kids && kids->IsArray())
        for (const JValue& c : kids->GetArray()) layoutNode(from, c, tags);
}

void Scanner::scanLayout(const std::string& rel) {
    rapidjson::Document doc;
    if (!parseJson(rel, doc)) return;
    const JValue* root = member(doc, "root");
    if (!root || !root->IsObject()) {
        log_.push_back("layout " + rel + " has no root object");
        return;
    }
    std::map<int, std::pair<float, float>> tags;
    // The whole tree is walked before the timeline is read, so a track may refer to a node
    // anywhere in it.
    layoutNode(rel, *root, tags);
    // Timeline picture keys take the size of the node their track drives.
    const JValue* tl = member(doc, "timeline");
    const JValue* tracks = tl ? member(*tl, "tracks") : nullptr;
    if (!tracks || !tracks->IsArray()) return;
    for (const JValue& t : tracks->GetArray()) {
        const JValue* pics = member(t, "picture");
        if (!pics || !pics->IsArray()) continue;
        const JValue* tag = member(t, "actionTag");
        std::pair<float, float> size{0, 0};
        // A track whose tag matches no node keeps 0 by 0; its pictures are still recorded, just
        // without a size.
        if (tag && tag->IsInt() && tags.count(tag->GetInt())) size = tags[tag->GetInt()];
        for (const JValue& k : pics->GetArray())
            if (const JValue* v = member(k, "value"))
                layoutPicture(rel, *v, "timeline", "image", size.first, size.second);
    }
}

// ---------------------------------------------------------------- configuration tables

void Scanner::scanConfigs(const std::vector<std::string>& files) {
    // Works in two passes. The first loads the tables and collects the Images paths by ID; the
    // second reads the rows. An "Icons" cell can thus refer to an Images row whatever the order of
    // the files.
    std::map<long, std::string> images;  // Images.json: ID -> Path
    std::vector<std::pair<std::string, std::unique_ptr<rapidjson::Document>>> docs;
    for (const std::string& rel : files) {
        auto doc = std::make_unique<rapidjson::Document>();
        if (!parseJson(rel, *doc)) continue;
        if (!doc->IsArray()) {
            log_.push_back("config " + rel + " is not a table (array of rows)");
            continue;
        }
        if (stemOf(rel) == "Images")
            for (const JValue& row : doc->GetArray())
                if (const JValue* id = member(row, "ID"); id && id->IsNumber())
                    images[static_cast<long>(id->GetDouble())] = cleanPath(jstr(row, "Path"));
        // The parsed documents are kept until the second pass, which reads the rows straight from
        // them.
        docs.emplace_back(rel, std::move(doc));
    }
    for (const auto& [rel, doc] : docs) {
        const std::string table = stemOf(rel);
        for (const JValue& row : doc->GetArray()) {
            if (!row.IsObject()) continue;
            std::string label = jstr(row, "Name");
            if (label.empty()) label = jstr(row, "Note");
            // A string cell is sorted by its value first: a picture path becomes a use, an "Icons"
            // cell passes its row's label on to the pictures it lists, and a .plist path is only
            // checked for existence.
            for (auto m = row.MemberBegin(); m != row.MemberEnd(); ++m) {
                if (!m->value.IsString()) continue;
                const std::string key = m->name.GetString();
                const std::string value = m->value.GetString();
                if (isPicture(value)) {
                    addPicture(value, Use{rel, key, "config", 0, 0, false});
                    const std::string p = cleanPath(value);
                    // The first label found for a path stays. Rows of Images give no label of
                    // their own; those pictures get one from rows that list their ID under "Icons"
                    // or name the same path.
                    if (!p.empty() && !label.empty() && table != "Images" && !cat_.labels.count(p))
                        cat_.labels[p] = label;
                } else if (key == "Icons" && !label.empty()) {
                    // "{1010,1011}": ids of Images.json rows.
                    for (double id : plistNumbers(value)) {
                        // An ID without a row, or one whose path was refused and stored as "", is
                        // passed over.
                        auto it = images.find(static_cast<long>(id));
                        if (it != images.end() && !it->second.empty() && !cat_.labels.count(it->second))
                            cat_.labels[it->second] = label;
                    }
                } else if (endsWith(value, ".plist")) {
                    const std::string p = cleanPath(value);
                    if (!p.empty() && !exists(p)) note(p + " named by " + rel + " is missing (not drawn by artgen)");
                }
            }
            if (table == "Gather") {
                std::string file = jstr(row, "File");
                if (file.empty() || file == "null") continue;
                // Dir and File are joined without a separator, so Dir has to bring its own slash:
                // "ui/" and "main" give "ui/main.plist", with "ui/main.png" as the texture.
                const std::string plist = cleanPath(jstr(row, "Dir") + file + ".plist");
                if (plist.empty()) {
                    note("refused sheet path '" + file + "' in " + rel);
                    continue;
                }
                if (exists(plist)) continue;  // an existing description is read with the other plists
                SheetWant& s = cat_.sheets[plist];
                s.plist = plist;
                s.texture = dirOf(plist) + stemOf(plist) + ".png";
                s.textureExists = exists(s.texture);
                s.from.insert(rel + ": " + jstr(row, "Name"));
            }
            if (table == "Role") {
                const std::string json = cleanPath(jstr(row, "Json")), atlas = cleanPath(jstr(row, "Atals"));
                // scanSkeleton looks this pair up later, so the tables must be read before the
                // skeletons. If two rows name the same json, the later atlas replaces the earlier
                // one.
                if (!json.empty() && !atlas.empty()) jsonToAtlas_[json] = atlas;
                if (!json.empty() && !exists(json))
                    note("skeleton " + json + " named by " + rel + " is missing (not drawn by artgen)");
            }
            if (table == "Ani") {
                const std::string file = cleanPath(jstr(row, "FilePath"));
                // Only .json paths are handled here, because a .plist value in this column was
                // already checked by the cell loop above.
                if (endsWith(file, ".json") && !exists(file))
                    note("skeleton " + file + " named by " + rel + " is missing (not drawn by artgen)");
            }
        }
    }
}

// ---------------------------------------------------------------- skeletons and armatures

namespace {

// Handles two shapes of "skins": an object that maps skin names to slot maps, and an array of
// skins that each hold their slot map under "attachments". Both end in slotMap, which calls fn
// with each attachment object and its key. Entries of another type are skipped.
void forEachAttachment(const JValue& skins, const std::function<void(const JValue& att, const std::string& name)>& fn) {
    auto slotMap = [&](const JValue& slots) {
        if (!slots.IsObject()) return;
        for (auto s = slots.MemberBegin(); s != slots.MemberEnd(); ++s) {
            if (!s->value.IsObject()) continue;
            for (auto a = s->value.MemberBegin(); a != s->value.MemberEnd(); ++a)
                if (a->value.IsObject()) fn(a->value, a->name.GetString());
        }
    };
    if (skins.IsObject()) {
        for (auto k = skins.MemberBegin(); k != skins.MemberEnd(); ++k) slotMap(k->value);
    } else if (skins.IsArray()) {
        for (const JValue& k : skins.GetArray())
            if (const JValue* atts = member(k, "attachments")) slotMap(*atts);
    }
}

// White is no tint, with or without full alpha and in either letter case. White with lower alpha,
// such as "ffffff80", does count as tinted.
bool tintedColor(const std::string& c) {
    if (c.empty()) return false;
    std::string l = c;
    for (char& ch : l) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return !(l == "ffffffff" || l == "ffffff");
}

// Region names of an atlas file (empty when it cannot be read).
std::set<std::string> atlasRegionNames(const std::string& text) {
    std::set<std::string> names;
    std::istringstream in(text);
    std::string line;
    // The first line of the file, and the first after a blank line, names a page. After it, lines
    // with a colon are properties and the others are region names. So "hero.png", "size: 64,64",
    // "arm", "xy: 2,2" gives just "arm".
    bool pageNext = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const bool blank = line.find_first_not_of(" \t") == std::string::npos;
        if (blank) {
            pageNext = true;
            continue;
        }
        if (pageNext) {
            pageNext = false;
            continue;
        }
        if (line.find(':') == std::string::npos) {
            size_t b = line.find_first_not_of(" \t");
            names.insert(line.substr(b));
        }
    }
    return names;
}

}  // namespace

void Scanner::scanSkeleton(const std::string& rel, const JValue& doc) {
    // The atlas named for this skeleton in the tables comes first; without one, the .atlas file of
    // the same name beside it is assumed.
    std::string atlas = jsonToAtlas_.count(rel) ? jsonToAtlas_[rel] : dirOf(rel) + stemOf(rel) + ".atlas";
    std::set<std::string> regions;
    const bool haveAtlas = exists(atlas);
    if (haveAtlas) regions = atlasRegionNames(readText(fs::path(res_) / atlas));
    std::string images;
    if (const JValue* sk = member(doc, "skeleton")) images = jstr(*sk, "images");
    // Brings the images folder into a form that can be put before a file name: "./img" becomes
    // "img/".
    if (images.rfind("./", 0) == 0) images = images.substr(2);
    if (!images.empty() && images.back() != '/') images += '/';
    const JValue* skins = member(doc, "skins");
    if (!skins) return;
    forEachAttachment(*skins, [&](const JValue& att, const std::string& name) {
        const std::string type = jstr(att, "type");
        // An attachment without a type is a region. Other types are left out.
        if (!type.empty() && type != "region") return;
        std::string path = jstr(att, "path");
        if (path.empty()) path = name;
        const bool tinted = tintedColor(jstr(att, "color"));
        // A region held by the atlas needs no loose picture, only its tint is noted for scanAtlas.
        // One use in colour is enough: a later white use does not clear the flag.
        if (haveAtlas && regions.count(path)) {
            bool& t = regionTint_[atlas][path];
            t = t || tinted;
            return;
        }
        // Without an atlas, or for a region it lacks, a loose picture is recorded. For
        // "skeleton/hero.json" with images "img/" and path "arm", that is "skeleton/img/arm.png".
        const std::string file = dirOf(rel) + images + path + ".png";
        addPicture(file, Use{rel, path, "attachment", jnum(att, "width"), jnum(att, "height"), tinted});
    });
}

void Scanner::scanArmature(const std::string& rel, const JValue& doc) {
    // A set, since several bones may show the same picture name.
    std::set<std::string> names;
    if (const JValue* arms = member(doc, "armature_data"); arms && arms->IsArray())
        for (const JValue& a : arms->GetArray())
            if (const JValue* bones = member(a, "bone_data"); bones && bones->IsArray())
                for (const JValue& b : bones->GetArray())
                    if (const JValue* ds = member(b, "display_data"); ds && ds->IsArray())
                        for (const JValue& d : ds->GetArray())
                            if (std::string n = jstr(d, "name"); !n.empty()) names.insert(n);
    std::vector<std::string> sheets;
    if (const JValue* cf = member(doc, "config_file_path"); cf && cf->IsArray())
        for (const JValue& s : cf->GetArray())
            if (s.IsString()) {
                // A sheet is looked for beside the armature first and then from the resource root.
                // If it is in neither place, the path beside the armature is kept, so the names
                // are still filed under the sheet that is expected there.
                const std::string beside = cleanPath(dirOf(rel) + s.GetString());
                const std::string plain = cleanPath(s.GetString());
                if (!beside.empty() && exists(beside))
                    sheets.push_back(beside);
                else if (!plain.empty() && exists(plain))
                    sheets.push_back(plain);
                else if (!beside.empty())
                    sheets.push_back(beside);
            }
    if (!sheets.empty()) {
        // The first sheet of the file gets the names; the others are checked only.
        for (const std::string& n : names) cat_.armatureFrames[sheets.front()].insert(n);
        return;
    }
    // With no sheet listed, each display name has to be a picture file of its own.
    for (const std::string& n : names) {
        const std::string beside = cleanPath(dirOf(rel) + n);
        if (beside.empty() || !isPicture(beside)) {
            note("armature " + rel + ": display '" + n + "' is not a picture name (skipped)");
            continue;
        }
        // A picture found from the resource root needs no entry; otherwise the path beside the
        // armature is recorded.
        if (exists(cleanPath(n))) continue;
        addPicture(beside, Use{rel, n, "frame", 0, 0, false});
    }
}

// ---------------------------------------------------------------- atlases and plists

void Scanner::scanAtlas(const std::string& rel) {
    std::istringstream in(readText(fs::path(res_) / rel));
    std::string line;
    bool pageNext = true;
    // Null only until the first line that is not blank: pageNext starts true, so that line sets
    // page before a region or property can use it.
    PageWant* page = nullptr;
    // Takes the regions of a refused page, so parsing can go on while nothing of that page reaches
    // the catalog.
    PageWant scratch;
    RegionWant* region = nullptr;
    int bad = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t b = line.find_first_not_of(" \t");
        if (b == std::string::npos) {
            pageNext = true;
            continue;
        }
        const std::string text = line.substr(b);
        if (pageNext) {
            pageNext = false;
            // While region is null, property lines belong to the page. Leaving the last region of
            // the previous page here would let the new page's "size" overwrite that region.
            region = nullptr;
            const std::string path = cleanPath(dirOf(rel) + text);
            if (path.empty() || !isPicture(path)) {
                note("atlas " + rel + ": page '" + text + "' is not a picture name (skipped)");
                page = &scratch;
            } else {
                page = &cat_.pages[path];
                page->path = path;
                page->atlas = rel;
                page->exists = exists(path);
            }
            continue;
        }
        const size_t colon = text.find(':');
        if (colon == std::string::npos) {
            page->regions.push_back(RegionWant{text, 0, 0, 0, 0, false, false});
            // push_back may move the regions, so the pointer is taken anew after each one and the
            // old pointer is never used again.
            region = &page->regions.back();
            // The count tests come before the indexing so that looking a region up does not insert
            // it. The flags come from scanSkeleton, which has to run first.
            region->tinted = regionTint_.count(rel) && regionTint_[rel].count(text) && regionTint_[rel][text];
            continue;
        }
        const std::string key = text.substr(0, colon);
        const std::string value = text.substr(colon + 1);
        const std::vector<double> nums = plistNumbers(value);
        if (!region) {
            // "size" occurs at both levels: before the first region it is the page size, after
            // that the size of the current region.
            if (key == "size" && nums.size() >= 2 && page != &scratch) {
                page->w = static_cast<int>(nums[0]);
                page->h = static_cast<int>(nums[1]);
            }
            continue;
        }
        if (key == "xy" && nums.size() >= 2) {
            region->x = static_cast<int>(nums[0]);
            region->y = static_cast<int>(nums[1]);
        } else if (key == "size" && nums.size() >= 2) {
            region->w = static_cast<int>(nums[0]);
            region->h = static_cast<int>(nums[1]);
        } else if (key == "bounds" && nums.size() >= 4) {
            // "bounds" puts x, y, width and height on one line, in place of separate "xy" and
            // "size" lines.
            region->x = static_cast<int>(nums[0]);
            region->y = static_cast<int>(nums[1]);
            region->w = static_cast<int>(nums[2]);
            region->h = static_cast<int>(nums[3]);
        } else if (key == "rotate") {
            // Both "true" and "90" mean a quarter turn; values such as "false" or "180" leave the
            // region marked as upright.
            region->rotated = value.find("true") != std::string::npos || value.find("90") != std::string::npos;
        } else if (key != "orig" && key != "offset" && key != "offsets" && key != "index" && key != "split" &&
                   key != "pad") {
            // Known keys that are not needed pass silently. Only unknown ones are counted, and
            // they end up in a single log line per atlas.
            ++bad;
        }
    }
    if (bad) log_.push_back("atlas " + rel + ": " + std::to_string(bad) + " unknown region lines skipped");
}

void Scanner::scanPlist(const std::string& rel) {
    PValue top;
    if (!parsePlist(readText(fs::path(res_) / rel), top)) {
        log_.push_back("cannot read " + rel + ": not a property list");
        return;
    }
    // One of these keys is enough to treat the plist as a particle file; otherwise it is tried as
    // a sprite sheet.
    if (top.get("maxParticles") || top.get("emitterType") || top.get("particleLifespan")) {
        const std::string tex = top.str("textureFileName");
        if (tex.empty()) return;  // the engine draws round dots
        const std::string beside = cleanPath(dirOf(rel) + tex), plain = cleanPath(tex);
        // A texture already present, beside the plist or from the resource root, needs no entry.
        if ((!beside.empty() && exists(beside)) || (!plain.empty() && exists(plain))) return;
        const PValue* size = top.get("startParticleSize");
        // A start size above 48 asks for a 64 pixel texture. Anything else, including exactly 48
        // or a missing size, asks for 32.
        const float s = (size && size->type == PValue::NUMBER && size->number > 48) ? 64.f : 32.f;
        if (beside.empty())
            note("refused particle texture '" + tex + "' in " + rel);
        else
            addPicture(beside, Use{rel, tex, "particle", s, s, false});
        return;
    }
    const PValue* frames = top.get("frames");
    if (!frames || frames->type != PValue::DICT) return;
    std::string tex;
    if (const PValue* meta = top.get("metadata"); meta && meta->type == PValue::DICT) {
        tex = meta->str("textureFileName");
        if (tex.empty()) tex = meta->str("realTextureFileName");
    }
    // Without a texture name in the metadata, the picture is taken to have the plist's own name:
    // "ui/main.plist" goes with "ui/main.png". A given name is resolved beside the plist and may
    // be refused, which leaves texture empty.
    const std::string texture = tex.empty() ? dirOf(rel) + stemOf(rel) + ".png" : cleanPath(dirOf(rel) + tex);
    std::vector<FrameWant> list;
    for (const auto& [name, f] : frames->dict) {
        // Names and aliases are registered before the rectangle is read, so a frame is known even
        // if its rectangle turns out to be unusable.
        cat_.knownFrames.insert(name);
        if (const PValue* al = f.get("aliases"); al && al->type == PValue::ARRAY)
            for (const PValue& a : al->array)
                if (a.type == PValue::STRING) cat_.knownFrames.insert(a.text);
        FrameWant fw;
        fw.name = name;
        fw.from = rel;
        // The rectangle can come from a "frame" string, a "textureRect" string or four separate
        // numbers, tried in that order. "{{2,3},{10,20}}" gives x 2, y 3, width 10, height 20.
        std::vector<double> r;
        if (!f.str("frame").empty())
            r = plistNumbers(f.str("frame"));
        else if (!f.str("textureRect").empty())
            r = plistNumbers(f.str("textureRect"));
        else if (const PValue* x = f.get("x"), *y = f.get("y"), *w = f.get("width"), *h = f.get("height");
                 x && y && w && h)
            r = {x->number, y->number, w->number, h->number};
        if (r.size() < 4 || r[2] <= 0 || r[3] <= 0) continue;
        fw.x = static_cast<int>(r[0]);
        fw.y = static_cast<int>(r[1]);
        fw.w = static_cast<int>(r[2]);
        fw.h = static_cast<int>(r[3]);
        const PValue* rot = f.get("rotated");
        if (!rot) rot = f.get("textureRotated");
        fw.rotated = rot && rot->type == PValue::BOOL && rot->flag;
        list.push_back(fw);
    }
    // Tested only after the loop, so the frame names reach knownFrames even when the sheet itself
    // is refused.
    if (texture.empty()) {
        note("refused sheet picture '" + tex + "' in " + rel);
        return;
    }
    // scanConfigs makes sheet entries only for plists that do not exist, so it has not filled this
    // one.
    SheetWant& s = cat_.sheets[rel];
    s.plist = rel;
    s.texture = texture;
    s.plistExists = true;
    s.textureExists = exists(texture);
    s.frames = std::move(list);
    s.from.insert(rel);
}

// ---------------------------------------------------------------- sources

void Scanner::scanSources(const std::string& dir) {
    // Matches a whole quoted literal that starts with one of these folders; group 1 is the path
    // without the quotes. A path put together at run time, such as "ui/" + name + ".png", is not
    // found.
    static const std::regex literal(
        "\"((imgs|particle|animation|skeleton|Minigames|ui)/[A-Za-z0-9_./ -]+\\.(png|jpg|plist))\"");
    for (const std::string& rel : listFiles(dir)) {
        if (!endsWith(rel, ".h") && !endsWith(rel, ".cpp") && !endsWith(rel, ".hpp")) continue;
        const std::string text = readText(fs::path(dir) / rel);
        // A folder given as "src/" has an empty last part after normalizing, so its parent is
        // taken. Either spelling then gives a from text like "src/a/b.cpp".
        fs::path base = fs::path(dir).lexically_normal();
        if (base.filename().empty()) base = base.parent_path();
        const std::string from = (base.filename() / rel).generic_string();
        for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it) {
            const std::string path = (*it)[1].str();
            if (endsWith(path, ".plist")) {
                // A plist is not reported if a table or armature already asks for it as a sheet,
                // which is why the sources are scanned last.
                if (!exists(cleanPath(path)) && !cat_.sheets.count(cleanPath(path)) &&
                    !cat_.armatureFrames.count(cleanPath(path)))
                    note(path + " named by " + from + " is missing (not drawn by artgen)");
                continue;
            }
            addPicture(path, Use{from, "", "code", 0, 0, false});
        }
    }
}

void Scanner::run(const std::vector<std::string>& sourceDirs) {
    const std::vector<std::string> files = listFiles(res_);
    std::vector<std::string> configs;
    for (const std::string& f : files)
        if (f.rfind("config/", 0) == 0 && endsWith(f, ".json")) configs.push_back(f);
    scanConfigs(configs);
    for (const std::string& f : files)
        if (endsWith(f, ".layout.json")) scanLayout(f);
    // Skeletons and armatures before atlases: they say which regions are tinted.
    for (const std::string& f : files) {
        // Layouts and tables have had their own passes; the rest of the JSON is told apart by its
        // content below, not by its name. Files that are neither skeleton nor armature are
        // ignored.
        if (!endsWith(f, ".json") || endsWith(f, ".layout.json") || f.rfind("config/", 0) == 0) continue;
        rapidjson::Document doc;
        if (!parseJson(f, doc) || !doc.IsObject()) continue;
        if (member(doc, "bones") && member(doc, "slots"))
            scanSkeleton(f, doc);
        else if (member(doc, "armature_data"))
            scanArmature(f, doc);
    }
    for (const std::string& f : files)
        if (endsWith(f, ".atlas")) scanAtlas(f);
    for (const std::string& f : files)
        if (endsWith(f, ".plist")) scanPlist(f);
    for (const std::string& d : sourceDirs) scanSources(d);
}

}  // namespace

void scanResources(const std::string& resDir, const std::vector<std::string>& sourceDirs, Catalog& cat,
                   std::vector<std::string>& log) {
    Scanner(resDir, cat, log).run(sourceDirs);
    // Labels are joined only now because a label and its picture may be found in either order. A
    // label whose path never became a picture stays in cat.labels alone.
    for (auto& [path, want] : cat.pictures) {
        auto it = cat.labels.find(path);
        if (it != cat.labels.end()) want.label = it->second;
    }
}

}  // namespace artgen
