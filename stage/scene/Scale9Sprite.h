#pragma once
// A picture cut into nine parts by its cap insets, so that stretching the
// node keeps the corners and stretches the edges and the middle.
//
// Cap insets name the middle part of the picture: (left inset, top inset,
// middle width, middle height) in picture pixels from the top-left. A zero
// rectangle means the middle third each way. With SIMPLE rendering the
// whole picture stretches like a sprite.
#include <string>

#include "stage/render/RenderTypes.h"
#include "stage/scene/Node.h"

namespace stage {

class Sprite;
class SpriteFrame;

class Scale9Sprite : public Node {
public:
    enum class RenderingType { SIMPLE, SLICED };

    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    ~Scale9Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& file, const Rect& capInsets = Rect::ZERO);
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);

    // Changes the picture, keeping the content size when one was set.
    bool setTexture(const std::string& file);
    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    Sprite* getSprite() const { return sprite_; }
    bool hasPicture() const;

    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    const Rect& getCapInsets() const { return capInsets_; }
    void setRenderingType(RenderingType t) { type_ = t; }
    RenderingType getRenderingType() const { return type_; }
    Size getOriginalSize() const;
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(RenderContext& ctx, const AffineTransform& nodeToWorld) override;
    uint64_t drawStamp() const override;

    Scale9Sprite() = default;

private:
    void adoptPicture(Sprite* s, const Rect& capInsets);

    RefPtr<Sprite> sprite_;  // not a child: the picture source
    Rect capInsets_;
    RenderingType type_ = RenderingType::SLICED;
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace stage
