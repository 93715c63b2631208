/*
 * Draws a node's children through a clip made from a separate stencil node. The stencil is not a
 * child, so this class must pass enter, exit and cleanup on to it by hand and hold its own
 * reference. Each visit pushes one clip, draws the children through Node::visit and pops the clip.
 */
#include "stage/scene/ClippingNode.h"

#include "stage/render/RenderContext.h"
#include "stage/scene/Scene.h"

namespace stage {

ClippingNode* ClippingNode::create() { return createAuto<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* c = create();
    if (c) c->setStencil(stencil);
    return c;
}

ClippingNode::~ClippingNode() {
    if (stencil_) stencil_->release();
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    // Retained before the old stencil is released, so a new stencil that depends on the old one
    // for its life survives the swap.
    if (stencil) stencil->retain();
    if (stencil_) {
        // A stencil dropped while on stage must exit before its reference goes. The new one is
        // entered below for the same reason: to match this node's running state.
        if (isRunning() && stencil_->isRunning()) stencil_->onExit();
        stencil_->release();
    }
    stencil_ = stencil;
    if (stencil_ && isRunning() && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
    // Reverse of onEnter: the stencil leaves before its owner.
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(RenderContext& ctx, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (!stencil_ || !stencil_->isVisible()) {
        if (inverted_) Node::visit(ctx, parentToWorld);
        return;
    }
    const AffineTransform toWorld = getNodeToParentTransform().then(parentToWorld);
    // Keeps the stencil alive until the visit ends, even if drawing leads to setStencil.
    RefPtr<Node> keep(stencil_);
    // A plain colour layer as the stencil (a progress bar's) is a rectangle:
    // every pixel it touches passes a threshold that takes any alpha.
    auto* layer = dynamic_cast<LayerColor*>(stencil_);
    // True for a threshold of 1 or more, or one below a single 8-bit step: 0.003 * 255 = 0.765
    // passes, 0.5 * 255 = 127.5 does not.
    const bool anyAlpha = alphaThreshold_ >= 1 || alphaThreshold_ * 255 < 1;
    if (layer && !inverted_ && anyAlpha && layer->getChildrenCount() == 0) {
        // A fully transparent layer draws nothing, so its clip is empty and hides the children.
        const Size size = layer->getDisplayedOpacity() > 0 ? layer->getContentSize() : Size(0, 0);
        ctx.pushClipRect(layer->getNodeToParentTransform().then(toWorld), Rect(Vec2::ZERO, size));
    } else {
        ctx.pushClip([&](RenderContext& sub) { stencil_->visit(sub, toWorld); }, alphaThreshold_, inverted_);
    }
    Node::visit(ctx, parentToWorld);
    ctx.popClip();
}

// The stencil is not a part of the drawing that is compared.
uint64_t ClippingNode::drawStamp() const { return kDrawChanging; }

}  // namespace stage
