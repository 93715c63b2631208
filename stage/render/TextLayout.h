#pragma once
// Text measured and broken into lines with FreeType (through cairo-ft).
//
// Fonts are files found through FileUtils; a font that cannot be found or
// read falls back to DejaVu Sans with one log line per font name.
#include <string>
#include <vector>

#include "stage/base/Geometry.h"
#include "stage/render/RenderTypes.h"

namespace stage {

class FontFace;

class TextLayout {
public:
    struct Line {
        std::string text;
        float width = 0;
        float x = 0;  // left edge in the box
    };

    // Font sizes are kept within [1, kMaxFontSize] (nan reads 1): the font
    // library holds on to memory for huge sizes.
    static constexpr float kMaxFontSize = 512;

    // maxWidth <= 0: no wrapping (only explicit newlines). breakWithoutSpace:
    // a line may break between any two characters, not only at spaces.
    void layout(const std::string& text, const std::string& fontFile, float fontSize, float maxWidth,
                TextHAlignment hAlign, bool breakWithoutSpace, float lineHeight = 0);

    const std::vector<Line>& getLines() const { return lines_; }
    // Box of the laid-out text: widest line x (line height x lines).
    Size getSize() const { return size_; }
    float getFontSize() const { return fontSize_; }
    float getAscent() const { return ascent_; }
    float getDescent() const { return descent_; }
    float getLineHeight() const { return lineHeight_; }
    // The resolved font face (shared, lives as long as the process).
    FontFace* getFace() const { return face_; }

    // The font actually used for a name (the fallback when it cannot load).
    static FontFace* faceFor(const std::string& fontFile);
    // Measured advance width of one line of text.
    static float measure(FontFace* face, float fontSize, const std::string& text);

private:
    std::vector<Line> lines_;
    Size size_;
    float fontSize_ = 0, ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    FontFace* face_ = nullptr;
};

}  // namespace stage
