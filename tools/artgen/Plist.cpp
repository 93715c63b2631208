/*
 * Reads XML property lists into a tree of PValue nodes and writes sprite-sheet descriptions out as
 * text. parsePlist lets pugixml load the text and hands the top dict to readValue, which recurses
 * and copies everything out, so the tree does not depend on the XML document afterwards. Callers
 * look keys up with get and str, and split packed strings with plistNumbers. writeSheetPlist does
 * not use the tree: it streams fixed markup around the frame values and escapes the names.
 */
#include "artgen/Plist.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace artgen {

// Linear search in file order, so the first of two equal keys wins. The pointer aims into this
// value's own dict and is valid only while that vector is unchanged.
const PValue* PValue::get(const std::string& key) const {
    for (const auto& kv : dict)
        if (kv.first == key) return &kv.second;
    return nullptr;
}

std::string PValue::str(const std::string& key) const {
    const PValue* v = get(key);
    return (v && v->type == STRING) ? v->text : std::string();
}

namespace {

PValue readValue(const pugi::xml_node& n, int depth) {
    PValue v;
    if (depth > 32) return v;  // a hostile nesting depth reads as nothing
    const std::string tag = n.name();
    if (tag == "dict") {
        v.type = PValue::DICT;
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
            // Only elements count, so text lying between a key and its value does not break the
            // pair.
            if (c.type() != pugi::node_element) continue;
            if (std::strcmp(c.name(), "key") == 0) {
                key = c.text().as_string();
                haveKey = true;
            } else if (haveKey) {
                // A value needs a key before it and uses that key up: after one key, a second
                // value in a row is dropped. Of two keys in a row, the later one names the value.
                v.dict.emplace_back(key, readValue(c, depth + 1));
                haveKey = false;
            }
        }
    } else if (tag == "array") {
        v.type = PValue::ARRAY;
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) v.array.push_back(readValue(c, depth + 1));
    } else if (tag == "string") {
        v.type = PValue::STRING;
        v.text = n.text().as_string();
    } else if (tag == "real" || tag == "integer") {
        v.type = PValue::NUMBER;
        v.number = n.text().as_double();
    } else if (tag == "true" || tag == "false") {
        v.type = PValue::BOOL;
        v.flag = tag == "true";
    }
    return v;
}

std::string xmlEscape(const std::string& s) {
    std::string o;
    for (char c : s) {
        switch (c) {
            case '&': o += "&amp;"; break;
            case '<': o += "&lt;"; break;
            case '>': o += "&gt;"; break;
            case '"': o += "&quot;"; break;
            default: o += c;
        }
    }
    return o;
}

}  // namespace

bool parsePlist(const std::string& xml, PValue& top) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return false;
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) return false;
    top = readValue(dict, 0);
    return true;
}

// Characters that cannot start a number are skipped, so "{{2,3},{10,20}}" gives 2, 3, 10, 20 and a
// string without numbers gives an empty list.
std::vector<double> plistNumbers(const std::string& s) {
    std::vector<double> out;
    const char* p = s.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            double d = std::strtod(p, &end);
            // A lone sign or dot makes strtod consume nothing. Without this step the loop would
            // stay on the same character forever.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(d);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// A zero offset and a sourceSize equal to the frame's own size describe frames that were not
// trimmed.
std::string writeSheetPlist(const std::vector<SheetFrame>& frames, const std::string& texture, int texW, int texH) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const SheetFrame& f : frames) {
        o << "        <key>" << xmlEscape(f.name) << "</key>\n        <dict>\n"
          << "            <key>frame</key><string>{{" << f.x << "," << f.y << "},{" << f.w << "," << f.h
          << "}}</string>\n"
          << "            <key>offset</key><string>{0,0}</string>\n"
          << "            <key>rotated</key><false/>\n"
          << "            <key>sourceColorRect</key><string>{{0,0},{" << f.w << "," << f.h << "}}</string>\n"
          << "            <key>sourceSize</key><string>{" << f.w << "," << f.h << "}</string>\n"
          << "        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key><integer>2</integer>\n"
      << "        <key>realTextureFileName</key><string>" << xmlEscape(texture) << "</string>\n"
      << "        <key>size</key><string>{" << texW << "," << texH << "}</string>\n"
      << "        <key>textureFileName</key><string>" << xmlEscape(texture) << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

}  // namespace artgen
