#pragma once
// A text node drawn with FreeType through cairo.
//
// The content size is the laid-out text's size, or the dimensions when set
// (a zero dimension height: as high as the text needs at that width). Text
// wraps at the dimensions' width, at spaces unless breaking without spaces
// is on; "\n" always breaks. The anchor is the centre.
//
// Fonts are files found through FileUtils ("fonts/X.ttf"); a missing one
// falls back to DejaVu Sans with one log line. System fonts are names; they
// draw with the file of that name when one exists, else the fallback.
#include <memory>
#include <string>

#include "stage/render/RenderTypes.h"
#include "stage/render/TextLayout.h"
#include "stage/scene/Node.h"

typedef struct _cairo_surface cairo_surface_t;

namespace stage {

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
    TTFConfig() = default;
    TTFConfig(std::string path, float size) : fontFilePath(std::move(path)), fontSize(size) {}
};

class Label : public Node {
public:
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return config_; }
    void setSystemFontName(const std::string& name);
    const std::string& getSystemFontName() const { return config_.fontFilePath; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return config_.fontSize; }
    float getFontSize() const { return config_.fontSize; }

    // Text colour (straight RGBA); the node colour and opacity multiply it.
    void setTextColor(const Color4B& c) { textColor_ = c; }
    const Color4B& getTextColor() const { return textColor_; }
    void enableOutline(const Color4B& color, int outlineSize = -1);
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2), int blur = 0);
    // Drops outline and shadow.
    void disableEffect();
    bool hasOutline() const { return outlineSize_ > 0; }
    int getOutlineSize() const { return outlineSize_; }

    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setLineBreakWithoutSpace(bool on);
    // Distance between baselines; 0 = the font's own.
    void setLineHeight(float h);
    float getLineHeight() const { return layout_.getLineHeight(); }
    int getStringNumLines() const { return static_cast<int>(layout_.getLines().size()); }
    // Size of the text itself (without the dimensions box).
    Size getTextSize() const { return layout_.getSize(); }
    const TextLayout& getLayout() const { return layout_; }

    // Content size follows the text; setting one sets the dimensions.
    void setContentSize(const Size& s) override;

    void draw(RenderContext& ctx, const AffineTransform& nodeToWorld) override;
    uint64_t drawStamp() const override;

    Label() = default;
    ~Label() override;

private:
    void relayout();
    void dropPicture();

    std::string text_;
    TTFConfig config_;
    Size dimensions_;
    float maxLineWidth_ = 0;
    float lineHeight_ = 0;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    bool breakWithoutSpace_ = false;
    Color4B textColor_ = Color4B(255, 255, 255, 255);
    Color4B outlineColor_;
    int outlineSize_ = 0;
    bool shadow_ = false;
    Color4B shadowColor_;
    Size shadowOffset_;
    TextLayout layout_;
    // The text as last drawn, painted again while nothing it shows changed:
    // the label's stamp and colours, and its place on the frame up to whole
    // pixels (the exact place when the frame's edge cut the picture).
    struct Picture {
        cairo_surface_t* surface = nullptr;
        uint64_t key = 0;
        float a = 0, b = 0, c = 0, d = 0, tx = 0, ty = 0;
        bool clipped = false;
        int dx = 0, dy = 0;  // from the whole-pixel place
    };
    Picture picture_;
};

}  // namespace stage
