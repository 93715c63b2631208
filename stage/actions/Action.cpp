/*
 * Binds and unbinds an action's target, changing runId_ both times, and turns seconds into the
 * normalised time that update() takes.
 */
#include "stage/actions/Action.h"

namespace stage {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    ++runId_;
}

void Action::stop() {
    target_ = nullptr;
    ++runId_;
}

void FiniteTimeAction::seek(double time) {
    // With a zero duration, times from -1e-6 up end here and earlier ones give 0 below, so the
    // division never meets a zero duration.
    if (time >= duration_ - kActionTimeEpsilon) {
        update(1.0f);
    } else {
        update(time <= 0 ? 0.0f : static_cast<float>(time / duration_));
    }
}

}  // namespace stage
