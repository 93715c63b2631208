/*
 * Shows one picture, a rectangle of a texture with optional rotation, trim offset and original
 * size, stretched to the node's content size. Every route that gives the sprite a texture ends in
 * setPicture; a failed load, a null texture or a frame without a texture ends in setMissing, which
 * keeps a name for the placeholder. These two and setSpriteFrame keep the manual reference counts
 * of texture_ and frame_ in step. getPictureRectInNode places the picture in the node for both
 * draw() and getPixelAtNodePoint, so drawing and pixel lookup use the same rectangle.
 */
#include "stage/scene/Sprite.h"

#include <cmath>
#include <unordered_set>

#include "stage/base/Log.h"
#include "stage/render/RenderContext.h"
#include "stage/render/SpriteFrame.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"

namespace stage {
namespace {

constexpr const char* kTag = "Sprite";

// Unknown frame names are reported once each.
void reportUnknownFrame(const std::string& name) {
    static std::unordered_set<std::string> reported;
    if (reported.insert(name).second) STAGE_LOG_WARN(kTag, "unknown sprite frame: %s", name.c_str());
}

// Null comes back only when the init callback returns false. A picture that cannot be found is not
// such a failure: the init methods still return true, so the caller gets a sprite that draws a
// placeholder.
template <class F>
Sprite* make(F&& init) {
    auto* s = new Sprite();
    if (!init(s)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

}  // namespace

Sprite* Sprite::create() { return createAuto<Sprite>(); }
Sprite* Sprite::create(const std::string& file) {
    return make([&](Sprite* s) { return s->initWithFile(file); });
}
Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return make([&](Sprite* s) {
        if (!s->initWithFile(file)) return false;
        // Without a texture setTextureRect would only resize the sprite, so the rectangle is
        // applied just to a picture that loaded.
        if (s->hasPicture()) s->setTextureRect(rect);
        return true;
    });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return make([&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make([&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return make([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
    if (frame_) frame_->release();
}

bool Sprite::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    if (!init()) return false;
    setTexture(file);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!init()) return false;
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!init()) return false;
    if (texture) setPicture(texture, rect, rotated, Vec2::ZERO, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!init()) return false;
    if (frame) setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    if (!init()) return false;
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (f) {
        setSpriteFrame(f);
    } else {
        reportUnknownFrame(frameName);
        setMissing(frameName);
    }
    return true;
}

// The content size is left alone, so a placeholder covers the area the sprite already had. An
// empty name makes draw() show nothing at all.
void Sprite::setMissing(const std::string& name) {
    if (texture_) texture_->release();
    texture_ = nullptr;
    if (frame_) frame_->release();
    frame_ = nullptr;
    missing_ = name;
}

void Sprite::setPicture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& original) {
    // Retain comes before release because the new texture may be the one already held, as when
    // setTextureRect passes texture_ back in; releasing first could free it.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    if (frame_) frame_->release();
    // The old frame describes the previous rectangle, so it is dropped and getSpriteFrame builds a
    // new one when asked.
    frame_ = nullptr;
    missing_.clear();
    rect_ = rect;
    rotated_ = rotated;
    frameOffset_ = offset;
    // An original size with a zero or negative side falls back to the rectangle's size, which
    // means an untrimmed picture.
    originalSize_ = (original.width > 0 && original.height > 0) ? original : rect.size;
    // Each picture change resets the content size, so a caller that wants its own size must set it
    // afterwards.
    setContentSize(originalSize_);
}

bool Sprite::setTexture(const std::string& file) {
    if (file.empty()) {
        setMissing("");
        return false;
    }
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (!t) {
        // The cache has logged the path once.
        setMissing(file);
        return false;
    }
    setPicture(t, Rect(Vec2::ZERO, t->getContentSize()), false, Vec2::ZERO, t->getContentSize());
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) {
        setMissing("");
        return;
    }
    setPicture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false, Vec2::ZERO, texture->getContentSize());
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Both branches below release frame_, so passing the current frame back in could free it
    // before its fields are read.
    frame->retain();  // it may be our own frame_
    if (frame->getTexture()) {
        setPicture(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
                   frame->getOriginalSize());
    } else {
        setMissing(frame->getTextureFileName().empty() ? "sprite frame" : frame->getTextureFileName());
        // The frame knows its size even without a texture, so the placeholder takes the room the
        // picture would have had.
        setContentSize(frame->getOriginalSize());
    }
    if (frame_) frame_->release();
    frame_ = frame;  // keeps the reference taken above
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    // An unknown name leaves the current picture in place, unlike initWithSpriteFrameName, which
    // switches to the placeholder.
    if (!f) {
        reportUnknownFrame(frameName);
        return;
    }
    setSpriteFrame(f);
}

// A sprite set from a file or texture has no frame until one is asked for; it is then built from
// the current values and kept. The sprite holds the reference, and the next picture change gives
// it up, so a caller that keeps the frame must retain it. The result is null when there is neither
// a frame nor a texture.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (!frame_ && texture_) {
        frame_ = SpriteFrame::createWithTexture(texture_, rect_, rotated_, frameOffset_, originalSize_);
        frame_->retain();
    }
    return frame_;
}

