/*
 * Shows part of a picture by clipping it with a rectangular stencil. The picture's holder is put
 * under the clipping node once, and later loads only swap the sprite inside it. Changes of
 * percent, direction or size all end in updateClip, which resizes and moves the stencil and leaves
 * the picture as it is.
 */
#include "stage/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "stage/scene/ClippingNode.h"
#include "stage/scene/Scene.h"

namespace stage::ui {

LoadingBar::LoadingBar() { ignoreSize_ = true; }
LoadingBar::~LoadingBar() = default;

LoadingBar* LoadingBar::create() { return createAuto<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& textureName, float percentage) {
    return create(textureName, TextureResType::LOCAL, percentage);
}

LoadingBar* LoadingBar::create(const std::string& textureName, TextureResType type, float percentage) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(textureName, type);
    bar->setPercent(percentage);
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    stencil_ = LayerColor::create(Color4B(255, 255, 255, 255), 0, 0);
    clip_ = ClippingNode::create(stencil_);
    if (!stencil_ || !clip_) return false;
    stencil_->setIgnoreAnchorPointForPosition(false);
    // Anchored at its bottom-left corner, so updateClip can position it by its left edge.
    stencil_->setAnchorPoint(Vec2::ZERO);
    clip_->addChild(picture_.holder());
    addRenderer(clip_, -1);
    updateClip();
    return true;
}

void LoadingBar::loadTexture(const std::string& texture, TextureResType type) {
    picture_.load(texture, type);
    syncRenderer(clip_);
    updateContentSizeWithRenderer(picture_.getPictureSize());
}

void LoadingBar::setPercent(float percent) {
    // std::clamp would let NaN through, and it would then reach the stencil's size.
    if (std::isnan(percent)) percent = 0;
    percent_ = std::clamp(percent, 0.0f, 100.0f);
    updateClip();
}

void LoadingBar::setDirection(Direction direction) {
    direction_ = direction;
    updateClip();
}

void LoadingBar::setScale9Enabled(bool enabled) {
    if (enabled == picture_.isScale9Enabled()) return;
    picture_.setScale9Enabled(enabled);
    syncRenderer(clip_);
    if (enabled && ignoreSize_) ignoreContentAdaptWithSize(false);
    // The switch built a new drawing node, so it is fitted again with the current stretch mode.
    onSizeChanged();
}

void LoadingBar::onSizeChanged() {
    picture_.fit(getContentSize(), !ignoreSize_);
    updateClip();
}

void LoadingBar::updateClip() {
    // Without a stencil, before init has made one, there is nothing to clip.
    if (!stencil_) return;
    const Size s = getContentSize();
    const float w = s.width * percent_ / 100.0f;
    stencil_->setContentSize(Size(w, s.height));
    // At 25 percent of a width of 200 the stencil is 50 wide, at x 0 for LEFT and x 150 for RIGHT.
    stencil_->setPosition(Vec2(direction_ == Direction::LEFT ? 0 : s.width - w, 0));
}

void LoadingBar::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const LoadingBar*>(model);
    if (!m) return;
    picture_.copyFrom(m->picture_);
    percent_ = m->percent_;
    direction_ = m->direction_;
    syncRenderer(clip_);
    updateClip();
}

}  // namespace stage::ui
