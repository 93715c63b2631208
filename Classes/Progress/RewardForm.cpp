/*
 * Offers two ways to earn coins and passes each request on: the mini-game is started from here,
 * the video is requested through the day scene's navigation bar, and no coins are added in this
 * code. init builds the layout, and the button handlers run their actions after a short delay. The
 * methods share _root, which is cleared on closing and tested by later callbacks, and _bClosing,
 * which lets closing start once.
 */
#include "Progress/RewardForm.h"

#include <string>

#include "GUI/AlertDialog.h"
#include "GUI/PopupSupport.h"
#include "Hall/GameScene.h"
#include "Hall/NavMenuForm.h"
#include "Platform/MavSDK.h"
#include "Progress/ProgressSupport.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/base/Log.h"
#include "stage/ui/Helper.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "free-coins";
constexpr const char* kRemoveKey = "RewardForm::remove";
constexpr float kActDelay = 0.2f;
constexpr float kCloseLock = 0.5f;

}  // namespace

RewardForm* RewardForm::create() { return createAuto<RewardForm>(); }

RewardForm::RewardForm() : LayoutForm(WINDOW_ID_MINI_GAME_REWARD, kLayoutFile, kTag) { hideBanner(); }

RewardForm::~RewardForm() = default;

bool RewardForm::init() {
    if (!Form::init()) return false;
    createUI();
    hideBanner();
    return true;
}

void RewardForm::show() { popup::showOnScene(this, kTag); }

void RewardForm::createUI() {
    _root = popup::attachLayout(this, kRemoveKey);
    // Without a layout there is nothing to animate out, so the popup counts as already closing and
    // closeForm returns at once.
    if (!_root) {
        _bClosing = true;
        return;
    }
    GTools::getInstance()->layoutCenter(progress::need(_root, popup::kBox, kLayoutFile, kTag));
    wireButton("Btn_Minigame", 0.3f, &RewardForm::onMiniGame);
    wireButton("Btn_Video", 0.3f, &RewardForm::onVideo);
    if (Widget* close = progress::need(_root, "Btn_Close", kLayoutFile, kTag)) {
        close->setTouchEnabled(true);
        // Close acts on a release over the button and ignores a cancelled touch, unlike the two
        // offer buttons wired by wireButton.
        close->addTouchEventListener([this, close](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::BEGAN) {
                SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
                ButtonAction(close);
            } else if (type == Widget::TouchEventType::ENDED) {
                delayExecute(close, kActDelay, [this] { closeForm(nullptr); });
            }
        });
        delayShowNode(close, 0.6f, FORM_SHOW_SPEED_NORMAL, false);
    }
    // Both offer buttons hold a label named Txt_Gold, so each search starts at its own button; a
    // search from _root could not tell them apart.
    if (Widget* gold =
            _root ? ui::Helper::seekWidgetByName(progress::need(_root, "Btn_Minigame", kLayoutFile, kTag), "Txt_Gold")
                  : nullptr)
        progress::setText(gold, std::to_string(kMiniGameCoins), kTag);
    if (Widget* gold = ui::Helper::seekWidgetByName(progress::need(_root, "Btn_Video", kLayoutFile, kTag), "Txt_Gold"))
        progress::setText(gold, std::to_string(kVideoCoins), kTag);
    showFormAction(_root, popup::kPanelGame, popup::kBox, 1.0f);
}

void RewardForm::wireButton(const char* name, float popDelay, void (RewardForm::*action)()) {
    Widget* button = progress::need(_root, name, kLayoutFile, kTag);
    if (!button) return;
    button->setTouchEnabled(true);
    button->addTouchEventListener([this, button, action](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::BEGAN) {
            ButtonAction(button);
        } else if (type == Widget::TouchEventType::ENDED || type == Widget::TouchEventType::CANCELED) {
            SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
            delayExecute(button, kActDelay, [this, action] { (this->*action)(); });
        }
    });
    delayShowNode(button, popDelay, FORM_SHOW_SPEED_NORMAL, false);
}

void RewardForm::onMiniGame() {
    // The callback looks up the day scene and the close button when the module is left, not when
    // it starts, because either may have changed meanwhile. With no day scene running, the hall
    // music is played.
    playMiniGame(false, [this] {
        // Back from the module: the screen's own music again.
        GameScene* day = GameScene::running();
        SoundManage::getInstance()->playMusic(day ? NavMenuForm::musicAfterMiniGame(day->getCurrentForm())
                                                  : RES_SOUND_ID_MUSIC_HALL);
        // Close stays off for 0.5 s after the return, so a tap in that time does not shut the
        // popup.
        if (Widget* close = _root ? ui::Helper::seekWidgetByName(_root, "Btn_Close") : nullptr)
            delayEnableWidget(close, kCloseLock);
    });
}

void RewardForm::onVideo() {
    if (!MavSDK::canPlayVideo()) {
        if (AlertDialog* none = AlertDialog::createDialog(progress::kMsgNoVideo, false, nullptr)) none->show();
        return;
    }
    GameScene* day = GameScene::running();
    if (NavMenuForm* nav = day ? day->getNavForm() : nullptr)
        nav->showRewardVideo(kVideoKey);
    else
        STAGE_LOG_WARN(kTag, "no navigation bar to ask for the video");
}

// The flag is set before closePopup, so a second tap or the back key during the closing animation
// does nothing. The callback clears _root so that later code does not use a layout that is going
// away.
void RewardForm::closeForm(Ref*) {
    if (_bClosing) return;
    _bClosing = true;
    popup::closePopup(
        this, _root, popup::kBox, [this](Ref*) { _root = nullptr; }, kTag);
}
