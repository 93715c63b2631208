#pragma once
// A scroll view that lines up its items (its widget children) in one column
// (vertical) or one row (horizontal), in order, with a spacing between
// them, starting at the top (or left) of the inner container. The inner
// container grows to hold every item. Adding a widget child appends it as
// an item; removing a child removes the item.
#include <sys/types.h>

#include <vector>

#include "stage/ui/ScrollView.h"

namespace stage::ui {

class ListView : public ScrollView {
public:
    // Where items sit across the list: LEFT, RIGHT, CENTER_HORIZONTAL for a
    // vertical list; TOP, BOTTOM, CENTER_VERTICAL for a horizontal one. A
    // value of the other kind means LEFT (vertical) or TOP (horizontal).
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    static ListView* create();
    bool init() override;
    std::string getDescription() const override { return "ListView"; }

    void setDirection(Direction direction) override;

    // The template of pushBackDefaultItem / insertDefaultItem (cloned).
    void setItemModel(Widget* model);
    void pushBackDefaultItem();
    void insertDefaultItem(ssize_t index);
    void pushBackCustomItem(Widget* item);
    // An index past the end appends.
    void insertCustomItem(Widget* item, ssize_t index);
    void removeLastItem();
    void removeItem(ssize_t index);
    void removeAllItems();
    Widget* getItem(ssize_t index) const;
    const std::vector<Widget*>& getItems() const { return items_; }
    ssize_t getIndex(Widget* item) const;

    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }

    // Lays the items out again now (every change does so already).
    void refreshView();
    void doLayout() { refreshView(); }
    void forceDoLayout() { refreshView(); }
    void requestDoLayout() { refreshView(); }

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    ListView();
    ~ListView() override;

protected:
    Widget* createCloneInstance() const override { return ListView::create(); }
    void copySpecialProperties(const Widget* model) override;
    void copyClonedWidgetChildren(const Widget* model) override;
    void onSizeChanged() override;
    // Where item i goes, given the inner container box (view space).
    virtual void layoutItems();
    void adoptItem(Node* child, ssize_t index);

    std::vector<Widget*> items_;  // children, in list order

private:
    RefPtr<Widget> model_;
    Gravity gravity_ = Gravity::CENTER_VERTICAL;
    float margin_ = 0;
    bool layingOut_ = false;
};

}  // namespace stage::ui
