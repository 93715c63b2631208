/*
 * Connects the mini-game module to the main game's ads, sound and save data for one visit. launch
 * fills the hooks, silences the main game, pushes the module's scene and leaves a callback that
 * holds the calling form. When the module reports its result, that callback runs finish, which
 * pays for a win at once but leaves the popup and the caller's continuation to the form's delayed
 * execution.
 */
#include "MiniGame/MiniGameBridge.h"

#include <climits>

#include "Data/SaveManage.h"
#include "GUI/BuySuccessForm.h"
#include "GUI/Form.h"
#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGame.h"
#include "Platform/MavSDK.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/Notifications.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Director.h"

using namespace stage;

namespace {
constexpr const char* kTag = "minigame";
constexpr int kPopupZOrder = 10;
}  // namespace

void MiniGameBridge::launch(Form* caller, bool showAdOnLeave, std::function<void()> done) {
    if (!caller) return;
    MavSDK::hideBannerAD();
    MiniGTools* tools = MiniGTools::getInstance();
    tools->showAdLeaveGameHook = [showAdOnLeave] { return showAdOnLeave; };
    tools->soundEnabledHook = [] { return SoundManage::getInstance()->isSoundOn(); };
    tools->showNativeAdHook = [](const Rect& r) {
        MavSDK::ShowNativeAdWithRect(static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
                                     static_cast<int>(r.size.width), static_cast<int>(r.size.height));
    };
    tools->showLoadingNativeAdHook = [] {
        // The window size is read at each call. For 1136 by 640 the box is 568 by 290 at x 284 and
        // y 340, which centres it across and ends it at 630, 10 short of the window height.
        const Size win = Director::getInstance()->getWinSize();
        const double w = win.width, h = win.height;
        MavSDK::ShowNativeAdWithRect(static_cast<int>(w / 2 - w / 4), static_cast<int>(h - (h / 2 - 30) - 10),
                                     static_cast<int>(w / 2), static_cast<int>(h / 2 - 30));
    };
    tools->hideNativeAdHook = [] { MavSDK::HideNativeAd(); };
    tools->nativeAdLoadedHook = [] { return MavSDK::HaveNativeAd(); };
    tools->rejectPopAndNativeHook = [] { return false; };
    tools->popAd1Hook = [] {};
    tools->popAd2Hook = [] {};
    tools->normalPopAdHook = [] {};
    tools->randomPopAvailableHook = [] { return GTools::getInstance()->canShowRandomPopAd(); };
    // showPop2AndConfirm calls hook 8 and then this one. Hook 8 is an empty function here, so this
    // is the half that has an effect.
    tools->popAdConfirmHook = [] { GTools::getInstance()->endRandomPopAd(); };
    // Hiding a pop ad has nothing to do here; it must never quit the game.
    tools->hidePopAdHook = [] {};

    SoundManage::getInstance()->stopMusic();
    SoundManage::getInstance()->stopSound();

    // The caller stays alive below the pushed scene; keep it until the result.
    RefPtr<Form> keep(caller);
    // Clears the guard set by the previous visit's exit. Without it the next returnGameMainScene
    // would be taken for a repeat and ignored.
    tools->beginVisit();
    Director::getInstance()->pushScene(MiniGame::loadMiniGame(true));
    tools->SetResultCallback([keep, done = std::move(done)](int result) { finish(keep.get(), result, done); });
}

void MiniGameBridge::finish(Form* caller, int result, const std::function<void()>& done) {
    MavSDK::HideNativeAd();
    if (!caller) return;
    if (result == MINI_GAME_RESULT_WIN) {
        SaveManage* save = SaveManage::getInstance();
        // Added in 64 bits and capped, so a balance of INT_MAX - 10 ends at INT_MAX instead of
        // overflowing.
        const long long sum = static_cast<long long>(save->getIntSave(SAVE_ID_INT_COIN, 0)) + kWinCoins;
        save->setIntSave(SAVE_ID_INT_COIN, sum > INT_MAX ? INT_MAX : static_cast<int>(sum));
        STAGE_LOG_INFO(kTag, "a mini-game was won: %d coins", kWinCoins);
        // The coins are already in the save here; only the popup waits.
        caller->delayExecute(caller, kAfterDelay, [caller] {
            BuySuccessForm* popup = BuySuccessForm::create(
                kRewardPicture, ui::TextureResType::LOCAL, 1.0f,
                [](Ref*) { NotificationCenter::getInstance()->postNotification(notify::kRefresh); }, 0);
            if (popup) caller->addChild(popup, kPopupZOrder);
        });
    }
    // Runs for every result, not just a win. done is copied into the lambda because the referenced
    // original may be gone when the delay ends.
    caller->delayExecute(caller, kAfterDelay, [done] {
        if (done) done();
    });
}
