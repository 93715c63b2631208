#pragma once
// Plays a frame animation on a Sprite: duration = one pass x loops; frame i
// shows from its start time (sum of the earlier delay units x delay per
// unit) until the next one's. With restoreOriginalFrame the sprite's frame
// from before the start comes back when the action stops.
#include <vector>

#include "stage/actions/ActionInterval.h"

namespace stage {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    // Null (logged) for a null animation.
    static Animate* create(Animation* animation);
    ~Animate() override;

    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Animation* getAnimation() const { return animation_; }
    // Frame index shown last, -1 before the first.
    int getCurrentFrameIndex() const { return currentFrame_; }

private:
    explicit Animate(Animation* animation);

    Animation* animation_ = nullptr;        // retained
    std::vector<float> splitTimes_;         // normalised start of each frame within one pass
    SpriteFrame* originalFrame_ = nullptr;  // retained while running
    int currentFrame_ = -1;
    unsigned executedLoops_ = 0;
};

}  // namespace stage
