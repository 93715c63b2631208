#pragma once
// Frame animations: a list of sprite frames each shown for a number of delay
// units; one unit lasts delayPerUnit seconds.
#include <string>
#include <unordered_map>
#include <vector>

#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"

namespace stage {

class SpriteFrame;
class Texture2D;

class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* frame, float delayUnits);
    ~AnimationFrame() override;
    SpriteFrame* getSpriteFrame() const { return frame_; }
    void setSpriteFrame(SpriteFrame* f);
    float getDelayUnits() const { return delayUnits_; }
    void setDelayUnits(float d) { delayUnits_ = d; }
    AnimationFrame* clone() const;

private:
    AnimationFrame() = default;
    RefPtr<SpriteFrame> frame_;
    float delayUnits_ = 1;
};

class Animation : public Ref {
public:
    static Animation* create();
    // One unit per frame.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                             unsigned loops = 1);
    static Animation* create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    // Through the texture cache; the whole picture as one frame.
    void addSpriteFrameWithFile(const std::string& file);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    const std::vector<RefPtr<AnimationFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float d) { delayPerUnit_ = d; }
    float getTotalDelayUnits() const;
    // One pass: total units x delay per unit.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned n) { loops_ = n; }
    // Put the sprite's frame from before the animation back when it ends.
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool r) { restoreOriginalFrame_ = r; }

    Animation* clone() const;

private:
    Animation() = default;
    std::vector<RefPtr<AnimationFrame>> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    void addAnimation(Animation* animation, const std::string& name);
    // Null when unknown.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    size_t getAnimationCount() const { return animations_.size(); }

private:
    AnimationCache() = default;
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace stage
