/*
 * Implements timed actions and the composites that schedule them. ActionInterval::step() adds up
 * elapsed_ and calls seek(); composites override seek() to pass local times to their children,
 * while simple actions turn progress into node values in update(). Start values are read from the
 * node in startWithTarget(), so that must run before any update(). Composites compare runId_
 * before and after calling a child, because a callback can stop or restart the composite in the
 * middle of its loop.
 */
#include "stage/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "stage/base/Log.h"
#include "stage/scene/Node.h"

namespace stage {
namespace {

// Slack for boundary tests: a sum of frame times may land a hair short of a duration, which would
// cost an extra frame.
constexpr double kEps = kActionTimeEpsilon;
// Lies past every finite boundary. The composites use it as the time of their last frame, so a
// child is not left unfinished because duration_ was rounded to float while the boundaries are
// doubles.
constexpr double kForever = std::numeric_limits<double>::infinity();

// Exact at t == 1, whatever rounding a + (b - a) would do.
float lerp(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    if (t == 1.0f) return b;
    long v = std::lround(a + (static_cast<float>(b) - a) * t);
    // An elastic easing can push t past 1: from 200 to 255 at t = 1.2 gives 266, which would wrap
    // to 10 without the clamp.
    return static_cast<uint8_t>(std::clamp(v, 0L, 255L));
}

// Retains the entries in order and drops nulls. The two duration helpers below skip nulls as well,
// so a composite's length agrees with the children it keeps.
std::vector<RefPtr<FiniteTimeAction>> keepNonNull(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> out;
    out.reserve(actions.size());
    for (FiniteTimeAction* a : actions) {
        STAGE_CHECK(a != nullptr);
        if (a) out.emplace_back(a);
    }
    return out;
}

// Takes the raw list because it runs in the base initialiser, before actions_ exists. The sum is
// kept in double and rounded once.
float sumOfDurations(const std::vector<FiniteTimeAction*>& actions) {
    double sum = 0;
    for (FiniteTimeAction* a : actions)
        if (a) sum += a->getDuration();
    return static_cast<float>(sum);
}

float longestDuration(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* a : actions)
        if (a) longest = std::max(longest, a->getDuration());
    return longest;
}

// Copies the children rather than sharing them, since each holds the progress of its own run. The
// raw pointers go straight to a composite constructor, where keepNonNull() retains them.
template <class T>
std::vector<FiniteTimeAction*> cloneAll(const std::vector<RefPtr<T>>& actions) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(actions.size());
    for (auto& a : actions) out.push_back(a->clone());
    return out;
}

}  // namespace

// ---------------------------------------------------------------- ActionInterval

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void ActionInterval::step(float dt) {
    if (!target_ || done_) return;
    // A zero, negative or NaN dt leaves the clock alone, yet the current time is still applied
    // below.
    if (dt > 0) elapsed_ += dt;
    // Marked before seek(): a callback may restart the action, which clears it.
    if (elapsed_ >= duration_ - kEps) {
        done_ = true;
        seek(duration_);
    } else {
        seek(elapsed_);
    }
}

// ---------------------------------------------------------------- Sequence

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions)
    : ActionInterval(sumOfDurations(actions)), actions_(keepNonNull(actions)) {
    // Children of 0.5, 0 and 1 s give ends 0.5, 0.5 and 1.5; a zero-length child shares its end
    // with the one before it.
    double end = 0;
    for (auto& a : actions_) {
        end += a->getDuration();
        ends_.push_back(end);
    }
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Sequence(actions));
}

Sequence* Sequence::clone() const { return cloned(new Sequence(cloneAll(actions_))); }

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    // Only the first child starts here. The others start in seek() when reached, so each reads the
    // node as its predecessor left it.
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

void Sequence::stop() {
    // At most one child is running, so it is the only one to stop. Moving current_ past the end
    // then keeps a second stop() from reaching it again.
    if (target_ && current_ < actions_.size()) actions_[current_]->stop();
    current_ = actions_.size();
    ActionInterval::stop();
}

// Finishes every child that ends by `time`, then applies the remainder to the next. With children
// of 0.5 and 1 s, seek(0.7) on a fresh run takes the first to 0.5, stops it, starts the second and
// seeks that to 0.2.
void Sequence::seek(double time) {
    if (!target_) return;
    const unsigned run = runId_;
    const size_t n = actions_.size();
    if (time >= duration_ - kEps) time = kForever;
    while (current_ < n) {
        FiniteTimeAction* a = actions_[current_].get();
        const double start = current_ ? ends_[current_ - 1] : 0.0;
        const double end = ends_[current_];
        if (time < end - kEps) {
            // An easing may swing back to before this child's start; the child is then held at 0,
            // and finished ones are not reopened.
            a->seek(time > start ? time - start : 0.0);
            return;
        }
        // This child ends within the time: finish it and hand the rest on.
        a->seek(end - start);
        if (runId_ != run) return;
        a->stop();
        if (runId_ != run) return;
        // The next child starts in the same pass and the loop goes round again, so several short
        // or zero-length children can finish in one frame.
        if (++current_ < n) actions_[current_]->startWithTarget(target_);
    }
}

