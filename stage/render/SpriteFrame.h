#pragma once
// A rectangle of a texture shown by a sprite: where it sits in the texture,
// whether the atlas stores it turned, and how it sits in the untrimmed
// picture (offset of the trimmed rectangle's centre from the original's
// centre, y up, and the original size).
#include <string>

#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"

namespace stage {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // The texture through the texture cache. A missing texture still gives a
    // frame (no texture: sprites show a placeholder of the frame's size).
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect);
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture() const;
    void setTexture(Texture2D* texture);
    const std::string& getTextureFileName() const { return textureFile_; }

    // In the texture, pixels, top-left origin (upright size when rotated).
    const Rect& getRect() const { return rect_; }
    const Rect& getRectInPixels() const { return rect_; }
    void setRect(const Rect& r) { rect_ = r; }
    bool isRotated() const { return rotated_; }
    void setRotated(bool r) { rotated_ = r; }
    const Vec2& getOffset() const { return offset_; }
    void setOffset(const Vec2& o) { offset_ = o; }
    const Size& getOriginalSize() const { return originalSize_; }
    void setOriginalSize(const Size& s) { originalSize_ = s; }

    // An autoreleased copy.
    SpriteFrame* clone() const;

    SpriteFrame() = default;

private:
    Texture2D* texture_ = nullptr;  // retained
    std::string textureFile_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace stage
