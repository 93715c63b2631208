/*
 * Runs a timed hand-over between two scenes. initWithDuration holds the incoming scene and the one
 * running at that moment, onEnter starts the incoming scene and the per-frame update, and finish
 * passes it to the Director once the time is used up. progress() turns elapsed time into the
 * fraction that picks the scene to draw and sets the fade's opacity.
 */
#include "stage/scene/Transition.h"

#include <algorithm>

#include "stage/scene/Director.h"

namespace stage {

bool TransitionScene::initWithDuration(float t, Scene* scene) {
    if (!scene || !Scene::init()) return false;
    duration_ = std::max(0.0f, t);
    in_ = scene;
    out_ = Director::getInstance()->getRunningScene();
    // A scene that is already running must not be its own outgoing scene, or onExit would stop the
    // scene being shown.
    if (out_.get() == scene) out_ = nullptr;
    return true;
}

float TransitionScene::progress() const {
    // A zero duration counts as complete, which also avoids dividing by zero.
    if (duration_ <= 0) return 1;
    return static_cast<float>(std::min(1.0, elapsed_ / duration_));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (out_) out_->onExitTransitionDidStart();
    if (in_ && !in_->isRunning()) in_->onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // The small tolerance absorbs rounding in the summed frame times, which could otherwise cost
    // one more frame.
    if (elapsed_ + 1e-6 >= duration_) finish();
}

void TransitionScene::finish() {
    finished_ = true;
    unscheduleUpdate();
    Director::getInstance()->finishTransition(in_.get());
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (out_ && out_->isRunning()) out_->onExit();
    if (in_) in_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (out_) out_->cleanup();
    out_ = nullptr;
}

void TransitionScene::visit(RenderContext& ctx, const AffineTransform& parentToWorld) {
    Scene* shown = progress() < 0.5f ? out_.get() : in_.get();
    if (!shown) shown = in_.get();
    if (shown) shown->visit(ctx, parentToWorld);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    if (!t->initWithDuration(duration, scene)) {
        t->release();
        return nullptr;
    }
    t->fadeColor_ = color;
    t->cover_ = LayerColor::create(Color4B(color, 0));
    t->autorelease();
    return t;
}

uint8_t TransitionFade::coverOpacity() const {
    const float p = progress();
    // Rises to 1 at the midpoint, where the scenes swap, then falls: p = 0.25 and p = 0.75 both
    // give 0.5, an opacity of 128.
    const float f = p < 0.5f ? p * 2 : (1 - p) * 2;
    return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void TransitionFade::visit(RenderContext& ctx, const AffineTransform& parentToWorld) {
    TransitionScene::visit(ctx, parentToWorld);
    if (cover_) {
        cover_->setOpacity(coverOpacity());
        cover_->visit(ctx, parentToWorld);
    }
}

}  // namespace stage
