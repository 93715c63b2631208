/*
 * Keeps the list's items in items_, in list order, and places them one after another in the inner
 * container. Every way in for an item ends in adoptItem, which records the child and calls
 * refreshView; every way out takes the pointer off items_ before the base class removes the child.
 * refreshView guards layoutItems, which sizes the container, corrects its position and then places
 * the items from it. Items are direct children of the view, so their positions are in view space
 * and include the scroll offset.
 */
#include "stage/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "stage/base/Log.h"
#include "stage/ui/Helper.h"

namespace stage::ui {
namespace {
// The absolute scale is used, so an item mirrored by a negative scale still takes up positive
// room.
Size scaledSize(const Node* n) {
    const Size& s = n->getContentSize();
    return Size(s.width * std::fabs(n->getScaleX()), s.height * std::fabs(n->getScaleY()));
}
}  // namespace

ListView::ListView() = default;
ListView::~ListView() = default;

ListView* ListView::create() { return createAuto<ListView>(); }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    direction_ = Direction::VERTICAL;
    return true;
}

void ListView::setDirection(Direction direction) {
    // A list runs one way.
    if (direction == Direction::BOTH || direction == Direction::NONE) direction = Direction::VERTICAL;
    ScrollView::setDirection(direction);
    refreshView();
}

// Holds the model itself, not a copy. It is cloned at each default insertion, so later changes to
// it show only in items inserted afterwards.
void ListView::setItemModel(Widget* model) { model_ = model; }

void ListView::pushBackDefaultItem() {
    if (model_) pushBackCustomItem(model_->clone());
}

void ListView::insertDefaultItem(ssize_t index) {
    if (model_) insertCustomItem(model_->clone(), index);
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, static_cast<ssize_t>(items_.size())); }

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    if (!item) return;
    if (item->getParent()) {
        STAGE_LOG_WARN("ui", "list %s: item %s already has a parent", getName().c_str(), item->getName().c_str());
        return;
    }
    // The qualified call bypasses ListView::addChild, which would append the item before the
    // requested index could be used.
    Node::addChild(item, item->getLocalZOrder());
    adoptItem(item, index);
}

// Records a child that was already added to this node. A child that is not a widget stays a plain
// child, and one already listed is not listed twice. The index is clamped: with three items, -2
// becomes 0 and 9 becomes 3.
void ListView::adoptItem(Node* child, ssize_t index) {
    auto* w = dynamic_cast<Widget*>(child);
    if (!w || child->getParent() != this) return;
    if (std::find(items_.begin(), items_.end(), w) != items_.end()) return;
    if (index < 0) index = 0;
    if (index > static_cast<ssize_t>(items_.size())) index = static_cast<ssize_t>(items_.size());
    items_.insert(items_.begin() + index, w);
    refreshView();
}

void ListView::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }

void ListView::addChild(Node* child, int localZOrder) {
    if (!child || child->getParent()) return;
    Node::addChild(child, localZOrder);
    adoptItem(child, static_cast<ssize_t>(items_.size()));
}

void ListView::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child->getParent()) return;
    Node::addChild(child, localZOrder, tag);
    adoptItem(child, static_cast<ssize_t>(items_.size()));
}

void ListView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child || child->getParent()) return;
    Node::addChild(child, localZOrder, name);
    adoptItem(child, static_cast<ssize_t>(items_.size()));
}

void ListView::removeChild(Node* child, bool cleanup) {
    if (!child || child->getParent() != this) return;
    auto it = std::find(items_.begin(), items_.end(), child);
    // Erased before the base call, which may drop the last reference: items_ holds raw pointers,
    // and the layout that follows would read a destroyed item.
    if (it != items_.end()) items_.erase(it);
    ScrollView::removeChild(child, cleanup);
    refreshView();
}

void ListView::removeAllChildren(bool cleanup) {
    items_.clear();
    ScrollView::removeAllChildren(cleanup);
    refreshView();
}

void ListView::removeLastItem() {
    if (!items_.empty()) removeChild(items_.back(), true);
}

void ListView::removeItem(ssize_t index) {
    if (Widget* w = getItem(index)) removeChild(w, true);
}

void ListView::removeAllItems() {
    // The counted copies keep the items alive through the loop. Calling the base removeChild
    // instead of this class's override leaves one layout at the end rather than one per item.
    std::vector<RefPtr<Widget>> copy(items_.begin(), items_.end());
    items_.clear();
    for (auto& w : copy)
        if (w->getParent() == this) ScrollView::removeChild(w, true);
    refreshView();
}

