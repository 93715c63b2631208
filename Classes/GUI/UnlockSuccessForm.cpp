/*
 * Shows the picture of an unlocked item and reports back to the opener when the player confirms.
 * createUI reads the kind and picture name, so both must be set before the popup is shown.
 * onConfirm starts the close, and the stored callback runs from the close handler; a layout that
 * cannot be attached has its own route to the same callback.
 */
#include "GUI/UnlockSuccessForm.h"

#include "GUI/PopupSupport.h"
#include "GUI/UnlockItemForm.h"
#include "stage/base/Log.h"
#include "stage/scene/Scene.h"
#include "stage/ui/ImageView.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "unlock-success";
constexpr const char* kRemoveKey = "UnlockSuccessForm::remove";

}  // namespace

UnlockSuccessForm* UnlockSuccessForm::create() { return createAuto<UnlockSuccessForm>(); }

UnlockSuccessForm::UnlockSuccessForm() : LayoutPopup(WINDOW_ID_UNLOCK_SUCCESS, kLayoutFile, kTag) {}

UnlockSuccessForm::~UnlockSuccessForm() = default;

void UnlockSuccessForm::createUI() {
    // Without a layout there is nothing to confirm: finish as if confirmed,
    // so the unlock flow ends.
    _root = popup::attachLayout(this, kRemoveKey, [this] {
        if (_callback) _callback(this);
    });
    if (!_root) {
        _bClosing = true;
        return;
    }
    popup::popInBox(_root, kLayoutFile, kTag);

    // The two backgrounds exclude each other: kind 4 shows Img_IconBg2 and hides Img_IconBg, and
    // other kinds do the reverse.
    const bool medal = _kind == UNLOCK_KIND_MEDAL_CARD;
    Widget* iconBg = getChildWidgetByName(_root, "Img_IconBg");
    if (iconBg) iconBg->setVisible(!medal);
    if (Widget* medalBg = getChildWidgetByName(_root, "Img_IconBg2")) medalBg->setVisible(medal);

    // Sized by the coin-unlock background for every kind.
    _icon = popup::showIconOn(_root, iconBg, _pictureName);

    _btnConfirm = popup::breathingButton(
        this, _root, "Btn_Confirm", [this](Ref* s, Widget::TouchEventType t) { onConfirm(s, t); }, kLayoutFile, kTag);
}

void UnlockSuccessForm::onConfirm(Ref*, Widget::TouchEventType type) {
    if (_bClosing || !popup::answerReleased(this, _btnConfirm, type, {_btnConfirm})) return;
    _bClosing = true;
    popup::closePopup(
        this, _root, popup::kBox,
        [this](Ref*) {
            // The callback is optional and runs while _root is still set, so an opener handed this
            // popup can still reach its root.
            if (_callback) _callback(this);
            _root = nullptr;
        },
        kTag);
}
