#pragma once
// The unlock-for-coins popup (window 34): a locked avatar part (kind 1), box
// option or decoration (kind 3) or stirring tool (kind 5) with its icon and
// price. Confirming with enough coins pays the price, sets the item's unlock
// flag and opens the unlocked popup (UnlockSuccessForm); its confirm closes
// both and posts "ENotify_RefreshCoin", then "ENotify_UnlockItem". With too
// few coins message 3 is shown instead, and its OK closes this popup.
//
//   if (UnlockItemForm* unlock = UnlockItemForm::create()) {
//       unlock->setKind(UNLOCK_KIND_AVATAR);
//       unlock->setItemId(avatar->AvatarID);
//       unlock->show();
//   }
//
// Payment is made once: after it the confirm button stays off, and an item
// whose flag is already set (or that has no unlock key) is never paid for.
// The back key closes the popup.
#include <string>

#include "GUI/PopupSupport.h"
#include "stage/ui/Widget.h"

namespace stage::ui {
class ImageView;
class Text;
}  // namespace stage::ui

// What an unlock popup is about; the opener sets it with the item id.
enum UnlockKind : int {
    UNLOCK_KIND_NONE = 0,
    UNLOCK_KIND_AVATAR = 1,      // Avatar by "AvatarID"
    UNLOCK_KIND_MATERIAL = 2,    // FoodMaterials by "ID"
    UNLOCK_KIND_BOUNDING = 3,    // BoundingBox by "ID": box option or decoration
    UNLOCK_KIND_MEDAL_CARD = 4,  // the opener passes the picture
    UNLOCK_KIND_STIR_TOOL = 5,   // BoundingBox by "ID"
};

class UnlockItemForm : public popup::LayoutPopup {
public:
    static constexpr const char* kLayoutFile = "ui/UI_UnlockItem.csb";
    // "You need more coins".
    static constexpr int kNoCoinsMessageId = 3;
    static constexpr float kStirToolIconScale = 0.5f;
    static constexpr float kCloseButtonDelay = 0.6f;
    static constexpr float kCloseDelay = 0.2f;
    static constexpr float kConfirmLock = 0.5f;

    // Constructed and initialised, autoreleased; null when that fails.
    static UnlockItemForm* create();

    UnlockItemForm();
    ~UnlockItemForm() override;

    // Closes with the popup animation (once).
    void closeForm(stage::Ref* sender) override;

    // Pays the price (never leaving the coins below 0), sets the unlock flag
    // and opens the unlocked popup. Refused, with one log line, for a kind
    // without records, a missing record, an empty unlock key, an item that
    // is already unlocked, or a second call on the same popup.
    void unlockWithCoins();

    // Set kind and item id before show().
    void setItemId(int id) { _itemId = id; }
    int getItemId() const { return _itemId; }
    void setKind(int kind) { _kind = kind; }
    int getKind() const { return _kind; }

    // ---- read by tests
    // (getRoot and isClosing: LayoutPopup)
    stage::ui::ImageView* getIcon() const { return _icon; }
    stage::ui::Widget* getConfirmButton() const { return _btnConfirm; }
    stage::ui::Widget* getCloseButton() const { return _btnClose; }
    bool isPaid() const { return _bPaid; }

    // The record's price, unlock key and picture for a kind and id; false
    // when the kind has no records or the record is missing.
    struct Offer {
        int price = 0;
        std::string key;
        std::string picture;
    };
    static bool findOffer(int kind, int itemId, Offer* offer);

private:
    void createUI() override;
    void onConfirm(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void onClose(stage::Ref* sender, stage::ui::Widget::TouchEventType type);

    int _itemId = 0;
    int _kind = UNLOCK_KIND_NONE;
    stage::ui::ImageView* _icon = nullptr;
    stage::ui::Widget* _btnConfirm = nullptr;
    stage::ui::Widget* _btnClose = nullptr;
    stage::ui::Widget* _mask = nullptr;
    bool _bPaid = false;
};
