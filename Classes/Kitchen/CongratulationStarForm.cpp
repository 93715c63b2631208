/*
 * Shows the stars of the current customer, takes one confirmation and then hands control back to
 * whoever opened the popup. createUI attaches the layout, fills in the count and sets up the
 * button; onConfirm locks the popup, posts the level notification and starts the closing;
 * afterClose does the rest once the box is gone. A layout that cannot be attached leads to
 * afterClose as well. _bClosing is the shared lock, and _stars carries the count from the opening
 * to the star flight.
 */
#include "Kitchen/CongratulationStarForm.h"

#include <cstdio>

#include "Entity/Player.h"
#include "Hall/GameScene.h"
#include "Hall/NavMenuForm.h"
#include "Platform/MavSDK.h"
#include "Progress/LevelUpForm.h"
#include "Role/RoleArmature.h"
#include "Sound/SoundManage.h"
#include "Utils/Notifications.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Director.h"
#include "stage/ui/Helper.h"
#include "stage/ui/Text.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "result";
constexpr const char* kRemoveKey = "CongratulationStarForm::remove";
constexpr int kOpenSound = 51;

}  // namespace

CongratulationStarForm* CongratulationStarForm::create() { return createAuto<CongratulationStarForm>(); }

CongratulationStarForm::CongratulationStarForm() : LayoutPopup(WINDOW_ID_RESULT, kLayoutFile, kTag) {
    MavSDK::hideBannerAD();
}

CongratulationStarForm::~CongratulationStarForm() = default;

int CongratulationStarForm::starCount() {
    const RoleArmature* customer = Player::getInstance()->currentRole();
    return customer ? customer->stars : 0;
}

void CongratulationStarForm::createUI() {
    // Without a layout the order still has to end: close at once.
    _root = popup::attachLayout(this, kRemoveKey, [this] { afterClose(); });
    if (!_root) {
        // Makes onConfirm ignore anything that still arrives. _stars is still 0 on this path, so
        // afterClose asks for a flight of 0 stars.
        _bClosing = true;
        return;
    }
    popup::popInBox(_root, kLayoutFile, kTag);
    _stars = starCount();
    if (auto* num = dynamic_cast<ui::Text*>(ui::Helper::seekWidgetByName(_root, "Txt_Num"))) {
        // The longest int takes 11 characters, so with "x " and the terminator the text needs at
        // most 14 bytes.
        char buf[24];
        std::snprintf(buf, sizeof buf, "x %d", _stars);
        num->setString(buf);
    } else {
        STAGE_LOG_WARN(kTag, "%s has no text Txt_Num", kLayoutFile);
    }
    _btnConfirm = popup::breathingButton(
        this, _root, "Btn_Confirm", [this](Ref* s, Widget::TouchEventType t) { onConfirm(s, t); }, kLayoutFile, kTag);
    SoundManage::getInstance()->playSound(kOpenSound);
    MavSDK::hideBannerAD();
}

void CongratulationStarForm::onConfirm(Ref*, Widget::TouchEventType type) {
    if (_bClosing || !popup::answerReleased(this, _btnConfirm, type, {_btnConfirm})) return;
    _bClosing = true;
    // The level first, so the level-up flag is right when the popup has closed.
    NotificationCenter::getInstance()->postNotification(notify::kRoleInfos);
    popup::closePopup(
        this, _root, popup::kBox,
        [this](Ref*) {
            _root = nullptr;
            afterClose();
        },
        kTag);
}

void CongratulationStarForm::afterClose() {
    GameScene* day = GameScene::running();
    if (NavMenuForm* nav = day ? day->getNavForm() : nullptr) {
        const Size win = Director::getInstance()->getWinSize();
        nav->playAddStarAnimation(Vec2(win.width * 0.5f, win.height * 0.5f), _stars);
    }
    // A local copy, so the continuation does not depend on this form's member if the callback
    // releases the form or the level-up popup outlives it.
    std::function<void()> next = _closeCallback;
    if (Player::getInstance()->isLevelUp()) {
        if (LevelUpForm* up = LevelUpForm::create()) {
            up->setContinuation(next);
            up->show();
            return;
        }
        STAGE_LOG_WARN(kTag, "no level-up popup; going on");
    }
    if (next) next();
}
