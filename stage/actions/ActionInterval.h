#pragma once
// Actions that take time, and the composites that combine them.
//
// An interval action adds each frame's dt to its elapsed time (double) and
// applies update(elapsed / duration); it is done, with update(1), on the
// frame elapsed reaches the duration within kActionTimeEpsilon. The first
// step applies the time of that frame, so a 0.1 s action is done on frame 6
// of a 1/60 s clock. A zero-length action is done on its first step.
//
// Composites drive their children through seek() in double time: Sequence
// passes time left over by one child to the next in the same frame, Repeat
// and RepeatForever carry it across repetitions. They move forward only: an
// easing that swings back moves the current child, not finished ones.
//
// End states are exact: update(1) sets the target value itself, not
// start + delta * 1.
#include <concepts>
#include <cstdint>
#include <vector>

#include "stage/actions/Action.h"
#include "stage/base/Color.h"
#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"

namespace stage {

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    ActionInterval* clone() const override = 0;

    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}

    double elapsed_ = 0;
    bool done_ = false;
};

// Runs its actions one after another; duration = sum.
class Sequence : public ActionInterval {
public:
    // Null entries are skipped (and logged).
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    requires(std::derived_from<A, FiniteTimeAction>&&...) static Sequence* create(A*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override { seek(static_cast<double>(t) * duration_); }
    void seek(double time) override;

    size_t getActionCount() const { return actions_.size(); }

private:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;  // end time of each child from the sequence start
    size_t current_ = 0;        // the running child; actions_.size() once all finished
};

// Runs its actions together; duration = the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    requires(std::derived_from<A, FiniteTimeAction>&&...) static Spawn* create(A*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override { seek(static_cast<double>(t) * duration_); }
    void seek(double time) override;

private:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<uint8_t> running_;  // started and not yet finished
};

// Runs its action `times` times back to back; the action is restarted
// (startWithTarget) for each repetition.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override { seek(static_cast<double>(t) * duration_); }
    void seek(double time) override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    unsigned getTimes() const { return times_; }
    // Repetitions finished in the current run.
    unsigned getCompleted() const { return completed_; }

private:
    Repeat(FiniteTimeAction* action, unsigned times);

    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

// Restarts its action whenever it ends, forever; never done. Time left over
// at the end of one repetition goes to the next. A zero-length action runs
// once per frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    uint64_t getCompleted() const { return completed_; }

private:
    explicit RepeatForever(FiniteTimeAction* action);

    RefPtr<FiniteTimeAction> inner_;
    double elapsed_ = 0;
    uint64_t completed_ = 0;
    bool innerRunning_ = false;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;

private:
    using ActionInterval::ActionInterval;
};

// Moves by a delta. Moves of other actions running at the same time add up
// (MoveBy and JumpBy in a Spawn both count).
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), delta_(delta) {}

    Vec2 delta_;
    Vec2 start_, end_, previous_;
    bool stacks_ = true;
};

// Moves to a position; ends exactly there.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;

private:
    MoveTo(float duration, const Vec2& position);

    Vec2 to_;
};

// Parabolic hops of `height` while moving by a delta; `jumps` hops in all.
// Stacks with other moves like MoveBy.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, unsigned jumps);
    JumpBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy(float duration, const Vec2& delta, float height, unsigned jumps)
        : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}

    Vec2 delta_;
    float height_;
    unsigned jumps_;
    Vec2 start_, end_, previous_;
    bool stacks_ = true;
};

// Hops to a position; ends exactly there.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, unsigned jumps);
    JumpTo* clone() const override;
    void startWithTarget(Node* target) override;

private:
    JumpTo(float duration, const Vec2& position, float height, unsigned jumps);

    Vec2 to_;
};

// Scales from the current scale to the given one.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), argX_(sx), argY_(sy) {}

    float argX_, argY_;
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Multiplies the current scale.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

private:
    using ScaleTo::ScaleTo;
};

// Turns to an angle (clockwise degrees) the short way: the turn is brought
// into (-180, 180]. Ends on the given angle itself.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(float duration, float degrees) : ActionInterval(duration), to_(degrees) {}

    float to_;
    float start_ = 0, turn_ = 0;
};

// Turns by an angle (clockwise degrees, any size).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy(float duration, float degrees) : ActionInterval(duration), turn_(degrees) {}

    float turn_;
    float start_ = 0, end_ = 0;
};

// Fades from the current opacity to the given one (0..255).
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), to_(opacity) {}

    uint8_t to_;
    uint8_t from_ = 255;
};

// FadeTo 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;

private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// FadeTo 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;

private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// Tints from the current colour to the given one.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) {
        return create(duration, Color3B(r, g, b));
    }
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo(float duration, const Color3B& color) : ActionInterval(duration), to_(color) {}

    Color3B to_;
    Color3B from_;
};

// Hides and shows the node `times` times (hidden in the first half of each
// blink). The visibility it had at the start is restored at the end and
// whenever the blink is stopped early.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times);
    Blink* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Blink(float duration, unsigned times) : ActionInterval(duration), times_(times) {}

    unsigned times_;
    bool original_ = true;
};

// Runs an action on another node (retained) as part of this node's actions.
class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    ~TargetedAction() override;
    TargetedAction* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void seek(double time) override;

    Node* getForcedTarget() const { return forced_.get(); }

private:
    TargetedAction(Node* target, FiniteTimeAction* action);

    RefPtr<Node> forced_;
    RefPtr<FiniteTimeAction> inner_;
    bool innerRunning_ = false;
};

}  // namespace stage
