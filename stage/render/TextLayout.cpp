/*
 * Finds and loads font files, and breaks text into measured, aligned lines. FontFace::get turns a
 * font name into a loaded face, or the fallback, through two process-wide tables.
 * TextLayout::layout picks the face, reads its metrics, cleans the text, wraps each paragraph and
 * then sets each line's x once the widest line is known. Widths come from measure, which works on
 * one shared cairo context and so selects its font again on every call.
 */
#include "stage/render/TextLayout.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "stage/base/Log.h"
#include "stage/render/FontFace.h"
#include "stage/storage/FileUtils.h"

#ifndef STAGE_FALLBACK_FONT
#define STAGE_FALLBACK_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace stage {
namespace {

constexpr const char* kTag = "Font";

// Opened by the first loadFile that needs it. A failed start puts it back to null, so a later load
// tries again.
FT_Library gLibrary = nullptr;
// Only its address matters: cairo uses it as the key for the FT_Face attached to a cairo face.
cairo_user_data_key_t gFaceKey;

// Two names may lead to one file, so names only point at faces that byPath owns. A null in byName
// records a name for which even the fallback failed.
struct FaceTable {
    std::unordered_map<std::string, std::unique_ptr<FontFace>> byPath;  // loaded files
    std::unordered_map<std::string, FontFace*> byName;                  // names asked for
};

// Faces stay loaded for the process's life: labels keep pointers to them
// and cairo caches fonts made from them.
FaceTable& table() {
    // Allocated and never deleted, so no destructor frees the faces at exit while other static
    // objects may still use them.
    static FaceTable* t = new FaceTable();
    return *t;
}

// cairo runs this when the last reference to its font face goes. The FT_Face must outlive the
// cairo face, which reads glyphs from it, so nothing else may free it once it is attached.
void doneFace(void* p) { FT_Done_Face(static_cast<FT_Face>(p)); }

// Returns the face already made for this path, or opens the first face in the file. Null means
// FreeType or cairo refused it; nothing is stored then, so the same path can be tried again.
FontFace* loadFile(const std::string& fullPath, bool fallback) {
    auto& t = table();
    auto it = t.byPath.find(fullPath);
    if (it != t.byPath.end()) return it->second.get();
    if (!gLibrary && FT_Init_FreeType(&gLibrary) != 0) {
        gLibrary = nullptr;
        return nullptr;
    }
    FT_Face ft = nullptr;
    if (FT_New_Face(gLibrary, fullPath.c_str(), 0, &ft) != 0 || !ft) return nullptr;
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, 0);
    // The user data is attached only if the face itself is good. On either failure doneFace is not
    // registered, so the FT_Face has to be freed by hand here, after the cairo face.
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(face, &gFaceKey, ft, doneFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        FT_Done_Face(ft);
        return nullptr;
    }
    auto owned = std::make_unique<FontFace>(face, fullPath, fallback);
    FontFace* raw = owned.get();
    t.byPath[fullPath] = std::move(owned);
    return raw;
}

// A scratch context for measuring.
cairo_t* measureContext() {
    static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    static cairo_t* cr = [] {
        cairo_t* c = cairo_create(surface);
        cairo_font_options_t* o = cairo_font_options_create();
        // With metric hinting off, advances are not rounded to whole pixels, so widths grow evenly
        // with the font size.
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_set_font_options(c, o);
        cairo_font_options_destroy(o);
        return c;
    }();
    return cr;
}

// A null face makes cairo use its default font. The size test is written so that nan, which fails
// every comparison, ends up as 1.
void selectFont(cairo_t* cr, FontFace* face, float size) {
    cairo_set_font_face(cr, face ? face->cairoFace() : nullptr);
    cairo_set_font_size(cr, size > 1 ? std::min(size, TextLayout::kMaxFontSize) : 1);
}

// Byte length of the UTF-8 sequence starting with c (1 for stray bytes).
size_t utf8Length(unsigned char c) {
    // The leading bits give the length: 0xC3 >> 5 is 6, so 2 bytes; 0xE2 >> 4 is 0xE, so 3; 0xF0
    // >> 3 is 0x1E, so 4.
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}

std::vector<std::string> splitChars(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        // The length is cut to what is left, so a sequence broken off at the end of the string
        // stays within it.
        size_t n = std::min(utf8Length(static_cast<unsigned char>(s[i])), s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Replaces invalid UTF-8 with '?', so cairo never refuses a string.
std::string sanitize(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = utf8Length(c);
        // A lead byte needs its whole sequence inside the string, and the loop below wants
        // 10xxxxxx in each byte after it. For 0xC3 followed by 'a' the check fails: 0xC3 becomes
        // '?' and the scan goes on at 'a', which is kept.
        bool ok = (c < 0x80) || (n > 1 && i + n <= s.size());
        for (size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        if (c >= 0x80 && n == 1) ok = false;
        if (ok)
            out.append(s, i, n);
        else
            out.push_back('?');
        i += ok ? n : 1;
    }
    return out;
}

}  // namespace

FontFace::~FontFace() {
    if (face_) cairo_font_face_destroy(face_);
}

// The answer is remembered by name, even when it is the fallback or null. A missing font is
// therefore searched for and logged once, and a file that appears later under that name is not
// picked up.
FontFace* FontFace::get(const std::string& fontFile) {
    auto& t = table();
    auto it = t.byName.find(fontFile);
    if (it != t.byName.end()) return it->second;
    FontFace* face = nullptr;
    if (!fontFile.empty()) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(fontFile);
        if (!full.empty()) face = loadFile(full, false);
    }
    if (!face) {
        face = loadFile(STAGE_FALLBACK_FONT, true);
        if (!fontFile.empty()) {
            STAGE_LOG_WARN(kTag, "font %s not found or unreadable; using %s", fontFile.c_str(), STAGE_FALLBACK_FONT);
        }
        if (!face) STAGE_LOG_ERROR(kTag, "fallback font %s cannot be loaded", STAGE_FALLBACK_FONT);
    }
    t.byName[fontFile] = face;
    return face;
}

