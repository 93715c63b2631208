/*
 * Turns touches into events and a look, settles the content size, and keeps the drawing nodes in
 * step with the widget. A touch starts in onTouchBegan(), which sets pressed_; the later handlers
 * ignore touches while that flag is clear, so clearing it is enough to end a touch silently. State
 * changes meet in updateLook(), which calls one of three look hooks for the subclass. Size changes
 * end in onSizeChanged(), where a subclass lays out its renderers. clone() creates an instance of
 * the same kind, copies the properties and then the children.
 */
#include "stage/ui/Widget.h"

#include <algorithm>

#include "stage/input/EventDispatcher.h"
#include "stage/input/EventListener.h"
#include "stage/scene/Director.h"
#include "stage/ui/Helper.h"
#include "stage/ui/Layout.h"

namespace stage::ui {

Widget::Widget() = default;

Widget* Widget::create() { return createAuto<Widget>(); }

bool Widget::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

Widget::~Widget() {
    // The dispatcher is reached through the director, so the removal is skipped when no director
    // exists any more. The listener's lambdas hold a bare `this` and must not outlive the widget.
    if (listener_ && Director::hasInstance())
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
}

// ---------------------------------------------------------------- touch

void Widget::setTouchEnabled(bool enabled) {
    // Without this check a second enable would register another listener and lose the handle to
    // the first.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (enabled) {
        listener_ = EventListenerTouchOneByOne::create();
        // The swallow setting may have been chosen before there was a listener, so the stored
        // value is applied to each new one.
        listener_->setSwallowTouches(swallow_);
        // The listener dies with the widget (removed in the destructor), so
        // `this` is valid whenever these run; the dispatcher keeps the node
        // alive during a call.
        listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        dispatcher->addEventListenerWithSceneGraphPriority(listener_, this);
    } else {
        if (listener_) dispatcher->removeEventListener(listener_);
        listener_ = nullptr;
        // A touch under way ends here, without a release.
        dropTouchState();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& p) const { return getWorldBoundingBox().containsPoint(p); }

bool Widget::isClippingParentContainsPoint(const Vec2& p) const {
    // The walk starts at the parent: a panel's own clipping does not matter for touches on the
    // panel itself. A single clipping ancestor that misses the point is enough to refuse it.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        auto* layout = dynamic_cast<const Layout*>(n);
        if (layout && layout->isClippingEnabled() && !layout->getWorldBoundingBox().containsPoint(p)) return false;
    }
    return true;
}

bool Widget::isAncestorsVisible() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!enabled_ || !touchEnabled_ || !isAncestorsVisible()) return false;
    const Vec2 p = touch->getLocation();
    if (!hitTest(p) || !isClippingParentContainsPoint(p)) return false;
    // All three positions start at the same point, so the getters return nothing left over from an
    // earlier touch.
    touchBegan_ = touchMoved_ = touchEnded_ = p;
    // The flags are set before BEGAN fires, so the callback sees the widget pressed and
    // highlighted. If it disables the widget, they are cleared again and the rest of this touch is
    // ignored.
    pressed_ = true;
    setHighlighted(true);
    fireTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!pressed_) return;
    touchMoved_ = touch->getLocation();
    // Sliding out drops the highlight and sliding back restores it. onTouchEnded() relies on this
    // flag to choose between ENDED and CANCELED.
    setHighlighted(hitTest(touchMoved_) && isClippingParentContainsPoint(touchMoved_));
    fireTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!pressed_) return;
    touchEnded_ = touch->getLocation();
    pressed_ = false;
    // Read before the highlight is cleared. It reflects the last begin or move; the release point
    // is stored but not tested again.
    const bool inside = highlighted_;
    setHighlighted(false);
    if (inside) {
        // The ENDED callback may drop the last other reference to the widget, and fireClick()
        // still needs its members. The reference inside fireTouchEvent() is gone once that call
        // returns.
        RefPtr<Widget> keep(this);
        fireTouchEvent(TouchEventType::ENDED);
        fireClick();
    } else {
        fireTouchEvent(TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (!pressed_) return;
    touchEnded_ = touch->getLocation();
    pressed_ = false;
    setHighlighted(false);
    fireTouchEvent(TouchEventType::CANCELED);
}

void Widget::fireTouchEvent(TouchEventType type) {
    if (!touchCallback_) return;
    // Keeps the widget alive if the callback removes it from its parent.
    RefPtr<Widget> keep(this);
    // A copy: the callback may replace itself.
    ccWidgetTouchCallback cb = touchCallback_;
    cb(this, type);
}

void Widget::fireClick() {
    if (!clickCallback_) return;
    RefPtr<Widget> keep(this);
    ccWidgetClickCallback cb = clickCallback_;
    cb(this);
}

void Widget::dropTouchState() {
    // A highlight set from code without a touch is cleared as well. No event is fired.
    if (!pressed_ && !highlighted_) return;
    pressed_ = false;
    setHighlighted(false);
}

// ---------------------------------------------------------------- state

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    // The touch is dropped first, so the look settles once, as disabled, in setBright(), and later
    // moves of that touch find pressed_ false.
    if (!enabled) dropTouchState();
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    updateLook();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    updateLook();
}

