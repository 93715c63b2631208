#pragma once
// Timed actions run on a node by the ActionManager.
//
// Timing is exact on a frame clock: an interval action accumulates elapsed
// time in double precision and is done on the first frame where elapsed
// reaches its duration (within 1e-6 s). Zero-length actions finish on their
// first step. Composite actions hand time left over by one child to the next.
//
// An action object runs on one target at a time; clone() gives an
// independent copy (children cloned too, tag kept) to run elsewhere.
#include <functional>

#include "stage/base/Ref.h"

namespace stage {

class Node;

// Time tolerance of every action: a duration counts as reached 1e-6 s early.
inline constexpr double kActionTimeEpsilon = 1e-6;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Binds the action to its target; called by the manager when it starts.
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is removed.
    virtual void stop();
    // Advances by dt seconds of frame time.
    virtual void step(float dt) = 0;
    // Sets the state for normalised time t in [0, 1].
    virtual void update(float t) {}
    virtual bool isDone() const = 0;
    // An autoreleased copy, not started.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    // Autoreleases a freshly made object: the tail of every create().
    template <class T>
    static T* autoreleased(T* obj) {
        obj->autorelease();
        return obj;
    }
    // Same for clone(), which also keeps the tag.
    template <class T>
    T* cloned(T* copy) const {
        copy->setTag(tag_);
        return autoreleased(copy);
    }

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
    // Bumped by startWithTarget and stop. Composites compare it after calling
    // into a child: a callback that stopped or restarted them ends their step.
    unsigned runId_ = 0;
};

// An action with a known length.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    FiniteTimeAction* clone() const override = 0;

    // Applies the state `time` seconds after the start; time >= duration
    // (within the tolerance) applies the end state. Composites drive their
    // children through this instead of step(), keeping time in double.
    virtual void seek(double time);

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration > 0 ? duration : 0) {}

    float duration_ = 0;
};

}  // namespace stage
