/*
 * Sells one locked item for coins. createUI looks up the record with findOffer, using the kind and
 * id set before show, and fills in icon and price. The confirm button leads to onConfirm, which
 * looks the record up again, checks key, ownership and coins, and leaves the payment to
 * unlockWithCoins. That opens UnlockSuccessForm, whose callback closes this popup and posts the
 * refresh notifications. _bPaid blocks a second payment and _bClosing a second close.
 */
#include "GUI/UnlockItemForm.h"

#include <algorithm>

#include "Data/SaveManage.h"
#include "Entity/ItemList.h"
#include "Entity/Permission.h"
#include "GUI/AlertDialog.h"
#include "GUI/PopupSupport.h"
#include "GUI/UnlockSuccessForm.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/Notifications.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Scene.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/Text.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "unlock-item";
constexpr const char* kRemoveKey = "UnlockItemForm::remove";

}  // namespace

UnlockItemForm* UnlockItemForm::create() { return createAuto<UnlockItemForm>(); }

UnlockItemForm::UnlockItemForm() : LayoutPopup(WINDOW_ID_UNLOCK_ITEM, kLayoutFile, kTag) {}

UnlockItemForm::~UnlockItemForm() = default;

// Leaves *offer untouched when it returns false, so test the result before reading it. Box options
// and stirring tools share the BoundingBox lookup; materials (2) and medal cards (4) have no case
// here and give false.
bool UnlockItemForm::findOffer(int kind, int itemId, Offer* offer) {
    ItemList* items = ItemList::getInstance();
    switch (kind) {
        case UNLOCK_KIND_AVATAR:
            if (const Avatar* avatar = items->getAvatarByID(itemId)) {
                *offer = {avatar->Price, avatar->ItemKey, avatar->UIIcon};
                return true;
            }
            return false;
        case UNLOCK_KIND_BOUNDING:
        case UNLOCK_KIND_STIR_TOOL:
            if (const BoundingBox* box = items->getBoundingBoxById(itemId)) {
                *offer = {box->Price, box->Key, popup::boundingBoxPicture(box)};
                return true;
            }
            return false;
        default: return false;
    }
}

// ---------------------------------------------------------------- building

void UnlockItemForm::createUI() {
    _root = popup::attachLayout(this, kRemoveKey);
    if (!_root) {
        // With the popup marked as closing, a later closeForm returns at once instead of animating
        // a null root.
        _bClosing = true;
        return;
    }
    _mask = getChildWidgetByName(_root, "Panel_KeyBoard_Mask");
    if (_mask) _mask->setContentSize(getWindowSize());

    if (Widget* box = getChildWidgetByName(_root, popup::kBox))
        GTools::getInstance()->autoLayoutNode(box, {LayoutCode::CENTER});

    _icon = dynamic_cast<ui::ImageView*>(getChildWidgetByName(_root, "Img_Icon"));
    auto* price = dynamic_cast<ui::Text*>(getChildWidgetByName(_root, "Txt_Coin"));
    Offer offer;
    if (findOffer(_kind, _itemId, &offer)) {
        if (_icon) {
            popup::loadIcon(_icon, offer.picture, _icon->getContentSize());
            _icon->setScale(_kind == UNLOCK_KIND_STIR_TOOL ? kStirToolIconScale : 1.0f);
        }
        if (price) price->setString(std::to_string(offer.price));
    } else {
        STAGE_LOG_WARN(kTag, "no record to unlock for kind %d, id %d", _kind, _itemId);
    }

    _btnConfirm = getChildWidgetByName(_root, "Btn_Confirm");
    if (_btnConfirm) {
        _btnConfirm->addTouchEventListener([this](Ref* s, Widget::TouchEventType t) { onConfirm(s, t); });
        _btnConfirm->setScale(0);
        ButtonBreathAction(_btnConfirm);
    }
    _btnClose = getChildWidgetByName(_root, "Btn_Close");
    if (_btnClose) {
        _btnClose->addTouchEventListener([this](Ref* s, Widget::TouchEventType t) { onClose(s, t); });
        delayShowNode(_btnClose, kCloseButtonDelay, FORM_SHOW_SPEED_NORMAL, false);
    }
    if (!_btnConfirm || !_btnClose) STAGE_LOG_WARN(kTag, "%s lacks \"Btn_Confirm\" or \"Btn_Close\"", kLayoutFile);

    showFormAction(_root, popup::kPanelGame, popup::kBox, 1.0f);
}

// ---------------------------------------------------------------- buttons

