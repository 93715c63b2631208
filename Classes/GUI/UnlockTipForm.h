#pragma once
// The unlock-at-level tip (window 37): the icon of an ingredient (kind 2) or
// a box option or decoration (kind 3) and the player level at which it
// becomes available. Its confirm only closes it; nothing is unlocked.
//
//   if (UnlockTipForm* tip = UnlockTipForm::create()) {
//       tip->setKind(UNLOCK_KIND_MATERIAL);
//       tip->setItemId(material->ID);
//       tip->show();
//   }
//
// The widgets are built when the popup enters the scene. A kind without
// records or a missing record shows level 0 and no picture. The back key
// does nothing here.
#include "GUI/PopupSupport.h"
#include "stage/ui/Widget.h"

namespace stage::ui {
class ImageView;
class Text;
}  // namespace stage::ui

class UnlockTipForm : public popup::LayoutPopup {
public:
    static constexpr const char* kLayoutFile = "ui/UI_UnlockTip.csb";

    // Constructed and initialised, autoreleased; null when that fails.
    static UnlockTipForm* create();

    UnlockTipForm();
    ~UnlockTipForm() override;

    // Set kind and item id before show().
    void setItemId(int id) { _itemId = id; }
    int getItemId() const { return _itemId; }
    void setKind(int kind) { _kind = kind; }
    int getKind() const { return _kind; }

    // ---- read by tests
    // (getRoot and isClosing: LayoutPopup)
    stage::ui::ImageView* getIcon() const { return _icon; }
    stage::ui::Text* getLevelText() const { return _levelText; }

private:
    void createUI() override;
    void onConfirm(stage::Ref* sender, stage::ui::Widget::TouchEventType type);

    int _itemId = 0;
    int _kind = 0;
    stage::ui::ImageView* _icon = nullptr;
    stage::ui::Text* _levelText = nullptr;
    stage::ui::Widget* _btnConfirm = nullptr;
};