// ---------------------------------------------------------------- Spawn

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions)
    : ActionInterval(longestDuration(actions)), actions_(keepNonNull(actions)), running_(actions_.size(), 0) {}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return autoreleased(new Spawn(actions)); }

Spawn* Spawn::clone() const { return cloned(new Spawn(cloneAll(actions_))); }

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < actions_.size(); ++i) {
        running_[i] = 1;
        actions_[i]->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!running_[i]) continue;
        // Cleared before the child's stop(), so a nested stop() of this spawn does not stop the
        // same child twice.
        running_[i] = 0;
        actions_[i]->stop();
    }
    ActionInterval::stop();
}

// Gives each running child the same time. With children of 0.5 and 1 s, seek(0.7) finishes and
// stops the first and seeks the second to 0.7; later calls skip the first.
void Spawn::seek(double time) {
    if (!target_) return;
    const unsigned run = runId_;
    if (time >= duration_ - kEps) time = kForever;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!running_[i]) continue;
        FiniteTimeAction* a = actions_[i].get();
        const double d = a->getDuration();
        if (time < d - kEps) {
            // An easing that dips below 0 would otherwise hand the child a negative time.
            a->seek(std::max(time, 0.0));
            if (runId_ != run) return;
            continue;
        }
        a->seek(d);
        if (runId_ != run) return;
        running_[i] = 0;
        a->stop();
        if (runId_ != run) return;
    }
}

// ---------------------------------------------------------------- Repeat

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(static_cast<float>(static_cast<double>(action->getDuration()) * times)),
      inner_(action),
      times_(times) {}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    STAGE_CHECK(action != nullptr);
    // The constructor reads the action's duration in its initialiser list, so null must be turned
    // away before `new`. The caller gets null back.
    if (!action) return nullptr;
    return autoreleased(new Repeat(action, times));
}

Repeat* Repeat::clone() const { return cloned(new Repeat(inner_->clone(), times_)); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    // With times_ 0 the inner action is not started; the duration is 0 and seek() has no
    // repetition to run, so the first step ends it.
    innerRunning_ = times_ > 0;
    if (innerRunning_) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

// With an inner length of 0.5 and one repetition completed, seek(1.2) finishes the second at 1.0,
// restarts the action and seeks it to 0.2.
void Repeat::seek(double time) {
    if (!target_) return;
    const unsigned run = runId_;
    const double d = inner_->getDuration();
    // Lets the loop below run every repetition still due. For a zero-length inner action duration_
    // is 0, so all of them happen in one call.
    if (time >= duration_ - kEps) time = kForever;
    while (completed_ < times_) {
        // Boundaries from the repetition count, so no error builds up.
        const double start = completed_ * d;
        if (time < start + d - kEps) {
            inner_->seek(time > start ? time - start : 0.0);
            return;
        }
        inner_->seek(d);
        if (runId_ != run) return;
        ++completed_;
        // Between repetitions nothing is running; with the flag down, a stop() coming from inside
        // inner_->stop() leaves the inner action alone.
        innerRunning_ = false;
        inner_->stop();
        if (runId_ != run) return;
        if (completed_ < times_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
    }
}

// ---------------------------------------------------------------- RepeatForever

RepeatForever::RepeatForever(FiniteTimeAction* action) : inner_(action) {}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    STAGE_CHECK(action != nullptr);
    if (!action) return nullptr;
    return autoreleased(new RepeatForever(action));
}

RepeatForever* RepeatForever::clone() const { return cloned(new RepeatForever(inner_->clone())); }

void RepeatForever::startWithTarget(Node* target) {
    // Calls Action directly because an endless action has no duration. For the same reason it
    // cannot be a child of Sequence or Spawn, whose lists take FiniteTimeAction pointers.
    Action::startWithTarget(target);
    elapsed_ = 0;
    completed_ = 0;
    inner_->startWithTarget(target);
    innerRunning_ = true;
}

void RepeatForever::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    Action::stop();
}

