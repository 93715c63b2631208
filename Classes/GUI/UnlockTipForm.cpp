#include "GUI/UnlockTipForm.h"

#include "Entity/ItemList.h"
#include "GUI/PopupSupport.h"
#include "GUI/UnlockItemForm.h"
#include "Platform/MavSDK.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/scene/Scene.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/Text.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "unlock-tip";
constexpr const char* kRemoveKey = "UnlockTipForm::remove";

}  // namespace

UnlockTipForm* UnlockTipForm::create() {
    auto* form = new UnlockTipForm();
    if (!form->init()) {
        form->release();
        return nullptr;
    }
    form->autorelease();
    return form;
}

Scene* UnlockTipForm::scene() {
    Scene* scene = Scene::create();
    if (UnlockTipForm* form = create()) scene->addChild(form);
    return scene;
}

UnlockTipForm::UnlockTipForm() : Form(WINDOW_ID_UNLOCK_TIP) { MavSDK::hideBannerAD(); }

UnlockTipForm::~UnlockTipForm() = default;

void UnlockTipForm::show() { popup::showOnScene(this, kTag); }

void UnlockTipForm::onEnter() {
    Form::onEnter();
    createUI();
    MavSDK::hideBannerAD();
}

void UnlockTipForm::createUI() {
    if (_bBuilt) return;
    _bBuilt = true;
    _root = popup::loadLayout(kLayoutFile, kTag);
    if (!_root) {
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

    std::string picture;
    int level = 0;
    bool found = false;
    ItemList* items = ItemList::getInstance();
    if (_kind == UNLOCK_KIND_BOUNDING) {
        if (const BoundingBox* box = items->getBoundingBoxById(_itemId)) {
            picture = popup::boundingBoxPicture(box);
            level = box->UnlockLv;
            found = true;
        }
    } else if (_kind == UNLOCK_KIND_MATERIAL) {
        if (const FoodMaterials* material = items->getFoodMaterialsByID(_itemId)) {
            picture = material->IconPath;
            level = material->UnlockLv;
            found = true;
        }
    }
    if (!found) STAGE_LOG_WARN(kTag, "no record for kind %d, id %d", _kind, _itemId);

    _levelText = dynamic_cast<ui::Text*>(getChildWidgetByName(_root, "Txt_Lv"));
    if (_levelText) _levelText->setString(std::to_string(level));

    Widget* iconBg = getChildWidgetByName(_root, "Img_IconBg");
    _icon = dynamic_cast<ui::ImageView*>(getChildWidgetByName(_root, "Img_Icon"));
    if (_icon) {
        const Size bgSize = iconBg ? iconBg->getContentSize() : _icon->getContentSize();
        popup::loadIcon(_icon, picture, bgSize);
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

void UnlockTipForm::onConfirm(Ref*, Widget::TouchEventType type) {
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
    popup::closePopup(this, _root, popup::kBox, [this](Ref*) { _root = nullptr; }, kTag);
}
