#pragma once
// Scene transitions. A transition is a scene that shows the outgoing scene,
// then the incoming one, and hands over to the incoming scene when its time
// is up. Input is not delivered during a transition.
#include "stage/base/Ref.h"
#include "stage/scene/Scene.h"

namespace stage {

class TransitionScene : public Scene {
public:
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(RenderContext& ctx, const AffineTransform& parentToWorld) override;
    // Changes every frame of the transition.
    uint64_t drawStamp() const override { return kDrawChanging; }

protected:
    TransitionScene() = default;
    bool initWithDuration(float t, Scene* scene);
    // Progress 0..1 of the transition.
    float progress() const;
    void finish();
    void update(float dt) override;

    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
};

// Fades to a colour over the first half, then from it over the second.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    void visit(RenderContext& ctx, const AffineTransform& parentToWorld) override;
    // Opacity of the colour cover now (0..255).
    uint8_t coverOpacity() const;
    const Color3B& getFadeColor() const { return fadeColor_; }

private:
    TransitionFade() = default;
    Color3B fadeColor_;
    RefPtr<LayerColor> cover_;
};

}  // namespace stage
