#pragma once
// A panel whose content (its children) lies on an inner container larger
// than the view and can be dragged within it.
//
// The children are ordinary children of the scroll view, in the view's
// space; scrolling moves them all. The inner container is the box they lie
// in: getInnerContainerPosition() is its bottom-left corner in the view's
// space, from (0, view height - inner height) (top left shown) to
// (view width - inner width, 0). Its size is never smaller than the view.
// Clipping is on by default; dragging scrolls along the direction.
#include <functional>
#include <string>

#include "stage/ui/Layout.h"

namespace stage::ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        AUTOSCROLL_ENDED
    };
    using ccScrollViewCallback = std::function<void(Ref* sender, EventType type)>;

    static ScrollView* create();
    bool init() override;
    std::string getDescription() const override { return "ScrollView"; }

    virtual void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return innerSize_; }
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const { return innerPos_; }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void scrollToTop(float time, bool attenuated = false);
    void scrollToBottom(float time, bool attenuated = false);
    void scrollToLeft(float time, bool attenuated = false);
    void scrollToRight(float time, bool attenuated = false);
    // Moves the inner container to `position` (clamped) over `time` seconds
    // of the frame clock; 0 jumps.
    void scrollTo(const Vec2& position, float time);
    bool isAutoScrolling() const { return autoScrolling_; }

    void setScrollBarEnabled(bool enabled) { scrollBar_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBar_; }
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertia_; }

    void addEventListener(ccScrollViewCallback callback) { scrollCallback_ = std::move(callback); }

    ScrollView();
    ~ScrollView() override;

protected:
    Widget* createCloneInstance() const override { return ScrollView::create(); }
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    // Lowest and highest inner positions.
    Vec2 minInnerPosition() const;
    Vec2 clampInner(const Vec2& p) const;
    // Moves the inner container (and the children) to p, unclamped.
    virtual void moveInnerTo(const Vec2& p);
    // An automatic scroll reached its end.
    virtual void onAutoScrollEnded() {}
    void fireScrollEvent(EventType type);

    Direction direction_ = Direction::VERTICAL;
    Size innerSize_;
    Vec2 innerPos_;

private:
    void stopAutoScroll();

    bool scrollBar_ = true;
    bool bounce_ = false;
    bool inertia_ = true;
    bool autoScrolling_ = false;
    Vec2 autoFrom_, autoTo_;
    double autoTime_ = 0, autoElapsed_ = 0;
    ccScrollViewCallback scrollCallback_;
};

}  // namespace stage::ui
