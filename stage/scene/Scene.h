#pragma once
// Scene roots, layers and solid colour layers. Scenes and layers fill the
// window and are placed by their bottom-left corner.
#include "stage/scene/Node.h"

namespace stage {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    Scene() = default;
};

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    Layer() = default;
};

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(RenderContext& ctx, const AffineTransform& nodeToWorld) override;

    Color4B getColor4B() const;
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }
    LayerColor() = default;
};

}  // namespace stage
