#pragma once
// Pages side by side (horizontal, the default) or stacked (vertical), one
// view-sized cell each, the current one shown. Each page sits centred in
// its cell. Dragging and letting go past a quarter of the view turns to the
// next or previous page; scrollToPage moves there on the frame clock.
#include <functional>

#include "stage/ui/ListView.h"

namespace stage::ui {

class PageView : public ListView {
public:
    enum class EventType { TURNING };
    using ccPageViewCallback = std::function<void(Ref* sender, EventType type)>;

    static PageView* create();
    bool init() override;
    std::string getDescription() const override { return "PageView"; }

    void setDirection(Direction direction) override;

    void addPage(Widget* page) { pushBackCustomItem(page); }
    void insertPage(Widget* page, int index) { insertCustomItem(page, index); }
    void removePage(Widget* page);
    void removePageAtIndex(ssize_t index);
    void removeAllPages() { removeAllItems(); }
    const std::vector<Widget*>& getPages() const { return getItems(); }
    size_t getPageCount() const { return getItems().size(); }

    // The page shown, or the one being scrolled to; -1 without pages.
    ssize_t getCurrentPageIndex() const;
    // Shows the page at once.
    void setCurrentPageIndex(ssize_t index);
    // Scrolls to the page in `time` seconds (the current page index changes at once).
    void scrollToPage(ssize_t index, float time = 0.3f);
    void scrollToItem(ssize_t index) { scrollToPage(index); }

    void addEventListener(ccPageViewCallback callback) { pageCallback_ = std::move(callback); }

    PageView();
    ~PageView() override;

protected:
    Widget* createCloneInstance() const override { return PageView::create(); }
    void copySpecialProperties(const Widget* model) override;
    void layoutItems() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    Vec2 innerPositionForPage(ssize_t index) const;
    void settle(const Vec2& start, const Vec2& end);
    void firePageEvent();

    ssize_t current_ = 0;
    ccPageViewCallback pageCallback_;
};

}  // namespace stage::ui
