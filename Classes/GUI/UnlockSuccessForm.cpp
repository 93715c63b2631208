#include "GUI/UnlockSuccessForm.h"

#include "GUI/PopupSupport.h"
#include "GUI/UnlockItemForm.h"
#include "Platform/MavSDK.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/scene/Scene.h"
#include "stage/ui/ImageView.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "unlock-success";
constexpr const char* kRemoveKey = "UnlockSuccessForm::remove";

}  // namespace

UnlockSuccessForm* UnlockSuccessForm::create() {
    auto* form = new UnlockSuccessForm();
    if (!form->init()) {
        form->release();
        return nullptr;
    }
    form->autorelease();
    return form;
}

Scene* UnlockSuccessForm::scene() {
    Scene* scene = Scene::create();
    if (UnlockSuccessForm* form = create()) scene->addChild(form);
    return scene;
}

UnlockSuccessForm::UnlockSuccessForm() : Form(WINDOW_ID_UNLOCK_SUCCESS) { MavSDK::hideBannerAD(); }

UnlockSuccessForm::~UnlockSuccessForm() = default;

void UnlockSuccessForm::show() { popup::showOnScene(this, kTag); }

void UnlockSuccessForm::onEnter() {
    Form::onEnter();
    createUI();
    MavSDK::hideBannerAD();
}

void UnlockSuccessForm::createUI() {
    if (_bBuilt) return;
    _bBuilt = true;
    _root = popup::loadLayout(kLayoutFile, kTag);
    if (!_root) {
        // Nothing to confirm: finish as if confirmed, so the unlock flow ends.
        _bClosing = true;
        scheduleOnce(
            [this](float) {
                RefPtr<UnlockSuccessForm> keep(this);
                if (_callback) _callback(this);
                removeFromParent();
            },
            0, kRemoveKey);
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

    const bool medal = _kind == UNLOCK_KIND_MEDAL_CARD;
    Widget* iconBg = getChildWidgetByName(_root, "Img_IconBg");
    if (iconBg) iconBg->setVisible(!medal);
    if (Widget* medalBg = getChildWidgetByName(_root, "Img_IconBg2")) medalBg->setVisible(medal);

    _icon = dynamic_cast<ui::ImageView*>(getChildWidgetByName(_root, "Img_Icon"));
    if (_icon) {
        // Sized by the coin-unlock background for every kind.
        const Size bgSize = iconBg ? iconBg->getContentSize() : _icon->getContentSize();
        popup::loadIcon(_icon, _pictureName, bgSize);
        popup::fitIconHeight(_icon, bgSize.height);
    }

    _btnConfirm = getChildWidgetByName(_root, "Btn_Confirm");
    if (_btnConfirm) {
        _btnConfirm->addTouchEventListener([this](Ref* s, Widget::TouchEventType t) { onConfirm(s, t); });
        ButtonBreathAction(_btnConfirm);
    } else {
        STAGE_LOG_WARN(kTag, "%s has no \"Btn_Confirm\"", kLayoutFile);
    }
}

void UnlockSuccessForm::onConfirm(Ref*, Widget::TouchEventType type) {
    if (_bClosing) return;
    if (type == Widget::TouchEventType::BEGAN) {
        SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
        ButtonAction(_btnConfirm);
        return;
    }
    if (type != Widget::TouchEventType::ENDED) return;
    _bClosing = true;
    _btnConfirm->setTouchEnabled(false);
    _btnConfirm->stopAllActions();
    _btnConfirm->setScale(1);
    popup::closePopup(
        this, _root, popup::kBox,
        [this](Ref*) {
            if (_callback) _callback(this);
            _root = nullptr;
        },
        kTag);
}