FontFace* TextLayout::faceFor(const std::string& fontFile) { return FontFace::get(fontFile); }

// Returns the pen advance, not the inked width, so trailing spaces count. Callers that want them
// ignored trim first, as layout does.
float TextLayout::measure(FontFace* face, float fontSize, const std::string& text) {
    if (text.empty()) return 0;
    cairo_t* cr = measureContext();
    selectFont(cr, face, fontSize);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    return static_cast<float>(ext.x_advance);
}

void TextLayout::layout(const std::string& rawText, const std::string& fontFile, float fontSize, float maxWidth,
                        TextHAlignment hAlign, bool breakWithoutSpace, float lineHeight) {
    lines_.clear();
    size_ = Size::ZERO;
    fontSize_ = fontSize > 1 ? std::min(fontSize, kMaxFontSize) : 1;
    face_ = FontFace::get(fontFile);

    cairo_t* cr = measureContext();
    selectFont(cr, face_, fontSize_);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    ascent_ = static_cast<float>(fe.ascent);
    descent_ = static_cast<float>(fe.descent);
    lineHeight_ = lineHeight > 0 ? lineHeight : static_cast<float>(fe.height);
    // Empty text gives no lines and a zero size, but the font metrics above are already set.
    if (rawText.empty()) return;

    // An invalid string would put the shared measuring context into an error state, which cairo
    // never clears, so the text is cleaned before anything is measured.
    const std::string text = sanitize(rawText);
    auto width = [&](const std::string& s) { return measure(face_, fontSize_, s); };
    auto pushLine = [&](std::string s) {
        // Trailing spaces do not count for alignment.
        while (!s.empty() && s.back() == ' ') s.pop_back();
        Line l;
        l.width = width(s);
        l.text = std::move(s);
        lines_.push_back(std::move(l));
    };

    size_t start = 0;
    // The test is <= so that a newline at the very end still gives an empty last line: for "a\n"
    // start becomes 2, the size of the text, and a second, empty line is pushed.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (maxWidth <= 0 || width(para) <= maxWidth) {
            pushLine(para);
        } else {
            // Tokens: words with their trailing spaces, or single characters.
            std::vector<std::string> tokens;
            if (breakWithoutSpace) {
                tokens = splitChars(para);
            } else {
                size_t i = 0;
                while (i < para.size()) {
                    size_t j = para.find(' ', i);
                    if (j == std::string::npos) j = para.size();
                    while (j < para.size() && para[j] == ' ') ++j;
                    tokens.push_back(para.substr(i, j - i));
                    i = j;
                }
            }
            std::string line;
            for (const std::string& tok : tokens) {
                std::string candidate = line + tok;
                std::string trimmed = candidate;
                while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
                // The first token is taken even if it is too wide, so that no empty line is
                // pushed; the split below deals with it. Trailing spaces are left out of the test,
                // so they cannot force a break.
                if (line.empty() || width(trimmed) <= maxWidth) {
                    line = std::move(candidate);
                } else {
                    pushLine(line);
                    line = tok;
                }
                // A word wider than the box breaks between characters.
                std::string lineTrim = line;
                while (!lineTrim.empty() && lineTrim.back() == ' ') lineTrim.pop_back();
                if (!breakWithoutSpace && width(lineTrim) > maxWidth) {
                    std::string part;
                    for (const std::string& ch : splitChars(line)) {
                        // Each part keeps at least one character, so a box narrower than a glyph
                        // still makes progress. Spaces stay on the current part, where pushLine
                        // trims them. With a box of 100 and glyphs 30 wide, "abcdefgh" gives "abc"
                        // and "def", and "gh" stays open for the next word.
                        if (!part.empty() && width(part + ch) > maxWidth && ch != " ") {
                            pushLine(part);
                            part.clear();
                        }
                        part += ch;
                    }
                    line = part;
                }
            }
            pushLine(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }

    float widest = 0;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    // Without wrapping, lines are aligned against the widest one. For a box of 100 and a line of
    // 60, x is 20 when centred and 40 at the right; a single glyph wider than the box can get a
    // negative x.
    const float box = maxWidth > 0 ? maxWidth : widest;
    for (Line& l : lines_) {
        switch (hAlign) {
            case TextHAlignment::LEFT: l.x = 0; break;
            case TextHAlignment::CENTER: l.x = (box - l.width) / 2; break;
            case TextHAlignment::RIGHT: l.x = box - l.width; break;
        }
    }
    size_ = Size(widest, lineHeight_ * static_cast<float>(lines_.size()));
}

}  // namespace stage
