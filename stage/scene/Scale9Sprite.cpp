/*
 * Draws a picture stretched to the node's size while its borders keep their thickness, by cutting
 * it into a 3 x 3 grid. A Sprite is held purely as the source of texture, rectangle and filter;
 * the creators, inits and picture setters pass it through adoptPicture(), which also decides
 * whether the node's size changes. draw() measures the cuts in the picture's own pixels, maps them
 * to node space and issues up to nine quads. drawStamp() reports the same inputs so that kept
 * pictures can be reused.
 */
#include "stage/scene/Scale9Sprite.h"

#include <algorithm>

#include "stage/render/RenderContext.h"
#include "stage/render/SpriteFrame.h"
#include "stage/scene/Sprite.h"

namespace stage {
namespace {

// Runs one of the init routines on a new node. On failure the reference from new is dropped and
// null returned; on success it passes to the autorelease pool.
template <class F>
Scale9Sprite* make(F&& init) {
    auto* s = new Scale9Sprite();
    if (!init(s)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() { return createAuto<Scale9Sprite>(); }
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(file, capInsets); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) {
        if (!s->init()) return false;
        // If no sprite comes back, adoptPicture() ignores it and the node is still returned,
        // without a picture.
        s->adoptPicture(Sprite::createWithSpriteFrameName(frameName), capInsets);
        return true;
    });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}

Scale9Sprite::~Scale9Sprite() = default;

bool Scale9Sprite::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& capInsets) {
    if (!init()) return false;
    adoptPicture(Sprite::create(file), capInsets);
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!init()) return false;
    adoptPicture(Sprite::createWithSpriteFrame(frame), capInsets);
    return true;
}

void Scale9Sprite::adoptPicture(Sprite* s, const Rect& capInsets) {
    // A null sprite leaves the old picture, insets and size as they were.
    if (!s) return;
    // Swapping the picture of a node that already has one keeps its size: a 300 x 80 panel stays
    // 300 x 80. The first picture sets the size, replacing one set earlier, so callers should
    // resize after it.
    const bool keepSize = sprite_ && getContentSize().width > 0 && getContentSize().height > 0;
    sprite_ = s;
    capInsets_ = capInsets;
    if (!keepSize) setContentSize(s->getContentSize());
}

bool Scale9Sprite::setTexture(const std::string& file) {
    Sprite* s = Sprite::create(file);
    // The insets carry over in pixels, so they suit the new picture only if its borders match. A
    // sprite without a picture is adopted as well and shows as a placeholder, while the result is
    // false.
    adoptPicture(s, capInsets_);
    return s && s->hasPicture();
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame) adoptPicture(Sprite::createWithSpriteFrame(frame), capInsets_);
}

void Scale9Sprite::setSpriteFrame(const std::string& frameName) {
    adoptPicture(Sprite::createWithSpriteFrameName(frameName), capInsets_);
}

bool Scale9Sprite::hasPicture() const { return sprite_ && sprite_->hasPicture(); }

Size Scale9Sprite::getOriginalSize() const { return sprite_ ? sprite_->getContentSize() : Size::ZERO; }

