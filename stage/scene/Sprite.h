#pragma once
// A picture node: a texture rectangle, or a sprite frame, drawn over the
// node's content size.
//
// The content size is the picture's size (the frame's original size for a
// trimmed atlas frame); setContentSize afterwards stretches the picture. A
// picture that cannot be loaded leaves a placeholder: the sprite still
// exists, logs the path once, has no picture (hasPicture() false, content
// size 0 unless set) and draws a labelled grey box of its content size.
#include <string>

#include "stage/render/RenderTypes.h"
#include "stage/scene/Node.h"

namespace stage {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& file);
    // The part of the file's picture (pixels, top-left origin).
    static Sprite* create(const std::string& file, const Rect& rect);
    // Unknown name: a placeholder sprite labelled with the name (logged once).
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& frameName);

    // ---- picture
    // Loads through the texture cache; false (placeholder kept) when missing.
    bool setTexture(const std::string& file);
    // The whole texture; null clears the picture.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    void setSpriteFrame(SpriteFrame* frame);
    // Unknown name: logged once, the sprite unchanged.
    void setSpriteFrame(const std::string& frameName);
    // The frame currently shown (made from the texture rectangle when the
    // picture was not set from a frame). Null without a texture.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // Pixels, top-left origin; also sets the content size to the rect's size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    // Where the texture rectangle lands in node space (trimmed frames sit
    // at their offset inside the content box).
    Rect getPictureRectInNode() const;
    bool hasPicture() const { return texture_ != nullptr; }
    // The path (or frame name) that failed, empty otherwise.
    const std::string& getMissingName() const { return missing_; }

    // ---- look
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // Tile the texture rectangle over the content size instead of stretching.
    void setTextureRepeat(bool on) { repeat_ = on; }
    bool isTextureRepeat() const { return repeat_; }
    void setTextureFilter(TextureFilter f) {
        filter_ = f;
        hasFilter_ = true;
    }
    // The sprite's own choice, else the texture's.
    TextureFilter getTextureFilter() const;

    // Straight RGBA of the picture at a node-space point (content box, y up);
    // transparent outside the picture or without one.
    Color4B getPixelAtNodePoint(const Vec2& p) const;

    void draw(RenderContext& ctx, const AffineTransform& nodeToWorld) override;
    uint64_t drawStamp() const override;

    Sprite() = default;

protected:
    void setMissing(const std::string& name);
    void setPicture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& original);

    Texture2D* texture_ = nullptr;          // retained
    mutable SpriteFrame* frame_ = nullptr;  // retained
    Rect rect_;
    bool rotated_ = false;
    Vec2 frameOffset_;
    Size originalSize_;
    bool flipX_ = false, flipY_ = false;
    bool repeat_ = false;
    bool hasFilter_ = false;
    TextureFilter filter_ = TextureFilter::LINEAR;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    std::string missing_;
};

}  // namespace stage
