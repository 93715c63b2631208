#pragma once
// The level-up popup (window 70): the old and the new level, and what the
// new level unlocks (ingredients, boxes and decorations, avatar items). It
// grants nothing: the level was computed and saved by the navigation bar.
// The result popup and the chores' good-job popup open it when the level
// rose and hand it their own continuation, which runs once, after the popup
// has closed on its confirm button.
//
//   if (LevelUpForm* up = LevelUpForm::create()) {
//       up->setContinuation(next);
//       up->show();
//   }
//
// The back key leaves it open.
#include <functional>
#include <string>
#include <vector>

#include "GUI/PopupSupport.h"
#include "stage/ui/Widget.h"

namespace stage::ui {
class ListView;
}

class LevelUpForm : public popup::LayoutPopup {
public:
    static constexpr const char* kLayoutFile = "ui/UI_LevelUpCongratulation.csb";

    // One line of the list: a picture and the scale it is shown at.
    struct Entry {
        std::string picture;
        float scale = 1.0f;
    };

    static LevelUpForm* create();
    LevelUpForm();
    ~LevelUpForm() override;

    void setContinuation(std::function<void()> next) { _continuation = std::move(next); }

    // What level `level` unlocks, in the list's order: ingredients (scale 1),
    // boxes and decorations (0.5), avatar items (0.6). A box or decoration
    // without a picture is left out (logged).
    static std::vector<Entry> unlocksAt(int level);

    // ---- read by tests
    stage::ui::ListView* getItemList() const { return _itemList; }

private:
    void createUI() override;
    void createItems(int level);
    void onConfirm(stage::Ref* sender, stage::ui::Widget::TouchEventType type);

    std::function<void()> _continuation;
    stage::ui::ListView* _itemList = nullptr;
    stage::ui::Widget* _btnConfirm = nullptr;
};