Widget* ListView::getItem(ssize_t index) const {
    if (index < 0 || index >= static_cast<ssize_t>(items_.size())) return nullptr;
    return items_[static_cast<size_t>(index)];
}

ssize_t ListView::getIndex(Widget* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : it - items_.begin();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    refreshView();
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    refreshView();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    // The base class only lets the container grow; this layout fits it to the items again.
    refreshView();
}

void ListView::refreshView() {
    // A call that arrives during a layout is dropped, not queued, so changes made while placing
    // items cannot recurse into it.
    if (layingOut_) return;
    layingOut_ = true;
    layoutItems();
    layingOut_ = false;
}

void ListView::layoutItems() {
    const Size view = getContentSize();
    const bool vertical = direction_ != Direction::HORIZONTAL;
    float total = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const Size s = scaledSize(items_[i]);
        total += vertical ? s.height : s.width;
        if (i + 1 < items_.size()) total += margin_;
    }
    // Grow or shrink the container, keeping the scroll offset from the top / left.
    const float fromTop = innerPos_.y + innerSize_.height;
    // Three items 100 high with a margin of 10 need 320: a view 200 high gets a container of 320,
    // a view 400 high one of 400. This must be set before clampInner, which works from innerSize_.
    innerSize_ =
        vertical ? Size(view.width, std::max(view.height, total)) : Size(std::max(view.width, total), view.height);
    // The container's top edge stays put. In a view 200 high, a container 320 high at y -120 has
    // its top at 200; grown to 430 it moves to 200 - 430 = -230.
    Vec2 target = clampInner(Vec2(innerPos_.x, fromTop - innerSize_.height));
    // Non-item children move with the container; items are placed below.
    const Vec2 delta = target - innerPos_;
    innerPos_ = target;
    for (Node* child : std::vector<Node*>(getChildren()))
        if (std::find(items_.begin(), items_.end(), child) == items_.end())
            child->setPosition(child->getPosition() + delta);

    float cursor = 0;
    for (Widget* item : items_) {
        const Size s = scaledSize(item);
        const Vec2 a = item->getAnchorPoint();
        Vec2 p;
        if (vertical) {
            const float top = innerSize_.height - cursor;
            // With that container of 320 at -120, the second item (100 high, anchor 0.5, cursor
            // 110) gets top 210 and y = -120 + 210 - 50 = 40, so it spans -10 to 90, a margin
            // below the first.
            p.y = innerPos_.y + top - (1 - a.y) * s.height;
            switch (gravity_) {
                case Gravity::RIGHT: p.x = innerPos_.x + view.width - (1 - a.x) * s.width; break;
                case Gravity::CENTER_HORIZONTAL: p.x = innerPos_.x + view.width / 2 + (a.x - 0.5f) * s.width; break;
                default: p.x = innerPos_.x + a.x * s.width; break;
            }
            cursor += s.height + margin_;
        } else {
            p.x = innerPos_.x + cursor + a.x * s.width;
            switch (gravity_) {
                case Gravity::BOTTOM: p.y = innerPos_.y + a.y * s.height; break;
                case Gravity::CENTER_VERTICAL: p.y = innerPos_.y + view.height / 2 + (a.y - 0.5f) * s.height; break;
                default: p.y = innerPos_.y + innerSize_.height - (1 - a.y) * s.height; break;
            }
            cursor += s.width + margin_;
        }
        item->setPosition(p);
    }
}

void ListView::copySpecialProperties(const Widget* model) {
    ScrollView::copySpecialProperties(model);
    auto* m = dynamic_cast<const ListView*>(model);
    if (!m) return;
    gravity_ = m->gravity_;
    margin_ = m->margin_;
    // The copy gets its own model, so changing one list's model leaves the other's alone.
    model_ = m->model_ ? m->model_->clone() : nullptr;
}

void ListView::copyClonedWidgetChildren(const Widget* model) {
    auto* m = dynamic_cast<const ListView*>(model);
    if (!m) {
        ScrollView::copyClonedWidgetChildren(model);
        return;
    }
    // Items in list order, then the other children.
    for (Widget* item : m->items_) pushBackCustomItem(item->clone());
    for (Node* child : m->getChildren()) {
        if (std::find(m->items_.begin(), m->items_.end(), child) != m->items_.end()) continue;
        // Added through Node, so it is not adopted as an item. Coming after the items, it is not
        // shifted by the layouts their insertion runs.
        if (Node* c = Helper::cloneNode(child)) Node::addChild(c, child->getLocalZOrder());
    }
}

}  // namespace stage::ui
