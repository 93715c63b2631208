#pragma once
// Shows its children only where its stencil drew (or only where it did not,
// when inverted). The stencil is a node tree drawn in the clipping node's
// space, never shown itself; with an alpha threshold below 1 only stencil
// pixels of alpha above it count. Without a visible stencil the children
// show whole when inverted and not at all otherwise.
#include "stage/scene/Node.h"

namespace stage {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    Node* getStencil() const { return stencil_; }
    void setStencil(Node* stencil);
    bool isInverted() const { return inverted_; }
    void setInverted(bool on) { inverted_ = on; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float t) { alphaThreshold_ = t; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(RenderContext& ctx, const AffineTransform& parentToWorld) override;
    uint64_t drawStamp() const override;

    ClippingNode() = default;

private:
    Node* stencil_ = nullptr;  // retained; runs with the clipping node
    bool inverted_ = false;
    float alphaThreshold_ = 1;
};

}  // namespace stage
