/*
 * Wraps an interval action and bends its progress. The wrapped action sits in inner_, and a
 * subclass supplies the curve by overriding ease(), which takes the progress t and returns the
 * reshaped value. The concrete classes hold no maths: ease() forwards to a free function in the
 * easing namespace, with the stored rate_ or period_ where the curve needs one. Two middle classes
 * store those parameters, while the exponential family has none.
 */
#pragma once
// Easings: an ActionEase runs an interval action with its time reshaped.
// Every easing maps 0 to 0 and 1 to 1 exactly, so eased actions start and
// end exactly where the plain ones do. Elastic easings overshoot in between.
#include "stage/actions/ActionInterval.h"

namespace stage {

// The curves themselves, for tweening other values.
namespace easing {
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
// t^rate, its mirror, and the two halves joined.
float powerIn(float t, float rate);
float powerOut(float t, float rate);
float powerInOut(float t, float rate);
// Damped sine; period in units of the action's length.
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
}  // namespace easing

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Stays pure, but narrows the return type, so a copy made through an ActionEase pointer needs
    // no cast. Each concrete easing must override it to return its own type.
    ActionEase* clone() const override = 0;

    // The pointer is borrowed: inner_ keeps the reference, so a caller who needs the action for
    // longer than this easing must retain it.
    ActionInterval* getInnerAction() const { return inner_.get(); }
    // The easing curve.
    virtual float ease(float t) const = 0;

protected:
    // Protected, and inherited constructors keep the access of the base constructor wherever the
    // using line stands. Outside code therefore has to go through create().
    explicit ActionEase(ActionInterval* action);

    RefPtr<ActionInterval> inner_;
    bool innerRunning_ = false;
};

class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    EaseExponentialIn* clone() const override;
    float ease(float t) const override { return easing::exponentialIn(t); }

private:
    using ActionEase::ActionEase;
};

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    EaseExponentialOut* clone() const override;
    float ease(float t) const override { return easing::exponentialOut(t); }

private:
    using ActionEase::ActionEase;
};

class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(ActionInterval* action);
    EaseExponentialInOut* clone() const override;
    float ease(float t) const override { return easing::exponentialInOut(t); }

private:
    using ActionEase::ActionEase;
};

// Easings with a rate (> 0; 1 is linear).
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return rate_; }

protected:
    EaseRateAction(ActionInterval* action, float rate);

    // Has no default value, so the constructor must set it before ease() can read it.
    float rate_;
};

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    // With rate_ 2, t = 0.5 gives 0.25: halfway through its time the action has covered a quarter
    // of its way.
    float ease(float t) const override { return easing::powerIn(t, rate_); }

private:
    using EaseRateAction::EaseRateAction;
};

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    float ease(float t) const override { return easing::powerOut(t, rate_); }

private:
    using EaseRateAction::EaseRateAction;
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    float ease(float t) const override { return easing::powerInOut(t, rate_); }

private:
    using EaseRateAction::EaseRateAction;
};

// Elastic easings with a period (> 0, default 0.3).
class EaseElastic : public ActionEase {
public:
    // A fraction of the action's length, not seconds: on a 2 s action 0.3 makes one swing last 0.6
    // s.
    static constexpr float kDefaultPeriod = 0.3f;
    float getPeriod() const { return period_; }

protected:
    EaseElastic(ActionInterval* action, float period);

    // Set by the constructor alone, like rate_ above, and read directly by the ease() of the three
    // subclasses.
    float period_;
};

class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = kDefaultPeriod);
    EaseElasticIn* clone() const override;
    float ease(float t) const override { return easing::elasticIn(t, period_); }

private:
    using EaseElastic::EaseElastic;
};

class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = kDefaultPeriod);
    EaseElasticOut* clone() const override;
    float ease(float t) const override { return easing::elasticOut(t, period_); }

private:
    using EaseElastic::EaseElastic;
};

class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = kDefaultPeriod);
    EaseElasticInOut* clone() const override;
    float ease(float t) const override { return easing::elasticInOut(t, period_); }

private:
    using EaseElastic::EaseElastic;
};

}  // namespace stage
