#include "stage/scene/ClippingNode.h"

#include "stage/render/RenderContext.h"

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
    if (stencil) stencil->retain();
    if (stencil_) {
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
    RefPtr<Node> keep(stencil_);
    ctx.pushClip([&](RenderContext& sub) { stencil_->visit(sub, toWorld); }, alphaThreshold_, inverted_);
    Node::visit(ctx, parentToWorld);
    ctx.popClip();
}

// The stencil is not a part of the drawing that is compared.
uint64_t ClippingNode::drawStamp() const { return kDrawChanging; }

}  // namespace stage
