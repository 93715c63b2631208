/*
 * Lays out text and paints it from a cached picture. Setters that affect the layout store their
 * value and call relayout(), which wraps the text and sets the node's size; outline and shadow
 * settings are read at draw time instead. draw() builds the shadow and text passes, then reuses
 * picture_ as long as its key and device transform still match. The label owns that cairo surface
 * and frees it through dropPicture(), both before a rebuild and on destruction.
 */
#include "stage/scene/Label.h"

#include <cairo.h>

#include <cmath>

#include "stage/render/RenderContext.h"

namespace stage {

Label* Label::create() { return createAuto<Label>(); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* l = create();
    // Fields are set directly so that the text is laid out once at the end, not once per setter.
    l->config_ = TTFConfig(fontFile, fontSize);
    l->dimensions_ = dimensions;
    l->hAlign_ = hAlignment;
    l->vAlign_ = vAlignment;
    l->text_ = text;
    l->relayout();
    return l;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth) {
    Label* l = create();
    l->config_ = config;
    l->hAlign_ = hAlignment;
    // Zero stands for no limit, and negative widths are folded into it.
    l->maxLineWidth_ = static_cast<float>(maxLineWidth > 0 ? maxLineWidth : 0);
    l->text_ = text;
    l->relayout();
    return l;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The font name is stored in the same field as a font file path.
    return createWithTTF(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

bool Label::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setTTFConfig(const TTFConfig& config) {
    config_ = config;
    relayout();
}

void Label::setSystemFontName(const std::string& name) {
    config_.fontFilePath = name;
    relayout();
}

void Label::setSystemFontSize(float size) {
    config_.fontSize = size;
    relayout();
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
    outlineColor_ = color;
    // Stored size 0 means no outline, so a request for zero or less becomes 1. No relayout is
    // needed because the outline is not part of the layout.
    outlineSize_ = outlineSize > 0 ? outlineSize : 1;
}

void Label::enableShadow(const Color4B& color, const Size& offset, int) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
}

void Label::disableEffect() {
    outlineSize_ = 0;
    shadow_ = false;
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width > 0 ? width : 0, height > 0 ? height : 0);
    relayout();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = width > 0 ? width : 0;
    relayout();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
    relayout();
}

void Label::setLineBreakWithoutSpace(bool on) {
    breakWithoutSpace_ = on;
    relayout();
}

void Label::setLineHeight(float h) {
    lineHeight_ = h > 0 ? h : 0;
    relayout();
}

// Sizing a label sets its text box, so a new width wraps the text again.
void Label::setContentSize(const Size& s) { setDimensions(s.width, s.height); }

void Label::relayout() {
    // A fixed box width wins over the maximum line width, and 0 in both leaves the width unset.
    const float wrap = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    layout_.layout(text_, config_.fontFilePath, config_.fontSize, wrap, hAlign_, breakWithoutSpace_, lineHeight_);
    const Size text = layout_.getSize();
    // Calls the base version by name, since the override leads back to relayout() and would
    // recurse without end. With no dimensions, a maximum width of 200 and text of 120 by 30, the
    // node becomes 200 by 30.
    Node::setContentSize(
        Size(dimensions_.width > 0 ? dimensions_.width : (maxLineWidth_ > 0 ? maxLineWidth_ : text.width),
             dimensions_.height > 0 ? dimensions_.height : text.height));
}

void Label::draw(RenderContext& ctx, const AffineTransform& nodeToWorld) {
    if (layout_.getLines().empty()) return;
    const uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0) return;
    const Size box = getContentSize();
    const Size text = layout_.getSize();
    float y = 0;
    switch (vAlign_) {
        // y is the offset from the bottom of the box. A box 100 high with text 40 high gives 60
        // for top, 30 for centre and 0 for bottom. Text taller than the box gives a negative
        // offset for top and runs out below.
        case TextVAlignment::TOP: y = box.height - text.height; break;
        case TextVAlignment::CENTER: y = (box.height - text.height) / 2; break;
        case TextVAlignment::BOTTOM: y = 0; break;
    }
    const Color3B& tint = getDisplayedColor();
    const float a = opacity / 255.f;
    // Text colour and node tint multiply as fractions: 200 with a tint of 128 gives about 0.39.
    Color4F color(textColor_.r / 255.f * tint.r / 255.f, textColor_.g / 255.f * tint.g / 255.f,
                  textColor_.b / 255.f * tint.b / 255.f, textColor_.a / 255.f * a);
    RenderContext::TextPass passes[2];
    size_t count = 0;
    // The shadow comes first so that the text covers it. It fades with the node but takes no tint
    // and no outline.
    if (shadow_) {
        Color4F sc(shadowColor_);
        sc.a *= a;
        passes[count++] = {Vec2(shadowOffset_.width, y + shadowOffset_.height), sc, 0, Color4F(0, 0, 0, 0)};
    }
    Color4F oc(outlineColor_);
    oc.a *= a;
    passes[count++] = {Vec2(0, y), color, static_cast<float>(outlineSize_), oc};
    const BlendFunc& blend = ctx.getBlendFunc();
    // For other blend functions each pass goes straight to the target, since a picture would merge
    // shadow and text before blending.
    if (!(blend == BlendFunc::ALPHA_PREMULTIPLIED) && !(blend == BlendFunc::ALPHA_NON_PREMULTIPLIED)) {
        for (size_t i = 0; i < count; ++i)
            ctx.drawText(nodeToWorld, layout_, passes[i].origin, passes[i].color, passes[i].outlineWidth,
                         passes[i].outline);
        return;
    }
    // Drawn once per change of what the text shows, then painted.
    const uint64_t key = stampMix(
        stampMix(drawStamp(), static_cast<uint64_t>(opacity) | (static_cast<uint64_t>(tint.r) << 8) |
                                  (static_cast<uint64_t>(tint.g) << 16) | (static_cast<uint64_t>(tint.b) << 24)),
        static_cast<uint64_t>(reinterpret_cast<uintptr_t>(layout_.getFace())));
    const AffineTransform t = ctx.toDevice(nodeToWorld);
    // Splits the position into whole pixels and a fraction. floor keeps the fraction from going
    // negative: -0.25 becomes -1 and 0.75.
    const float ix = std::floor(t.tx), iy = std::floor(t.ty);
    Picture& p = picture_;
    // An unclipped picture can move by whole pixels, so 10.25 to 11.25 reuses it, while 10.25 to
    // 10.5 draws it anew. A clipped one lacks what lay outside, so its full position must match.
    const bool same = p.surface && p.key == key && p.a == t.a && p.b == t.b && p.c == t.c && p.d == t.d &&
                      (p.clipped ? (p.tx == t.tx && p.ty == t.ty) : (p.tx == t.tx - ix && p.ty == t.ty - iy));
    if (!same) {
        dropPicture();
        int x = 0, yy = 0;
        bool clipped = false;
        p.surface = ctx.makeTextPicture(nodeToWorld, layout_, passes, count, &x, &yy, &clipped);
        // The picture was already reset, so a failure paints nothing now and the next draw tries
        // again.
        if (!p.surface) return;
        p.key = key;
        p.a = t.a;
        p.b = t.b;
        p.c = t.c;
        p.d = t.d;
        p.clipped = clipped;
        p.tx = clipped ? t.tx : t.tx - ix;
        p.ty = clipped ? t.ty : t.ty - iy;
        // Stored relative to the whole-pixel position: a picture at x 7 with ix 10 gets dx -3, and
        // lands at 17 once ix is 20.
        p.dx = x - static_cast<int>(ix);
        p.dy = yy - static_cast<int>(iy);
    }
    ctx.paintPicture(p.surface, static_cast<int>(ix) + p.dx, static_cast<int>(iy) + p.dy);
}