// A long frame may cover several repetitions: with an inner length of 0.25 and elapsed_ 0.6 on a
// fresh run, two are finished and the third is sought to 0.1.
void RepeatForever::step(float dt) {
    if (!target_) return;
    const unsigned run = runId_;
    // Total time of the run, not reset at each repetition; `start` below is worked out from
    // completed_ to match it.
    if (dt > 0) elapsed_ += dt;
    const double d = inner_->getDuration();
    for (;;) {
        const double start = static_cast<double>(completed_) * d;
        // A zero-length action would never leave this loop: once per frame.
        if (d > kEps && elapsed_ < start + d - kEps) {
            inner_->seek(elapsed_ > start ? elapsed_ - start : 0.0);
            return;
        }
        inner_->seek(d);
        if (runId_ != run) return;
        ++completed_;
        innerRunning_ = false;
        inner_->stop();
        if (runId_ != run) return;
        inner_->startWithTarget(target_);
        innerRunning_ = true;
        // Leaves after the restart, so the zero-length action is ready for the next frame.
        if (d <= kEps) return;
    }
}

// ---------------------------------------------------------------- DelayTime

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }
// Has no update() of its own, so the node is left alone and only the time it takes up in a
// composite counts.
DelayTime* DelayTime::clone() const { return cloned(new DelayTime(duration_)); }

// ---------------------------------------------------------------- MoveBy / MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return autoreleased(new MoveBy(duration, delta)); }
// Passes on the arguments but no run state, so a copy made in the middle of a move begins wherever
// its node is when it starts.
MoveBy* MoveBy::clone() const { return cloned(new MoveBy(duration_, delta_)); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // previous_ must equal the start position, or the first update() would take the difference for
    // a move made by something else.
    start_ = previous_ = target->getPosition();
    end_ = start_ + delta_;
}

void MoveBy::update(float t) {
    if (!target_) return;
    if (stacks_) {
        // Whatever else moved the node since our last update carries along.
        const Vec2 moved = target_->getPosition() - previous_;
        // Say delta_ is 100 in x from 0, we last set 50 and another action has since moved the
        // node to 53. Start becomes 3 and end 103, so t = 0.6 gives 63; without the shift those 3
        // units would be lost.
        start_ += moved;
        end_ += moved;
    }
    const Vec2 p = t == 1.0f ? end_ : start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

// The zero delta is a placeholder until the start position is known. Stacking is off because
// shifting end_ by other moves would carry the node away from to_.
MoveTo::MoveTo(float duration, const Vec2& position) : MoveBy(duration, Vec2()), to_(position) { stacks_ = false; }

MoveTo* MoveTo::create(float duration, const Vec2& position) { return autoreleased(new MoveTo(duration, position)); }
MoveTo* MoveTo::clone() const { return cloned(new MoveTo(duration_, to_)); }

void MoveTo::startWithTarget(Node* target) {
    // Must come first: it reads start_, from which the real delta follows. Both values are worked
    // out anew on each start, so a repeated run leaves from the current position.
    MoveBy::startWithTarget(target);
    delta_ = to_ - start_;
    end_ = to_;
}

// ---------------------------------------------------------------- JumpBy / JumpTo

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, unsigned jumps) {
    return autoreleased(new JumpBy(duration, delta, height, jumps));
}
JumpBy* JumpBy::clone() const { return cloned(new JumpBy(duration_, delta_, height_, jumps_)); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
    end_ = start_ + delta_;
}

void JumpBy::update(float t) {
    if (!target_) return;
    if (stacks_) {
        const Vec2 moved = target_->getPosition() - previous_;
        start_ += moved;
        end_ += moved;
    }
    Vec2 p = end_;
    if (t != 1.0f) {
        // Each hop is a parabola peaking at `height` halfway through.
        const float frac = jumps_ ? std::fmod(t * static_cast<float>(jumps_), 1.0f) : 0.0f;
        // With height 80 and two jumps, t = 0.25 gives frac 0.5 and a hop of 80, the peak; t = 0.5
        // gives frac 0, back on the straight line. With no jumps, hop stays 0.
        const float hop = height_ * 4.0f * frac * (1.0f - frac);
        p = start_ + delta_ * t + Vec2(0, hop);
    }
    target_->setPosition(p);
    // Includes the hop, so the next update() does not mistake our own height for a move by another
    // action.
    previous_ = p;
}

JumpTo::JumpTo(float duration, const Vec2& position, float height, unsigned jumps)
    : JumpBy(duration, Vec2(), height, jumps), to_(position) {
    stacks_ = false;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, unsigned jumps) {
    return autoreleased(new JumpTo(duration, position, height, jumps));
}
JumpTo* JumpTo::clone() const { return cloned(new JumpTo(duration_, to_, height_, jumps_)); }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = to_ - start_;
    end_ = to_;
}