void UnlockItemForm::onConfirm(Ref*, Widget::TouchEventType type) {
    if (_bClosing || _bPaid) return;
    if (!pressRelease(_btnConfirm, type, kNoSound)) return;
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);

    Offer offer;
    if (findOffer(_kind, _itemId, &offer) && offer.price > 0) {
        // Ownership is tested before coins, so an owner who is short of coins gets the popup
        // closed rather than the shortage message. The coin test is strict: at price 50, 49 coins
        // are refused and 50 are enough.
        if (offer.key.empty()) {
            STAGE_LOG_ERROR(kTag, "kind %d, id %d has no unlock key; nothing is sold", _kind, _itemId);
        } else if (Permission::getInstance()->getItemPermission(offer.key)) {
            // Owned already (another popup paid for it): never charge again.
            STAGE_LOG_INFO(kTag, "\"%s\" is unlocked already; nothing is paid", offer.key.c_str());
            closeForm(nullptr);
            return;
        } else if (SaveManage::getInstance()->getIntSave(SAVE_ID_INT_COIN, 0) < offer.price) {
            // The counted pointer keeps this popup alive for as long as the dialog holds the
            // callback. OK closes the popup; another answer leaves it open.
            RefPtr<UnlockItemForm> self(this);
            if (AlertDialog* dialog =
                    AlertDialog::createDialog(kNoCoinsMessageId, false, [self](AlertDialogButtonEnum b) {
                        if (b == ALERT_DIALOG_BUTTON_OK) self->closeForm(nullptr);
                    })) {
                dialog->show();
            }
            if (_mask) _mask->setTouchEnabled(true);
            return;
        } else {
            unlockWithCoins();
        }
    }
    // Reached without payment when the record is missing, the price is not positive, the key is
    // empty or unlockWithCoins declined. The button then becomes usable again after 0.5 seconds.
    if (!_bPaid && _btnConfirm) delayEnableWidget(_btnConfirm, kConfirmLock);
}

void UnlockItemForm::onClose(Ref*, Widget::TouchEventType type) {
    if (_bClosing) return;
    // _bClosing is still false during the 0.2 second wait, so closeForm repeats the check in case
    // another close came first.
    if (pressRelease(_btnClose, type, kNoSound)) delayExecute(_btnClose, kCloseDelay, [this] { closeForm(nullptr); });
}

void UnlockItemForm::closeForm(Ref*) {
    if (_bClosing) return;
    _bClosing = true;
    for (Widget* b : {_btnConfirm, _btnClose})
        if (b) b->setTouchEnabled(false);
    popup::closePopup(
        this, _root, popup::kBox, [this](Ref*) { _root = nullptr; }, kTag);
}

// ---------------------------------------------------------------- payment

void UnlockItemForm::unlockWithCoins() {
    // This method is public and can be called without onConfirm, so it repeats the payment,
    // record, key and ownership checks itself.
    if (_bPaid) {
        STAGE_LOG_WARN(kTag, "kind %d, id %d: paid already on this popup", _kind, _itemId);
        return;
    }
    Offer offer;
    if (!findOffer(_kind, _itemId, &offer)) {
        STAGE_LOG_WARN(kTag, "kind %d, id %d: no record, nothing to unlock", _kind, _itemId);
        return;
    }
    if (offer.key.empty()) {
        STAGE_LOG_ERROR(kTag, "kind %d, id %d has no unlock key; nothing is paid or unlocked", _kind, _itemId);
        return;
    }
    Permission* permission = Permission::getInstance();
    if (permission->getItemPermission(offer.key)) {
        STAGE_LOG_INFO(kTag, "\"%s\" is unlocked already; nothing is paid", offer.key.c_str());
        return;
    }

    SaveManage* save = SaveManage::getInstance();
    const int coins = save->getIntSave(SAVE_ID_INT_COIN, 0);
    // The inner max stops a negative price from adding coins, the outer one stops the balance
    // going below 0. With 120 coins, price 50 leaves 70 and price -5 leaves 120; with 30 coins,
    // price 50 leaves 0.
    save->setIntSave(SAVE_ID_INT_COIN, std::max(coins - std::max(offer.price, 0), 0));
    permission->unlockItemPermission(offer.key);
    // Set before the unlocked popup opens, so a further confirm or call cannot charge again while
    // that popup is showing.
    _bPaid = true;
    if (_btnConfirm) _btnConfirm->setTouchEnabled(false);

    // Run by the unlocked popup's confirm; this popup may be gone by then.
    RefPtr<UnlockItemForm> self(this);
    auto done = [self](Ref*) {
        self->closeForm(nullptr);
        NotificationCenter::getInstance()->postNotification(notify::kRefreshCoin);
        NotificationCenter::getInstance()->postNotification(notify::kUnlockItem);
    };
    UnlockSuccessForm* success = UnlockSuccessForm::create();
    // The coins are already spent here, so the callback runs directly; otherwise this popup would
    // stay open and neither notification would be posted.
    if (!success) {
        STAGE_LOG_ERROR(kTag, "the unlocked popup cannot be made; finishing the unlock at once");
        done(nullptr);
        return;
    }
    // Picture and callback go in before show because the unlocked popup reads them when it builds
    // its widgets. Its kind stays 0, which selects the coin-unlock background.
    success->setPictureName(offer.picture);
    success->setCallback(done);
    success->show();
}
