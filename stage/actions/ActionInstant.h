#pragma once
// Actions that act at once: done after their first step, which applies
// update(1) exactly once. In a Sequence they run in order on the frame they
// are reached.
#include <functional>

#include "stage/actions/Action.h"
#include "stage/base/Geometry.h"

namespace stage {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    void seek(double time) override;
    ActionInstant* clone() const override = 0;

protected:
    ActionInstant() : FiniteTimeAction(0) {}

    bool done_ = false;
};

// Calls a function.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    CallFunc* clone() const override;
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}

    std::function<void()> fn_;
};

// Calls a function with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    CallFuncN* clone() const override;
    void update(float t) override;

private:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}

    std::function<void(Node*)> fn_;
};

// Sets the position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

private:
    explicit Place(const Vec2& position) : position_(position) {}

    Vec2 position_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    void update(float t) override;

private:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    void update(float t) override;

private:
    Hide() = default;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    void update(float t) override;

private:
    ToggleVisibility() = default;
};

// Removes the node from its parent, with cleanup by default (which stops the
// node's actions, this one's sequence included). Safe while actions step:
// the manager keeps the node alive until its actions are through.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}

    bool cleanup_;
};

}  // namespace stage
