/*
 * Scrolls without a container node: innerPos_ and innerSize_ describe a box in view space, and
 * moving it shifts every child by the same amount. Touch moves, jumps and timed scrolls work out a
 * position, clamp it to the box's range and pass it to moveInnerTo. A timed scroll runs on one
 * scheduled timer under a fixed key, and autoScrolling_ tells whether it is active.
 */
#include "stage/ui/ScrollView.h"

#include <algorithm>

#include "stage/scene/Director.h"

namespace stage::ui {
namespace {
const char* const kAutoScrollKey = "stage.ui.autoscroll";
}

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create() { return createAuto<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

// A container 500 high in a view 200 high ranges from y -300, showing its top, to 0, showing its
// bottom. The cap at 0 keeps the range valid when the container is smaller than the view.
Vec2 ScrollView::minInnerPosition() const {
    const Size& view = getContentSize();
    return Vec2(std::min(0.0f, view.width - innerSize_.width), std::min(0.0f, view.height - innerSize_.height));
}

Vec2 ScrollView::clampInner(const Vec2& p) const {
    const Vec2 lo = minInnerPosition();
    return Vec2(std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f));
}

void ScrollView::moveInnerTo(const Vec2& p) {
    const Vec2 delta = p - innerPos_;
    innerPos_ = p;
    if (delta == Vec2::ZERO) return;
    // Goes through a copy of the child list, so the loop doesn't depend on the list staying
    // unchanged.
    for (Node* child : std::vector<Node*>(getChildren())) child->setPosition(child->getPosition() + delta);
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    innerSize_ = Size(std::max(size.width, view.width), std::max(size.height, view.height));
    // Show the top-left corner, as a fresh container does.
    moveInnerTo(Vec2(0, view.height - innerSize_.height));
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    // Otherwise the next tick of a running scroll would overwrite this position.
    stopAutoScroll();
    moveInnerTo(clampInner(position));
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    const Size& view = getContentSize();
    // Keep the distance from the top edge while the view changes size.
    const float fromTop = innerPos_.y + innerSize_.height;
    innerSize_ = Size(std::max(innerSize_.width, view.width), std::max(innerSize_.height, view.height));
    // With a container of 500 at y -300, a view growing from 200 to 300 raises the lower limit to
    // -200, so the clamp keeps the top in view. innerSize_ must be updated first, as clampInner
    // reads it.
    moveInnerTo(clampInner(Vec2(innerPos_.x, fromTop - innerSize_.height)));
}

void ScrollView::jumpToTop() { setInnerContainerPosition(Vec2(innerPos_.x, minInnerPosition().y)); }
void ScrollView::jumpToBottom() { setInnerContainerPosition(Vec2(innerPos_.x, 0)); }
void ScrollView::jumpToLeft() { setInnerContainerPosition(Vec2(0, innerPos_.y)); }
void ScrollView::jumpToRight() { setInnerContainerPosition(Vec2(minInnerPosition().x, innerPos_.y)); }
void ScrollView::scrollToTop(float time, bool) { scrollTo(Vec2(innerPos_.x, minInnerPosition().y), time); }
void ScrollView::scrollToBottom(float time, bool) { scrollTo(Vec2(innerPos_.x, 0), time); }
void ScrollView::scrollToLeft(float time, bool) { scrollTo(Vec2(0, innerPos_.y), time); }
void ScrollView::scrollToRight(float time, bool) { scrollTo(Vec2(minInnerPosition().x, innerPos_.y), time); }

void ScrollView::scrollTo(const Vec2& position, float time) {
    stopAutoScroll();
    const Vec2 target = clampInner(position);
    // Moves at once and calls onAutoScrollEnded, but fires no AUTOSCROLL_ENDED event.
    if (time <= 0) {
        moveInnerTo(target);
        onAutoScrollEnded();
        return;
    }
    autoScrolling_ = true;
    autoFrom_ = innerPos_;
    autoTo_ = target;
    autoTime_ = time;
    autoElapsed_ = 0;
    schedule(
        [this](float dt) {
            // Per-frame timers may be handed 0 instead of the frame time.
            autoElapsed_ += dt > 0 ? dt : Director::getInstance()->getAnimationInterval();
            const double t = std::min(1.0, autoElapsed_ / autoTime_);
            // Computed from the start point, not added up step by step: from y -300 to 0 in 0.5
            // seconds, the position after 0.1 seconds is -240.
            moveInnerTo(autoFrom_ + (autoTo_ - autoFrom_) * static_cast<float>(t));
            if (t >= 1.0 - 1e-9) {
                // Stopped before the event, so a scroll started by the handler is not cancelled
                // here.
                stopAutoScroll();
                fireScrollEvent(EventType::AUTOSCROLL_ENDED);
                onAutoScrollEnded();
            }
        },
        kAutoScrollKey);
}

void ScrollView::stopAutoScroll() {
    if (!autoScrolling_) return;
    autoScrolling_ = false;
    unschedule(kAutoScrollKey);
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    if (!isPressed()) return;
    Vec2 d = touch->getDelta();
    if (direction_ == Direction::VERTICAL) d.x = 0;
    if (direction_ == Direction::HORIZONTAL) d.y = 0;
    if (direction_ == Direction::NONE) return;
    // The finger takes over from a running scroll.
    stopAutoScroll();
    const Vec2 before = innerPos_;
    moveInnerTo(clampInner(innerPos_ + d));
    // Dragging against the limit moves nothing, so it fires no event.
    if (!(innerPos_ == before)) fireScrollEvent(EventType::SCROLLING);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) { Layout::onTouchEnded(touch, event); }

void ScrollView::fireScrollEvent(EventType type) {
    if (!scrollCallback_) return;
    // Keeps the view alive, and the copied callback intact, if the handler removes the view or
    // replaces the callback.
    RefPtr<Widget> keep(this);
    ccScrollViewCallback cb = scrollCallback_;
    cb(this, type);
}

void ScrollView::copySpecialProperties(const Widget* model) {
    Layout::copySpecialProperties(model);
    auto* m = dynamic_cast<const ScrollView*>(model);
    if (!m) return;
    // Assigned directly, so a subclass's setDirection does not start a layout halfway through the
    // copy.
    direction_ = m->direction_;
    scrollBar_ = m->scrollBar_;
    bounce_ = m->bounce_;
    inertia_ = m->inertia_;
    // The children copied next arrive at their view positions already.
    innerSize_ = m->innerSize_;
    innerPos_ = m->innerPos_;
}

}  // namespace stage::ui
