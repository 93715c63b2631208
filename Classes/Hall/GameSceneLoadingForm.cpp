#include "Hall/GameSceneLoadingForm.h"

#include "Data/ResourceManager.h"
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
}  // namespace

GameSceneLoadingForm* GameSceneLoadingForm::createInst() { return createAuto<GameSceneLoadingForm>(); }

Scene* GameSceneLoadingForm::scene() {
    Scene* scene = Scene::create();
    if (GameSceneLoadingForm* form = createInst()) scene->addChild(form);
    return scene;
}

GameSceneLoadingForm::GameSceneLoadingForm() : Form(WINDOW_ID_GAME_SCENE_LOADING) {}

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
    GTools* tools = GTools::getInstance();
    _root = ui::LayoutReader::createNode(kLayoutFile);
    ui::Widget* panel = nullptr;
    if (_root) {
        addChild(_root, 1);
        tools->layoutScale(ui::seekWidgetByName(_root, "Img_Bg"));
        panel = ui::seekWidgetByName(_root, "Img_Bg_Loading");
        tools->autoLayoutNode(panel, {LayoutCode::CENTER});
        _loadingBar = dynamic_cast<ui::LoadingBar*>(panel ? ui::seekWidgetByName(panel, "Loadbar_Loading") : nullptr);
        _marker = _loadingBar ? ui::seekWidgetByName(_loadingBar, "Img_Current_Percent") : nullptr;
    } else {
        STAGE_LOG_ERROR(kTag, "%s cannot be read; the loading bar shows nothing", kLayoutFile);
    }

    if (_loadingBar && _marker) {
        // The share of the bar is the marker's x over the bar's width, so the
        // marker starts at the bar's left end whatever the layout says.
        const float width = _loadingBar->getContentSize().width;
        _marker->setPositionX(0);
        _loadingBar->setPercent(0);
        schedule([this](float dt) { loadResouceSchedule(dt); }, "loadResouceSchedule");
        _marker->runAction(Sequence::create(MoveBy::create(kSeconds, Vec2(width, 0)),
                                            CallFunc::create([this] { finishLoadAction(); })));
    } else {
        if (_root) STAGE_LOG_ERROR(kTag, "%s has no Loadbar_Loading with Img_Current_Percent", kLayoutFile);
        runAction(Sequence::create(DelayTime::create(kSeconds), CallFunc::create([this] { finishLoadAction(); })));
    }

    if (MavSDK::HaveNativeAd()) {
        const Size& win = getWindowSize();
        if (panel) {
            panel->setScale(kNativeAdPanelScale);
            panel->setPositionY(win.height * kNativeAdPanelHeight);
        }
        const int x = static_cast<int>(win.width / 4);
        const int y = static_cast<int>(win.height - (win.height / 2 - 30) - 10);
        const int w = static_cast<int>(win.width / 2);
        const int h = static_cast<int>(win.height / 2 - 30);
        MavSDK::ShowNativeAdWithRect(x, y, w, h);
        _bNativeAd = true;
    }
}

void GameSceneLoadingForm::loadResouceSchedule(float) {
    if (!_loadingBar || !_marker) return;
    const float width = _loadingBar->getContentSize().width;
    const float percent = width > 0 ? _marker->getPositionX() / width * 100.0f : 100.0f;
    _loadingBar->setPercent(percent);
    if (_loadingBar->getPercent() >= 100.0f) unschedule("loadResouceSchedule");
}

void GameSceneLoadingForm::finishLoadAction() {
    if (_bFinished) return;
    _bFinished = true;
    unschedule("loadResouceSchedule");
    if (_loadingBar) _loadingBar->setPercent(100);
    if (_bNativeAd) {
        _bNativeAd = false;
        MavSDK::HideNativeAd();
    }
    // The day scene takes the bar away itself (once) and builds the form.
    RefPtr<GameSceneLoadingForm> keep(this);
    auto* day = dynamic_cast<GameScene*>(getParent());
    if (day && day->getCurrentNode() == this) {
        day->finishLoading();
    } else {
        removeFromParent();
    }
}
