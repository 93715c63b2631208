/*
 * Turns the list into view-sized cells and keeps current_ as the page shown or being scrolled to.
 * Its layoutItems replaces the list's own, so item margin and gravity play no part. When a touch
 * ends, settle compares the drag with a threshold and goes through scrollToPage to the base
 * class's scrollTo. Only settle fires the page event; page changes made by code are silent.
 */
#include "stage/ui/PageView.h"

#include <algorithm>

namespace stage::ui {

PageView::PageView() = default;
PageView::~PageView() = default;

PageView* PageView::create() { return createAuto<PageView>(); }

bool PageView::init() {
    if (!ListView::init()) return false;
    // Set after ListView::init, which makes the list vertical.
    direction_ = Direction::HORIZONTAL;
    setInertiaScrollEnabled(false);
    return true;
}

void PageView::setDirection(Direction direction) {
    if (direction != Direction::VERTICAL) direction = Direction::HORIZONTAL;
    ListView::setDirection(direction);
}

void PageView::removePage(Widget* page) { removeChild(page, true); }

void PageView::removePageAtIndex(ssize_t index) { removeItem(index); }

ssize_t PageView::getCurrentPageIndex() const {
    // Also keeps std::clamp from being given an upper bound of -1, below its lower bound.
    if (items_.empty()) return -1;
    return std::clamp<ssize_t>(current_, 0, static_cast<ssize_t>(items_.size()) - 1);
}

// Relies on innerSize_ being up to date. Horizontally, page 2 in a view 300 wide is at x -600.
// Vertically, three pages in a view 200 high make a container of 600, with page 0 at y -400, page
// 1 at -200 and page 2 at 0.
Vec2 PageView::innerPositionForPage(ssize_t index) const {
    const Size& view = getContentSize();
    if (direction_ == Direction::VERTICAL)
        return Vec2(0, view.height - innerSize_.height + static_cast<float>(index) * view.height);
    return Vec2(-static_cast<float>(index) * view.width, 0);
}

void PageView::setCurrentPageIndex(ssize_t index) {
    if (items_.empty()) return;
    current_ = std::clamp<ssize_t>(index, 0, static_cast<ssize_t>(items_.size()) - 1);
    scrollTo(innerPositionForPage(current_), 0);
}

void PageView::scrollToPage(ssize_t index, float time) {
    if (items_.empty()) return;
    current_ = std::clamp<ssize_t>(index, 0, static_cast<ssize_t>(items_.size()) - 1);
    scrollTo(innerPositionForPage(current_), time);
}

void PageView::layoutItems() {
    const Size view = getContentSize();
    const bool vertical = direction_ == Direction::VERTICAL;
    const float n = static_cast<float>(items_.size());
    innerSize_ = vertical ? Size(view.width, std::max(view.height, view.height * n))
                          : Size(std::max(view.width, view.width * n), view.height);
    if (!items_.empty()) current_ = std::clamp<ssize_t>(current_, 0, static_cast<ssize_t>(items_.size()) - 1);
    // A running scroll keeps its place, only clamped to the new size; otherwise the view snaps to
    // the current page.
    const Vec2 target = isAutoScrolling() ? clampInner(innerPos_) : innerPositionForPage(current_);
    const Vec2 delta = target - innerPos_;
    innerPos_ = target;
    for (Node* child : std::vector<Node*>(getChildren()))
        if (std::find(items_.begin(), items_.end(), child) == items_.end())
            child->setPosition(child->getPosition() + delta);
    for (size_t i = 0; i < items_.size(); ++i) {
        Widget* page = items_[i];
        const Size s(page->getContentSize().width * page->getScaleX(),
                     page->getContentSize().height * page->getScaleY());
        const Vec2 a = page->getAnchorPoint();
        Vec2 cell = vertical ? Vec2(0, innerSize_.height - static_cast<float>(i + 1) * view.height)
                             : Vec2(static_cast<float>(i) * view.width, 0);
        // Centres the page whatever its anchor: a page 100 wide with anchor 0, in a cell 300 wide,
        // starts 100 from the cell's left edge.
        page->setPosition(innerPos_ + cell +
                          Vec2(view.width / 2 + (a.x - 0.5f) * s.width, view.height / 2 + (a.y - 0.5f) * s.height));
    }
}

bool PageView::onTouchBegan(Touch* touch, Event* event) { return ListView::onTouchBegan(touch, event); }

void PageView::settle(const Vec2& start, const Vec2& end) {
    if (items_.empty()) return;
    const Size& view = getContentSize();
    const ssize_t before = current_;
    // Positive means towards the next page: dragging up in a vertical view, left in a horizontal
    // one.
    const float moved = direction_ == Direction::VERTICAL ? end.y - start.y : start.x - end.x;
    const float threshold = (direction_ == Direction::VERTICAL ? view.height : view.width) / 4;
    ssize_t next = current_;
    // In a view 400 wide a drag must exceed 100, and even a longer one turns a single page.
    if (moved > threshold) next = current_ + 1;
    if (moved < -threshold) next = current_ - 1;
    scrollToPage(next);
    // Compared after scrollToPage has clamped the index, so pulling past the first or last page
    // fires nothing.
    if (current_ != before) firePageEvent();
}

void PageView::onTouchEnded(Touch* touch, Event* event) {
    // Read before the base class handles the release, which may change the pressed state.
    const bool wasPressed = isPressed();
    ListView::onTouchEnded(touch, event);
    if (wasPressed) settle(getTouchBeganPosition(), touch->getLocation());
}

void PageView::onTouchCancelled(Touch* touch, Event* event) {
    const bool wasPressed = isPressed();
    ListView::onTouchCancelled(touch, event);
    if (wasPressed) settle(getTouchBeganPosition(), touch->getLocation());
}

void PageView::firePageEvent() {
    if (!pageCallback_) return;
    // The handler may drop the view or set another callback, so both are held until it returns.
    RefPtr<Widget> keep(this);
    ccPageViewCallback cb = pageCallback_;
    cb(this, EventType::TURNING);
}

void PageView::copySpecialProperties(const Widget* model) {
    ListView::copySpecialProperties(model);
    if (auto* m = dynamic_cast<const PageView*>(model)) current_ = m->current_;
}

}  // namespace stage::ui
