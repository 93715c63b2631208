#pragma once
// A loaded font: a FreeType face wrapped as a cairo font face. Faces are
// loaded once per file and live as long as the process. Renderer side only.
#include <string>

typedef struct _cairo_font_face cairo_font_face_t;

namespace stage {

class FontFace {
public:
    // The face for a font file name (through FileUtils), or the fallback
    // font with one log line per name that cannot be loaded. Null only when
    // even the fallback is unavailable.
    static FontFace* get(const std::string& fontFile);

    cairo_font_face_t* cairoFace() const { return face_; }
    const std::string& path() const { return path_; }
    bool isFallback() const { return fallback_; }

    FontFace(cairo_font_face_t* face, std::string path, bool fallback)
        : face_(face), path_(std::move(path)), fallback_(fallback) {}
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

private:
    cairo_font_face_t* face_;
    std::string path_;
    bool fallback_;
};

}  // namespace stage
