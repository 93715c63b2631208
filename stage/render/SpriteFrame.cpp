/*
 * Builds frames that pair a texture with a rectangle of it. The create overloads and clone all end
 * in the longest createWithTexture, which fills the fields and autoreleases the frame, so a caller
 * that keeps one must retain it. The frame holds its own reference to the texture, swapped in
 * setTexture and given up in the destructor.
 */
#include "stage/render/SpriteFrame.h"

#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"

namespace stage {

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    return create(textureFile, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    auto* f =
        createWithTexture(TextureCache::getInstance()->addImage(textureFile), rect, rotated, offset, originalSize);
    // With a null texture the name would otherwise stay empty; this keeps the requested file name
    // on the frame.
    f->textureFile_ = textureFile;
    return f;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    auto* f = new SpriteFrame();
    f->setTexture(texture);
    if (texture) f->textureFile_ = texture->getPath();
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    // An original size with a side of zero or less counts as untrimmed: 0x40 with a 30x20
    // rectangle gives 30x20.
    f->originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    f->autorelease();
    return f;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

Texture2D* SpriteFrame::getTexture() const { return texture_; }

void SpriteFrame::setTexture(Texture2D* texture) {
    // Retain comes before release, so setting the texture already held cannot drop its last
    // reference in between.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

SpriteFrame* SpriteFrame::clone() const {
    auto* f = createWithTexture(texture_, rect_, rotated_, offset_, originalSize_);
    f->textureFile_ = textureFile_;
    return f;
}

}  // namespace stage