// The trim offset and original size are not compared, so two frames that differ only in those
// count as the same.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame || !texture_) return false;
    return frame->getTexture() == texture_ && frame->getRect() == rect_ && frame->isRotated() == rotated_;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    if (!texture_) {
        setContentSize(untrimmedSize);
        return;
    }
    // The trim offset goes back to zero, which centres the rectangle within untrimmedSize.
    setPicture(texture_, rect, rotated, Vec2::ZERO, untrimmedSize);
}

// A filter set on the sprite wins over the texture's own; LINEAR is the answer when there is
// neither.
TextureFilter Sprite::getTextureFilter() const {
    if (hasFilter_) return filter_;
    return texture_ ? texture_->getFilter() : TextureFilter::LINEAR;
}

Rect Sprite::getPictureRectInNode() const {
    const Size& cs = getContentSize();
    // A repeated picture fills the whole node, so trim and flips do not move its rectangle.
    if (repeat_) return Rect(Vec2::ZERO, cs);
    const Size os = (originalSize_.width > 0 && originalSize_.height > 0) ? originalSize_ : rect_.size;
    // A zero original side gives scale 1 instead of a division by zero.
    const float sx = os.width > 0 ? cs.width / os.width : 1;
    const float sy = os.height > 0 ? cs.height / os.height : 1;
    const float rw = rect_.size.width, rh = rect_.size.height;
    // The offset counts from the centred position, in unscaled units. Original 100 x 80, rectangle
    // 60 x 40, offset (5, -10) and content 200 x 80 give scales 2 and 1, so x = (20 + 5) * 2 = 50,
    // y = 20 - 10 = 10 and the size is 120 x 40.
    Rect r(((os.width - rw) / 2 + frameOffset_.x) * sx, ((os.height - rh) / 2 + frameOffset_.y) * sy, rw * sx, rh * sy);
    // Flipping mirrors the trimmed margins too: in a node 200 wide, x 50 with width 120 becomes
    // 200 - 50 - 120 = 30.
    if (flipX_) r.origin.x = cs.width - r.origin.x - r.size.width;
    if (flipY_) r.origin.y = cs.height - r.origin.y - r.size.height;
    return r;
}

