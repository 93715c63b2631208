/*
 * Turns an action's progress from 0 to 1 into sprite frame changes. The constructor works out when
 * each frame starts within one pass, startWithTarget() resets playback and may save the sprite's
 * frame, update() picks a frame from the progress, and stop() puts the saved one back. On a target
 * that is not a Sprite it runs without showing anything.
 */
#include "stage/anim/Animate.h"

#include <cmath>

#include "stage/anim/AnimationCache.h"
#include "stage/base/Log.h"
#include "stage/render/SpriteFrame.h"
#include "stage/scene/Sprite.h"

namespace stage {

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        STAGE_LOG_WARN("Animate", "no animation to play");
        return nullptr;
    }
    return autoreleased(new Animate(animation));
}

// Zero loops counts as one pass. Start times are fixed here: delay units 1, 2, 1 give 0, 0.25,
// 0.75. Frames added to the animation later get none.
Animate::Animate(Animation* animation)
    : ActionInterval(animation->getDuration() *
                     static_cast<float>(animation->getLoops() > 0 ? animation->getLoops() : 1)),
      animation_(animation) {
    animation_->retain();
    const double total = animation->getTotalDelayUnits();
    double acc = 0;
    for (const auto& f : animation->getFrames()) {
        splitTimes_.push_back(total > 0 ? static_cast<float>(acc / total) : 0.f);
        acc += f->getDelayUnits();
    }
}

Animate::~Animate() {
    if (originalFrame_) originalFrame_->release();
    animation_->release();
}

Animate* Animate::clone() const { return cloned(new Animate(animation_->clone())); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (originalFrame_) originalFrame_->release();
    originalFrame_ = nullptr;
    if (auto* s = dynamic_cast<Sprite*>(target); s && animation_->getRestoreOriginalFrame()) {
        originalFrame_ = s->getSpriteFrame();
        if (originalFrame_) originalFrame_->retain();
    }
    // No index equals -1, so the first update() sets a frame even if it is frame 0.
    currentFrame_ = -1;
    executedLoops_ = 0;
}

void Animate::stop() {
    if (auto* s = dynamic_cast<Sprite*>(target_); s && animation_->getRestoreOriginalFrame() && originalFrame_) {
        s->setSpriteFrame(originalFrame_);
    }
    if (originalFrame_) originalFrame_->release();
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    if (frames.empty()) return;
    // Used as is from t = 1 on, where the loop maths below would wrap back to frame 0.
    int index = static_cast<int>(frames.size()) - 1;
    if (t < 1.0f) {
        const unsigned loops = animation_->getLoops() > 0 ? animation_->getLoops() : 1;
        // With 2 loops, t = 0.625 gives 1.25: loop 1, a quarter of the way through.
        const double pass = static_cast<double>(t) * loops;
        const unsigned loop = static_cast<unsigned>(std::floor(pass));
        if (loop > executedLoops_) executedLoops_ = loop;
        const double within = pass - std::floor(pass);
        index = 0;
        // The last frame already started wins; 1e-7 absorbs float rounding in the split times.
        for (size_t i = 0; i < splitTimes_.size(); ++i) {
            if (splitTimes_[i] <= within + 1e-7)
                index = static_cast<int>(i);
            else
                break;
        }
    }
    if (index == currentFrame_) return;
    currentFrame_ = index;
    if (auto* s = dynamic_cast<Sprite*>(target_))
        s->setSpriteFrame(frames[static_cast<size_t>(index)]->getSpriteFrame());
}

}  // namespace stage