void Scale9Sprite::draw(RenderContext& ctx, const AffineTransform& nodeToWorld) {
    if (!sprite_) return;
    const Size size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    if (!sprite_->hasPicture()) {
        ctx.drawPlaceholder(nodeToWorld, size, sprite_->getMissingName(), getDisplayedOpacity());
        return;
    }
    const bool customBlend = !(blend_ == BlendFunc::ALPHA_PREMULTIPLIED);
    // The push must be matched by a pop on each way out below, including the early return for
    // SIMPLE.
    if (customBlend) ctx.pushBlendFunc(blend_);

    TextureQuad q;
    q.texture = sprite_->getTexture();
    q.filter = sprite_->getTextureFilter();
    q.color = getDisplayedColor();
    q.opacity = getDisplayedOpacity();
    q.flipX = flipX_;
    q.flipY = flipY_;
    const Rect tr = sprite_->getTextureRect();
    const bool rotated = sprite_->isTextureRectRotated();
    const float W = tr.size.width, H = tr.size.height;

    if (type_ == RenderingType::SIMPLE || W <= 0 || H <= 0) {
        q.texRect = tr;
        q.rotated = rotated;
        q.dest = Rect(0, 0, size.width, size.height);
        ctx.drawTexture(nodeToWorld, q);
        if (customBlend) ctx.popBlendFunc();
        return;
    }

    Rect ci = capInsets_;
    // Insets without an area mean equal thirds: a 30 x 30 picture gets borders of 10 on each side.
    if (ci.size.width <= 0 || ci.size.height <= 0) ci = Rect(W / 3, H / 3, W / 3, H / 3);
    // The inset rectangle marks the stretchable centre, measured from the picture's top left; what
    // surrounds it is border. Clamping the right border to W - L keeps the cuts in order. With W =
    // 60, an inset at x = 50 and 20 wide gives L = 50 and R = 0 instead of -10.
    const float L = std::clamp(ci.origin.x, 0.f, W);
    const float T = std::clamp(ci.origin.y, 0.f, H);
    const float R = std::clamp(W - ci.origin.x - ci.size.width, 0.f, W - L);
    const float B = std::clamp(H - ci.origin.y - ci.size.height, 0.f, H - T);
    // Corners shrink together when the node is smaller than they are.
    float fx = (L + R) > size.width ? size.width / (L + R) : 1;
    float fy = (T + B) > size.height ? size.height / (T + B) : 1;
    const float dl = L * fx, dr = R * fx, dt = T * fy, db = B * fy;

    const float srcX[4] = {0, L, W - R, W};
    const float srcY[4] = {0, T, H - B, H};  // top-left origin
    const float dstX[4] = {0, dl, size.width - dr, size.width};
    const float dstY[4] = {size.height, size.height - dt, db, 0};  // y up, top row first
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float pw = srcX[col + 1] - srcX[col], ph = srcY[row + 1] - srcY[row];
            const float ddw = dstX[col + 1] - dstX[col], ddh = dstY[row] - dstY[row + 1];
            // Drops cells with nothing to show, such as a border of 0 or a centre squeezed out by
            // the shrinking above.
            if (pw <= 0 || ph <= 0 || ddw <= 0 || ddh <= 0) continue;
            if (rotated) {
                // A rotated picture lies on its side in the texture, H wide and W tall, so its top
                // row is at the right end of that area. With H = 30, a top row 10 high starts 20
                // pixels in. The size stays in upright terms, as q.rotated tells the context to
                // turn it.
                q.texRect = Rect(tr.origin.x + H - srcY[row] - ph, tr.origin.y + srcX[col], pw, ph);
            } else {
                q.texRect = Rect(tr.origin.x + srcX[col], tr.origin.y + srcY[row], pw, ph);
            }
            q.rotated = rotated;
            Rect d(dstX[col], dstY[row + 1], ddw, ddh);
            // Flipping takes two steps: q.flipX mirrors the pixels inside each piece, and this
            // mirrors the pieces' places. In a node 200 wide, a left border of 20 moves from 0 to
            // 180.
            if (flipX_) d.origin.x = size.width - d.origin.x - d.size.width;
            if (flipY_) d.origin.y = size.height - d.origin.y - d.size.height;
            q.dest = d;
            ctx.drawTexture(nodeToWorld, q);
        }
    }
    if (customBlend) ctx.popBlendFunc();
}

uint64_t Scale9Sprite::drawStamp() const {
    // Node::visitParts() relies on normal blending when it paints a run from a picture. Reporting
    // a constant change for other modes keeps this node from ever settling into one.
    if (!(blend_ == BlendFunc::ALPHA_PREMULTIPLIED) && !(blend_ == BlendFunc::ALPHA_NON_PREMULTIPLIED))
        return kDrawChanging;
    uint64_t h = stampMix(0, sprite_ ? sprite_->drawStamp() : 0);
    for (float v : {capInsets_.origin.x, capInsets_.origin.y, capInsets_.size.width, capInsets_.size.height})
        h = stampMix(h, v);
    // The flags sit in bits 4 and 5, clear of the small type value. Size, colour and opacity are
    // left out because Node::refreshDrawState() mixes them in itself.
    return stampMix(
        h, static_cast<uint64_t>(type_) | (static_cast<uint64_t>(flipX_) << 4) | (static_cast<uint64_t>(flipY_) << 5));
}

}  // namespace stage
