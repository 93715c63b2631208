/*
 * Asks whether to buy an item and reports a Yes to the opener. createUI() reads the picture name
 * and price when the popup first enters the scene, so later changes to them do not reach the
 * widgets. Both buttons lead to onButton(), which closes the popup and runs the callback from the
 * closing step.
 */
#include "GUI/SellTipForm.h"

#include "GUI/PopupSupport.h"
#include "stage/base/Log.h"
#include "stage/scene/Scene.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/Text.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "sell-tip";
constexpr const char* kRemoveKey = "SellTipForm::remove";

}  // namespace

SellTipForm* SellTipForm::create() { return createAuto<SellTipForm>(); }

SellTipForm::SellTipForm() : LayoutPopup(WINDOW_ID_SELL_TIP, kLayoutFile, kTag) {}

SellTipForm::~SellTipForm() = default;

void SellTipForm::createUI() {
    _root = popup::attachLayout(this, kRemoveKey);
    if (!_root) {
        // Nothing to show or press: leave without buying.
        _bClosing = true;
        return;
    }
    popup::popInBox(_root, kLayoutFile, kTag);

    _icon = popup::showIconOn(_root, getChildWidgetByName(_root, "Img_IconBg"), _pictureName);
    // Missing widgets are only logged; the popup stays usable with whatever the layout does
    // provide.
    if (!_icon) STAGE_LOG_WARN(kTag, "%s has no image \"Img_Icon\"", kLayoutFile);

    _priceText = dynamic_cast<ui::Text*>(getChildWidgetByName(_root, "Txt_Coin"));
    if (_priceText)
        _priceText->setString(std::to_string(_price));
    else
        STAGE_LOG_WARN(kTag, "%s has no text \"Txt_Coin\"", kLayoutFile);

    _btnYes = getChildWidgetByName(_root, "Btn_Yes");
    _btnNo = getChildWidgetByName(_root, "Btn_No");
    if (_btnYes) _btnYes->addTouchEventListener([this](Ref* s, Widget::TouchEventType t) { onButton(s, t, true); });
    if (_btnNo) _btnNo->addTouchEventListener([this](Ref* s, Widget::TouchEventType t) { onButton(s, t, false); });
    if (!_btnYes || !_btnNo) STAGE_LOG_WARN(kTag, "%s lacks \"Btn_Yes\" or \"Btn_No\"", kLayoutFile);
}

void SellTipForm::onButton(Ref* sender, Widget::TouchEventType type, bool yes) {
    // _bClosing is tested first, so once an answer is taken further touches do not even reach the
    // press handling. A missing button is no problem in the lock list, where null entries are
    // skipped.
    if (_bClosing || !popup::answerReleased(this, dynamic_cast<Widget*>(sender), type, {_btnYes, _btnNo})) return;
    // The first answer counts: a second press cannot buy twice.
    _bClosing = true;
    popup::closePopup(
        this, _root, popup::kBox,
        [this, yes](Ref*) {
            // yes was captured at the press, so No takes the same closing path and merely skips
            // the callback.
            if (yes && _callback) _callback();
            _root = nullptr;
        },
        kTag);
}
