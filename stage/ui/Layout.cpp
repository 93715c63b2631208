/*
 * Draws a panel's background behind its children and can clip the whole panel to its content box.
 * The colour setters store their value and call updateBackground, which writes the colour state to
 * the layer in one go; the picture is kept apart and fitted to the content size by its own setters
 * and by onSizeChanged. visit adds the clip around the normal drawing.
 */
#include "stage/ui/Layout.h"

#include "stage/render/RenderContext.h"
#include "stage/scene/Scene.h"

namespace stage::ui {

Layout::Layout() = default;
Layout::~Layout() = default;

Layout* Layout::create() { return createAuto<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ZERO);
    bgLayer_ = LayerColor::create(Color4B(255, 255, 255, 255), 0, 0);
    if (!bgLayer_) return false;
    bgLayer_->setIgnoreAnchorPointForPosition(false);
    bgLayer_->setAnchorPoint(Vec2::ZERO);
    bgLayer_->setPosition(Vec2::ZERO);
    bgLayer_->setVisible(false);
    // The colour lies at -3 and the picture at -2, so a picture covers the colour.
    addRenderer(bgLayer_, -3);
    addRenderer(bgImage_.holder(), -2);
    return true;
}

void Layout::setBackGroundColorType(BackGroundColorType type) {
    colorType_ = type;
    updateBackground();
}

void Layout::setBackGroundColor(const Color3B& color) {
    bgColor_ = color;
    updateBackground();
}

void Layout::setBackGroundColor(const Color3B& start, const Color3B& end) {
    bgColor_ = start;
    bgEndColor_ = end;
    updateBackground();
}

void Layout::setBackGroundColorOpacity(uint8_t opacity) {
    bgOpacity_ = opacity;
    updateBackground();
}

void Layout::setBackGroundImage(const std::string& file, TextureResType type) {
    bgImage_.load(file, type);
    bgImage_.fit(getContentSize(), true);
    syncRenderer(bgImage_.holder());
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    bgImage_.setScale9Enabled(enabled);
    bgImage_.fit(getContentSize(), true);
    syncRenderer(bgImage_.holder());
}

void Layout::updateBackground() {
    // The layer exists only after init, so a setter called earlier just stores its value.
    if (!bgLayer_) return;
    bgLayer_->setVisible(colorType_ != BackGroundColorType::NONE);
    bgLayer_->setColor(bgColor_);
    bgLayer_->setOpacity(bgOpacity_);
    bgLayer_->setContentSize(getContentSize());
    syncRenderer(bgLayer_);
}

void Layout::onSizeChanged() {
    updateBackground();
    bgImage_.fit(getContentSize(), true);
}

void Layout::visit(RenderContext& ctx, const AffineTransform& parentToWorld) {
    if (!clipping_ || !isVisible()) {
        Node::visit(ctx, parentToWorld);
        return;
    }
    // Node::visit gets the parent's transform, but the clip box is in the panel's own coordinates,
    // so the panel's transform is applied for it here.
    const AffineTransform toWorld = getNodeToParentTransform().then(parentToWorld);
    ctx.pushClipRect(toWorld, Rect(Vec2::ZERO, getContentSize()));
    Node::visit(ctx, parentToWorld);
    // A pushed clip must be popped, or later nodes would be clipped as well.
    ctx.popClip();
}

void Layout::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const Layout*>(model);
    if (!m) return;
    colorType_ = m->colorType_;
    bgColor_ = m->bgColor_;
    bgEndColor_ = m->bgEndColor_;
    bgOpacity_ = m->bgOpacity_;
    bgImage_.copyFrom(m->bgImage_);
    syncRenderer(bgImage_.holder());
    clipping_ = m->clipping_;
    clippingType_ = m->clippingType_;
    updateBackground();
}

}  // namespace stage::ui
