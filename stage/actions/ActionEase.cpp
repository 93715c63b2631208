/*
 * Reshapes the progress of an inner interval action. The free functions in easing map normalised
 * time to eased time, and ActionEase::update() passes the eased value straight to the inner
 * action's update(), so the inner action's own clock is not stepped. Starting and stopping the
 * ease starts and stops the inner action with it. The macros at the end generate create() and
 * clone() for each concrete easing.
 */
#include "stage/actions/ActionEase.h"

#include <cmath>
#include <numbers>

#include "stage/base/Log.h"
#include "stage/scene/Node.h"

namespace stage {
namespace easing {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// 2^-10: the exponential curves are rescaled by it so they meet 0 and 1.
constexpr double kExpFloor = 1.0 / 1024.0;

// t^rate, odd for negative t (an outer elastic easing can swing below 0).
double signedPow(double t, double rate) { return t < 0 ? -std::pow(-t, rate) : std::pow(t, rate); }

// Unscaled, 2^(10(t-1)) starts at 1/1024 instead of 0. Subtracting that floor and dividing by
// 1023/1024 makes the curve run from 0 to 1; at t = 0.5 it gives 31/1023, about 0.03.
double expIn(double t) { return (std::exp2(10.0 * (t - 1.0)) - kExpFloor) / (1.0 - kExpFloor); }
// The mirror of expIn: at t = 0.5 it gives 992/1023, about 0.97.
double expOut(double t) { return (1.0 - std::exp2(-10.0 * t)) / (1.0 - kExpFloor); }

}  // namespace

float exponentialIn(float t) {
    if (t == 0.0f || t == 1.0f) return t;
    return static_cast<float>(expIn(t));
}

float exponentialOut(float t) {
    if (t == 0.0f || t == 1.0f) return t;
    return static_cast<float>(expOut(t));
}

// Each half runs a full curve at double speed and half height. At t = 0.25, u is 0.5 and the
// result about 0.015; at t = 0.75 it is about 0.985.
float exponentialInOut(float t) {
    if (t == 0.0f || t == 1.0f) return t;
    const double u = 2.0 * t;
    return static_cast<float>(u < 1.0 ? 0.5 * expIn(u) : 0.5 + 0.5 * expOut(u - 1.0));
}

float powerIn(float t, float rate) {
    if (t == 0.0f || t == 1.0f) return t;
    return static_cast<float>(signedPow(t, rate));
}

// The inverse of powerIn, hence the reciprocal exponent: with rate 2, t = 0.25 gives 0.5. The rate
// must not be 0, which EaseRateAction's constructor sees to.
float powerOut(float t, float rate) {
    if (t == 0.0f || t == 1.0f) return t;
    return static_cast<float>(signedPow(t, 1.0 / rate));
}

// With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875. For t above 1, 2 - u turns negative,
// which signedPow accepts where std::pow could give NaN.
float powerInOut(float t, float rate) {
    if (t == 0.0f || t == 1.0f) return t;
    const double u = 2.0 * t;
    return static_cast<float>(u < 1.0 ? 0.5 * signedPow(u, rate) : 1.0 - 0.5 * signedPow(2.0 - u, rate));
}

// A sine wave that grows towards t = 1 and swings below 0 on the way. The shift s of a quarter
// period puts the sine at -1 when u = 0, so the curve arrives at 1. Near t = 0 a remainder of up
// to 1/1024 is left, so the exact ends are returned early.
float elasticIn(float t, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    const double s = period / 4.0;
    const double u = t - 1.0;
    return static_cast<float>(-std::exp2(10.0 * u) * std::sin((u - s) * kTwoPi / period));
}

float elasticOut(float t, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    const double s = period / 4.0;
    return static_cast<float>(std::exp2(-10.0 * t) * std::sin((t - s) * kTwoPi / period) + 1.0);
}

// Both halves share the wave and meet in the middle: at t = 0.5, u is 0 and the wave -1, so the
// second branch gives -0.5 + 1 = 0.5, the value the first one approaches.
float elasticInOut(float t, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    const double s = period / 4.0;
    const double u = 2.0 * t - 1.0;
    const double wave = std::sin((u - s) * kTwoPi / period);
    return static_cast<float>(u < 0 ? -0.5 * std::exp2(10.0 * u) * wave : 0.5 * std::exp2(-10.0 * u) * wave + 1.0);
}

}  // namespace easing

// ---------------------------------------------------------------- ActionEase

ActionEase::ActionEase(ActionInterval* action) : ActionInterval(action->getDuration()), inner_(action) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
    innerRunning_ = true;
}

void ActionEase::stop() {
    if (innerRunning_) {
        // Cleared before the inner stop, so a nested stop() reached from there does not stop the
        // inner action twice.
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // Updates outside a start and stop pair are ignored. The eased value can lie outside [0, 1]
    // with the elastic curves, so inner actions must cope with that.
    if (innerRunning_) inner_->update(ease(t));
}

EaseRateAction::EaseRateAction(ActionInterval* action, float rate) : ActionEase(action), rate_(rate) {
    STAGE_CHECK(rate > 0);
    // Written as a negation so that NaN is caught too; a rate of 1 makes the power curves linear.
    if (!(rate > 0)) rate_ = 1;
}

EaseElastic::EaseElastic(ActionInterval* action, float period) : ActionEase(action), period_(period) {
    STAGE_CHECK(period > 0);
    // The elastic curves divide by the period, so zero, negative and NaN values are replaced.
    if (!(period > 0)) period_ = kDefaultPeriod;
}

// Each easing: create() checks the action, clone() copies the inner action.
#define STAGE_EASE_FACTORY(Name)                                  \
    Name* Name::create(ActionInterval* action) {                  \
        STAGE_CHECK(action != nullptr);                           \
        return action ? autoreleased(new Name(action)) : nullptr; \
    }                                                             \
    Name* Name::clone() const { return cloned(new Name(inner_->clone())); }

// The arg##_ paste names the member behind the parameter, so rate becomes rate_. A clone therefore
// gets the stored value, after the constructor's correction.
#define STAGE_EASE_FACTORY_ARG(Name, arg)                              \
    Name* Name::create(ActionInterval* action, float arg) {            \
        STAGE_CHECK(action != nullptr);                                \
        return action ? autoreleased(new Name(action, arg)) : nullptr; \
    }                                                                  \
    Name* Name::clone() const { return cloned(new Name(inner_->clone(), arg##_)); }

// Each line defines create() and clone() for one class; create() answers null for a null action.
// The list must match the classes that declare them, and the second macro's argument must match
// the member's name without its underscore.
STAGE_EASE_FACTORY(EaseExponentialIn)
STAGE_EASE_FACTORY(EaseExponentialOut)
STAGE_EASE_FACTORY(EaseExponentialInOut)
STAGE_EASE_FACTORY_ARG(EaseIn, rate)
STAGE_EASE_FACTORY_ARG(EaseOut, rate)
STAGE_EASE_FACTORY_ARG(EaseInOut, rate)
STAGE_EASE_FACTORY_ARG(EaseElasticIn, period)
STAGE_EASE_FACTORY_ARG(EaseElasticOut, period)
STAGE_EASE_FACTORY_ARG(EaseElasticInOut, period)

#undef STAGE_EASE_FACTORY
#undef STAGE_EASE_FACTORY_ARG

}  // namespace stage
