/*
 * Builds frame animations and keeps them under names for reuse. An animation is a list of frames,
 * each weighted in delay units, plus a delay per unit, a loop count and a restore flag. The create
 * functions return autoreleased objects, and the add functions all end in addSpriteFrame(), which
 * gives every frame a weight of 1. The cache is a single instance made on first use.
 */
#include "stage/anim/AnimationCache.h"

#include "stage/base/Log.h"
#include "stage/render/SpriteFrame.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"

namespace stage {
namespace {
AnimationCache* gInstance = nullptr;
}

// ---------------------------------------------------------------- AnimationFrame

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits) {
    auto* f = new AnimationFrame();
    f->setSpriteFrame(frame);
    // Negative and NaN delays both fail the test and become 0.
    f->delayUnits_ = delayUnits > 0 ? delayUnits : 0;
    f->autorelease();
    return f;
}

AnimationFrame::~AnimationFrame() = default;

void AnimationFrame::setSpriteFrame(SpriteFrame* f) { frame_ = f; }

// The copy has its own delay but shares the sprite frame.
AnimationFrame* AnimationFrame::clone() const { return create(frame_, delayUnits_); }

// ---------------------------------------------------------------- Animation

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

// Each frame weighs one unit, so five frames make a pass of 5 units. A null frame is skipped with
// a warning and shortens the pass by its unit.
Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->delayPerUnit_ = delayPerUnit > 0 ? delayPerUnit : 0;
    a->loops_ = loops;
    return a;
}

Animation* Animation::create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops) {
    Animation* a = create();
    for (AnimationFrame* f : frames) {
        // Frames are taken as they are, not cloned, so a later change to one shows in every
        // animation using it. Nulls are dropped silently.
        if (f) a->frames_.emplace_back(f);
    }
    a->delayPerUnit_ = delayPerUnit > 0 ? delayPerUnit : 0;
    a->loops_ = loops;
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        STAGE_LOG_WARN("Animation", "null sprite frame ignored");
        return;
    }
    frames_.emplace_back(AnimationFrame::create(frame, 1));
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (t) {
        addSpriteFrame(SpriteFrame::createWithTexture(t, Rect(Vec2::ZERO, t->getContentSize())));
    } else {
        // Keeps the timing; the sprite shows a placeholder for this frame.
        addSpriteFrame(SpriteFrame::create(file, Rect::ZERO));
    }
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    if (texture) addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

// Summed in double to limit rounding over many frames. An empty animation gives 0, which callers
// must check before dividing.
float Animation::getTotalDelayUnits() const {
    double sum = 0;
    for (const auto& f : frames_) sum += f->getDelayUnits();
    return static_cast<float>(sum);
}

// Clones the frames too, so changing delays or adding frames on the copy leaves this animation
// untouched.
Animation* Animation::clone() const {
    Animation* a = create();
    for (const auto& f : frames_) a->frames_.emplace_back(f->clone());
    a->delayPerUnit_ = delayPerUnit_;
    a->loops_ = loops_;
    a->restoreOriginalFrame_ = restoreOriginalFrame_;
    return a;
}

// ---------------------------------------------------------------- AnimationCache

AnimationCache* AnimationCache::getInstance() {
    if (!gInstance) gInstance = new AnimationCache();
    return gInstance;
}

void AnimationCache::destroyInstance() {
    delete gInstance;
    // Cleared so that the next getInstance() makes a new, empty cache instead of returning the
    // deleted one.
    gInstance = nullptr;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) return;
    // An existing entry of that name is replaced; a null animation returns earlier and leaves it
    // in place.
    animations_[name] = animation;
}

// Returns the cached object itself, or null for an unknown name. Clone it before changing it for
// one user only.
Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) { animations_.erase(name); }

}  // namespace stage
