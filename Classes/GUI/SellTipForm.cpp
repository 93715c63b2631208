#include "GUI/SellTipForm.h"

#include "GUI/PopupSupport.h"
#include "Platform/MavSDK.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/scene/Scene.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/Text.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "sell-tip";
constexpr const char* kRemoveKey = "SellTipForm::remove";

}  // namespace

SellTipForm* SellTipForm::create() {
    auto* form = new SellTipForm();
    if (!form->init()) {
        form->release();
        return nullptr;
    }
    form->autorelease();
    return form;
}

SellTipForm::SellTipForm() : Form(WINDOW_ID_SELL_TIP) { MavSDK::hideBannerAD(); }

SellTipForm::~SellTipForm() = default;

Scene* SellTipForm::scene() {
    Scene* scene = Scene::create();
    if (SellTipForm* form = create()) scene->addChild(form);
    return scene;
}

void SellTipForm::show() { popup::showOnScene(this, kTag); }

void SellTipForm::onEnter() {
    Form::onEnter();
    createUI();
    MavSDK::hideBannerAD();
}

void SellTipForm::createUI() {
    // Built once: entering again after a pushed scene keeps it as it is.
    if (_bBuilt) return;
    _bBuilt = true;
    _root = popup::loadLayout(kLayoutFile, kTag);
    if (!_root) {
        // Nothing to show or press: leave without buying.
        _bClosing = true;
        scheduleOnce([this](float) { removeFromParent(); }, 0, kRemoveKey);
        return;
    }
    addChild(_root);
    popup::coverWindow(_root, kLayoutFile, kTag);

    if (Widget* box = getChildWidgetByName(_root, popup::kBox)) {
        GTools::getInstance()->autoLayoutNode(box, {5});
        box->setScale(0);
        box->runAction(Sequence::create(ScaleTo::create(0.1f, 1.05f), ScaleTo::create(0.1f, 1.0f)));
    } else {
        STAGE_LOG_WARN(kTag, "%s has no \"%s\"", kLayoutFile, popup::kBox);
    }

    Widget* iconBg = getChildWidgetByName(_root, "Img_IconBg");
    _icon = dynamic_cast<ui::ImageView*>(getChildWidgetByName(_root, "Img_Icon"));
    if (_icon) {
        const Size bgSize = iconBg ? iconBg->getContentSize() : _icon->getContentSize();
        popup::loadIcon(_icon, _pictureName, bgSize);
        popup::fitIconHeight(_icon, bgSize.height);
    } else {
        STAGE_LOG_WARN(kTag, "%s has no image \"Img_Icon\"", kLayoutFile);
    }

    _priceText = dynamic_cast<ui::Text*>(getChildWidgetByName(_root, "Txt_Coin"));
    if (_priceText)
        _priceText->setString(std::to_string(_price));
    else
        STAGE_LOG_WARN(kTag, "%s has no text \"Txt_Coin\"", kLayoutFile);

    _btnYes = getChildWidgetByName(_root, "Btn_Yes");
    _btnNo = getChildWidgetByName(_root, "Btn_No");
    if (_btnYes)
        _btnYes->addTouchEventListener([this](Ref* s, Widget::TouchEventType t) { onButton(s, t, true); });
    if (_btnNo)
        _btnNo->addTouchEventListener([this](Ref* s, Widget::TouchEventType t) { onButton(s, t, false); });
    if (!_btnYes || !_btnNo) STAGE_LOG_WARN(kTag, "%s lacks \"Btn_Yes\" or \"Btn_No\"", kLayoutFile);
}

void SellTipForm::onButton(Ref* sender, Widget::TouchEventType type, bool yes) {
    if (_bClosing) return;
    auto* button = dynamic_cast<Widget*>(sender);
    if (type == Widget::TouchEventType::BEGAN) {
        SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
        ButtonAction(button);
        return;
    }
    if (type != Widget::TouchEventType::ENDED) return;
    // The first answer counts: a second press cannot buy twice.
    _bClosing = true;
    for (Widget* b : {_btnYes, _btnNo})
        if (b) b->setTouchEnabled(false);
    if (button) {
        button->stopAllActions();
        button->setScale(1);
    }
    popup::closePopup(
        this, _root, popup::kBox,
        [this, yes](Ref*) {
            if (yes && _callback) _callback();
            _root = nullptr;
        },
        kTag);
}
