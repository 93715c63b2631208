/*
 * Fills the gap between two main forms with a gliding bar and, when one is ready, a native ad.
 * createUI starts the glide, whose end calls finishLoadAction, and that passes control to the day
 * scene. _bNativeAd records whether an ad is up, so whichever of finishLoadAction and onExit comes
 * first hides it.
 */
#include "Hall/GameSceneLoadingForm.h"

#include "Data/ResourceManager.h"
#include "GUI/LoadingGlide.h"
#include "Hall/GameScene.h"
#include "Platform/MavSDK.h"
#include "Utils/GTools.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/LoadingBar.h"
#include "stage/ui/Widget.h"

using namespace stage;

namespace {
constexpr const char* kTag = "gamescene";
constexpr const char* kFrameKey = "loadResouceSchedule";
}  // namespace

GameSceneLoadingForm* GameSceneLoadingForm::createInst() { return createAuto<GameSceneLoadingForm>(); }

GameSceneLoadingForm::GameSceneLoadingForm() : LayoutForm(WINDOW_ID_GAME_SCENE_LOADING, kLayoutFile, kTag) {}

// Runs when the last reference goes. After a normal end that is later than finishLoading, so the
// memory clearing is requested once the new form has been built.
GameSceneLoadingForm::~GameSceneLoadingForm() { ResourceManager::getInstance()->delayClearMemory(); }

bool GameSceneLoadingForm::init() {
    if (!Form::init()) return false;
    createUI();
    return true;
}

void GameSceneLoadingForm::onExit() {
    // Taken away before its end (a second showWinForm): the ad goes too.
    if (_bNativeAd) {
        _bNativeAd = false;
        MavSDK::HideNativeAd();
    }
    Form::onExit();
}

void GameSceneLoadingForm::createUI() {
    attachLayout("the loading bar shows nothing", 1);
    // Nothing below depends on the layout being complete: the glide is started even when parts are
    // missing, because the day scene waits for its end callback.
    const LoadingGlide glide = LoadingGlide::layOut(_root);
    ui::Widget* panel = glide.panel;
    _loadingBar = glide.bar;
    _marker = glide.marker;
    // The main form follows when the glide ends.
    glide.start(
        this, kSeconds, kFrameKey, nullptr, [this] { finishLoadAction(); }, kLayoutFile, kTag);

    if (MavSDK::HaveNativeAd()) {
        const Size& win = getWindowSize();
        if (panel) {
            panel->setScale(kNativeAdPanelScale);
            panel->setPositionY(win.height * kNativeAdPanelHeight);
        }
        const int x = static_cast<int>(win.width / 4);
        // In a 1136 by 640 window this gives x 284, y 340, width 568 and height 290, so y plus
        // height is 630, 10 short of the window height.
        const int y = static_cast<int>(win.height - (win.height / 2 - 30) - 10);
        const int w = static_cast<int>(win.width / 2);
        const int h = static_cast<int>(win.height / 2 - 30);
        MavSDK::ShowNativeAdWithRect(x, y, w, h);
        _bNativeAd = true;
    }
}

void GameSceneLoadingForm::finishLoadAction() {
    // The hand-over must happen once, since a second one would make the day scene build its form
    // again.
    if (_bFinished) return;
    _bFinished = true;
    unschedule(kFrameKey);
    if (_loadingBar) _loadingBar->setPercent(100);
    if (_bNativeAd) {
        _bNativeAd = false;
        MavSDK::HideNativeAd();
    }
    // The day scene takes the bar away itself (once) and builds the form.
    RefPtr<GameSceneLoadingForm> keep(this);
    // Only the bar that is still the scene's current node may hand over. One that has been
    // replaced just removes itself, so it cannot cut short its successor's loading.
    auto* day = dynamic_cast<GameScene*>(getParent());
    if (day && day->getCurrentNode() == this) {
        day->finishLoading();
    } else {
        removeFromParent();
    }
}
