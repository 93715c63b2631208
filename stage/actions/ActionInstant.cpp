/*
 * Applies one-shot effects to a node. Starting a run clears done_; the first step() then goes
 * through seek(), which sets done_ and calls update(1), where each class does its work. Only
 * step() checks done_, so a composite calling seek() directly must do so once per run.
 */
#include "stage/actions/ActionInstant.h"

#include "stage/scene/Node.h"

namespace stage {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    if (!target_ || done_) return;
    seek(0);
}

void ActionInstant::seek(double time) {
    // Set before update(), because a callback may restart this action and so clear the flag;
    // setting it afterwards would mark the new run as finished.
    done_ = true;
    update(1.0f);
}

CallFunc* CallFunc::create(std::function<void()> fn) { return autoreleased(new CallFunc(std::move(fn))); }
// Copying a std::function copies its captures, so captured pointers still lead to the same objects
// in both actions.
CallFunc* CallFunc::clone() const { return cloned(new CallFunc(fn_)); }

void CallFunc::update(float t) {
    if (!fn_) return;
    // The callback may drop the last outside reference to this action.
    RefPtr<CallFunc> keep(this);
    fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return autoreleased(new CallFuncN(std::move(fn))); }
CallFuncN* CallFuncN::clone() const { return cloned(new CallFuncN(fn_)); }

void CallFuncN::update(float t) {
    if (!fn_ || !target_) return;
    RefPtr<CallFuncN> keep(this);
    fn_(target_);
}

Place* Place::create(const Vec2& position) { return autoreleased(new Place(position)); }
Place* Place::clone() const { return cloned(new Place(position_)); }
void Place::update(float t) {
    if (target_) target_->setPosition(position_);
}

Show* Show::create() { return autoreleased(new Show()); }
Show* Show::clone() const { return cloned(new Show()); }
void Show::update(float t) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
Hide* Hide::clone() const { return cloned(new Hide()); }
void Hide::update(float t) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }
ToggleVisibility* ToggleVisibility::clone() const { return cloned(new ToggleVisibility()); }
void ToggleVisibility::update(float t) {
    // Depends on the state at this moment, so two runs in a row cancel out.
    if (target_) target_->setVisible(!target_->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return autoreleased(new RemoveSelf(cleanup)); }
RemoveSelf* RemoveSelf::clone() const { return cloned(new RemoveSelf(cleanup_)); }
void RemoveSelf::update(float t) {
    if (target_) target_->removeFromParent(cleanup_);
}

}  // namespace stage