Color4B Sprite::getPixelAtNodePoint(const Vec2& p) const {
    if (!texture_) return Color4B(0, 0, 0, 0);
    Rect d = getPictureRectInNode();
    if (d.size.width <= 0 || d.size.height <= 0 || !d.containsPoint(p)) return Color4B(0, 0, 0, 0);
    // s runs from 0 at the left to 1 at the right, and t from 0 at the bottom to 1 at the top.
    float s = (p.x - d.origin.x) / d.size.width, t = (p.y - d.origin.y) / d.size.height;
    if (repeat_) {
        s = std::fmod(p.x, rect_.size.width) / rect_.size.width;
        // Tiles are counted from the top edge, so the partial one is at the bottom. With node
        // height 80, tile height 32 and y = 70, the point is 10 below the top and t = 1 - 10/32,
        // which leads back to picture row 10.
        t = 1 - std::fmod(d.size.height - p.y, rect_.size.height) / rect_.size.height;
    }
    if (flipX_) s = 1 - s;
    if (flipY_) t = 1 - t;
    const float W = rect_.size.width, H = rect_.size.height;
    float px, py;
    // A rotated picture lies a quarter turn clockwise in the texture, H pixels across and W down,
    // so its top is on the right and its left side on top. For a rectangle at (10, 20) with W 40
    // and H 30, s = 0.25 and t = 0.5 give px = 25 and py = 30.
    if (rotated_) {
        px = rect_.origin.x + t * H;
        py = rect_.origin.y + s * W;
    } else {
        px = rect_.origin.x + s * W;
        // Texture rows count down from the top while node y goes up, hence 1 - t.
        py = rect_.origin.y + (1 - t) * H;
    }
    int ix = static_cast<int>(std::floor(px)), iy = static_cast<int>(std::floor(py));
    // The far edges belong to the last pixel.
    const int maxX = static_cast<int>(std::ceil(rect_.origin.x + (rotated_ ? H : W))) - 1;
    const int maxY = static_cast<int>(std::ceil(rect_.origin.y + (rotated_ ? W : H))) - 1;
    // With origin 0 and width 10, a point on the right edge has s = 1 and index 10, which is cut
    // to 9.
    ix = std::min(ix, maxX);
    iy = std::min(iy, maxY);
    return texture_->getPixel(ix, iy);
}

void Sprite::draw(RenderContext& ctx, const AffineTransform& nodeToWorld) {
    if (!texture_) {
        if (!missing_.empty()) ctx.drawPlaceholder(nodeToWorld, getContentSize(), missing_, getDisplayedOpacity());
        return;
    }
    TextureQuad q;
    q.texture = texture_;
    q.texRect = rect_;
    q.rotated = rotated_;
    q.dest = getPictureRectInNode();
    q.flipX = flipX_;
    q.flipY = flipY_;
    q.repeat = repeat_;
    q.filter = getTextureFilter();
    q.color = getDisplayedColor();
    q.opacity = getDisplayedOpacity();
    const bool customBlend =
        !(blend_ == BlendFunc::ALPHA_PREMULTIPLIED) && !(blend_ == BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // The two alpha modes are drawn without touching the blend stack. Any other mode is pushed for
    // this one quad, and the pop below must match it or the mode would carry over to whatever is
    // drawn next.
    if (customBlend) ctx.pushBlendFunc(blend_);
    ctx.drawTexture(nodeToWorld, q);
    if (customBlend) ctx.popBlendFunc();
}

uint64_t Sprite::drawStamp() const {
    const bool customBlend =
        !(blend_ == BlendFunc::ALPHA_PREMULTIPLIED) && !(blend_ == BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // A custom blend reports kDrawChanging at once, so none of the fields below matter in that
    // case.
    if (customBlend) return kDrawChanging;
    uint64_t h = stampMix(0, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(texture_)));
    // The pointer alone cannot tell two states of the same texture apart, so its version is mixed
    // in as well.
    if (texture_) h = stampMix(h, texture_->getVersion());
    for (float v : {rect_.origin.x, rect_.origin.y, rect_.size.width, rect_.size.height, frameOffset_.x, frameOffset_.y,
                    originalSize_.width, originalSize_.height})
        h = stampMix(h, v);
    // Each flag has its own bit, so no two combinations give the same number: rotated with repeat
    // is 1 + 8 = 9. The effective filter is used, so a change on the texture shows even when the
    // sprite sets none.
    h = stampMix(h, static_cast<uint64_t>(rotated_) | (static_cast<uint64_t>(flipX_) << 1) |
                        (static_cast<uint64_t>(flipY_) << 2) | (static_cast<uint64_t>(repeat_) << 3) |
                        (static_cast<uint64_t>(getTextureFilter() == TextureFilter::NEAREST) << 4));
    return stampMix(h, static_cast<uint64_t>(std::hash<std::string>()(missing_)));
}

}  // namespace stage