// ---------------------------------------------------------------- ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale) { return autoreleased(new ScaleTo(duration, scale, scale)); }
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}
ScaleTo* ScaleTo::clone() const { return cloned(new ScaleTo(duration_, argX_, argY_)); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // The arguments stay apart from the end values, because ScaleBy works out a different end on
    // each start.
    endX_ = argX_;
    endY_ = argY_;
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) { return autoreleased(new ScaleBy(duration, factor, factor)); }
ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return autoreleased(new ScaleBy(duration, factorX, factorY));
}
ScaleBy* ScaleBy::clone() const { return cloned(new ScaleBy(duration_, argX_, argY_)); }

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The factor applies to the scale at this start: from 2, a factor of 1.5 ends at 3, and
    // running it again ends at 4.5.
    endX_ = startX_ * argX_;
    endY_ = startY_ * argY_;
}

// ---------------------------------------------------------------- RotateTo / RotateBy

RotateTo* RotateTo::create(float duration, float degrees) { return autoreleased(new RotateTo(duration, degrees)); }
RotateTo* RotateTo::clone() const { return cloned(new RotateTo(duration_, to_)); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // fmod leaves a value strictly between -360 and 360, so one correction of a full turn is
    // enough. From 350 to 10 the difference is -340, which becomes a turn of +20.
    float turn = std::fmod(to_ - start_, 360.0f);
    if (turn > 180.0f) {
        turn -= 360.0f;
    } else if (turn <= -180.0f) {
        turn += 360.0f;
    }
    turn_ = turn;
}

void RotateTo::update(float t) {
    // The last update may write a different number for the same angle: going from 350 to 10, the
    // turn runs up towards 370 and then sets 10.
    if (target_) target_->setRotation(t == 1.0f ? to_ : start_ + turn_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) { return autoreleased(new RotateBy(duration, degrees)); }
RotateBy* RotateBy::clone() const { return cloned(new RotateBy(duration_, turn_)); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // Not reduced to a single turn, so 720 degrees really spins the node twice.
    end_ = start_ + turn_;
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(t == 1.0f ? end_ : start_ + turn_ * t);
}

// ---------------------------------------------------------------- fades and tints

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return autoreleased(new FadeTo(duration, opacity)); }
FadeTo* FadeTo::clone() const { return cloned(new FadeTo(duration_, to_)); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, so a fade that interrupts another goes on from the opacity reached. A
    // FadeIn on a node already at 255 shows no change.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) { return autoreleased(new FadeIn(duration)); }
FadeIn* FadeIn::clone() const { return cloned(new FadeIn(duration_)); }
FadeOut* FadeOut::create(float duration) { return autoreleased(new FadeOut(duration)); }
FadeOut* FadeOut::clone() const { return cloned(new FadeOut(duration_)); }

TintTo* TintTo::create(float duration, const Color3B& color) { return autoreleased(new TintTo(duration, color)); }
TintTo* TintTo::clone() const { return cloned(new TintTo(duration_, to_)); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B(lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)));
}

// ---------------------------------------------------------------- Blink

Blink* Blink::create(float duration, unsigned times) { return autoreleased(new Blink(duration, times)); }
Blink* Blink::clone() const { return cloned(new Blink(duration_, times_)); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    original_ = target->isVisible();
}

void Blink::stop() {
    // Comes before the base stop(), as target_ is needed here. After a normal end it just sets the
    // same visibility again.
    if (target_) target_->setVisible(original_);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!target_) return;
    // Also keeps times_ 0 away from the division below, and treats progress past 1 as the end.
    if (t >= 1.0f || times_ == 0) {
        target_->setVisible(original_);
        return;
    }
    const float slice = 1.0f / static_cast<float>(times_);
    const float within = std::fmod(std::max(t, 0.0f), slice);
    // With two blinks a slice is 0.5: t = 0.1 is hidden, 0.3 is past 0.25 and shown, and 0.6 falls
    // 0.1 into the second slice and is hidden again.
    target_->setVisible(within > slice / 2);
}

// ---------------------------------------------------------------- TargetedAction

TargetedAction::TargetedAction(Node* target, FiniteTimeAction* action)
    : ActionInterval(action->getDuration()), forced_(target), inner_(action) {}

// Defined here, where Node.h is included, so that releasing forced_ sees the full Node type.
TargetedAction::~TargetedAction() = default;

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    STAGE_CHECK(target && action);
    if (!target || !action) return nullptr;
    return autoreleased(new TargetedAction(target, action));
}

// The copy acts on the same node but gets its own inner action, as a run's progress is stored in
// the action.
TargetedAction* TargetedAction::clone() const { return cloned(new TargetedAction(forced_.get(), inner_->clone())); }

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action gets forced_; the node passed in goes to the base class alone.
    inner_->startWithTarget(forced_.get());
    innerRunning_ = true;
}

void TargetedAction::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void TargetedAction::update(float t) {
    if (innerRunning_) inner_->update(t);
}

void TargetedAction::seek(double time) {
    // The time needs no scaling, since the constructor took its duration from the inner action.
    // Passing it on as a double lets an inner composite carry leftover time precisely.
    if (innerRunning_) inner_->seek(time);
}

}  // namespace stage