void Label::dropPicture() {
    if (picture_.surface) cairo_surface_destroy(picture_.surface);
    // The reset clears the surface pointer, which prevents a second destroy and makes the next
    // draw rebuild.
    picture_ = Picture();
}

Label::~Label() { dropPicture(); }

// Covers the label's own settings, without the displayed opacity and tint. A new setting that
// changes the look must be mixed in, or draw() will go on painting the old picture.
uint64_t Label::drawStamp() const {
    uint64_t h = stampMix(0, static_cast<uint64_t>(std::hash<std::string>()(text_)));
    h = stampMix(h, static_cast<uint64_t>(std::hash<std::string>()(config_.fontFilePath)));
    for (float v : {config_.fontSize, dimensions_.width, dimensions_.height, maxLineWidth_, lineHeight_,
                    shadowOffset_.width, shadowOffset_.height})
        h = stampMix(h, v);
    auto rgba = [](const Color4B& c) {
        return static_cast<uint64_t>(c.r) | (static_cast<uint64_t>(c.g) << 8) | (static_cast<uint64_t>(c.b) << 16) |
               (static_cast<uint64_t>(c.a) << 24);
    };
    h = stampMix(h, rgba(textColor_) | (rgba(outlineColor_) << 32));
    h = stampMix(h, rgba(shadowColor_) | (static_cast<uint64_t>(outlineSize_) << 32));
    // Each alignment has four bits and the two flags take bits 8 and 9, so the values do not
    // overlap while the alignments stay below 16.
    return stampMix(h, static_cast<uint64_t>(hAlign_) | (static_cast<uint64_t>(vAlign_) << 4) |
                           (static_cast<uint64_t>(breakWithoutSpace_) << 8) | (static_cast<uint64_t>(shadow_) << 9));
}

}  // namespace stage