void Widget::updateLook() {
    // Not bright wins over highlighted. highlighted_ is still tracked meanwhile, so turning bright
    // back on shows the pressed look if it is set.
    if (!bright_)
        onPressStateChangedToDisabled();
    else if (highlighted_)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

// ---------------------------------------------------------------- size

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    // customSize_ is left alone, so switching back restores it. With a custom size of 200 x 50 and
    // a picture of 80 x 30, true gives 80 x 30 and a later false gives 200 x 50.
    ignoreSize_ = ignore;
    if (ignore) {
        Size s = getVirtualRendererSize();
        sizing_ = true;
        Node::setContentSize(s);
        sizing_ = false;
    } else {
        Node::setContentSize(customSize_);
    }
    onSizeChanged();
}

void Widget::setContentSize(const Size& size) {
    // sizing_ marks a size the widget is applying itself. A call that arrives meanwhile goes
    // straight to the node, so it neither overwrites customSize_ nor triggers another layout.
    if (sizing_) {
        Node::setContentSize(size);
        return;
    }
    customSize_ = size;
    // While the size follows the picture, the requested size is only remembered in customSize_ and
    // the natural size is applied.
    Node::setContentSize(ignoreSize_ ? getVirtualRendererSize() : size);
    onSizeChanged();
}

void Widget::updateContentSizeWithRenderer(const Size& rendererSize) {
    if (ignoreSize_) {
        sizing_ = true;
        Node::setContentSize(rendererSize);
        sizing_ = false;
    }
    // Runs even when the size is fixed, because a new picture or text must still be fitted into
    // the unchanged box.
    onSizeChanged();
}

void Widget::setFlippedX(bool flipped) {
    flippedX_ = flipped;
    onFlipChanged();
}

void Widget::setFlippedY(bool flipped) {
    flippedY_ = flipped;
    onFlipChanged();
}

// ---------------------------------------------------------------- renderers

void Widget::addRenderer(Node* renderer, int z) {
    if (!renderer) return;
    renderers_.push_back({RefPtr<Node>(renderer), z});
    // The sort is stable, so renderers with equal z draw in the order they were added.
    std::stable_sort(renderers_.begin(), renderers_.end(),
                     [](const Renderer& a, const Renderer& b) { return a.z < b.z; });
    // Cascading lets colour and opacity reach nodes nested in the renderer, such as a label inside
    // a holder. The sync below gives it the current values at once instead of at the next change.
    renderer->setCascadeOpacityEnabled(true);
    renderer->setCascadeColorEnabled(true);
    syncRenderer(renderer);
}

void Widget::removeRenderer(Node* renderer) {
    renderers_.erase(std::remove_if(renderers_.begin(), renderers_.end(),
                                    [&](const Renderer& r) { return r.node.get() == renderer; }),
                     renderers_.end());
}

void Widget::syncRenderer(Node* renderer) const {
    renderer->updateDisplayedOpacity(getDisplayedOpacity());
    renderer->updateDisplayedColor(getDisplayedColor());
}

// The node's own pass runs first because it works out the displayed opacity that the loop hands
// on. Renderers are not children, so that pass does not reach them.
void Widget::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    for (auto& r : renderers_) r.node->updateDisplayedOpacity(getDisplayedOpacity());
}

void Widget::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    for (auto& r : renderers_) r.node->updateDisplayedColor(getDisplayedColor());
}

void Widget::collectDrawParts(std::vector<Node*>& parts) const {
    // The look's renderers behind and in front of the node, then the children.
    const auto& kids = getChildren();
    parts.reserve(kids.size() + renderers_.size() + 1);
    for (const auto& r : renderers_)
        if (r.z < 0) parts.push_back(r.node.get());
    size_t i = 0;
    // This depends on the children being sorted by local z: the loop stops at the first one that
    // is not negative, and the last loop continues from the same index. Children at -1, 0 and 2
    // with renderers at -1 and 0 give: renderer -1, child -1, null, renderer 0, child 0, child 2.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) parts.push_back(kids[i]);
    // The null entry marks the place of the widget's own draw.
    parts.push_back(nullptr);
    for (const auto& r : renderers_)
        if (r.z >= 0) parts.push_back(r.node.get());
    for (; i < kids.size(); ++i) parts.push_back(kids[i]);
}

// ---------------------------------------------------------------- cloning

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    copy->copyProperties(this);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

Widget* Widget::createCloneInstance() const { return Widget::create(); }

void Widget::copyClonedWidgetChildren(const Widget* model) {
    for (Node* child : model->getChildren()) {
        // A child that cannot be cloned is left out, and the others keep their local z order.
        if (Node* c = Helper::cloneNode(child)) addChild(c, child->getLocalZOrder());
    }
}

void Widget::copyProperties(const Widget* model) {
    copyNodeProperties(model, this);
    layoutFile_ = model->layoutFile_;
    flippedX_ = model->flippedX_;
    flippedY_ = model->flippedY_;
    setSwallowTouches(model->swallow_);
    setTouchEnabled(model->touchEnabled_);
    // Written directly rather than through the setters, so no look hook runs before the pictures
    // are copied. updateLook() at the end applies the result. The pressed and highlighted flags
    // are not copied.
    enabled_ = model->enabled_;
    bright_ = model->bright_;
    // Kind first (pictures, texts), then the size rules that depend on it.
    copySpecialProperties(model);
    ignoreSize_ = model->ignoreSize_;
    customSize_ = model->customSize_;
    // The model's size is taken as it stands instead of being measured again. The fields above
    // were also set directly, so the three calls below are what bring the renderers in line with
    // the size, the flips and the state.
    sizing_ = true;
    Node::setContentSize(model->getContentSize());
    sizing_ = false;
    onSizeChanged();
    onFlipChanged();
    updateLook();
}

}  // namespace stage::ui
